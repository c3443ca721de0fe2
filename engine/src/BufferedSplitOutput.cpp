#include "engine/internal/BufferedSplitOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vuna {

namespace {

// A fresh file that nobody else holds open or points to: exclusive creation, no link followed.
// A regular file or link of that name (left by an earlier split) is replaced.
int CreateExclusive(const std::string& path, int& error) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            break;
        }
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) break;
    }
    error = errno != 0 ? errno : EIO;
    return -1;
}

}  // namespace

BufferedSplitOutput::BufferedSplitOutput(std::string path, std::size_t capacity)
    : m_path(std::move(path)),
      m_fd(CreateExclusive(m_path, m_error)),
      m_writer(std::make_unique<BufferedFileWriter>(m_fd, false, capacity)) {}

BufferedSplitOutput::BufferedSplitOutput(std::string path, int fd, std::size_t capacity)
    : m_path(std::move(path)), m_fd(fd), m_writer(std::make_unique<BufferedFileWriter>(fd, false, capacity)) {
    if (fd < 0) m_error = EBADF;
}

BufferedSplitOutput::~BufferedSplitOutput() { Close(); }

void BufferedSplitOutput::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
}

std::size_t BufferedSplitOutput::Write(const void* data, std::size_t length) {
    if (length == 0 || m_closed) return 0;
    if (m_error != 0) return 0;
    errno = 0;
    if (!m_writer->Write(data, length)) {
        // A write of 0 bytes sets no errno; the disk is full as far as we can tell.
        Fail(errno != 0 ? errno : ENOSPC);
        return 0;
    }
    return length;
}

bool BufferedSplitOutput::Close() {
    if (m_closed) return m_error == 0;
    m_closed = true;
    if (m_fd < 0) {
        m_writer.reset();
        return false;
    }
    errno = 0;
    if (m_error == 0 && !m_writer->Flush()) Fail(errno != 0 ? errno : ENOSPC);
    m_writer.reset();
    // Late write errors of network file systems show only here.
    if (::close(m_fd) != 0) Fail(errno);
    m_fd = -1;
    return m_error == 0;
}

}  // namespace vuna
