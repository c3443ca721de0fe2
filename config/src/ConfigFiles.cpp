#include "config/ConfigFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigInterfaces.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigObject.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace config {
namespace {

enum class FileShape { Missing, Unreadable, Incomplete, Complete };

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

bool readAt(int fd, char* out, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// The reader accepts a file that ends early (it only refuses an end tag with nothing open), so a
// truncated file would give a tree with part of the user's settings. A whole file ends with the
// root's end tag, or is a single empty root element.
FileShape shapeOf(const std::u16string& path) {
    const std::string sys = Orvik::toUtf8(path);
    struct stat st {};
    if (::stat(sys.c_str(), &st) != 0) return errno == ENOENT ? FileShape::Missing : FileShape::Unreadable;
    int fd;
    do {
        fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileShape::Unreadable;
    FileShape shape = FileShape::Unreadable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto size = static_cast<std::size_t>(st.st_size);
        constexpr std::size_t kTail = 256;
        constexpr std::size_t kWholeSmall = 4096;
        const std::size_t take = size < kTail ? size : kTail;
        std::string tail(take, '\0');
        if (readAt(fd, tail.data(), take, static_cast<off_t>(size - take))) {
            while (!tail.empty() && isBlank(tail.back())) tail.pop_back();
            constexpr std::string_view kEnd = "</Root>";
            shape = FileShape::Incomplete;
            if (tail.ends_with(kEnd)) {
                shape = FileShape::Complete;
            } else if (tail.ends_with("/>") && size <= kWholeSmall) {
                std::string whole(size, '\0');
                if (!readAt(fd, whole.data(), size, 0)) {
                    shape = FileShape::Unreadable;
                } else {
                    std::size_t start = 0;
                    while (start < whole.size() && isBlank(whole[start])) ++start;
                    if (whole.compare(start, 5, "<Root") == 0 &&
                        whole.find('<', start + 1) == std::string::npos)
                        shape = FileShape::Complete;
                }
            }
        }
    }
    ::close(fd);
    return shape;
}

// A base holding the file's root when the file is whole and its root is of rootType.
ConfigBasePtr loadSound(const std::u16string& path, std::uint32_t rootType, FileShape* shapeOut) {
    const FileShape shape = shapeOf(path);
    if (shapeOut) *shapeOut = shape;
    if (shape != FileShape::Complete) return {};
    ConfigBasePtr base = createConfigBase();
    if (!base->load(path.c_str(), GetConfigFactory())) return {};
    ConfigObject* root = base->getRoot();
    if (!root) return {};
    const bool fits = root->GetType() == rootType;
    root->Release();
    if (!fits) return {};
    return base;
}

// A base named path with a new root: a copy of the template's when it is sound, else defaults.
ConfigBasePtr newRoot(const std::u16string& path, std::uint32_t rootType,
                      const std::u16string& templatePath) {
    ConfigBasePtr base = createConfigBase();
    ConfigObject* root = base->createRoot(path.c_str(), GetConfigFactory(), rootType);
    if (root) root->Release();
    if (!templatePath.empty()) {
        if (ConfigBasePtr fromTemplate = loadSound(templatePath, rootType, nullptr)) {
            ConfigObject* templateRoot = fromTemplate->getRoot();
            base->setRoot(templateRoot);
            templateRoot->Release();
        }
    }
    return base;
}

// Whether the regular files a and b hold the same bytes.
bool sameBytes(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fa < 0) return false;
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    bool same = false;
    struct stat sa {
    }, sb{};
    if (fb >= 0 && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) &&
        S_ISREG(sb.st_mode) && sa.st_size == sb.st_size) {
        constexpr std::size_t kBlock = 1 << 16;
        std::vector<char> x(kBlock), y(kBlock);
        same = true;
        for (off_t at = 0; same && at < sa.st_size; at += static_cast<off_t>(kBlock)) {
            const auto n =
                static_cast<std::size_t>(std::min<off_t>(sa.st_size - at, static_cast<off_t>(kBlock)));
            same = readAt(fa, x.data(), n, at) && readAt(fb, y.data(), n, at) &&
                   std::equal(x.begin(), x.begin() + static_cast<long>(n), y.begin());
        }
    }
    if (fb >= 0) ::close(fb);
    ::close(fa);
    return same;
}

