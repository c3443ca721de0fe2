#include "FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/SharedFileHandle.h"

namespace vuna {

std::shared_ptr<FileDescriptor> FileDescriptor::OpenRead(const std::string& path, int& error) {
    int fd;
    // Non-blocking: opening a named pipe for reading would wait for a writer for ever.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto opened = std::make_shared<FileDescriptor>(fd);
    // Only a regular file has the bytes and the size a line file reads; a folder or a device
    // would read as an empty file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : SharedFileHandle::kNotRegularFile;
        return nullptr;
    }
    error = 0;
    return opened;
}

}  // namespace vuna
