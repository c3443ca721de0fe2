#pragma once

#include <unistd.h>

#include <memory>
#include <string>

namespace vuna {

// An open read-only descriptor, closed with its last owner. Readers hold it by shared pointer so
// that a reopen never closes a descriptor under a read in progress (a closed number may be
// reused at once by another open).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }

    // Opens path for reading without blocking; null when that fails or the path names no
    // regular file (error: errno, EISDIR or SharedFileHandle::kNotRegularFile).
    static std::shared_ptr<FileDescriptor> OpenRead(const std::string& path, int& error);

private:
    int m_fd;
};

}  // namespace vuna
