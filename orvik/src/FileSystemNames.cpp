#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "FileSystemPosix.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/SplitString.h"

std::u16string FileSystem::m_netDrives;

void makepathLinux(std::u16string* out, std::u16string_view drive, std::u16string_view folder,
                   std::u16string_view name, std::u16string_view extension) {
    if (out == nullptr) return;
    out->clear();
    out->append(drive).append(folder).append(name).append(extension);
}

void splitpathLinux(std::u16string_view path, std::u16string* drive, std::u16string* folder,
                    std::u16string* name, std::u16string* extension) {
    for (std::u16string* part : {drive, folder, name, extension}) {
        if (part != nullptr) part->clear();
    }
    std::u16string_view rest = path;
    const std::size_t slash = rest.rfind(u'/');
    if (slash != std::u16string_view::npos) {
        if (folder != nullptr) *folder = rest.substr(0, slash + 1);
        rest.remove_prefix(slash + 1);
    }
    const std::size_t dot = rest.rfind(u'.');
    if (dot != std::u16string_view::npos) {
        if (extension != nullptr) *extension = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    if (name != nullptr) *name = rest;
}

std::u16string FileSystem::getFileName(std::u16string_view path) {
    std::u16string name, extension;
    splitpathLinux(path, nullptr, nullptr, &name, &extension);
    return name + extension;
}

std::u16string FileSystem::getFileTitle(std::u16string_view path) {
    std::u16string name;
    splitpathLinux(path, nullptr, nullptr, &name, nullptr);
    return name;
}

std::u16string FileSystem::getFileExtension(std::u16string_view path) {
    std::u16string extension;
    splitpathLinux(path, nullptr, nullptr, nullptr, &extension);
    return extension;
}

std::u16string FileSystem::getFileDirectory(std::u16string_view path) {
    std::u16string drive, folder;
    splitpathLinux(path, &drive, &folder, nullptr, nullptr);
    return drive + folder;
}

std::u16string FileSystem::changeFileExtension(std::u16string_view path, std::u16string_view extension) {
    std::u16string drive, folder, name, result;
    splitpathLinux(path, &drive, &folder, &name, nullptr);
    std::u16string ext(extension);
    if (!ext.empty() && ext.front() != u'.') ext.insert(ext.begin(), u'.');
    makepathLinux(&result, drive, folder, name, ext);
    return result;
}

std::u16string FileSystem::extendFileName(std::u16string_view path, std::u16string_view text) {
    std::u16string drive, folder, name, extension, result;
    splitpathLinux(path, &drive, &folder, &name, &extension);
    makepathLinux(&result, drive, folder, name + std::u16string(text), extension);
    return result;
}

std::vector<std::u16string> FileSystem::getPathAsArray(std::u16string_view path, bool withDrive) {
    std::u16string folder;
    splitpathLinux(path, nullptr, &folder, nullptr, nullptr);
    FilePathString::normalize(folder);
    std::vector<std::u16string> names = splitString(folder, u"/", 10000, true);
    if (withDrive) names.insert(names.begin(), FilePathString::isAbsolute(path) ? u"/" : u"");
    return names;
}

bool FileSystem::endsWithSeparator(std::u16string_view text) { return !text.empty() && text.back() == u'/'; }

bool FileSystem::isDriveOrNetworkRoot(std::u16string_view text) { return text == u"/" || text == u"//"; }

bool FileSystem::isNetworkPath(std::u16string_view path) {
    if (FilePathString::isNetworkPath(path)) return true;
    if (m_netDrives.empty() || path.empty()) return false;
    const FilePathString clean(path);
    const std::u16string_view p = clean;
    for (const std::u16string& folder : splitString(m_netDrives, u":", 10000, true)) {
        const FilePathString mount(folder);
        const std::u16string_view m = mount;
        if (m.empty()) continue;
        if (p == m) return true;
        if (p.size() > m.size() && p.substr(0, m.size()) == m && (m == u"/" || p[m.size()] == u'/'))
            return true;
    }
    return false;
}

void FileSystem::setNetworkDrives(std::u16string_view folders) { m_netDrives = folders; }

bool FileSystem::matchesMask(std::u16string_view name, std::u16string_view mask) {
    return OrvikFs::matchesMask(name, mask);
}

bool FileSystem::isLink(std::u16string_view path) {
    struct stat st {};
    return lstat(OrvikFs::sys(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FileSystem::checkIdenticalPath(std::u16string_view a, std::u16string_view b) {
    return FilePathString(a) == FilePathString(b);
}

bool FileSystem::checkIdenticalPaths(std::u16string_view a, std::u16string_view b) {
    return checkIdenticalPath(a, b);
}

bool FileSystem::existsFile(std::u16string_view path) {
    struct stat st {};
    return !path.empty() && stat(OrvikFs::sys(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::existsDir(std::u16string_view path) {
    struct stat st {};
    return !path.empty() && stat(OrvikFs::sys(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::u16string FileSystem::getCurrentDirectory() {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return {};
    std::u16string result = Orvik::fromUtf8(cwd);
    std::free(cwd);
    return result;
}

namespace {

// XDG base variables count only when they hold an absolute path.
std::u16string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || v[0] != '/') return {};
    return Orvik::fromUtf8(v);
}

std::u16string homeFolder() { return absoluteEnv("HOME"); }

std::u16string configHome() {
    std::u16string folder = absoluteEnv("XDG_CONFIG_HOME");
    if (folder.empty() && !homeFolder().empty()) folder = OrvikFs::join(homeFolder(), u".config");
    return folder;
}

// A user folder from user-dirs.dirs: lines such as XDG_DESKTOP_DIR="$HOME/Desktop".
std::u16string userDir(std::string_view key, std::u16string_view fallback) {
    const std::u16string home = homeFolder();
    if (home.empty()) return {};
    std::ifstream in(Orvik::toUtf8(OrvikFs::join(configHome(), u"user-dirs.dirs")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 3 || line[key.size()] != '=')
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped.push_back(value[i]);
        }
        if (unescaped.compare(0, 5, "$HOME") == 0)
            return FilePathString(home + Orvik::fromUtf8(unescaped.substr(5)));
        if (!unescaped.empty() && unescaped.front() == '/') return FilePathString(Orvik::fromUtf8(unescaped));
    }
    return fallback.empty() ? home : OrvikFs::join(home, fallback);
}

}  // namespace

std::u16string FileSystem::getSystemFolderPath(int csidl) {
    switch (csidl & ~CSIDL_FLAG_MASK) {
        case CSIDL_PROFILE:
            return homeFolder();
        case CSIDL_APPDATA:
            return configHome();
        case CSIDL_LOCAL_APPDATA: {
            std::u16string folder = absoluteEnv("XDG_DATA_HOME");
            if (folder.empty() && !homeFolder().empty())
                folder = OrvikFs::join(homeFolder(), u".local/share");
            return folder;
        }
        case CSIDL_COMMON_APPDATA: {
            const char* dirs = std::getenv("XDG_CONFIG_DIRS");
            if (dirs != nullptr) {
                for (const std::u16string& d : splitString(Orvik::fromUtf8(dirs), u":", 10000, true)) {
                    if (FilePathString::isAbsolute(d)) return FilePathString(d);
                }
            }
            return u"/etc/xdg";
        }
        case CSIDL_PERSONAL:
            return userDir("XDG_DOCUMENTS_DIR", u"");
        case CSIDL_DESKTOPDIRECTORY:
            return userDir("XDG_DESKTOP_DIR", u"Desktop");
        default:
            return {};
    }
}
