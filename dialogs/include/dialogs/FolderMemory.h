#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "platform/core/Rect.h"

namespace vuna {

// The open dialog's memory of the last folder used in each source, for the whole process. Keys
// are the source roots of the process-wide mount snapshot ("/", the home folder, a mount point).
// It has no file of its own: it travels through the recent settings' "StoredOpenPaths".
// User-interface thread only.
std::map<std::u16string, std::u16string>& DriveFolderMap();

// The folder the open dialog last went to, for the whole process.
std::u16string& LastOpenDialogFolder();

// The root of the source that holds a path; "//host/share/..." goes through the mounted share.
// Empty for a relative path, a server path of nothing mounted, or an empty path.
std::u16string DriveFolderKey(std::u16string_view path);
// Stores the path under its source's key; a path of no source is ignored.
void RememberDriveFolder(std::u16string_view path);
// The server of "//server/...", else "".
std::u16string GetUncServerName(std::u16string_view path);
// The folder remembered for the source of a path, else the source's root; "" for no source.
std::u16string FindDriveFolder(std::u16string_view path);
// The same for the index-th source of the snapshot; "" for an index out of range.
std::u16string FindDriveFolderByIndex(int32_t index);
// Forgets what the source with this root remembered.
void ForgetDriveFolder(std::u16string_view root);

// The start-up fill: every stored path in list order, so the last one of a source wins.
void LoadStoredOpenPaths(const CIRecentSettings& recent);
// The write-back: the list becomes the remembered paths in key order.
void SaveStoredOpenPaths(CIRecentSettings& recent);
// Removes the stored paths at or below root ("/" boundary or the end); how many went.
uint64_t RemoveStoredOpenPathsBelow(CIRecentSettings& recent, std::u16string_view root);

// The open dialog's two splitter positions in per mille: 100..290 and 200..800, the first kept
// 50 left of the second when they cross. Fewer than two positions are left alone.
void ClampSplitters(std::vector<int32_t>& positions);
// The smallest rectangle holding both; an empty one counts as absent, two empty give the second.
plat::Rect BoundingRect(const plat::Rect& a, const plat::Rect& b);

}  // namespace vuna
