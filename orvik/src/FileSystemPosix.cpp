#include "FileSystemPosix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace OrvikFs {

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
        struct stat own {};
        if (fstatat(fd, d->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
        e.isLink = S_ISLNK(own.st_mode);
        if (!e.isLink || fstatat(fd, d->d_name, &e.st, 0) != 0) e.st = own;
        e.isDir = S_ISDIR(e.st.st_mode);
        entries.push_back(std::move(e));
    }
    closedir(dir);
    return entries;
}

}  // namespace OrvikFs
