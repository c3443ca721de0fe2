#include "orvik/DriveEntry.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"

namespace {

// udev names the links of /dev/disk/by-label with "\xHH" escapes for spaces and the like.
std::string unescapeLabel(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex = name.substr(i + 2, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

// The label of the file system that holds path; empty when it has none that udev lists.
std::u16string volumeLabel(const char* path) {
    struct stat root {};
    if (stat(path, &root) != 0) return {};
    const char* folder = "/dev/disk/by-label";
    DIR* dir = opendir(folder);
    if (dir == nullptr) return {};
    std::u16string label;
    while (const dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        struct stat dev {};
        const std::string link = std::string(folder) + "/" + d->d_name;
        if (stat(link.c_str(), &dev) == 0 && S_ISBLK(dev.st_mode) && dev.st_rdev == root.st_dev) {
            label = Orvik::fromUtf8(unescapeLabel(d->d_name));
            break;
        }
    }
    closedir(dir);
    return label;
}

}  // namespace

DriveEntry::DriveEntry(int driveIndex)
    : FileSystemEntry(0, nullptr, eDrive), m_rootPath(u"/"), m_driveIndex(driveIndex) {
    m_volumeName = volumeLabel("/");
    m_displayName = m_volumeName.empty() ? m_rootPath : m_rootPath + u" (" + m_volumeName + u")";
}

DriveEntry::DriveEntry(const Orvik::MountSource& source, int driveIndex)
    : FileSystemEntry(0, nullptr, source.kind == Orvik::SourceKind::Network ? eShare : eDrive),
      m_rootPath(source.root),
      m_driveIndex(driveIndex) {
    if (source.kind == Orvik::SourceKind::Network) {
        m_displayName = source.displayName;
    } else {
        m_volumeName = source.displayName;
        m_displayName = m_volumeName.empty() ? m_rootPath : m_rootPath + u" (" + m_volumeName + u")";
    }
}

void DriveEntry::initChildren() {
    m_childrenRead = true;
    readFolder(m_rootPath);
}
