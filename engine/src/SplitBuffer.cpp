/*
 * Collects bytes in an inline array and moves them to one heap block once they no longer fit; from
 * then on m_heap holds the whole content.
 */
#include "engine/internal/SplitBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vuna {

SplitBuffer::~SplitBuffer() { std::free(m_heap); }

void SplitBuffer::Grow(std::size_t needed) {
    std::size_t capacity = 0;
    if (m_heap == nullptr) {
        capacity = kFirstHeapSize;
        if (needed > capacity)
            while (capacity < needed + kInlineSize) capacity *= 2;
    } else {
        capacity = m_capacity;
        while (capacity < needed) capacity *= 2;
    }
    // realloc of a null m_heap allocates afresh, so the inline bytes are copied by hand below.
    // When it fails, the members are unchanged and the old content stays valid.
    char* grown = static_cast<char*>(std::realloc(m_heap, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    if (m_heap == nullptr) std::memcpy(grown, m_inline, m_length);
    m_heap = grown;
    m_capacity = capacity;
}

void SplitBuffer::Append(const void* data, std::size_t length) {
    if (length == 0) return;
    if (m_length + length > m_capacity) Grow(m_length + length);
    std::memcpy((m_heap != nullptr ? m_heap : m_inline) + m_length, data, length);
    m_length += length;
}

}  // namespace vuna
