#include "orvik/FreeAccessFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "orvik/TextConvert.h"

namespace {

constexpr std::uint64_t kInitialBuffer = 8192;
// Beyond this a doubled buffer could not be addressed; refusing early also keeps absurd offsets
// from reaching the allocator.
constexpr std::uint64_t kMaxBuffer =
    static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 2;

}  // namespace

FreeAccessFile::~FreeAccessFile() { close(); }

bool FreeAccessFile::close() {
    if (m_file >= 0) ::close(m_file);
    std::free(m_buffer);
    m_file = -1;
    m_buffer = nullptr;
    m_capacity = 0;
    m_offset = 0;
    m_filePosition = 0;
    return true;
}

bool FreeAccessFile::selectMemory() { return allocateBuffer(kInitialBuffer); }

bool FreeAccessFile::openFile(const char16_t* name, int flags) {
    const std::string path = Orvik::toUtf8(name);
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    m_file = fd;
    return true;
}

bool FreeAccessFile::create(const char16_t* name) {
    close();
    if (name == nullptr || *name == 0) return selectMemory();
    return openFile(name, O_RDWR | O_CREAT | O_TRUNC);
}

bool FreeAccessFile::open(const char16_t* name, bool readOnly) {
    close();
    if (name == nullptr || *name == 0) return selectMemory();
    return openFile(name, readOnly ? O_RDONLY : O_RDWR);
}

bool FreeAccessFile::allocateBuffer(std::uint64_t needed) {
    if (m_capacity >= needed) return false;
    if (needed > kMaxBuffer) return false;
    std::uint64_t size;
    unsigned char* grown;
    if (m_buffer == nullptr) {
        size = needed < kInitialBuffer ? kInitialBuffer : needed;
        grown = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(size), 1));
    } else {
        size = needed * 2;
        grown = static_cast<unsigned char*>(std::realloc(m_buffer, static_cast<std::size_t>(size)));
        if (grown != nullptr) {
            std::memset(grown + m_capacity, 0, static_cast<std::size_t>(size - m_capacity));
        }
    }
    if (grown == nullptr) return false;
    m_buffer = grown;
    m_capacity = size;
    return true;
}

bool FreeAccessFile::setOffset(std::uint64_t offset, bool force) {
    if (m_file < 0) {
        m_offset = offset;
        return true;
    }
    if (offset == m_filePosition && !force) {
        m_offset = offset;
        return true;
    }
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
    if (::lseek(m_file, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    m_offset = offset;
    m_filePosition = offset;
    return true;
}

std::uint64_t FreeAccessFile::readAtOffset(std::uint64_t offset, std::uint64_t length, void* destination) {
    if (!setOffset(offset, false)) return 0;
    std::uint64_t done = 0;
    if (m_file >= 0) {
        auto* out = static_cast<unsigned char*>(destination);
        while (done < length) {
            const std::uint64_t chunk = std::min<std::uint64_t>(length - done, 1u << 30);
            const ssize_t got = ::read(m_file, out + done, static_cast<std::size_t>(chunk));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::uint64_t>(got);
        }
        m_filePosition += done;
    } else if (offset < m_capacity) {
        done = std::min(length, m_capacity - offset);
        std::memcpy(destination, m_buffer + offset, static_cast<std::size_t>(done));
    }
    m_offset += done;
    return done;
}

std::uint64_t FreeAccessFile::writeFile(const void* source, std::uint64_t length) {
    const auto* in = static_cast<const unsigned char*>(source);
    std::uint64_t done = 0;
    while (done < length) {
        const std::uint64_t chunk = std::min<std::uint64_t>(length - done, 1u << 30);
        const ssize_t put = ::write(m_file, in + done, static_cast<std::size_t>(chunk));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::uint64_t>(put);
    }
    m_filePosition += done;
    return done;
}

std::uint64_t FreeAccessFile::writeMemory(std::uint64_t offset, std::uint64_t length, const void* source) {
    if (length > std::numeric_limits<std::uint64_t>::max() - offset) return 0;
    allocateBuffer(offset + length);
    if (offset >= m_capacity) return 0;
    const std::uint64_t done = std::min(length, m_capacity - offset);
    std::memcpy(m_buffer + offset, source, static_cast<std::size_t>(done));
    return done;
}

std::uint64_t FreeAccessFile::writeAtOffset(std::uint64_t offset, std::uint64_t length, const void* source) {
    if (!setOffset(offset, false)) return 0;
    const std::uint64_t done = m_file >= 0 ? writeFile(source, length) : writeMemory(offset, length, source);
    m_offset += done;
    return done;
}

std::uint64_t FreeAccessFile::writeAtCurrentOffset(const void* source, std::uint64_t length, bool advance) {
    if (m_file >= 0) return writeFile(source, length);
    const std::uint64_t done = writeMemory(m_offset, length, source);
    if (advance) m_offset += done;
    return done;
}

void FreeAccessFile::copy(FreeAccessFile* target) {
    if (target == nullptr || target == this || m_buffer == nullptr) return;
    const std::uint64_t length = std::min(m_offset, m_capacity);
    if (target->m_file >= 0) {
        target->writeFile(m_buffer, length);
        return;
    }
    target->m_offset += target->writeMemory(target->m_offset, length, m_buffer);
}
