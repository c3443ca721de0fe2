#include "app/StartupCleanup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/InstallPaths.h"
#include "config/ConfigWrappers.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace fs = std::filesystem;

namespace vuna {
namespace {

void LogRefusal(const char16_t* what, std::u16string_view path) {
    const std::u16string text(path);
    Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelWarning, u"%s: not removed: %s", what,
                                                      text.c_str());
}

// The resolved path of something that exists and is no link itself, given as a normal absolute
// path ("." and ".." steps would hide where it really is); empty otherwise.
fs::path ResolvedTarget(std::u16string_view path) {
    if (path.empty() || path.front() != u'/') return {};
    auto trimmed = [](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p;
    };
    const std::string given = trimmed(Orvik::toUtf8(path));
    if (trimmed(fs::path(given).lexically_normal().string()) != given) return {};
    struct stat st {};
    if (::lstat(given.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return {};
    std::error_code ec;
    fs::path resolved = fs::canonical(given, ec);
    return ec ? fs::path{} : resolved;
}

fs::path Canonical(std::u16string_view path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::path(Orvik::toUtf8(path)), ec);
    return ec ? fs::path(Orvik::toUtf8(path)).lexically_normal() : resolved;
}

// True when inner is outer or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty name after a trailing slash
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

bool RemovePath(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return false;
    const std::u16string path = Orvik::fromUtf8(target.string());
    if (S_ISDIR(st.st_mode)) return FileSystem::removeDirectory(path);
    return FileSystem::removeFile(path);
}

}  // namespace

void PruneLineInfoCache(std::u16string_view cacheFolder) {
    // Listing "" would list the working folder.
    if (cacheFolder.empty()) return;
    struct Entry {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(Orvik::toUtf8(cacheFolder)), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        if (it->path().extension() != ".li") continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (entryError) continue;
        entries.push_back({it->path(), written});
    }
    if (entries.size() <= kLineInfoCacheKeep) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.written > b.written; });
    for (size_t i = kLineInfoCacheKeep; i < entries.size(); ++i) fs::remove(entries[i].path, ec);
}

bool IsRemovableStartupPath(std::u16string_view path, std::u16string_view tempFolder) {
    const fs::path target = ResolvedTarget(path);
    const fs::path temp = Canonical(tempFolder);
    if (target.empty() || temp.empty() || temp == "/") return false;
    return target != temp && IsWithin(target, temp);
}

bool IsRemovableFolderSwitchPath(std::u16string_view folder, const InstallPaths& paths,
                                 std::u16string_view home) {
    const fs::path target = ResolvedTarget(folder);
    if (target.empty() || target == "/" || !fs::is_directory(target)) return false;
    for (const std::u16string_view kept :
         {home, std::u16string_view(paths.programFolder), std::u16string_view(paths.commonDataFolder),
          std::u16string_view(paths.userDataFolder), std::u16string_view(paths.cacheFolder)}) {
        if (kept.empty()) continue;
        if (IsWithin(Canonical(kept), target)) return false;
    }
    return true;
}

bool RunDeleteOnStartup(CIAppConfig& config, std::u16string_view tempFolder) {
    if (!config.get()) return false;
    const char16_t* setting = config.getDeleteOnStartup();
    const std::u16string path = setting ? setting : u"";
    if (path.empty()) return false;
    bool removed = false;
    if (IsRemovableStartupPath(path, tempFolder)) {
        removed = RemovePath(ResolvedTarget(path));
    } else {
        LogRefusal(u"DeleteOnStartup", path);
    }
    // Cleared in every case, so a refused or half-removed path is not tried at every start.
    config.setDeleteOnStartup(u"");
    return removed;
}

bool RunRemoveFolderSwitch(std::u16string_view folder, const InstallPaths& paths) {
    if (folder.empty()) return false;
    std::u16string home = GetEnvironmentString(u"HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = Orvik::fromUtf8(pw->pw_dir);
    if (!IsRemovableFolderSwitchPath(folder, paths, home)) {
        LogRefusal(u"/RMDIR", folder);
        return false;
    }
    return RemovePath(ResolvedTarget(folder));
}

}  // namespace vuna
