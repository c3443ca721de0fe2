/*
 * Carries arguments and results as plain bytes in one growing buffer: values are appended at the
 * end and read back from a separate read position. Nothing in the bytes tells one type from
 * another, so the reader must ask for the same types in the order they were written. Failure is
 * sticky: a write without memory or a read beyond the length sets one flag, which later successful
 * calls do not clear, so a caller can process many values and test once at the end.
 */
#include "vncsappc/CSStream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VNCSAPPC_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VNCSAPPC_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
// Without the sanitizer the arguments are still evaluated as void, so the callers need no
// conditions of their own.
#define VNCSAPPC_POISON(address, size) ((void)(address), (void)(size))
#define VNCSAPPC_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace vncsappc {
namespace {

constexpr uint64_t kFirstCapacity = 128;
// Stands in for a null text and for a text that could not be read. Being static, it stays valid
// without any buffer.
const char16_t kEmptyText[1] = {0};

}  // namespace

CSStream::~CSStream() {
    unpoisonAll();
    std::free(m_buffer);
}

// The bytes between the length and the capacity are poisoned so that a read beyond the length is
// reported even inside the allocation.
void CSStream::poisonSpare() const {
    if (m_buffer) VNCSAPPC_POISON(m_buffer + m_length, m_capacity - m_length);
}

void CSStream::unpoisonAll() const {
    if (m_buffer) VNCSAPPC_UNPOISON(m_buffer, m_capacity);
}

// Keeps the allocated block for reuse and leaves the failed flag as it was.
void CSStream::clear() {
    m_length = 0;
    m_readPosition = 0;
    poisonSpare();
}

bool CSStream::append(const void* bytes, std::size_t n) {
    if (n == 0) return !m_failed;
    // Tested by subtraction, because adding n first could wrap around and make a huge request look
    // small.
    if (n > std::numeric_limits<uint64_t>::max() - m_length) {
        m_failed = true;
        return false;
    }
    const uint64_t needed = m_length + n;
    if (needed > m_capacity) {
        const uint64_t target = needed > kFirstCapacity ? needed : kFirstCapacity;
        // Capacity grows by doubling. With 100 bytes held in a block of 128, appending 200 needs
        // 300, so the capacity goes 128, 256, 512.
        uint64_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity;
        while (capacity < target) {
            if (capacity > std::numeric_limits<std::size_t>::max() / 2) {
                m_failed = true;
                return false;
            }
            capacity *= 2;
        }
        // realloc may copy the whole old block, spare bytes included, so the poison has to be
        // lifted first.
        unpoisonAll();
        void* grown = m_buffer ? std::realloc(m_buffer, capacity) : std::malloc(capacity);
        if (!grown) {
            // After a failed realloc the old block is still valid and owned, so its contents stay
            // and its spare part is poisoned again.
            poisonSpare();
            m_failed = true;
            return false;
        }
        m_buffer = static_cast<uint8_t*>(grown);
        m_capacity = capacity;
    }
    VNCSAPPC_UNPOISON(m_buffer + m_length, n);
    std::memcpy(m_buffer + m_length, bytes, n);
    m_length = needed;
    poisonSpare();
    return true;
}

CSStream& CSStream::appendString(const char16_t* text) {
    if (!text) text = kEmptyText;
    std::size_t units = 0;
    while (text[units] != 0) ++units;
    // The terminator is counted in, so a null or empty text still takes two bytes.
    append(text, (units + 1) * sizeof(char16_t));
    return *this;
}

CSStream& CSStream::appendString(std::u16string_view text) {
    // The text may hold zeros of its own; the wire form ends at the first one.
    const std::size_t zero = text.find(u'\0');
    // For example, "ab", a zero and "cd" go out as "ab" and one terminator, six bytes. Without the
    // cut the reader would take "cd" for the next value.
    if (zero != std::u16string_view::npos) text = text.substr(0, zero);
    append(text.data(), text.size() * sizeof(char16_t));
    const char16_t terminator = 0;
    append(&terminator, sizeof terminator);
    return *this;
}

