#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vncsappc {

// The text of one trace line: UTF-16, zero-terminated after every append, 512 bytes inline and
// then a block of orvik's heap (1024 bytes doubled until large enough, doubled again on growth).
// Numbers never go through the locale or printf. When the heap has no block the line is marked
// incomplete and is not written.
class TraceLineBuilder {
public:
    static constexpr std::size_t kInlineBytes = 512;

    TraceLineBuilder() { m_inline[0] = 0; }
    ~TraceLineBuilder();
    TraceLineBuilder(const TraceLineBuilder&) = delete;
    TraceLineBuilder& operator=(const TraceLineBuilder&) = delete;

    // Room for bytes more beside the terminator; false when no block could be had.
    bool reserve(std::size_t bytes);

    TraceLineBuilder& operator<<(const char16_t* text);
    TraceLineBuilder& operator<<(std::u16string_view text);
    TraceLineBuilder& operator<<(int32_t value);
    TraceLineBuilder& operator<<(uint32_t value);
    TraceLineBuilder& operator<<(int64_t value);
    TraceLineBuilder& operator<<(uint64_t value);
    TraceLineBuilder& operator<<(double value);
    // Sixteen upper-case hexadecimal digits.
    TraceLineBuilder& operator<<(const void* pointer);
    TraceLineBuilder& appendBool(bool value) { return *this << (value ? u"true" : u"false"); }
    // Between double quotes.
    TraceLineBuilder& appendQuoted(std::u16string_view text);

    const char16_t* text() const { return m_text; }
    std::size_t lengthBytes() const { return m_length; }
    std::size_t capacityBytes() const { return m_capacity; }
    std::u16string_view view() const { return {m_text, m_length / sizeof(char16_t)}; }
    bool onHeap() const { return m_text != m_inline; }
    bool complete() const { return !m_incomplete; }

    // "%" becomes "/" and the line goes to the debug messenger, only at level 3 or more.
    void write();

    // The Double form: fixed with five places, trailing zeros and point removed, "-0" as "0".
    static std::size_t formatDouble(double value, char* out, std::size_t size);

private:
    void appendAscii(const char* text, std::size_t n);

    char16_t* m_text = m_inline;
    char16_t m_inline[kInlineBytes / sizeof(char16_t)];
    std::size_t m_capacity = kInlineBytes;
    std::size_t m_length = 0;
    bool m_incomplete = false;
};

}  // namespace vncsappc
