/*
 * A growing byte buffer, written at its end and read from a separate position. Integers are
 * little-endian on every host, texts are UTF-8 with a closing zero, and lists and byte blocks
 * start with a 32-bit count. A failed write or read sets a flag that stays set, so a chain of
 * operators can be tested once at its end. A read limit can confine reading to part of the buffer,
 * and consume drops what has been read.
 */
#include "orvik/CommandStream.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

// Shifts the unsigned counterpart, so negative values keep their bit pattern. 0x01020304 is stored
// as 04 03 02 01.
template <class T>
void putLittleEndian(unsigned char* out, T value) {
    using U = std::make_unsigned_t<T>;
    U v = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out[i] = static_cast<unsigned char>(v & 0xFFu);
        v = static_cast<U>(v >> 8);
    }
}

template <class T>
T getLittleEndian(const unsigned char* in) {
    using U = std::make_unsigned_t<T>;
    U v = 0;
    // Starts at the last byte, the highest one, so 04 03 02 01 becomes 0x01020304 again.
    for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<U>((v << 8) | in[i]);
    return static_cast<T>(v);
}

template <class T>
CommandStream& writeInteger(CommandStream& s, T value) {
    unsigned char bytes[sizeof(T)];
    putLittleEndian(bytes, value);
    s.write(bytes, sizeof(T));
    return s;
}

}  // namespace

// A failed allocation here is not recorded; the next write tries to grow again.
CommandStream::CommandStream(std::uint64_t initialCapacity) { grow(initialCapacity); }

CommandStream::~CommandStream() { release(); }

// The assignment releases this object's buffer first, so m_buffer must already be null by its
// default.
CommandStream::CommandStream(CommandStream&& other) noexcept { *this = std::move(other); }

