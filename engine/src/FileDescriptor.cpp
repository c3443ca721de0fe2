#include "FileDescriptor.h"

#include <fcntl.h>

#include <cerrno>

namespace vuna {

std::shared_ptr<FileDescriptor> FileDescriptor::OpenRead(const std::string& path, int& error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::make_shared<FileDescriptor>(fd);
}

}  // namespace vuna
