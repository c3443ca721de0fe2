#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvik/OrvikApi.h"

namespace Orvik {

// A growing byte buffer that command frames are written into and read from. Integers are
// little-endian without padding; a text is its UTF-8 form and a zero byte; a list of texts and a
// byte array start with a 32-bit count; a fixed array is its values one after another.
//
// Writes append at the size. When the buffer cannot grow, the write is dropped and writeFailed()
// stays true until clear().
// Reads take bytes at the read position and never pass the read limit (the size unless narrowed):
// a value that does not fit, a text without its zero byte or a count larger than the bytes left
// reads as zero or empty, consumes nothing and sets readFailed(). No read allocates more than the
// bytes it has checked are there.
// No lock of its own: the owner serialises use.
class ORVIK_API CommandStream {
public:
    CommandStream() = default;
    // Allocates the buffer at once.
    explicit CommandStream(std::uint64_t initialCapacity);
    ~CommandStream();
    CommandStream(CommandStream&& other) noexcept;
    CommandStream& operator=(CommandStream&& other) noexcept;
    CommandStream(const CommandStream&) = delete;
    CommandStream& operator=(const CommandStream&) = delete;

    CommandStream& operator<<(bool value);
    CommandStream& operator<<(std::uint8_t value);
    CommandStream& operator<<(std::int32_t value);
    CommandStream& operator<<(std::uint32_t value);
    CommandStream& operator<<(std::int64_t value);
    CommandStream& operator<<(std::uint64_t value);
    CommandStream& operator<<(const std::u16string& text);
    CommandStream& operator<<(const std::vector<std::u16string>& texts);
    CommandStream& operator<<(const std::vector<unsigned char>& bytes);
    template <class T, std::size_t N>
    CommandStream& operator<<(const std::array<T, N>& values) {
        for (const T& v : values) *this << v;
        return *this;
    }

    CommandStream& operator>>(bool& value);
    CommandStream& operator>>(std::uint8_t& value);
    CommandStream& operator>>(std::int32_t& value);
    CommandStream& operator>>(std::uint32_t& value);
    CommandStream& operator>>(std::int64_t& value);
    CommandStream& operator>>(std::uint64_t& value);
    CommandStream& operator>>(std::u16string& text);
    CommandStream& operator>>(std::vector<std::u16string>& texts);
    CommandStream& operator>>(std::vector<unsigned char>& bytes);
    template <class T, std::size_t N>
    CommandStream& operator>>(std::array<T, N>& values) {
        for (T& v : values) *this >> v;
        return *this;
    }

    // Appends raw bytes; false (nothing appended) when the buffer cannot grow.
    bool write(const void* data, std::uint64_t length);
    // Replaces bytes already written; false when the range is not inside the size.
    bool overwrite(std::uint64_t offset, const void* data, std::uint64_t length);
    // Copies length bytes at the read position without consuming them; false when fewer are left.
    bool peek(void* out, std::uint64_t length) const;

    // Moves the unread bytes to the front; the read position becomes 0.
    void consume();
    // Empties the stream (the buffer is kept) and clears both failure marks.
    void clear();

    unsigned char* data() { return m_buffer; }
    const unsigned char* data() const { return m_buffer; }
    std::uint64_t getSize() const { return m_size; }
    std::uint64_t getCapacity() const { return m_capacity; }
    std::uint64_t getReadPosition() const { return m_readPosition; }
    // Clamped to the size.
    void setReadPosition(std::uint64_t position);
    // Bytes between the read position and the read limit.
    std::uint64_t remaining() const;
    // Reads stop at this offset (clamped to the size); resetReadLimit goes back to the size.
    void setReadLimit(std::uint64_t limit) { m_readLimit = limit; }
    void resetReadLimit() { m_readLimit = kNoLimit; }

    std::int32_t getProtocolVersion() const { return m_protocolVersion; }
    void setProtocolVersion(std::int32_t version) { m_protocolVersion = version; }

    bool readFailed() const { return m_readFailed; }
    bool writeFailed() const { return m_writeFailed; }
    void clearReadFailed() { m_readFailed = false; }

private:
    static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

    bool grow(std::uint64_t n);
    bool take(void* out, std::uint64_t length);
    std::uint64_t limit() const { return m_readLimit < m_size ? m_readLimit : m_size; }
    void release();

    unsigned char* m_buffer = nullptr;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_readPosition = 0;
    std::int32_t m_protocolVersion = 0;
    std::uint64_t m_readLimit = kNoLimit;
    bool m_readFailed = false;
    bool m_writeFailed = false;
};

}  // namespace Orvik
