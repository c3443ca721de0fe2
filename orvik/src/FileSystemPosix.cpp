#include "FileSystemPosix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "orvik/FilePathString.h"

namespace OrvikFs {

std::u16string parentOf(std::u16string_view path) {
    FilePathString p(path);
    p.goBack();
    if (p.isEmpty()) return u".";
    return p;
}

bool matchesMask(std::u16string_view name, std::u16string_view mask) {
    if (mask == u"*" || mask == u"*.*") return true;
    // Iterative glob with one backtrack point: linear enough for file names.
    std::size_t n = 0, m = 0, starM = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (starM != std::u16string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

std::vector<DirEntry> listDirectory(std::u16string_view folder, std::u16string_view mask) {
    std::vector<DirEntry> entries;
    const std::string dirPath = folder.empty() ? std::string(".") : sys(folder);
    DIR* dir = opendir(dirPath.c_str());
    if (dir == nullptr) return entries;
    const int fd = dirfd(dir);
    while (const dirent* d = readdir(dir)) {
        const std::string_view raw(d->d_name);
        if (raw == "." || raw == "..") continue;
        DirEntry e;
        e.name = Orvik::fromUtf8(raw);
        if (!matchesMask(e.name, mask)) continue;
        struct statx own {};
        if (statx(fd, d->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &own) != 0) continue;
        e.isLink = S_ISLNK(own.stx_mode);
        struct statx followed {};
        const struct statx& st =
            e.isLink && statx(fd, d->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &followed) == 0 ? followed
                                                                                                 : own;
        e.mode = st.stx_mode;
        e.isDir = S_ISDIR(st.stx_mode);
        e.device = makedev(st.stx_dev_major, st.stx_dev_minor);
        e.inode = st.stx_ino;
        e.size = st.stx_size;
        e.lastWrite = {static_cast<time_t>(st.stx_mtime.tv_sec), static_cast<long>(st.stx_mtime.tv_nsec)};
        if (st.stx_mask & STATX_BTIME)
            e.birth = {static_cast<time_t>(st.stx_btime.tv_sec), static_cast<long>(st.stx_btime.tv_nsec)};
        entries.push_back(std::move(e));
    }
    closedir(dir);
    return entries;
}

}  // namespace OrvikFs
