#pragma once

#include <cstdint>
#include <string>

namespace vuna::posix {

// pread until count bytes, end of file or an error (EINTR retried); returns the bytes read.
std::int64_t ReadAt(int fd, void* dest, std::int64_t count, std::int64_t position);
// pwrite until all bytes went out; false otherwise.
bool WriteAt(int fd, const void* data, std::int64_t count, std::int64_t position);
// A new empty file in the temporary folder ($TMPDIR or /tmp) named with the extension (".log"
// or empty), opened for reading and writing. Returns the descriptor (-1 on failure) and the path.
int CreateTempFile(const std::string& extension, std::string& path);
// The extension of a path's file name including the dot, or empty.
std::string ExtensionOf(const std::string& path);

}  // namespace vuna::posix
