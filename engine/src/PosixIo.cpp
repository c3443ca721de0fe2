/*
 * Positioned reads and writes that carry on after short transfers and interrupted calls, plus
 * helpers for temporary files and file name extensions. Each transfer passes its own offset, so
 * the descriptor's file position is neither used nor moved.
 */
#include "PosixIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vuna::posix {

std::int64_t ReadAt(int fd, void* dest, std::int64_t count, std::int64_t position) {
    if (fd < 0 || count <= 0 || position < 0) return 0;
    // Caps the count so that position + done can't overflow 64 bits.
    count = std::min(count, std::numeric_limits<std::int64_t>::max() - position);
    auto* out = static_cast<char*>(dest);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out + done, static_cast<std::size_t>(count - done), position + done);
        if (n < 0 && errno == EINTR) continue;
        // End of file and an error both stop here; the caller gets the bytes read so far and can't
        // tell the two apart.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

bool WriteAt(int fd, const void* data, std::int64_t count, std::int64_t position) {
    if (fd < 0 || count < 0 || position < 0) return false;
    const auto* in = static_cast<const char*>(data);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, in + done, static_cast<std::size_t>(count - done), position + done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

int CreateTempFile(const std::string& extension, std::string& path) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = (dir != nullptr && *dir != 0) ? dir : "/tmp";
    name += "/vuna-mirror-XXXXXX";
    name += extension;
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The call replaces the six X in place, so it needs a writable, terminated buffer, and the
    // suffix length to find them in front of the extension.
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    path = fd >= 0 ? std::string(buffer.data()) : std::string();
    return fd;
}

std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // In "/a.b/c" the last dot belongs to the folder, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    if (dot == (slash == std::string::npos ? 0 : slash + 1)) return {};  // ".bashrc" has no extension
    return path.substr(dot);
}

}  // namespace vuna::posix
