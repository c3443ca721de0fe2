#include "app/frame/DeleteTemporaryPath.h"

#include <filesystem>
#include <system_error>

#include "app/StartupCleanup.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace fs = std::filesystem;

bool DeleteTemporaryPath::MayRemove(const std::u16string& path) {
    if (path.empty()) return false;
    std::error_code error;
    const fs::path given = fs::absolute(Orvik::toUtf8(path), error).lexically_normal();
    if (error) return false;
    // No link on the way: the resolved path is the path as given.
    const fs::path resolved = fs::weakly_canonical(given, error);
    if (error || resolved != given || fs::is_symlink(fs::symlink_status(given, error))) return false;
    return IsRemovableStartupPath(path, FileSystem::getTempFolder());
}

DeleteTemporaryPath::~DeleteTemporaryPath() {
    if (!MayRemove(m_path)) return;
    std::error_code error;
    const fs::path target = Orvik::toUtf8(m_path);
    if (fs::is_directory(fs::symlink_status(target, error))) FileSystem::removeDirectory(m_path);
    if (fs::is_regular_file(fs::symlink_status(target, error))) FileSystem::removeFile(m_path);
}

}  // namespace vuna
