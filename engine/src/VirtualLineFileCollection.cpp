// Collecting lines for the snippet view and writing them out as the source file's own bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// A file descriptor closed when it goes.
struct Fd {
    // A negative value stands for a failed open; the destructor then has nothing to close.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor twice, and by then the number may belong to another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

long SystemWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

// Shared by all files, and atomic because it can be replaced while another thread writes.
std::atomic<VirtualLineFile::CollectionWriteCall> g_writeCall{&SystemWrite};

// A write may accept less than it was given: if 4 of 10 bytes are taken, the loop goes on with the
// remaining 6. An interrupted call is repeated. A result of 0 counts as failure, since repeating
// it might never end.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // Read once, so a replacement takes effect with the next WriteAll and not in the middle of
    // this one.
    const VirtualLineFile::CollectionWriteCall call = g_writeCall.load();
    while (size > 0) {
        const ssize_t n = call(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::size_t kCopyBufferSize = 10485760;
// Used only when the caller of CopyRangeThroughBuffer brings no read buffer.
constexpr std::int64_t kOwnCopyBuffer = 1048576;

}  // namespace

// Null brings the system call back, so g_writeCall never holds a null pointer.
void VirtualLineFile::SetCollectionWriteCall(CollectionWriteCall call) {
    g_writeCall.store(call ? call : &SystemWrite);
}

// Adds to the ranges already collected. Sorting and normalizing follow once, after the last range,
// and not after each one.
void VirtualLineFile::CollectSelection() {
    for (const LineRange& r : CopySelectionRanges(true)) m_snippetRanges.AppendRange({r.start, r.end, 0});
    m_snippetRanges.SortRanges();
    m_snippetRanges.Normalize();
}

void VirtualLineFile::CollectFindMatches() {
    const std::int64_t count = GetFindMatchCount();
    for (std::int64_t n = 0; n < count; ++n) {
        const FindMatch match = GetFindMatch(n);
        // A negative position marks an entry without a usable match.
        if (match.position < 0) continue;
        std::int64_t from = match.position;
        std::int64_t to = match.position + match.length;
        // A negative length runs backwards: position 20 with length -5 becomes 15 to 20.
        if (to < from) std::swap(from, to);
        const LinePoint point{from, to, match.line, 0};
        m_snippetRanges.AppendRange({point, point, 0});
    }
    m_snippetRanges.SortRanges();
    m_snippetRanges.Normalize();
}

// Returns the bytes written, 0 when a file cannot be opened or nothing is collected, and -1 when a
// copy fails. After a cancel it returns the bytes written so far, so the caller must look at its
// own flag to tell that from a full export.
std::int64_t VirtualLineFile::WriteCollection(const std::string& target, std::atomic<std::uint16_t>* progress,
                                              std::atomic<bool>* cancelFlag) {
    const Fd source(::open(GetPath().c_str(), O_RDONLY | O_CLOEXEC));
    if (source.fd < 0) return 0;
    const Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd < 0) return 0;
    // A copy, so later changes to the collected ranges do not alter the export under way.
    const std::vector<LineRange> blocks = m_snippetRanges.Ranges();
    if (blocks.empty()) return 0;

    std::vector<char> buffer(kCopyBufferSize);
    std::int64_t total = 0;
    // A range whose end lies before its start counts as 0 here and in the loop below, so it cannot
    // lower the total.
    for (const LineRange& b : blocks) total += std::max<std::int64_t>(b.end.next - b.start.position, 0);
    auto report = [progress](std::int64_t value) {
        if (progress) progress->store(static_cast<std::uint16_t>(value));
    };
    std::int64_t written = 0;
    bool lastFailed = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Looked at only between ranges: a range once begun is copied to its end or to a failure.
        if (cancelFlag && cancelFlag->load()) break;
        report(static_cast<std::int64_t>(i * 100 / blocks.size()));
        std::int64_t at = blocks[i].start.position;
        std::int64_t left = std::max<std::int64_t>(blocks[i].end.next - at, 0);
        lastFailed = false;
        while (left > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBufferSize));
            const ssize_t got = ::pread(source.fd, buffer.data(), want, at);
            if (got < 0 && errno == EINTR) continue;
            // Fewer bytes than wanted is a failure too, for instance when the file has become
            // shorter than the collected range.
            if (got != static_cast<ssize_t>(want) || !WriteAll(out.fd, buffer.data(), want)) {
                lastFailed = true;
                break;
            }
            at += got;
            left -= got;
            written += got;
            report(total == 0 ? 100 : written * 100 / total);
        }
        // A failed copy ends the export: what comes after it would land at the wrong offsets.
        if (lastFailed) return -1;
    }
    return written;
}

