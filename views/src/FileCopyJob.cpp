// The copy of a view's file with progress: chunks through copy_file_range (pread/write where the
// kernel cannot), a progress call after each chunk, the result renamed into place at the end.
#include "views/FileCopyJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "views/FormatThroughput.h"

namespace vuna {

namespace {

constexpr size_t kChunk = size_t(1) << 20;
std::atomic<uint32_t> g_pausePerChunk{0};

void TraceCopyFailure(int error) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(u"Copy file failed with %d", error);
}

// One write may take only part of the data, so the loop advances until none is left. An
// interrupted call is repeated; a result of zero counts as failure, or the loop could spin.
bool WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

// One chunk from in at offset to out's end: the bytes copied, 0 at the source's end, -1 on failure.
ssize_t CopyChunk(int in, int out, off_t offset, bool& kernelCopy, std::vector<char>& buffer) {
    if (kernelCopy) {
        // The kernel reads at this offset without moving in's own position, and the null output
        // offset makes it write at out's position and advance it. The pread and write below work
        // the same way, so the fallback can take over in mid-copy.
        off_t from = offset;
        const ssize_t n = ::copy_file_range(in, &from, out, nullptr, kChunk, 0);
        if (n >= 0) return n;
        // These errors mean that this kind of copy is not possible here, so kernelCopy stays false
        // for the later chunks. Other errors end the copy.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return -1;
        kernelCopy = false;
    }
    if (buffer.empty()) buffer.resize(kChunk);
    ssize_t n;
    do {
        n = ::pread(in, buffer.data(), kChunk, offset);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    return WriteAll(out, buffer.data(), size_t(n)) ? n : -1;
}

}  // namespace

void SetCopyPausePerChunk(uint32_t milliseconds) { g_pausePerChunk.store(milliseconds); }

// Publishes the figures under job.lock, which FormatCopyProgress also takes, so that its text
// comes from one consistent set. On cancel it returns before percent is updated, which then keeps
// its previous value.
int32_t CopyProgressRoutine(int64_t total, int64_t transferred, FileCopyJob& job) {
    TracedLock hold(job.lock);
    job.transferred = transferred;
    job.total = total;
    job.remaining = total - transferred;
    job.throughput = FormatThroughput(uint64_t(std::max<int64_t>(transferred, 0)), job.stopwatch.lap());
    if (job.cancel.load()) {
        return kCopyCancel;
    }
    // An empty file counts as complete, which also avoids dividing by zero.
    job.percent = total <= 0 ? 100 : int32_t(double(transferred) * 100.0 / double(total));
    return kCopyContinue;
}

bool CopyFileWithProgress(bool& result, const std::string& source, const std::string& target,
                          FileCopyJob& job, const std::atomic<bool>* cancel) {
    result = false;
    // Sets job.finished on every return path. Its destructor runs after result has its final
    // value, so a thread that sees the flag can read the outcome.
    struct Finish {
        FileCopyJob& job;
        ~Finish() { job.finished.store(true); }
    } finish{job};
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        TraceCopyFailure(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        ::close(in);
        return false;
    }
    const std::u16string wideTarget = Orvik::fromUtf8(target);
    // The data is gathered under another name in the target's directory, so the final rename
    // replaces the target in one step and a failed copy leaves the old one in place.
    const std::string copyPath =
        Orvik::toUtf8(FileSystem::guidFile(FileSystem::getFileDirectory(wideTarget)));
    const int out = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        TraceCopyFailure(errno);
        ::close(in);
        return false;
    }
    const int64_t total = int64_t(info.st_size);
    bool ok = true;
    bool stopped = CopyProgressRoutine(total, 0, job) == kCopyCancel;
    bool kernelCopy = true;
    std::vector<char> buffer;
    int64_t done = 0;
    while (ok && !stopped) {
        if (cancel && cancel->load()) {
            stopped = true;
            break;
        }
        const ssize_t n = CopyChunk(in, out, off_t(done), kernelCopy, buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        done += n;
        if (const uint32_t pause = g_pausePerChunk.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
        // A source that grows during the copy can pass st_size. The larger value keeps percent
        // within 100 and remaining from going negative: 12 bytes done of 10 reports 12 of 12.
        stopped = CopyProgressRoutine(std::max(total, done), done, job) == kCopyCancel;
    }
    ::close(in);
    // The copy takes the source's mode and times; the owner can always write it.
    ok = ok && ::fchmod(out, (info.st_mode & 07777) | S_IWUSR) == 0;
    // The times are set after the last write, which would otherwise change the modification time
    // again.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ok = ok && ::futimens(out, times) == 0;
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    // A cancelled copy skips the rename and takes the failure path, which removes the partial file
    // but traces nothing.
    ok = ok && !stopped && ::rename(copyPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        if (!stopped) TraceCopyFailure(errno);
        ::unlink(copyPath.c_str());
        return false;
    }
    result = FileSystem::makeWritable(wideTarget);
    return result;
}

std::u16string FormatCopyBytes(int64_t bytes) {
    // Each limit still belongs to the smaller unit: 1048576 gives "1024 kB", 1048577 gives "1.0
    // MB". The kB division drops the fraction, so 1536 gives "1 kB".
    if (bytes <= 1024) return Orvik::format(u"%d B", int32_t(bytes));
    if (bytes <= 1048576) return Orvik::format(u"%d kB", int32_t(bytes / 1024));
    if (bytes <= 1073741824) return Orvik::format(u"%0.1f MB", double(bytes) / 1048576.0);
    return Orvik::format(u"%0.2f GB", double(bytes) / 1073741824.0);
}

std::u16string FormatCopyProgress(FileCopyJob& job) {
    TracedLock hold(job.lock);
    return Orvik::format(u"%d %% (%s) done\r\n%s remaining%s", job.percent, FormatCopyBytes(job.transferred),
                         FormatCopyBytes(job.remaining), job.throughput);
}

// Device and inode together identify a file, so different paths to it through links compare equal.
// A path that cannot be examined gives false.
bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

}  // namespace vuna
