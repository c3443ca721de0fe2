#include <dlfcn.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "FileSystemPosix.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"

using OrvikFs::sys;

std::u16string FileSystem::m_tempFolder;
std::vector<std::u16string> FileSystem::m_registeredTempFiles;
CritSect FileSystem::m_tempFileListLock;
CritSect FileSystem::m_tempFolderLock;

namespace {

// The user's private folder under $TMPDIR (or /tmp): shared temporary folders let other users
// guess and pre-empt the numbered names.
std::u16string privateTempFolder() {
    const char* env = std::getenv("TMPDIR");
    std::u16string base = env != nullptr && env[0] == '/' ? Orvik::fromUtf8(env) : std::u16string(u"/tmp");
    return FilePathString(OrvikFs::join(base, Orvik::format(u"vuna-%u", static_cast<unsigned>(geteuid()))));
}

bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

// Creates the private folder or checks one that exists; one that someone else owns, a link or a
// folder open to others is not used, a fresh unique folder beside it is made instead.
std::u16string ensurePrivateFolder(const std::u16string& folder) {
    const std::string path = sys(folder);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        FileSystem::createDirsForFile(folder);
        mkdir(path.c_str(), 0700);
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) != 0)
        chmod(path.c_str(), 0700);
    if (isPrivateFolder(path)) return folder;
    std::string pattern = path + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return folder;
    return Orvik::fromUtf8(pattern);
}

// "PID-START" of a running process, START being its start time in clock ticks after boot: a later
// process that gets the same number has another name. Empty when the process does not run.
std::string processName(long pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return {};
    const std::string stat(text, static_cast<std::size_t>(n));
    // The command name in parentheses may hold anything; the fields after it are numbers.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos) return {};
    for (int field = 2; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return {};
    const std::size_t end = stat.find_first_not_of("0123456789", at + 1);
    const std::string start =
        stat.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    return start.empty() ? std::string() : std::to_string(pid) + "-" + start;
}

// The folder of a process: "PID-START".
bool isProcessFolderName(const std::string& name) {
    const std::size_t dash = name.find('-');
    return dash != std::string::npos && dash > 0 && dash + 1 < name.size() &&
           name.find_first_not_of("0123456789") == dash &&
           name.find_first_not_of("0123456789", dash + 1) == std::string::npos;
}

// The folder of this process inside the user's private folder; outputs of processes that no
// longer run (one killed midway leaves a filter output of any size) are removed first. The
// user's folder itself when the process cannot be named.
std::u16string processFolder(const std::u16string& userFolder) {
    const std::string own = processName(static_cast<long>(::getpid()));
    if (own.empty()) return userFolder;
    const std::string base = sys(userFolder);
    for (const OrvikFs::DirEntry& e : OrvikFs::listDirectory(userFolder, u"*")) {
        const std::string name = Orvik::toUtf8(e.name);
        if (!e.isDir || e.isLink || name == own || !isProcessFolderName(name)) continue;
        if (processName(std::stol(name.substr(0, name.find('-')))) == name) continue;  // still runs
        FileSystem::removeDirectory(OrvikFs::join(userFolder, e.name));
    }
    const std::string path = base + "/" + own;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return userFolder;
    if (!isPrivateFolder(path)) return userFolder;
    return Orvik::fromUtf8(path);
}

// Creates the file exclusively (mode 0600), so the name is ours. 1: created, 0: taken, -1: error.
int reserve(const std::u16string& path) {
    const int fd = ::open(sys(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
}

std::u16string hex(const unsigned char* bytes, std::size_t n, const char16_t* format) {
    std::u16string out;
    for (std::size_t i = 0; i < n; ++i) out += Orvik::format(format, static_cast<unsigned>(bytes[i]));
    return out;
}

// Up to four dot-separated numbers after ".so." in the resolved file name.
std::vector<unsigned long> versionParts(const std::string& fileName) {
    std::vector<unsigned long> parts;
    const std::size_t base = fileName.rfind('/');
    const std::size_t so = fileName.find(".so.", base == std::string::npos ? 0 : base);
    if (so == std::string::npos) return parts;
    const char* p = fileName.c_str() + so + 4;
    while (parts.size() < 4 && *p >= '0' && *p <= '9') {
        char* end = nullptr;
        parts.push_back(std::strtoul(p, &end, 10));
        p = end;
        if (*p != '.') break;
        ++p;
    }
    return parts;
}

std::string realFile(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string result(real);
    std::free(real);
    return result;
}

}  // namespace

bool FileSystem::setTempFolder(std::u16string_view folder) {
    FilePathString path;
    path.changeDir(folder);
    CritSectLock lock(m_tempFolderLock);
    m_tempFolder = path;
    if (!existsDir(m_tempFolder)) m_tempFolder = privateTempFolder();
    return true;
}

void FileSystem::checkTempFolder() {
    CritSectLock lock(m_tempFolderLock);
    if (m_tempFolder.empty()) m_tempFolder = privateTempFolder();
    if (m_tempFolder == privateTempFolder()) {
        m_tempFolder = processFolder(ensurePrivateFolder(m_tempFolder));
    } else if (!existsDir(m_tempFolder)) {
        if (createDirsForFile(m_tempFolder) && !existsDir(m_tempFolder))
            mkdir(sys(m_tempFolder).c_str(), 0700);
    }
}

std::u16string FileSystem::getTempFolder() {
    checkTempFolder();
    CritSectLock lock(m_tempFolderLock);
    return m_tempFolder;
}

std::u16string FileSystem::getTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                           int digits, bool registerFile) {
    for (int number = 0; number < 1000; ++number) {
        FilePathString path(getTempFolder());
        path.changeDir(Orvik::format(u"%s%0*d%s", prefix, digits, number, extension));
        // A folder of that name blocks the number as well: no file could be written there.
        const int state = reserve(path);
        if (state < 0) return {};
        if (state == 0) continue;
        if (registerFile) registerTempFile(path);
        return path;
    }
    return {};
}

std::u16string FileSystem::getTempFileName(std::u16string_view name, std::u16string_view unused,
                                           bool registerFile) {
    (void)unused;
    FilePathString path(getTempFolder());
    path.changeDir(name);
    if (registerFile) registerTempFile(path);
    return path;
}

std::u16string FileSystem::getTempFileName(std::u16string_view extension, bool registerFile) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::u16string path = OrvikFs::join(getTempFolder(), guidString() + std::u16string(extension));
        const int state = reserve(path);
        if (state < 0) return {};
        if (state == 0) continue;
        if (registerFile) registerTempFile(path);
        return path;
    }
    return {};
}

