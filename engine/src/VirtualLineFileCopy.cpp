/*
 * Copies a byte range of the file to an open descriptor, piece by piece through a buffer. The
 * short form of CopyRangeToFile allocates that buffer and hands over to the long form, which
 * reads, optionally drops the first line, and writes.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/VirtualLineFile.h"
#include "orvik/MemoryAllocator.h"

namespace vuna {
namespace {

constexpr std::int64_t kCopyPiece = 1048576;

bool writeAll(int fd, const unsigned char* p, std::int64_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

}  // namespace

std::int64_t VirtualLineFile::CopyRangeToFile(std::int64_t start, std::int64_t end, int fd) {
    // A file of 3000 bytes gets a buffer of 3000, a larger one at most kCopyPiece. The lower bound
    // of 1 keeps the size valid for an empty file.
    const std::int64_t size = std::max<std::int64_t>(1, std::min(GetFileSize(false), kCopyPiece));
    void* buffer = f_malloc(static_cast<std::size_t>(size));
    if (!buffer) return -1;
    const std::int64_t written = CopyRangeToFile(start, end, fd, buffer, size, false);
    f_free(buffer);
    return written;
}

// Returns the bytes written, which are fewer than the range when the file ends early or a line is
// skipped, and -1 on bad arguments or a failed write.
std::int64_t VirtualLineFile::CopyRangeToFile(std::int64_t start, std::int64_t end, int fd, void* buffer,
                                              std::int64_t bufferSize, bool skipFirstLine) {
    if (!buffer || bufferSize <= 0 || start < 0) return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::int64_t written = 0;
    bool skipping = skipFirstLine;
    while (start < end) {
        const std::int64_t got = m_reader.Read(bytes, std::min(bufferSize, end - start), start, false);
        if (got <= 0) break;  // the end of the file came first
        std::int64_t from = 0;
        if (skipping) {
            const void* lf = std::memchr(bytes, '\n', static_cast<std::size_t>(got));
            if (lf) {
                // With "ab\ncd" the line feed is at 2, so writing starts at 3. Without one the
                // whole piece is dropped and the search goes on.
                from = static_cast<const unsigned char*>(lf) - bytes + 1;
                skipping = false;
            } else {
                from = got;
            }
        }
        if (!writeAll(fd, bytes + from, got - from)) return -1;
        written += got - from;
        start += got;
    }
    return written;
}

}  // namespace vuna