// On failure the bytes already written are cut off again and the result is false. A cancel is not
// a failure: the part written stays, and the result is true.
bool VirtualLineFile::CopyRangeThroughBuffer(std::int64_t start, std::int64_t end, std::int64_t total,
                                             ReadBuffer* readBuffer, int fd,
                                             std::atomic<std::uint16_t>* progress,
                                             const std::atomic<bool>* cancel) {
    // The percentage is that of the position within total, not of the bytes copied: position 300
    // of 1200 reports 25, wherever the range started.
    const auto report = [&](std::int64_t position) {
        if (progress)
            progress->store(static_cast<std::uint16_t>(
                total <= 0 ? 100 : std::clamp<std::int64_t>(position * 100 / total, 0, 100)));
    };
    // Where this copy's bytes begin, so that a failure can take them away again.
    off_t before = ::lseek(fd, 0, SEEK_CUR);
    // With O_APPEND each write goes to the end of the file, whatever the offset says. A file of
    // 800 bytes just opened may report offset 0, yet the copy begins at 800, so the size is taken.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0 && (flags & O_APPEND) != 0) {
        struct stat st {};
        before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    }
    ReadBuffer* own = nullptr;
    if (readBuffer == nullptr) readBuffer = own = m_reader.CreateReadBuffer(kOwnCopyBuffer, false);
    const char* failure = nullptr;
    // A buffer owned by another reader would not belong to this file, so it is refused before
    // anything is written.
    if (readBuffer == nullptr || readBuffer->owner != &m_reader || readBuffer->capacity <= 0)
        failure = "no read buffer of this file";
    std::int64_t position = start;
    while (failure == nullptr && position < end) {
        if (cancel && cancel->load()) break;
        report(position);
        FillReadBuffer(readBuffer, position, false);
        // The buffer may reach past the range: with 1000 bytes left to copy, only 1000 of its
        // bytes are written.
        const std::int64_t got = std::min(readBuffer->dataLength, end - position);
        if (got <= 0) {
            failure = "the file ended before the range";
        } else {
            // Cleared so that a write that returns 0 without setting errno is reported as EIO and
            // not with an older error.
            errno = 0;
            if (WriteAll(fd, reinterpret_cast<const char*>(readBuffer->data), static_cast<std::size_t>(got)))
                position += got;
            else
                failure = std::strerror(errno != 0 ? errno : EIO);
        }
    }
    // Only a buffer created here is released; one passed in stays with the caller.
    if (own != nullptr) m_reader.ReleaseReadBuffer(own);
    if (failure == nullptr) {
        report(position);
        return true;
    }
    // On a target without a position, such as a pipe, lseek gave -1, and nothing can be taken
    // back.
    const bool removed =
        before >= 0 && ::ftruncate(fd, before) == 0 && ::lseek(fd, before, SEEK_SET) == before;
    Orvik::DebugMessenger::getInstance().writeMessage(
        Orvik::eLevelError, u"Copy of %lld..%lld of \"%s\" failed: %s%s", static_cast<long long>(start),
        static_cast<long long>(end), Orvik::fromUtf8(GetPath()), Orvik::fromUtf8(failure),
        removed ? u"; the part written was removed" : u"; the part written could not be removed");
    return false;
}

bool VirtualLineFile::AppendText(const std::string& path, const std::string& utf8) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    const Fd out(fd);
    if (out.fd < 0) return false;
    // An empty file (also the fresh temporary file of a view) gets the mark, so it reads as UTF-8.
    struct stat st {};
    // Freshness is judged by size, not by which open succeeded, so an existing empty file gets the
    // mark as well.
    const bool fresh = ::fstat(out.fd, &st) == 0 && st.st_size == 0;
    if (fresh && !WriteAll(out.fd, "\xEF\xBB\xBF", 3)) return false;
    return WriteAll(out.fd, utf8.data(), utf8.size());
}

}  // namespace vuna
