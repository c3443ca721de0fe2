// The last folder used on each file system, for the open dialog: a file system is known by its
// mount point, as a drive was by its letter.

#include <sys/stat.h>

#include <map>

#include "app/frame/CMainFrame.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// User-interface thread only.
std::map<std::u16string, std::u16string>& DriveFolderMap() {
    static std::map<std::u16string, std::u16string> map;
    return map;
}

// The mount point holding an absolute path: the highest folder on its way up that is still on
// the path's device. Empty for a relative path or one whose folders cannot be read.
std::u16string MountPointOf(const std::u16string& path) {
    if (path.empty() || path.front() != u'/') return {};
    std::string folder = Orvik::toUtf8(path);
    struct stat st {};
    // The path itself may be a file that does not exist (yet): its nearest existing folder counts.
    while (::stat(folder.c_str(), &st) != 0) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || folder == "/") return {};
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
    const dev_t device = st.st_dev;
    while (folder != "/") {
        const size_t slash = folder.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : folder.substr(0, slash);
        struct stat up {};
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != device) break;
        folder = parent;
    }
    return Orvik::fromUtf8(folder);
}

}  // namespace

void CMainFrame::RememberDriveFolder(const std::u16string& path) {
    const std::u16string key = MountPointOf(path);
    if (!key.empty()) DriveFolderMap()[key] = path;
}

std::u16string CMainFrame::FindDriveFolder(const std::u16string& path) {
    const std::u16string key = MountPointOf(path);
    if (key.empty()) return {};
    const auto it = DriveFolderMap().find(key);
    return it == DriveFolderMap().end() ? std::u16string() : it->second;
}

}  // namespace vuna
