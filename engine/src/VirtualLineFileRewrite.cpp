// Rewrites of the viewed file: the copy without the selection, the replacement of zero
// characters and the move of a derived file over the file it was made from. Every rewrite writes
// a new file beside the old one and renames it over the old one only once it is complete and on
// disk, so that no failure loses the old content.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

constexpr std::int64_t kWithoutSelectionBuffer = 0x400000;
// The first power of two above 0x800004: the portion of one read of the zero replacement.
constexpr std::int64_t kZeroPortion = 0x1000000;
constexpr int kMoveAttempts = 20;
constexpr auto kMoveRetryDelay = std::chrono::milliseconds(100);

bool Canceled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

void SetProgress(std::atomic<std::uint16_t>* progress, std::int64_t done, std::int64_t total) {
    if (progress == nullptr) return;
    *progress =
        static_cast<std::uint16_t>(total <= 0 ? 100 : std::min<std::int64_t>(done * 100 / total, 100));
}

bool WriteAll(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = Orvik::toUtf8(FileSystem::getFileDirectory(Orvik::fromUtf8(path)));
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new file beside target ("<target>.<GUID>" or a GUID name in its folder), created exclusively.
int CreateBeside(const std::string& target, bool withTargetName, std::string& path) {
    const std::u16string wide = Orvik::fromUtf8(target);
    path = withTargetName ? Orvik::toUtf8(wide + u"." + FileSystem::guidString())
                          : Orvik::toUtf8(FileSystem::guidFile(FileSystem::getFileDirectory(wide)));
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The copy takes the place of the file described by info: its mode, and its owner where allowed.
void TakeOver(int fd, const struct stat& info) {
    ::fchmod(fd, info.st_mode & 07777);
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
        // Not our file to give away: the owner stays the writer's, the mode is kept.
    }
}

// Copies source into a new file beside target and renames it over target.
bool CopyOver(const std::string& source, const std::string& target, const struct stat& targetInfo) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string copyPath;
    const int out = CreateBeside(target, false, copyPath);
    if (out < 0) {
        ::close(in);
        return false;
    }
    TakeOver(out, targetInfo);
    std::vector<unsigned char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(copyPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(copyPath.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

}  // namespace

std::unique_ptr<VirtualLineFile> VirtualLineFile::CreateFileWithoutSelection(
    std::atomic<std::uint16_t>* progress, std::atomic<bool>* cancel) {
    // A copy: the view's thread may change the selection while this one writes.
    const std::vector<LineRange> ranges = CopySelectionRanges(false);
    if (ranges.empty()) return nullptr;
    const std::string path = MakeTempFileName();
    // The name was reserved by an exclusive creation in the private folder: follow no link.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Cannot create the file without the selection \"%s\"",
            Orvik::fromUtf8(path));
        if (!path.empty()) ::unlink(path.c_str());
        return nullptr;
    }
    const std::int64_t size = GetFileSize(false);
    ReadBuffer* window = m_reader.CreateReadBuffer(kWithoutSelectionBuffer, false);
    bool ok = window != nullptr;
    // The copy gets one mark of its own; the source's is never copied as text.
    std::int64_t kept = 0;
    if (m_wide) {
        static const unsigned char kMark[] = {0xFF, 0xFE};
        ok = ok && WriteAll(fd, kMark, sizeof kMark);
        kept = m_bomLength;
    }
    // A file shorter than a range lost lines meanwhile: the copy fails rather than miss them.
    const auto copy = [&](std::int64_t from, std::int64_t to) {
        return from >= to || CopyRangeThroughBuffer(from, to, size, window, fd, progress, cancel);
    };
    for (const LineRange& r : ranges) {
        if (!ok || Canceled(cancel)) break;
        ok = copy(kept, std::max(kept, r.start.position));
        kept = std::max(kept, r.end.next < 0 ? size : r.end.next);
    }
    if (ok && !Canceled(cancel)) ok = copy(kept, size);
    if (window != nullptr) m_reader.ReleaseReadBuffer(window);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || Canceled(cancel)) {
        ::unlink(path.c_str());
        if (!ok)
            Orvik::DebugMessenger::getInstance().writeMessage(
                Orvik::eLevelError, u"Cannot write the file without the selection \"%s\"",
                Orvik::fromUtf8(path));
        return nullptr;
    }
    OpenSettings settings = GetSettings();
    settings.mirror = false;
    settings.mirrorChoice = false;
    settings.updateSource = nullptr;
    settings.blockSize = settings.pageSize / 2;
    return std::make_unique<VirtualLineFile>(settings, path);
}

