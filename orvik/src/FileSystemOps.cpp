#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FileSystemPosix.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"

using OrvikFs::sys;

namespace {

int openRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const void* data, std::uint64_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const std::size_t chunk = length > (1u << 30) ? (1u << 30) : static_cast<std::size_t>(length);
        const ssize_t n = ::write(fd, p, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

bool copyFileData(const std::string& source, const std::string& target, bool failIfExists) {
    // Non-blocking opens: a named pipe among the files would otherwise wait for a writer or a
    // reader for ever; it is refused below as no regular file.
    const int in = openRetry(source.c_str(), O_RDONLY | O_NONBLOCK);
    if (in < 0) return false;
    struct stat ss {};
    if (fstat(in, &ss) != 0 || !S_ISREG(ss.st_mode)) {
        ::close(in);
        return false;
    }
    // Opening the target truncates it; when it is the source, that would destroy the data.
    struct stat ts {};
    if (stat(target.c_str(), &ts) == 0 && ts.st_dev == ss.st_dev && ts.st_ino == ss.st_ino) {
        ::close(in);
        return false;
    }
    const int out =
        openRetry(target.c_str(), O_WRONLY | O_NONBLOCK | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC),
                  ss.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    if (fstat(out, &ts) != 0 || !S_ISREG(ts.st_mode)) {
        ::close(out);
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<unsigned char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!writeAll(out, buffer.data(), static_cast<std::uint64_t>(n))) {
            ok = false;
            break;
        }
    }
    // The copy keeps the source's mode and last-write time, so updateFile sees them as equal.
    if (ok) {
        ok = fchmod(out, ss.st_mode & 07777) == 0 || errno == EPERM;
        const timespec times[2] = {ss.st_atim, ss.st_mtim};
        ok = futimens(out, times) == 0 && ok;
    }
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // A half-written copy would pass for the file it copies.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

// Removes everything below the open folder dirFd, never following a symbolic link.
bool clearAt(int dirFd) {
    const int listFd = dup(dirFd);
    if (listFd < 0) return false;
    DIR* dir = fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return false;
    }
    std::vector<std::string> files, folders;
    while (const dirent* d = readdir(dir)) {
        const std::string name(d->d_name);
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // gone meanwhile
            closedir(dir);
            return false;
        }
        (S_ISDIR(st.st_mode) ? folders : files).push_back(name);
    }
    closedir(dir);

    bool madeWritable = false;
    for (const std::string& name : files) {
        if (unlinkat(dirFd, name.c_str(), 0) == 0) continue;
        // A folder without write permission keeps its entries; give the owner write access once.
        struct stat ds {};
        if ((errno != EACCES && errno != EPERM) || madeWritable || fstat(dirFd, &ds) != 0 ||
            fchmod(dirFd, ds.st_mode | S_IWUSR | S_IXUSR) != 0)
            return false;
        madeWritable = true;
        if (unlinkat(dirFd, name.c_str(), 0) != 0) return false;
    }
    for (const std::string& name : folders) {
        struct stat st {};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return false;
        if ((st.st_mode & S_IRWXU) != S_IRWXU) fchmodat(dirFd, name.c_str(), st.st_mode | S_IRWXU, 0);
        const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) return false;
        const bool cleared = clearAt(sub);
        ::close(sub);
        if (!cleared) return false;
        if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) {
            struct stat ds {};
            if ((errno != EACCES && errno != EPERM) || madeWritable || fstat(dirFd, &ds) != 0 ||
                fchmod(dirFd, ds.st_mode | S_IWUSR | S_IXUSR) != 0)
                return false;
            madeWritable = true;
            if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) return false;
        }
    }
    return true;
}

// A target folder inside the source must not be copied into itself again and again.
bool isSame(const OrvikFs::DirEntry& e, const struct stat& st) {
    return e.device == static_cast<std::uint64_t>(st.st_dev) &&
           e.inode == static_cast<std::uint64_t>(st.st_ino);
}

