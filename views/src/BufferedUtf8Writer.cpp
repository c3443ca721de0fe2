/*
 * Converts UTF-16 text to UTF-8 and collects it in a fixed-size buffer that goes to the file in
 * blocks. Write fills the buffer, WriteBuffer empties it and Close writes the rest. A failed block
 * is only remembered and shows in the result of Close.
 */
#include "views/BufferedUtf8Writer.h"

#include <algorithm>
#include <cstring>

#include "orvik/TextConvert.h"

namespace vuna {

BufferedUtf8Writer::~BufferedUtf8Writer() { Close(); }

bool BufferedUtf8Writer::Open(const std::string& path) {
    Close();
    m_file = std::fopen(path.c_str(), "wb");
    m_buffer.assign(kBufferSize, 0);
    m_used = 0;
    m_count = 0;
    m_failed = false;
    return m_file != nullptr;
}

void BufferedUtf8Writer::Write(std::u16string_view text) {
    const std::string bytes = Orvik::toUtf8(text);
    m_count += bytes.size();
    size_t at = 0;
    while (at < bytes.size() && m_file) {
        const size_t n = std::min(bytes.size() - at, kBufferSize - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data() + at, n);
        m_used += n;
        at += n;
        if (m_used == kBufferSize) {
            WriteBuffer();
        }
    }
}

void BufferedUtf8Writer::WriteBuffer() {
    if (!m_file || m_used == 0) {
        return;
    }
    // After a failure later blocks are dropped, but m_used still returns to 0: with a full buffer
    // Write's loop would copy 0 bytes for ever.
    if (!m_failed &&
        (std::fwrite(m_buffer.data(), 1, m_used, m_file) != m_used || std::fflush(m_file) != 0)) {
        m_failed = true;
    }
    m_used = 0;
}

bool BufferedUtf8Writer::Close() {
    if (!m_file) {
        return !m_failed;
    }
    WriteBuffer();
    if (std::fclose(m_file) != 0) {
        m_failed = true;
    }
    m_file = nullptr;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return !m_failed;
}

}  // namespace vuna