// Keeps a damaged file under a free name beside it ("vuna.cfg.broken-1", ...); empty when that
// could not be done. A copy leaves the file in place until a sound one replaces it; a file that
// cannot be read is moved aside instead. A backup of the same bytes made by an earlier start
// (whose save of the new file failed) is taken again, so that the file is kept once.
std::u16string keepBackup(const std::u16string& path) {
    constexpr int kMaxBackups = 1000;
    const std::string source = Orvik::toUtf8(path);
    for (int n = 1; n <= kMaxBackups; ++n) {
        const std::u16string candidate = path + u".broken-" + Orvik::fromUtf8(std::to_string(n));
        struct stat st {};
        if (::lstat(Orvik::toUtf8(candidate).c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode) && sameBytes(source, Orvik::toUtf8(candidate))) return candidate;
            continue;
        }
        if (FileSystem::copyFile(path, candidate, true)) {
            // It may hold secrets of the user: readable by the owner only, like the file itself.
            ::chmod(Orvik::toUtf8(candidate).c_str(), 0600);
            return candidate;
        }
        if (FileSystem::rename(path, candidate, false)) return candidate;
        return {};
    }
    return {};
}

std::u16string joinPath(const std::u16string& folder, std::u16string_view name) {
    if (folder.empty()) return std::u16string(name);
    std::u16string out = folder;
    if (out.back() != u'/') out += u'/';
    out += name;
    return out;
}

}  // namespace

ConfigFiles::ConfigFiles(std::u16string folder) { setFolder(std::move(folder)); }

std::u16string ConfigFiles::defaultFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG says to ignore a relative value.
    if (xdg && *xdg == '/') return joinPath(Orvik::fromUtf8(xdg), u"vuna");
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    return joinPath(Orvik::fromUtf8(homeDir), u".config/vuna");
}

void ConfigFiles::setFolder(std::u16string folder) {
    m_folder = folder.empty() ? defaultFolder() : std::move(folder);
}

std::u16string ConfigFiles::mainPath() const { return joinPath(m_folder, u"vuna.cfg"); }
std::u16string ConfigFiles::tempFilesPath() const { return joinPath(m_folder, u"tmpfiles.cfg"); }
std::u16string ConfigFiles::sharedFolder() const { return joinPath(m_folder, u"shared"); }
std::u16string ConfigFiles::localPath() const { return joinPath(sharedFolder(), u"local.cfg"); }
std::u16string ConfigFiles::serverPath() const { return joinPath(sharedFolder(), u"server.cfg"); }

ConfigFiles::File ConfigFiles::loadMain() const { return load(mainPath(), AppConfig::kTypeId, m_template); }
ConfigFiles::File ConfigFiles::loadTempFiles() const { return load(tempFilesPath(), TempStorage::kTypeId); }
ConfigFiles::File ConfigFiles::loadLocal() const { return load(localPath(), AppConfig::kTypeId); }
ConfigFiles::File ConfigFiles::loadServer() const { return load(serverPath(), AppConfig::kTypeId); }

ConfigFiles::File ConfigFiles::load(const std::u16string& path, std::uint32_t rootType,
                                    const std::u16string& templatePath) {
    File file;
    FileShape shape = FileShape::Missing;
    if (ConfigBasePtr base = loadSound(path, rootType, &shape)) {
        file.base = std::move(base);
        return file;
    }
    file.base = newRoot(path, rootType, templatePath);
    if (shape == FileShape::Missing) {
        file.outcome = Outcome::Created;
    } else {
        file.backupPath = keepBackup(path);
        if (file.backupPath.empty()) {
            // Without a copy of it, saving the new root would lose the user's file for good.
            file.outcome = Outcome::Kept;
            file.saveAllowed = false;
            return file;
        }
        file.outcome = Outcome::Recovered;
    }
    FileSystem::createDirsForFile(path);
    file.saved = save(file);
    return file;
}

bool ConfigFiles::save(const File& file) {
    if (!file.saveAllowed || !file.base) return false;
    return file.base->save();
}

}  // namespace config