CSStream& CSStream::appendStringArray(const std::vector<std::u16string>& texts) {
    appendInt(static_cast<int32_t>(texts.size()));
    for (const std::u16string& text : texts) appendString(std::u16string_view(text));
    return *this;
}

CSStream& CSStream::appendInt32Array(const std::vector<int32_t>& values) {
    appendInt(static_cast<int32_t>(values.size()));
    if (!values.empty()) append(values.data(), values.size() * sizeof(int32_t));
    return *this;
}

bool CSStream::take(void* out, std::size_t n) {
    // A short read gives zeros and leaves the position where it was, so no value is ever assembled
    // from part of its bytes.
    if (n > remaining()) {
        std::memset(out, 0, n);
        m_failed = true;
        return false;
    }
    if (n) std::memcpy(out, m_buffer + m_readPosition, n);
    m_readPosition += n;
    return true;
}

uint8_t CSStream::readByte() {
    uint8_t value = 0;
    take(&value, sizeof value);
    return value;
}

int32_t CSStream::readInt() {
    int32_t value = 0;
    take(&value, sizeof value);
    return value;
}

uint32_t CSStream::readUInt() {
    uint32_t value = 0;
    take(&value, sizeof value);
    return value;
}

int64_t CSStream::readLong() {
    int64_t value = 0;
    take(&value, sizeof value);
    return value;
}

uint64_t CSStream::readULong() {
    uint64_t value = 0;
    take(&value, sizeof value);
    return value;
}

double CSStream::readDouble() {
    double value = 0.0;
    take(&value, sizeof value);
    return value;
}

uint64_t CSStream::terminatorEnd() const {
    // Steps by whole units from the read position, so two zero bytes that belong to neighbouring
    // characters are not taken for a terminator. The result is the position behind the terminator;
    // 0 can mean "none", as a real end is at least 2.
    for (uint64_t at = m_readPosition; at + 2 <= m_length; at += 2) {
        if (m_buffer[at] == 0 && m_buffer[at + 1] == 0) return at + 2;
    }
    return 0;
}

const char16_t* CSStream::readStringInPlace() {
    const uint64_t end = terminatorEnd();
    if (end == 0) {
        m_failed = true;
        return kEmptyText;
    }
    // Points into the buffer itself, so the text is valid only until the stream grows, is cleared
    // and refilled, or is destroyed.
    const char16_t* text = reinterpret_cast<const char16_t*>(m_buffer + m_readPosition);
    m_readPosition = end;
    return text;
}

std::u16string CSStream::readWideString() {
    const uint64_t end = terminatorEnd();
    if (end == 0) {
        m_failed = true;
        return {};
    }
    // The end includes the terminator, hence the minus one: "ab" read from position 4 ends at 10,
    // and (10 - 4) / 2 - 1 gives 2.
    std::u16string text((end - m_readPosition) / 2 - 1, u'\0');
    if (!text.empty()) std::memcpy(text.data(), m_buffer + m_readPosition, text.size() * sizeof(char16_t));
    m_readPosition = end;
    return text;
}

int32_t CSStream::readCount(std::size_t minSize) {
    const uint64_t before = m_readPosition;
    const int32_t count = readInt();
    // A count of 0 is valid, so only the unmoved position shows that the read failed.
    if (m_readPosition == before) return -1;  // the count itself was missing
    // Bounds the count by the bytes left before anything is allocated: with 20 bytes left and a
    // least size of 2, a count above 10 is refused.
    if (count < 0 || (minSize != 0 && static_cast<uint64_t>(count) > remaining() / minSize)) {
        m_failed = true;
        return -1;
    }
    return count;
}

CSStream& CSStream::readStringArray(std::vector<std::u16string>& texts) {
    texts.clear();
    // Even an empty text takes its two-byte terminator, which makes that the least size of an
    // element.
    const int32_t count = readCount(sizeof(char16_t));
    if (count < 0) return *this;
    texts.resize(static_cast<std::size_t>(count));
    for (std::u16string& text : texts) text = readWideString();
    return *this;
}

}  // namespace vncsappc
