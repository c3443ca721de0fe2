#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vncsappc {

// The byte stream of every export's arguments and result: values packed little-endian, a read
// position apart from the length. Reads are checked against the length; a miss gives 0 or an empty
// text, leaves the position and sets a sticky flag, as does a write whose growth fails. The flag
// follows the four fields that the .NET side knows of, so their layout stays as it is.
class CSStream {
public:
    CSStream() = default;
    CSStream(const CSStream&) = delete;
    CSStream& operator=(const CSStream&) = delete;
    // The one virtual operation: frees the buffer with the standard heap.
    virtual ~CSStream();

    const uint8_t* buffer() const { return m_buffer; }
    uint64_t capacity() const { return m_capacity; }
    uint64_t length() const { return m_length; }
    uint64_t readPosition() const { return m_readPosition; }
    uint64_t remaining() const { return m_length - m_readPosition; }
    bool failed() const { return m_failed; }
    void setFailed() { m_failed = true; }
    // Drops what was written (a half-written result); the buffer and the flag stay.
    void clear();

    // n raw bytes by the growth rule: capacities of 128 << k. False (flag set, buffer kept) when
    // the growth would overflow or the heap has no block.
    bool append(const void* bytes, std::size_t n);
    // The code units up to and including the first zero; a null text is an empty one.
    CSStream& appendString(const char16_t* text);
    CSStream& appendString(std::u16string_view text);
    CSStream& appendStringArray(const std::vector<std::u16string>& texts);
    CSStream& appendInt32Array(const std::vector<int32_t>& values);

    void appendBool(bool value) { appendByte(value ? 1 : 0); }
    void appendByte(uint8_t value) { append(&value, 1); }
    void appendInt(int32_t value) { append(&value, sizeof value); }
    void appendUInt(uint32_t value) { append(&value, sizeof value); }
    void appendLong(int64_t value) { append(&value, sizeof value); }
    void appendULong(uint64_t value) { append(&value, sizeof value); }
    void appendUIntPtr(uint64_t value) { append(&value, sizeof value); }
    void appendDouble(double value) { append(&value, sizeof value); }

    // Checked reads: n bytes into out, or zeros and the flag when fewer are left.
    bool take(void* out, std::size_t n);
    uint8_t readByte();
    int32_t readInt();
    uint32_t readUInt();
    int64_t readLong();
    uint64_t readULong();
    double readDouble();
    // A pointer to the text in the buffer (not aligned, no copy), its terminator found only before
    // the length; an empty static text and the flag when there is none.
    const char16_t* readStringInPlace();
    std::u16string readWideString();
    // Fills texts; a count below 0 or beyond what the bytes left can hold sets the flag.
    CSStream& readStringArray(std::vector<std::u16string>& texts);
    // Reads an element count for elements of at least minSize bytes each; -1 and the flag when the
    // count is negative or cannot fit in the bytes left.
    int32_t readCount(std::size_t minSize);

private:
    // Where the terminator of the text at the read position ends, 0 when it is not there.
    uint64_t terminatorEnd() const;
    void poisonSpare() const;
    void unpoisonAll() const;

    uint8_t* m_buffer = nullptr;
    uint64_t m_capacity = 0;
    uint64_t m_length = 0;
    uint64_t m_readPosition = 0;
    bool m_failed = false;
};

}  // namespace vncsappc