bool VirtualLineFile::ReplaceZeroCharacters(std::atomic<std::uint16_t>* progress, std::atomic<bool>* cancel) {
    const std::string& path = GetPath();
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        ::close(in);
        return false;
    }
    std::string copyPath;
    const int out = CreateBeside(path, true, copyPath);
    if (out < 0) {
        ::close(in);
        return false;
    }
    TakeOver(out, info);
    // The size the line file knows: bytes beyond it are not what the view shows.
    const std::int64_t size = GetFileSize(false);
    const bool wide = m_wide;
    std::vector<unsigned char> buffer(
        static_cast<std::size_t>(std::clamp<std::int64_t>(size, 1, kZeroPortion)));
    std::int64_t written = 0;
    bool ok = true;
    while (ok && written < size && !Canceled(cancel)) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(size - written, kZeroPortion));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(in, buffer.data() + got, want - got,
                                      static_cast<off_t>(written) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == 0) break;  // shorter than it was: the size check below keeps the file
        if (wide) {
            // Units are counted from the file's start, so a portion boundary never splits one.
            for (std::size_t i = 0; i + 1 < got; i += 2)
                if (buffer[i] == 0 && buffer[i + 1] == 0) buffer[i] = 0x20;
        } else {
            std::replace(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got),
                         static_cast<unsigned char>(0), static_cast<unsigned char>(0x20));
        }
        ok = WriteAll(out, buffer.data(), got);
        written += static_cast<std::int64_t>(got);
        SetProgress(progress, written, size);
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    // A log that grew (or shrank) meanwhile keeps its original: the copy would lose the change.
    struct stat now {};
    ok = ok && !Canceled(cancel) && written == size && ::stat(path.c_str(), &now) == 0 &&
         now.st_size == static_cast<off_t>(size) && now.st_ino == info.st_ino && now.st_dev == info.st_dev;
    ok = ok && ::rename(copyPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(copyPath.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool VirtualLineFile::MoveOwnFileTo(const std::string& target) {
    struct stat targetInfo {};
    const int probe = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) return false;
    const bool known = ::fstat(probe, &targetInfo) == 0;
    ::close(probe);
    if (!known) return false;
    const std::string& own = GetPath();
    // The saved file keeps the mode the user gave it, not the temporary file's private one.
    ::chmod(own.c_str(), targetInfo.st_mode & 07777);
    if (::rename(own.c_str(), target.c_str()) == 0) {
        SyncFolderOf(target);
        return true;
    }
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kMoveRetryDelay);
        if (CopyOver(own, target, targetInfo)) {
            ::unlink(own.c_str());
            return true;
        }
    }
    return false;
}

bool VirtualLineFile::CopyKnownContentOver(const std::string& target) {
    struct stat targetInfo {};
    if (::stat(target.c_str(), &targetInfo) != 0) return false;
    std::string copyPath;
    const int out = CreateBeside(target, false, copyPath);
    if (out < 0) return false;
    TakeOver(out, targetInfo);
    const std::int64_t size = GetFileSize(false);
    bool ok = size == 0 || CopyRangeToFile(0, size, out) == size;
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(copyPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(copyPath.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

}  // namespace vuna
