/*
 * Holds one text as UTF-16, as bytes in a code page, or as both, and converts between them on
 * demand. A constructor fills one side; narrow and widen build the other when it is first asked
 * for and then return the stored buffer. Both buffers come from the f_malloc family and belong to
 * the object, so pointers handed out last until the buffer is regrown or released.
 */
#include "orvik/CodePageString.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "orvik/MemoryAllocator.h"
#include "orvik/TextConvert.h"

namespace {

// One below the int32 maximum, so a length plus its terminator still fits: 2147483646 + 1 =
// 2147483647.
constexpr std::uint64_t kMaxLength = std::numeric_limits<std::int32_t>::max() - 1;

// Grows a heap buffer to exactly n units of unitSize bytes. A new buffer starts as an empty text,
// so that it is readable before anything is written into it.
template <class T>
bool reserveBuffer(T*& buffer, std::uint64_t& capacity, std::uint64_t n) {
    // Capacity counts units, terminator included, and a smaller request never shrinks the buffer.
    if (capacity >= n) return true;
    // Dividing the limit avoids a product that could wrap and allocate too little. This failure,
    // like a failed allocation, frees the old buffer, so its text is gone.
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
        if (buffer) f_free(buffer);
        buffer = nullptr;
        capacity = 0;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
    const bool fresh = buffer == nullptr;
    void* grown = fresh ? f_malloc(bytes) : f_realloc(buffer, bytes);
    if (!grown) {
        // The old block is still valid after a failed f_realloc: give it back, not lose it.
        if (buffer) f_free(buffer);
        buffer = nullptr;
        capacity = 0;
        return false;
    }
    buffer = static_cast<T*>(grown);
    if (fresh) buffer[0] = T{};
    capacity = n;
    return true;
}

}  // namespace

CodePageString::CodePageString(const std::u16string& text, unsigned codePage) : m_codePage(codePage) {
    // Empty text allocates nothing, since narrow and widen answer a missing buffer with an empty
    // literal.
    if (!text.empty()) setWide(text.data(), text.size());
}

CodePageString::CodePageString(const char16_t* text, unsigned codePage) : m_codePage(codePage) {
    if (text) setWide(text, std::char_traits<char16_t>::length(text));
}

CodePageString::CodePageString(const char* text, unsigned codePage) : m_codePage(codePage) {
    if (!text) return;
    const std::size_t length = std::strlen(text);
    if (length > kMaxLength || !reserveNarrow(length + 1)) return;
    // The extra byte copies the terminator along with the text.
    std::memcpy(m_narrow, text, length + 1);
    m_narrowLength = static_cast<std::int32_t>(length);
}

void CodePageString::setWide(const char16_t* text, std::size_t length) {
    // The length is tested first, so adding 1 for the terminator cannot wrap.
    if (length > kMaxLength || !reserveWide(length + 1)) return;
    std::memcpy(m_wide, text, length * sizeof(char16_t));
    m_wide[length] = 0;
    m_wideLength = static_cast<std::int32_t>(length);
}

const char* CodePageString::narrow() {
    if (m_narrow) return m_narrow;
    // A negative length marks a wide buffer that was reserved but holds no finished text yet.
    if (!m_wide || m_wideLength < 0) return "";
    std::string converted;
    if (m_codePage == kUtf8)
        converted = Orvik::toUtf8(std::u16string_view(m_wide, static_cast<std::size_t>(m_wideLength)));
    if (converted.size() > kMaxLength) converted.clear();
    if (!reserveNarrow(converted.size() + 1)) return "";
    std::memcpy(m_narrow, converted.data(), converted.size());
    m_narrow[converted.size()] = 0;
    m_narrowLength = static_cast<std::int32_t>(converted.size());
    return m_narrow;
}

const char16_t* CodePageString::widen() {
    // A reserved buffer alone is not enough: while its length is negative, the text is built from
    // the narrow side.
    if (m_wide && m_wideLength >= 0) return m_wide;
    if (!m_narrow) return u"";
    std::u16string converted;
    if (m_codePage == kUtf8)
        converted = Orvik::fromUtf8(std::string_view(m_narrow, static_cast<std::size_t>(m_narrowLength)));
    // setWide reports no failure, so the buffer and length are tested again before the pointer is
    // handed out.
    setWide(converted.data(), converted.size());
    return m_wide && m_wideLength >= 0 ? m_wide : u"";
}

bool CodePageString::reserveWide(std::uint64_t n) { return reserveBuffer(m_wide, m_wideCapacity, n); }

bool CodePageString::reserveNarrow(std::uint64_t n) { return reserveBuffer(m_narrow, m_narrowCapacity, n); }

void CodePageString::release() {
    if (m_narrow) f_free(m_narrow);
    if (m_wide) f_free(m_wide);
    m_narrow = nullptr;
    m_wide = nullptr;
    // Capacities and lengths go with the buffers, so that a later reserve allocates again.
    m_narrowCapacity = 0;
    m_wideCapacity = 0;
    m_narrowLength = 0;
    m_wideLength = -1;
}