CommandStream& CommandStream::operator=(CommandStream&& other) noexcept {
    if (this != &other) {
        release();
        // Emptying the source keeps both destructors from freeing the same block.
        m_buffer = std::exchange(other.m_buffer, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_readPosition = std::exchange(other.m_readPosition, 0);
        m_protocolVersion = other.m_protocolVersion;
        m_readLimit = std::exchange(other.m_readLimit, kNoLimit);
        m_readFailed = std::exchange(other.m_readFailed, false);
        m_writeFailed = std::exchange(other.m_writeFailed, false);
    }
    return *this;
}

// Leaves the read limit and failure flags alone; clear and the move assignment set those.
void CommandStream::release() {
    std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = m_size = m_readPosition = 0;
}

bool CommandStream::grow(std::uint64_t n) {
    // m_size never exceeds m_capacity, so this difference cannot wrap.
    if (m_capacity - m_size >= n) return true;
    // Keeps the sum below from passing kNoLimit.
    if (n > kNoLimit - m_size) return false;
    const std::uint64_t needed = m_size + n;
    std::uint64_t capacity = m_capacity;
    if (m_buffer == nullptr) {
        // The first block has at least 128 bytes, and later ones double: from 128, a need of 300
        // gives 512. When doubling would pass kNoLimit, the exact need is taken.
        capacity = n < 128 ? 128 : n;
    } else {
        while (capacity < needed) capacity = capacity > kNoLimit / 2 ? needed : capacity * 2;
    }
    if (capacity > SIZE_MAX) return false;
    void* grown = std::realloc(m_buffer, static_cast<std::size_t>(capacity));
    // After a failed realloc the old block is still valid and no member has changed, so the
    // contents survive.
    if (grown == nullptr) return false;
    m_buffer = static_cast<unsigned char*>(grown);
    m_capacity = capacity;
    return true;
}

bool CommandStream::write(const void* data, std::uint64_t length) {
    // An empty source may have a null pointer, which must not reach memcpy.
    if (length == 0) return true;
    if (!grow(length)) {
        m_writeFailed = true;
        return false;
    }
    std::memcpy(m_buffer + m_size, data, static_cast<std::size_t>(length));
    m_size += length;
    return true;
}

bool CommandStream::overwrite(std::uint64_t offset, const void* data, std::uint64_t length) {
    // Replaces bytes already written and never extends the stream. The subtraction is safe from
    // wrapping because offset was tested first.
    if (offset > m_size || length > m_size - offset) return false;
    if (length != 0) std::memcpy(m_buffer + offset, data, static_cast<std::size_t>(length));
    return true;
}

std::uint64_t CommandStream::remaining() const {
    const std::uint64_t end = limit();
    // A position at or past the limit gives 0, where a plain subtraction could wrap to a huge
    // count.
    return m_readPosition < end ? end - m_readPosition : 0;
}

bool CommandStream::peek(void* out, std::uint64_t length) const {
    if (remaining() < length) return false;
    if (length != 0) std::memcpy(out, m_buffer + m_readPosition, static_cast<std::size_t>(length));
    return true;
}

// All or nothing: when too few bytes are left, the position stays and the failure flag is set.
bool CommandStream::take(void* out, std::uint64_t length) {
    if (!peek(out, length)) {
        m_readFailed = true;
        return false;
    }
    m_readPosition += length;
    return true;
}

void CommandStream::setReadPosition(std::uint64_t position) {
    // Clamped to the written size, not to the read limit.
    m_readPosition = position < m_size ? position : m_size;
}

// Moves the unread bytes to the front: with 10 bytes and position 4, 6 bytes move to offset 0 and
// the size becomes 6. Positions saved earlier no longer fit afterwards. memmove is needed because
// the ranges can overlap.
void CommandStream::consume() {
    if (m_readPosition < m_size) {
        const std::uint64_t unread = m_size - m_readPosition;
        if (m_readPosition != 0)
            std::memmove(m_buffer, m_buffer + m_readPosition, static_cast<std::size_t>(unread));
        m_size = unread;
    } else {
        m_size = 0;
    }
    m_readPosition = 0;
}

// The allocated block and the protocol version are kept for the next use.
void CommandStream::clear() {
    m_size = m_readPosition = 0;
    m_readLimit = kNoLimit;
    m_readFailed = m_writeFailed = false;
}

CommandStream& CommandStream::operator<<(bool value) {
    return *this << static_cast<std::uint8_t>(value ? 1 : 0);
}
CommandStream& CommandStream::operator<<(std::uint8_t value) {
    write(&value, 1);
    return *this;
}
CommandStream& CommandStream::operator<<(std::int32_t value) { return writeInteger(*this, value); }
CommandStream& CommandStream::operator<<(std::uint32_t value) { return writeInteger(*this, value); }
CommandStream& CommandStream::operator<<(std::int64_t value) { return writeInteger(*this, value); }
CommandStream& CommandStream::operator<<(std::uint64_t value) { return writeInteger(*this, value); }

CommandStream& CommandStream::operator<<(const std::u16string& text) {
    const std::string utf8 = toUtf8(text);
    // An embedded zero would end the text early on the other side: the text ends there.
    const std::size_t length = std::strlen(utf8.c_str());
    // The extra byte is the closing zero by which the reader finds the end.
    write(utf8.c_str(), length + 1);
    return *this;
}

CommandStream& CommandStream::operator<<(const std::vector<std::u16string>& texts) {
    *this << static_cast<std::uint32_t>(texts.size());
    for (const std::u16string& t : texts) *this << t;
    return *this;
}

CommandStream& CommandStream::operator<<(const std::vector<unsigned char>& bytes) {
    *this << static_cast<std::uint32_t>(bytes.size());
    write(bytes.data(), bytes.size());
    return *this;
}

CommandStream& CommandStream::operator>>(bool& value) {
    std::uint8_t b = 0;
    *this >> b;
    // Any non-zero byte reads as true; a failed read leaves b at 0 and gives false.
    value = b != 0;
    return *this;
}

CommandStream& CommandStream::operator>>(std::uint8_t& value) {
    // take leaves its output untouched on failure, so the zero has to be set first.
    value = 0;
    take(&value, 1);
    return *this;
}

// The bytes go into a local array first, so value ends up either whole or 0.
#define ORVIK_READ_INTEGER(T)                                              \
    CommandStream& CommandStream::operator>>(T& value) {                   \
        unsigned char bytes[sizeof(T)];                                    \
        value = take(bytes, sizeof(T)) ? getLittleEndian<T>(bytes) : T{0}; \
        return *this;                                                      \
    }
ORVIK_READ_INTEGER(std::int32_t)
ORVIK_READ_INTEGER(std::uint32_t)
ORVIK_READ_INTEGER(std::int64_t)
ORVIK_READ_INTEGER(std::uint64_t)
#undef ORVIK_READ_INTEGER

CommandStream& CommandStream::operator>>(std::u16string& text) {
    text.clear();
    // The search for the zero stays within the read limit, so a text with no end inside its frame
    // fails instead of running into the next one. The position does not move then.
    const std::uint64_t left = remaining();
    const void* end =
        left == 0 ? nullptr : std::memchr(m_buffer + m_readPosition, 0, static_cast<std::size_t>(left));
    if (end == nullptr) {
        m_readFailed = true;
        return *this;
    }
    const auto* start = m_buffer + m_readPosition;
    const auto length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - start);
    text = fromUtf8(std::string_view(reinterpret_cast<const char*>(start), length));
    // The extra 1 steps over the closing zero.
    m_readPosition += length + 1;
    return *this;
}

CommandStream& CommandStream::operator>>(std::vector<std::u16string>& texts) {
    texts.clear();
    const std::uint64_t start = m_readPosition;
    std::uint32_t count = 0;
    *this >> count;
    // Every text takes at least its zero byte.
    if (m_readFailed || count > remaining()) {
        // Going back to the start leaves the count unread as well. A failure flag set by an
        // earlier read also ends here, even if this count was readable.
        m_readFailed = true;
        m_readPosition = start;
        return *this;
    }
    // The test above bounds this allocation: a count of 5 with 3 bytes left never gets here.
    texts.resize(count);
    for (std::u16string& t : texts) {
        *this >> t;
        // A text that breaks off discards the whole list, so callers do not see a partly filled
        // one.
        if (m_readFailed) {
            texts.clear();
            m_readPosition = start;
            break;
        }
    }
    return *this;
}

CommandStream& CommandStream::operator>>(std::vector<unsigned char>& bytes) {
    bytes.clear();
    const std::uint64_t start = m_readPosition;
    std::uint32_t count = 0;
    *this >> count;
    // Each element is one byte, so the count must not exceed the bytes left; this also keeps the
    // copy below within the buffer.
    if (m_readFailed || count > remaining()) {
        m_readFailed = true;
        m_readPosition = start;
        return *this;
    }
    bytes.assign(m_buffer + m_readPosition, m_buffer + m_readPosition + count);
    m_readPosition += count;
    return *this;
}

}  // namespace Orvik
