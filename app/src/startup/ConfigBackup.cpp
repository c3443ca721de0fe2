#include "app/ConfigBackup.h"

#include <filesystem>

#include "orvik/TextConvert.h"

namespace vuna {

bool RotateBackupCopies(const std::u16string& file) {
    namespace fs = std::filesystem;
    const fs::path path = Orvik::toUtf8(file);
    std::error_code error;
    if (file.empty() || !fs::is_regular_file(path, error)) return true;
    const fs::path first = path.string() + ".bk1";
    const fs::path second = path.string() + ".bk2";
    if (fs::is_regular_file(first, error) &&
        !fs::copy_file(first, second, fs::copy_options::overwrite_existing, error))
        return false;
    return fs::copy_file(path, first, fs::copy_options::overwrite_existing, error);
}

}  // namespace vuna
