/*
 * Collects written bytes in a fixed buffer and passes them to a file descriptor whenever the
 * buffer fills, on Flush and on Close. A failure is remembered, so Close returns false even if a
 * later flush succeeds.
 */
#include "engine/BufferedFileWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vuna {

BufferedFileWriter::BufferedFileWriter(int fd, bool ownsHandle, std::size_t capacity)
    : m_handle(fd), m_ownsHandle(ownsHandle), m_capacity(capacity == 0 ? 1 : capacity) {
    m_buffer = static_cast<char*>(std::malloc(m_capacity));
}

BufferedFileWriter::~BufferedFileWriter() { Close(); }

// Can be called again: nothing is pending then, and an owned handle is already -1.
bool BufferedFileWriter::Close() {
    if (!Flush()) m_failed = true;
    m_pending = 0;
    std::free(m_buffer);
    m_buffer = nullptr;
    if (m_ownsHandle && m_handle != -1) {
        if (::close(m_handle) != 0) m_failed = true;
        m_handle = -1;
    }
    return !m_failed;
}

bool BufferedFileWriter::Flush() {
    if (m_pending == 0) return true;
    if (m_handle == -1 || m_buffer == nullptr) return false;
    // write() may take only part of the bytes (pipes, signals, network file systems); a single
    // call would silently drop the rest.
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(m_pending);
    while (done < total) {
        const ssize_t n = ::write(m_handle, m_buffer + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
        m_written = true;
    }
    if (done < total) {
        // The unwritten rest moves to the front so that a later flush resumes at the right byte:
        // with 10 pending and 4 written, 6 remain.
        std::memmove(m_buffer, m_buffer + done, total - done);
        m_pending = total - done;
        // Keeps the errno of the first failure.
        if (!m_failed) m_errno = errno;
        m_failed = true;
        return false;
    }
    m_pending = 0;
    return true;
}

bool BufferedFileWriter::Write(const void* data, std::size_t length) {
    if (m_buffer == nullptr) return false;
    const auto* bytes = static_cast<const char*>(data);
    m_taken += length;
    while (length > 0) {
        const std::size_t room = m_capacity - static_cast<std::size_t>(m_pending);
        const std::size_t n = length < room ? length : room;
        std::memcpy(m_buffer + m_pending, bytes, n);
        m_pending += n;
        bytes += n;
        length -= n;
        // Flushing as soon as the buffer is full leaves room for the next turn of the loop.
        if (m_pending == m_capacity && !Flush()) return false;
    }
    return true;
}

}  // namespace vuna