void FileSystem::registerTempFile(const std::u16string& path) {
    CritSectLock lock(m_tempFileListLock);
    m_registeredTempFiles.push_back(path);
}

std::vector<std::u16string> FileSystem::getTempFileList() {
    std::vector<std::u16string> list;
    CritSectLock lock(m_tempFileListLock);
    list.swap(m_registeredTempFiles);
    return list;
}

std::u16string FileSystem::guidString() {
    unsigned char bytes[16] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof bytes) RAND_bytes(bytes, sizeof bytes);
    // Version 4 (random) in the third field, whose bytes stand little-endian; RFC 4122 variant.
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    return hex(bytes, sizeof bytes, u"%02X");
}

std::u16string FileSystem::guidFile(std::u16string_view folder) {
    FilePathString path(folder);
    path.changeDir(guidString());
    return path;
}

std::u16string FileSystem::getFileId(std::u16string_view path) {
    const std::uint64_t time = getFileTime(path);
    const std::uint64_t size = getFileSize(path);
    if (time == 0 && size == 0) return {};
    unsigned char input[16];
    for (int i = 0; i < 8; ++i) {
        input[i] = static_cast<unsigned char>(time >> (8 * i));
        input[8 + i] = static_cast<unsigned char>(size >> (8 * i));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input, sizeof input, digest, &length, EVP_md5(), nullptr) != 1) return {};
    return hex(digest, length, u"%02x");
}

std::uint64_t FileSystem::getFileVersion(std::u16string_view path) {
    if (!existsFile(path)) return 0;
    const std::vector<unsigned long> parts = versionParts(realFile(sys(path)));
    std::uint64_t version = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t part = i < parts.size() ? (parts[i] & 0xffffu) : 0;
        version = (version << 16) | part;
    }
    return version;
}

std::u16string FileSystem::getFileVersionString(std::u16string_view path) {
    const std::uint64_t v = getFileVersion(path);
    return Orvik::format(u"%u.%u.%u.%u", static_cast<unsigned>(v >> 48),
                         static_cast<unsigned>((v >> 32) & 0xffff), static_cast<unsigned>((v >> 16) & 0xffff),
                         static_cast<unsigned>(v & 0xffff));
}

FileSystem::FileInfo FileSystem::getModuleInfo(const void* address) {
    FileInfo info;
    std::string file;
    Dl_info dl{};
    if (address != nullptr && dladdr(address, &dl) != 0 && dl.dli_fname != nullptr)
        file = realFile(dl.dli_fname);
    else
        file = realFile("/proc/self/exe");
    const std::size_t base = file.rfind('/');
    const std::size_t so = file.find(".so.", base == std::string::npos ? 0 : base);
    if (so == std::string::npos || versionParts(file).empty()) return info;
    info.versionText = Orvik::fromUtf8(std::string_view(file).substr(so + 4));
    const std::vector<unsigned long> parts = versionParts(file);
    auto part = [&](std::size_t i) { return i < parts.size() ? static_cast<std::uint32_t>(parts[i]) : 0u; };
    info.versionMajor = static_cast<std::int32_t>(part(0));
    info.versionMinor = static_cast<std::int32_t>(part(1));
    info.versionBuild = static_cast<std::int32_t>(part(2));
    // Added, not masked: a build number of 65536 or more runs into the minor part.
    info.versionNumber = static_cast<std::int32_t>(part(0) * 16777216u + part(1) * 65536u + part(2));
    return info;
}