bool createDirsRecursive(const std::u16string& path, int depth) {
    if (path.empty()) return false;
    FilePathString parentPath(path);
    parentPath.goBack();
    if (parentPath.isRootPath()) return true;
    const std::u16string parent = parentPath;
    // Exists already: stop here. A parent made only of ".." steps would otherwise grow forever.
    if (FileSystem::existsDir(parent)) return true;
    if (depth > 4096) return false;
    if (!createDirsRecursive(parent, depth + 1)) return false;
    return FileSystem::existsDir(parent) || ::mkdir(sys(parent).c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

bool FileSystem::createDirsForFile(std::u16string_view path) {
    return createDirsRecursive(std::u16string(path), 0);
}

bool FileSystem::createDirectory(std::u16string_view path, bool withParents) {
    if (withParents && !createDirsForFile(path)) return false;
    return existsDir(path) || (!path.empty() && ::mkdir(sys(path).c_str(), 0777) == 0);
}

bool FileSystem::copyFile(std::u16string_view source, std::u16string_view target, bool failIfExists) {
    std::u16string to(target);
    if (existsDir(to)) to = OrvikFs::join(to, getFileName(source));
    return copyFileData(sys(source), sys(to), failIfExists);
}

bool FileSystem::copyFile(std::u16string_view sourceFolder, std::u16string_view targetFolder,
                          std::u16string_view fileName, bool failIfExists) {
    return copyFile(OrvikFs::join(sourceFolder, fileName), OrvikFs::join(targetFolder, fileName),
                    failIfExists);
}

bool FileSystem::replaceIfNotEqual(std::u16string_view target, std::u16string_view source,
                                   bool removeSource) {
    struct stat ts {
    }, ss{};
    const bool sourceThere = stat(sys(source).c_str(), &ss) == 0;
    // Removing the source of a file compared with itself would delete the only copy.
    if (checkIdenticalPath(target, source) || (sourceThere && stat(sys(target).c_str(), &ts) == 0 &&
                                               ts.st_dev == ss.st_dev && ts.st_ino == ss.st_ino))
        return false;
    const bool needed = !existsFile(target) || !FileTools::compareFiles(target, source);
    const bool copied = needed && copyFile(source, target, false);
    if (removeSource && sourceThere && (copied || !needed)) {
        if (S_ISDIR(ss.st_mode)) {
            if (clearDirectory(source)) ::rmdir(sys(source).c_str());
        } else {
            removeFile(source);
        }
    }
    return copied;
}

bool FileSystem::copyDirectory(std::u16string_view target, std::u16string_view source,
                               std::u16string_view pattern, bool unused) {
    if (!existsDir(target)) {
        createDirsForFile(target);
        ::mkdir(sys(target).c_str(), 0777);
    }
    struct stat to {};
    const bool haveTarget = stat(sys(target).c_str(), &to) == 0;
    std::vector<std::u16string> folders;
    for (const OrvikFs::DirEntry& e : OrvikFs::listDirectory(source, pattern)) {
        if (!e.isDir)
            copyFile(OrvikFs::join(source, e.name), OrvikFs::join(target, e.name), false);
        else if (!e.isLink && e.name.front() != u'.' && !(haveTarget && isSame(e, to)))
            folders.push_back(e.name);
    }
    for (const std::u16string& name : folders)
        copyDirectory(OrvikFs::join(target, name), OrvikFs::join(source, name), u"*.*", unused);
    return true;
}

bool FileSystem::copyRecursive(std::u16string_view source, std::u16string_view target,
                               std::u16string_view pattern) {
    bool ok = true;
    const std::vector<OrvikFs::DirEntry> entries = OrvikFs::listDirectory(source, pattern);
    for (const OrvikFs::DirEntry& e : entries) {
        if (!e.isDir)
            ok = copyFile(OrvikFs::join(source, e.name), OrvikFs::join(target, e.name), false) && ok;
    }
    struct stat top {};
    const bool haveTarget = stat(sys(target).c_str(), &top) == 0;
    for (const OrvikFs::DirEntry& e : entries) {
        if (!e.isDir || e.isLink || (haveTarget && isSame(e, top))) continue;
        const std::u16string to = OrvikFs::join(target, e.name);
        if (!existsDir(to)) ::mkdir(sys(to).c_str(), 0777);
        ok = copyRecursive(OrvikFs::join(source, e.name), to, pattern) && ok;
    }
    return ok;
}

bool FileSystem::updateFile(std::u16string_view sourceFolder, std::u16string_view targetFolder,
                            std::u16string_view fileName) {
    const std::u16string source = OrvikFs::join(sourceFolder, fileName);
    const std::u16string target = OrvikFs::join(targetFolder, fileName);
    if (getFileTime(source) == getFileTime(target)) return true;
    return copyFile(source, target, false);
}

bool FileSystem::clearDirectory(std::u16string_view folder) {
    if (folder.empty()) return false;
    const int fd = openRetry(sys(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = clearAt(fd);
    ::close(fd);
    return ok;
}

bool FileSystem::removeDirectory(std::u16string_view folder) {
    return clearDirectory(folder) && ::rmdir(sys(folder).c_str()) == 0;
}

bool FileSystem::removeFile(std::u16string_view path) {
    return !path.empty() && ::unlink(sys(path).c_str()) == 0;
}

namespace {

void removeMatches(const std::u16string& folder, const std::u16string& mask, bool withSubfolders) {
    for (const OrvikFs::DirEntry& e : OrvikFs::listDirectory(folder, mask)) {
        if (!e.isDir || e.isLink) ::unlink(sys(OrvikFs::join(folder, e.name)).c_str());
    }
    if (!withSubfolders) return;
    for (const OrvikFs::DirEntry& e : OrvikFs::listDirectory(folder, u"*")) {
        if (e.isDir && !e.isLink) removeMatches(OrvikFs::join(folder, e.name), mask, true);
    }
}

}  // namespace

bool FileSystem::removeFiles(std::u16string_view wildcardPath, bool withSubfolders) {
    if (wildcardPath.empty()) return true;
    removeMatches(OrvikFs::parentOf(wildcardPath), getFileName(wildcardPath), withSubfolders);
    return true;
}

bool FileSystem::rename(std::u16string_view oldPath, std::u16string_view newPath, bool overwrite) {
    const std::string from = sys(oldPath), to = sys(newPath);
    if (oldPath.empty() || newPath.empty()) return false;
    if (overwrite) return ::rename(from.c_str(), to.c_str()) == 0;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool FileSystem::makeWritable(std::u16string_view path) {
    struct stat st {};
    const std::string p = sys(path);
    if (stat(p.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    ::chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR);
    return stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

bool FileSystem::saveFile(const std::string& bytes, std::u16string_view path) {
    return saveFile(bytes.data(), bytes.size(), path);
}

bool FileSystem::saveFile(const std::vector<std::uint8_t>& bytes, std::u16string_view path) {
    return saveFile(bytes.data(), bytes.size(), path);
}

bool FileSystem::saveFile(const void* data, std::uint64_t length, std::u16string_view path) {
    createDirsForFile(path);
    if (path.empty()) return false;
    const int fd = openRetry(sys(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    const bool written = length == 0 || writeAll(fd, data, length);
    return ::close(fd) == 0 && written;
}

void FileSystem::touch(std::u16string_view path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, sys(path).c_str(), times, 0);
}

void FileSystem::setTimestamp(std::u16string_view path, std::uint64_t fileTime) {
    const timespec t = OrvikFs::timespecFromFileTime(fileTime);
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, sys(path).c_str(), times, 0);
}

std::uint64_t FileSystem::getFileTime(std::u16string_view path) {
    struct stat st {};
    if (path.empty() || stat(sys(path).c_str(), &st) != 0) return 0;
    return OrvikFs::fileTimeFromTimespec(st.st_mtim);
}

std::uint64_t FileSystem::getFileSize(std::u16string_view path) {
    struct stat st {};
    if (path.empty() || stat(sys(path).c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t FileSystem::getFileSize(int fd) {
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool FileSystem::getFileInfo(std::u16string_view path, FileTime& time, std::uint32_t& size) {
    const std::uint64_t t = getFileTime(path);
    if (t == 0) return false;
    time = fileTimeFromUint64(t);
    size = static_cast<std::uint32_t>(getFileSize(path) & 0xffffffffULL);
    return true;
}

bool FileSystem::getFileInfo(std::u16string_view path, FileTime& time, std::uint64_t& size) {
    struct stat st {};
    if (path.empty() || stat(sys(path).c_str(), &st) != 0) return false;
    const std::uint64_t t = OrvikFs::fileTimeFromTimespec(st.st_mtim);
    if (t == 0) return false;
    time = fileTimeFromUint64(t);
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

FileTime FileSystem::fileTimeFromUint64(std::uint64_t value) {
    FileTime t;
    t.lowDateTime = static_cast<std::uint32_t>(value & 0xffffffffULL);
    t.highDateTime = static_cast<std::uint32_t>(value >> 32);
    return t;
}

std::uint64_t FileSystem::uint64FromFileTime(const FileTime& time) {
    return (static_cast<std::uint64_t>(time.highDateTime) << 32) + time.lowDateTime;
}

std::u16string FileSystem::resolveLink(std::u16string_view path) {
    if (!isLink(path)) return std::u16string(path);
    char* target = realpath(sys(path).c_str(), nullptr);
    if (target == nullptr) return {};
    std::u16string result = Orvik::fromUtf8(target);
    std::free(target);
    return result;
}

void FileSystem::showFileInExplorer(std::u16string_view path) {
    FilePathString target(path);
    if (target.isEmpty()) return;
    // An absolute path can never be taken for an option of the file manager.
    if (!target.isAbsolute()) target = OrvikFs::join(getCurrentDirectory(), target);
    if (!existsDir(target)) target.goBack();
    const std::string folder = sys(target);
    const std::string program = "xdg-open";
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};

    // Twice forked, so that the file manager is no child of ours that would need reaping.
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
                dup2(devNull, STDOUT_FILENO);
            }
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
