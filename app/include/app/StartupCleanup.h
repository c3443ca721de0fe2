#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CIAppConfig;

namespace vuna {

struct InstallPaths;

// How many line-information files the cache keeps.
constexpr size_t kLineInfoCacheKeep = 100;

// Keeps the newest "*.li" files of the cache folder by last-write time and deletes the rest. An
// empty folder name (no cache) touches nothing.
void PruneLineInfoCache(std::u16string_view cacheFolder);

// Whether the setting "DeleteOnStartup" may remove path: only something inside the temporary
// folder, where the program update leaves its downloads.
bool IsRemovableStartupPath(std::u16string_view path, std::u16string_view tempFolder);
// Whether "/RMDIR" may remove folder: an absolute folder that is neither "/", the home folder nor
// one of the program's own folders, nor a parent of one.
bool IsRemovableFolderSwitchPath(std::u16string_view folder, const InstallPaths& paths,
                                 std::u16string_view home);

// Removes what "DeleteOnStartup" names when it may, logs a refusal, and clears the setting in every
// case. True when something was removed.
bool RunDeleteOnStartup(CIAppConfig& config, std::u16string_view tempFolder);
// Removes the folder of "/RMDIR" with everything in it when it may; a refusal is logged. Links are
// never followed out of it.
bool RunRemoveFolderSwitch(std::u16string_view folder, const InstallPaths& paths);

}  // namespace vuna
