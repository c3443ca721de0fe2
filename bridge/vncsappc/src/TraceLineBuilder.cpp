/*
 * Builds one line of UTF-16 trace text and hands it to the debug messenger. The appends shown here
 * all end in the string_view operator, which asks reserve for room, copies the text and sets the
 * terminator again. The text starts in an inline buffer and moves to the heap when it outgrows it;
 * length and capacity count bytes, not characters. A failed allocation marks the line incomplete
 * for good, after which appends do nothing and write sends nothing. write changes the text, so it
 * comes last.
 */
#include "vncsappc/TraceLineBuilder.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "orvik/DebugMessenger.h"
#include "orvik/MemoryAllocator.h"

namespace vncsappc {

TraceLineBuilder::~TraceLineBuilder() {
    if (onHeap()) f_free(m_text);
}

bool TraceLineBuilder::reserve(std::size_t bytes) {
    if (m_incomplete) return false;
    // The terminator always has its two bytes beyond the capacity that is counted as text.
    const std::size_t terminator = sizeof(char16_t);
    if (m_capacity - m_length >= bytes + terminator) return true;
    // Given up before the doubling below could wrap around.
    if (bytes > std::numeric_limits<std::size_t>::max() / 4) {
        m_incomplete = true;
        return false;
    }
    if (!onHeap()) {
        std::size_t capacity = 1024;
        while (capacity < bytes + kInlineBytes + terminator) capacity *= 2;
        auto* block = static_cast<char16_t*>(f_malloc(capacity));
        if (!block) {
            m_incomplete = true;
            return false;
        }
        // The whole inline buffer is copied, so the text so far and its terminator both move.
        std::memcpy(block, m_inline, kInlineBytes);
        m_text = block;
        m_capacity = capacity;
        return true;
    }
    // With 1000 of 1024 bytes used, 60 more need 1062 with the terminator, so the capacity becomes
    // 2048.
    std::size_t capacity = m_capacity;
    while (capacity < m_length + bytes + terminator) capacity *= 2;
    // Kept apart from m_text, so that after a failure the destructor still has the old pointer to
    // free.
    auto* block = static_cast<char16_t*>(f_realloc(m_text, capacity));
    if (!block) {
        m_incomplete = true;
        return false;
    }
    m_text = block;
    m_capacity = capacity;
    return true;
}

TraceLineBuilder& TraceLineBuilder::operator<<(std::u16string_view text) {
    const std::size_t bytes = text.size() * sizeof(char16_t);
    if (!reserve(bytes)) return *this;
    if (bytes) std::memcpy(reinterpret_cast<char*>(m_text) + m_length, text.data(), bytes);
    m_length += bytes;
    m_text[m_length / sizeof(char16_t)] = 0;
    return *this;
}

TraceLineBuilder& TraceLineBuilder::operator<<(const char16_t* text) {
    return *this << (text ? std::u16string_view(text) : std::u16string_view());
}

void TraceLineBuilder::appendAscii(const char* text, std::size_t n) {
    char16_t wide[400];
    if (n > sizeof wide / sizeof wide[0]) n = sizeof wide / sizeof wide[0];
    // Going through unsigned char avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    *this << std::u16string_view(wide, n);
}

TraceLineBuilder& TraceLineBuilder::operator<<(int32_t value) { return *this << int64_t{value}; }
TraceLineBuilder& TraceLineBuilder::operator<<(uint32_t value) { return *this << uint64_t{value}; }

TraceLineBuilder& TraceLineBuilder::operator<<(int64_t value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    appendAscii(digits, static_cast<std::size_t>(end - digits));
    return *this;
}

TraceLineBuilder& TraceLineBuilder::operator<<(uint64_t value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    appendAscii(digits, static_cast<std::size_t>(end - digits));
    return *this;
}

TraceLineBuilder& TraceLineBuilder::operator<<(const void* pointer) {
    static const char kHex[] = "0123456789ABCDEF";
    auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
    char digits[16];
    // Filled from the right, with leading zeros: 0x1A2B gives 0000000000001A2B.
    for (int i = 15; i >= 0; --i) {
        digits[i] = kHex[value & 0xF];
        value >>= 4;
    }
    appendAscii(digits, sizeof digits);
    return *this;
}

std::size_t TraceLineBuilder::formatDouble(double value, char* out, std::size_t size) {
    const auto result = std::to_chars(out, out + size, value, std::chars_format::fixed, 5);
    if (result.ec != std::errc()) return 0;
    std::size_t n = static_cast<std::size_t>(result.ptr - out);
    // Zeros are cut only after a point: 2.50000 becomes 2.5 and 3.00000 becomes 3, while a text
    // without a point, such as inf, stays whole.
    if (std::memchr(out, '.', n)) {
        while (n > 0 && out[n - 1] == '0') --n;
        if (n > 0 && out[n - 1] == '.') --n;
    }
    // A small negative such as -0.000001 rounds to -0.00000 and is cut to -0; it is shown as 0.
    if (n == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        n = 1;
    }
    return n;
}

TraceLineBuilder& TraceLineBuilder::operator<<(double value) {
    // The largest double has 309 digits before the point.
    char digits[400];
    appendAscii(digits, formatDouble(value, digits, sizeof digits));
    return *this;
}

TraceLineBuilder& TraceLineBuilder::appendQuoted(std::u16string_view text) {
    return *this << u"\"" << text << u"\"";
}

void TraceLineBuilder::write() {
    Orvik::DebugMessenger& messenger = Orvik::DebugMessenger::getInstance();
    if (m_incomplete || messenger.getLevel() < 3) return;
    const std::size_t units = m_length / sizeof(char16_t);
    for (std::size_t i = 0; i < units; ++i) {
        if (m_text[i] == u'%') m_text[i] = u'/';
    }
    // Without a "%" left the messenger's format is the text itself.
    messenger.writeMessage(m_text);
}

}  // namespace vncsappc
