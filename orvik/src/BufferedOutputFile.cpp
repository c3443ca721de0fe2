/*
 * Collects the bytes of an output file in one growing heap buffer and touches the disk only in
 * close. write and printf both reserve room through getBuffer, which moves m_length on before the
 * caller fills the new bytes. With m_compare set, close checks the size and then the content of
 * the existing file, and leaves an equal file unwritten. close also empties the object, so it can
 * be filled again.
 */
#include "orvik/BufferedOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FileSystemPosix.h"
#include "orvik/FileSystem.h"

namespace {

constexpr std::size_t kCompareBlock = 8192;

}  // namespace

BufferedOutputFile::BufferedOutputFile(const std::u16string& fileName, bool compare)
    : m_fileName(fileName), m_compare(compare) {}

BufferedOutputFile::BufferedOutputFile(const BufferedOutputFile& other)
    : m_fileName(other.m_fileName), m_compare(other.m_compare), m_hidden(other.m_hidden) {
    // getBuffer sets m_length as well as the capacity. If the allocation fails the copy stays
    // empty but keeps its name and flags.
    if (other.m_buffer && getBuffer(other.m_length)) std::memcpy(m_buffer, other.m_buffer, other.m_length);
}

BufferedOutputFile& BufferedOutputFile::operator=(const BufferedOutputFile& other) {
    // Without this test the free below would destroy the very bytes that are to be copied.
    if (this == &other) return *this;
    std::free(m_buffer);
    m_buffer = nullptr;
    // getBuffer adds to m_length, so the old length must be gone before the other content is
    // reserved.
    m_capacity = m_length = 0;
    m_fileName = other.m_fileName;
    m_compare = other.m_compare;
    m_hidden = other.m_hidden;
    if (other.m_buffer && getBuffer(other.m_length)) std::memcpy(m_buffer, other.m_buffer, other.m_length);
    return *this;
}

// An unclosed buffer is freed; its content is never written.
BufferedOutputFile::~BufferedOutputFile() { std::free(m_buffer); }

// Extends the content by more bytes and leaves them uninitialised for the caller to fill. On
// failure buffer and length are unchanged. Capacity starts at 2048 and doubles: a need of 5000
// goes 2048, 4096, 8192.
bool BufferedOutputFile::getBuffer(std::uint64_t more) {
    constexpr std::uint64_t limit = std::numeric_limits<std::size_t>::max() / 2;
    // Written as a subtraction so that the test itself cannot overflow.
    if (more > limit - m_length) return false;
    const std::uint64_t needed = m_length + more;
    if (needed > m_capacity) {
        std::uint64_t capacity = m_capacity;
        while (capacity < needed || capacity == 0) capacity = capacity * 2 < 2048 ? 2048 : capacity * 2;
        if (capacity > limit) capacity = needed;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, and m_buffer must still own it.
        auto* grown = static_cast<unsigned char*>(std::realloc(m_buffer, static_cast<std::size_t>(capacity)));
        if (grown == nullptr) return false;
        m_buffer = grown;
        m_capacity = capacity;
    }
    m_length = needed;
    return true;
}

// Takes its arguments like fwrite but returns bytes, not items: size 4 and count 3 give 12. It is
// all or nothing, with 0 for a failure as well as for empty input.
std::size_t BufferedOutputFile::write(const void* data, std::size_t size, std::size_t count) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
    const std::size_t bytes = size * count;
    if (bytes == 0) return 0;
    const std::uint64_t at = m_length;
    if (!getBuffer(bytes)) return 0;
    std::memcpy(m_buffer + at, data, bytes);
    return bytes;
}

void BufferedOutputFile::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf, which just measures, uses up args; the second pass needs a list of its
    // own.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        // One byte more for the zero that vsnprintf always writes; it is not kept.
        const std::uint64_t at = m_length;
        if (getBuffer(static_cast<std::uint64_t>(n) + 1)) {
            std::vsnprintf(reinterpret_cast<char*>(m_buffer + at), static_cast<std::size_t>(n) + 1, format,
                           again);
            --m_length;
        }
    }
    va_end(again);
}

bool BufferedOutputFile::contentEqualsFile() const {
    const std::string path = OrvikFs::sys(m_fileName);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    std::vector<unsigned char> block(kCompareBlock);
    bool equal = true;
    std::uint64_t done = 0;
    while (equal && done < m_length) {
        // Never asks for more than is left to compare, so memcmp stays inside m_buffer. A short
        // read is fine, since done moves on by what was really read.
        const std::size_t want =
            static_cast<std::size_t>(m_length - done < kCompareBlock ? m_length - done : kCompareBlock);
        const ssize_t n = ::read(fd, block.data(), want);
        if (n < 0 && errno == EINTR) continue;
        // A read error or a file that ended early: the content cannot be known to be equal.
        if (n <= 0 || std::memcmp(block.data(), m_buffer + done, static_cast<std::size_t>(n)) != 0)
            equal = false;
        if (n > 0) done += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return equal;
}

bool BufferedOutputFile::close(StreamCloseInfo* info, bool discard) {
    bool changed = true;
    if (m_buffer && m_compare) {
        // The cheap size test comes first; contentEqualsFile looks at m_length bytes and would not
        // notice a longer file.
        if (FileSystem::getFileSize(m_fileName) != m_length) {
            if (info) info->sizeDiffers = true;
        } else {
            changed = !contentEqualsFile();
        }
    }
    if (m_buffer && changed) {
        if (discard) {
            if (info) {
                info->written = true;
                info->changed = true;
                info->message = u"Changes discarded!";
            }
        } else if (FileSystem::saveFile(m_buffer, m_length, m_fileName)) {
            if (info) {
                info->written = true;
                info->changed = true;
            }
        } else if (info) {
            info->message = u"File create failed!";
        }
    }
    // A write after close starts new content; it must not pick up the freed buffer's length and
    // write heap garbage in front of it.
    std::free(m_buffer);
    m_buffer = nullptr;
    m_length = m_capacity = 0;
    return changed;
}
