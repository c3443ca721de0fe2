/*
 * Remembers one folder per mount root in a process-wide map keyed by that root. Paths are first
 * brought to their local form, so a server path and its mounted counterpart share an entry.
 * LoadStoredOpenPaths feeds the map from the settings and SaveStoredOpenPaths replaces the stored
 * list with the map's content. Two small geometry helpers for splitters and rectangles stand apart
 * from this.
 */
#include "dialogs/FolderMemory.h"

#include <algorithm>

#include "orvik/FilePathString.h"
#include "orvik/MountTable.h"

namespace vuna {

namespace {

// The local form of a typed server path; other paths as they are.
std::u16string LocalPath(std::u16string_view path) {
    if (!FilePathString::isNetworkPath(path)) return std::u16string(path);
    return Orvik::MountTable::current()->resolveNetworkPath(path);
}

}  // namespace

std::map<std::u16string, std::u16string>& DriveFolderMap() {
    static std::map<std::u16string, std::u16string> map;
    return map;
}

std::u16string& LastOpenDialogFolder() {
    static std::u16string folder;
    return folder;
}

std::u16string DriveFolderKey(std::u16string_view path) {
    const std::u16string local = LocalPath(path);
    const std::shared_ptr<const Orvik::MountTable> mounts = Orvik::MountTable::current();
    const Orvik::MountSource* source = mounts->sourceOf(local);
    // An empty key means that no mount covers the path; RememberDriveFolder and FindDriveFolder
    // then do nothing with it.
    return source ? source->root : std::u16string();
}

void RememberDriveFolder(std::u16string_view path) {
    const std::u16string key = DriveFolderKey(path);
    if (!key.empty()) DriveFolderMap()[key] = LocalPath(path);
}

std::u16string GetUncServerName(std::u16string_view path) {
    if (!FilePathString::isNetworkPath(path)) return {};
    path.remove_prefix(2);
    // Without a further slash find returns npos, which min cuts to the length: "//server/share"
    // and "//server" both give "server".
    return std::u16string(path.substr(0, std::min(path.find(u'/'), path.size())));
}

std::u16string FindDriveFolder(std::u16string_view path) {
    const std::u16string key = DriveFolderKey(path);
    if (key.empty()) return {};
    const auto it = DriveFolderMap().find(key);
    // A mount with nothing remembered yields its own root, so the caller still gets a place to
    // start.
    return it == DriveFolderMap().end() ? key : it->second;
}

std::u16string FindDriveFolderByIndex(int32_t index) {
    const std::shared_ptr<const Orvik::MountTable> mounts = Orvik::MountTable::current();
    if (index < 0 || size_t(index) >= mounts->sources().size()) return {};
    return FindDriveFolder(mounts->sources()[size_t(index)].root);
}

// The root is used as the key unchanged, so it must be spelled as DriveFolderKey returns it.
void ForgetDriveFolder(std::u16string_view root) { DriveFolderMap().erase(std::u16string(root)); }

void LoadStoredOpenPaths(const CIRecentSettings& recent) {
    if (!recent.get()) return;
    for (uint64_t i = 0, n = recent.getStoredOpenPathCount(); i < n; ++i) {
        // If two stored paths lie on the same mount, the later one wins.
        if (const char16_t* path = recent.getStoredOpenPathAt(i)) RememberDriveFolder(path);
    }
}

void SaveStoredOpenPaths(CIRecentSettings& recent) {
    if (!recent.get()) return;
    recent.clearStoredOpenPath();
    for (const auto& [key, path] : DriveFolderMap()) recent.addStoredOpenPath(path.c_str(), true);
}

uint64_t RemoveStoredOpenPathsBelow(CIRecentSettings& recent, std::u16string_view root) {
    if (!recent.get() || root.empty()) return 0;
    uint64_t removed = 0;
    // Runs from the end so that a removal doesn't shift the indexes still to be visited.
    for (uint64_t i = recent.getStoredOpenPathCount(); i-- > 0;) {
        const char16_t* path = recent.getStoredOpenPathAt(i);
        if (path && Orvik::MountTable::isPathBelow(LocalPath(path), root)) {
            recent.removeStoredOpenPathAt(i);
            ++removed;
        }
    }
    return removed;
}

void ClampSplitters(std::vector<int32_t>& positions) {
    if (positions.size() < 2) return;
    positions[0] = std::clamp(positions[0], 100, 290);
    positions[1] = std::clamp(positions[1], 200, 800);
    // Keeps the first splitter left of the second: 290 and 200 become 150 and 200.
    if (positions[1] < positions[0]) positions[0] = positions[1] - 50;
}

plat::Rect BoundingRect(const plat::Rect& a, const plat::Rect& b) {
    // An empty rectangle is left out, as its coordinates would otherwise stretch the result.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace vuna
