// Appending whole files to a buffered output, as merges and the append-files command do.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/BufferedFileWriter.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace vuna {

std::size_t BufferedFileWriter::WritePrefixedLines(const char* text, std::size_t length,
                                                   const std::string& prefix) {
    // Lines are found by length, not by a terminating zero: a NUL inside a line is text too.
    std::size_t start = 0;
    while (start < length) {
        const void* lf = std::memchr(text + start, '\n', length - start);
        if (lf == nullptr) break;
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - text) + 1;
        Write(prefix.data(), prefix.size());
        Write(text + start, end - start);
        start = end;
    }
    return length - start;
}

bool BufferedFileWriter::copyInKernel(int fd) {
    // Without prefixes the bytes behind the mark are copied as they are, and the kernel can copy
    // them without passing them through this process.
    unsigned char head[4];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    if (n < 0) return false;
    off_t offset =
        static_cast<off_t>(FileTools::bomSize(FileTools::bomType(head, static_cast<std::uint64_t>(n))));
    if (!Flush()) return true;  // the failure is recorded; nothing more is written
    for (bool first = true;; first = false) {
        const ssize_t copied = ::copy_file_range(fd, &offset, m_handle, nullptr, std::size_t{1} << 30, 0);
        if (copied > 0) {
            m_taken += static_cast<std::uint64_t>(copied);
            m_written = true;
            continue;
        }
        if (copied == 0) return true;
        if (errno == EINTR) continue;
        // Not supported between these files: the caller copies through its buffer from the start,
        // which is only right when nothing went out yet.
        if (first &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF))
            return false;
        if (!m_failed) m_errno = errno;
        m_failed = true;
        return true;
    }
}

bool BufferedFileWriter::AppendFile(char* buffer, std::size_t bufferSize, const std::u16string& path,
                                    const std::string* prefix) {
    const int fd = ::open(Orvik::toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!prefix && copyInKernel(fd)) {
        ::close(fd);
        return !m_failed;
    }
    std::size_t carried = 0;
    bool first = true;
    bool ok = true;
    bool midLine = false;  // the start of the current line, with its prefix, is written already
    for (;;) {
        if (carried == bufferSize) {
            // A line longer than the buffer goes out in pieces, its prefix once before them.
            if (!midLine && prefix) Write(prefix->data(), prefix->size());
            Write(buffer, carried);
            carried = 0;
            midLine = true;
        }
        const ssize_t n = ::read(fd, buffer + carried, bufferSize - carried);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        std::size_t skip = 0;
        if (first && n > 0) {
            first = false;
            const eBomType bom = FileTools::bomType(reinterpret_cast<const unsigned char*>(buffer),
                                                    static_cast<std::uint64_t>(n));
            skip = static_cast<std::size_t>(FileTools::bomSize(bom));
        }
        if (n == 0) break;
        const std::size_t have = carried + static_cast<std::size_t>(n);
        if (prefix) {
            char* text = buffer + skip;
            std::size_t length = have - skip;
            if (midLine) {
                const void* lf = std::memchr(text, '\n', length);
                if (lf == nullptr) {
                    carried = have;
                    continue;
                }
                const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - text) + 1;
                Write(text, end);
                text += end;
                length -= end;
                midLine = false;
            }
            const std::size_t rest = WritePrefixedLines(text, length, *prefix);
            std::memmove(buffer, text + length - rest, rest);
            carried = rest;
        } else {
            Write(buffer + skip, have - skip);
            carried = 0;
        }
    }
    // The last line without a line feed still belongs to the file.
    if (ok && prefix && carried > 0) {
        if (!midLine) Write(prefix->data(), prefix->size());
        Write(buffer, carried);
    }
    ::close(fd);
    return ok && !m_failed;
}

}  // namespace vuna
