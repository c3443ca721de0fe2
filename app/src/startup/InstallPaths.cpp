#include "app/InstallPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "config/ConfigFiles.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/shell/Shell.h"

#ifndef VUNA_DATA_DIR
#define VUNA_DATA_DIR "/usr/local/share/vuna"
#endif

namespace vuna {
namespace {

constexpr size_t kMaxEnvironmentString = 4095;

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    if (out.empty() || out.back() != u'/') out += u'/';
    out += name;
    return out;
}

std::u16string Normal(std::u16string_view path) {
    std::string normal = std::filesystem::path(Orvik::toUtf8(path)).lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return Orvik::fromUtf8(normal);
}

std::u16string HomeFolder() {
    std::u16string home = GetEnvironmentString(u"HOME");
    if (!home.empty() && home.front() == u'/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return Orvik::fromUtf8(pw->pw_dir);
    return u"/";
}

// $XDG_CACHE_HOME/vuna/lineinfo; a relative or missing value falls back under the home folder.
std::u16string DefaultCacheFolder() {
    std::u16string base = GetEnvironmentString(u"XDG_CACHE_HOME");
    if (base.empty() || base.front() != u'/') base = Join(HomeFolder(), u".cache");
    return Join(base, u"vuna/lineinfo");
}

// The user data folder of an installed program, never relative to the working folder.
std::u16string UserDataFolder() {
    std::u16string folder = config::ConfigFiles::defaultFolder();
    if (folder.empty() || folder.front() != u'/') folder = Join(HomeFolder(), u".config/vuna");
    return folder;
}

bool LastStepIsBin(std::u16string_view folder) {
    const size_t slash = folder.rfind(u'/');
    std::u16string_view last = slash == folder.npos ? folder : folder.substr(slash + 1);
    if (last.size() != 3) return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return lower(last[0]) == u'b' && lower(last[1]) == u'i' && lower(last[2]) == u'n';
}

}  // namespace

std::u16string GetEnvironmentString(std::u16string_view name) {
    const char* value = std::getenv(Orvik::toUtf8(name).c_str());
    if (!value) return {};
    std::u16string text = Orvik::fromUtf8(value);
    if (text.size() > kMaxEnvironmentString) return {};
    return text;
}

void SetupInstallPaths(InstallPaths& paths, std::u16string_view executable) {
    paths = InstallPaths{};
    paths.executablePath = Normal(executable);
    const size_t slash = paths.executablePath.rfind(u'/');
    paths.programFolder = slash == std::u16string::npos || slash == 0 ? std::u16string(u"/")
                                                                      : paths.executablePath.substr(0, slash);

    paths.portable = std::filesystem::exists(Orvik::toUtf8(Join(paths.programFolder, u"PORTABLE"))) ||
                     GetEnvironmentString(u"VUNAPORTABLE") == u"true";
    if (paths.portable) {
        paths.userDataFolder = Join(paths.programFolder, u"data");
        paths.commonDataFolder = Join(paths.programFolder, u"programdata");
        paths.macroFolder = Join(paths.commonDataFolder, u"macros");
        paths.sharedFolder = Join(paths.commonDataFolder, u"shared");
        paths.encodingsFolder = Join(paths.commonDataFolder, u"encodings");
    } else {
        paths.userDataFolder = UserDataFolder();
        paths.commonDataFolder = LastStepIsBin(paths.programFolder)
                                     ? Normal(Join(paths.programFolder, u"../share/vuna"))
                                     : Orvik::fromUtf8(VUNA_DATA_DIR);
        paths.macroFolder = Join(paths.userDataFolder, u"macros");
        paths.sharedFolder = Join(paths.userDataFolder, u"shared");
        paths.encodingsFolder = Join(paths.commonDataFolder, u"codepages");
        paths.cacheFolder = DefaultCacheFolder();
        const std::u16string shipped = Join(paths.commonDataFolder, u"macros");
        std::error_code ec;
        if (!std::filesystem::exists(Orvik::toUtf8(paths.macroFolder), ec) &&
            std::filesystem::is_directory(Orvik::toUtf8(shipped), ec)) {
            // Without the shipped macros the program still starts; nothing to report.
            FileSystem::copyDirectory(paths.macroFolder, shipped, u"*.*");
        }
    }
    // VUNA_LIBRARY_FOLDER points a test run at libraries of its own (or at none).
    const std::u16string libraries = GetEnvironmentString(u"VUNA_LIBRARY_FOLDER");
    paths.libraryFolder =
        libraries.empty() ? Normal(Join(paths.programFolder, u"../lib")) : Normal(libraries);
    paths.commonMacroCodeFile = Join(paths.macroFolder, u"common/code.cs");
    paths.helpFolder = Join(paths.commonDataFolder, u"help");
    paths.mainConfigFile = Join(paths.userDataFolder, u"vuna.cfg");
    paths.localConfigFile = Join(paths.sharedFolder, u"local.cfg");
    paths.userUploadFile = Join(paths.userDataFolder, u"user.bin");
    paths.tempFilesList = Join(paths.userDataFolder, u"tmpfiles.cfg");
}

const InstallPaths& InstallPaths::Get() {
    static const InstallPaths paths = [] {
        InstallPaths p;
        SetupInstallPaths(p, plat::Shell::GetExecutablePath());
        return p;
    }();
    return paths;
}

}  // namespace vuna
