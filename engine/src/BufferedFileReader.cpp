/*
 * Serves reads of any size from one buffer that is refilled with fread, closing the stream at the
 * end only when it owns it.
 */
#include "engine/internal/BufferedFileReader.h"

#include <cstring>

namespace vuna {

// A capacity of 0 becomes 1, since a read into an empty buffer would return 0 and look like the
// end of the file.
BufferedFileReader::BufferedFileReader(std::FILE* file, std::size_t capacity, bool owns)
    : m_owns(owns), m_file(file), m_buffer(capacity > 0 ? capacity : 1) {}

BufferedFileReader::~BufferedFileReader() {
    if (m_owns && m_file != nullptr) std::fclose(m_file);
}

std::size_t BufferedFileReader::Read(void* destination, std::size_t count) {
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t copied = 0;
    while (copied < count) {
        const std::size_t available = m_end - m_position;
        const std::size_t take = available < count - copied ? available : count - copied;
        if (take > 0) std::memcpy(out + copied, m_buffer.data() + m_position, take);
        copied += take;
        m_position += take;
        if (copied == count) break;
        // The buffer is used up: refill it from the start.
        m_position = 0;
        m_end = 0;
        if (m_file == nullptr) break;
        const std::size_t got = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        // End of file and a read error both stop here and give a short count.
        if (got == 0) break;
        m_end = got;
    }
    return copied;
}

}  // namespace vuna
