#pragma once

#include <cstddef>

namespace vuna {

// The text of one thread within one chunk. Most chunks hold little per thread, so the first
// 64 KiB live inside the object; beyond that it moves to the heap.
class SplitBuffer {
public:
    static constexpr std::size_t kInlineSize = 0x10000;
    static constexpr std::size_t kFirstHeapSize = 0x20000;

    SplitBuffer() = default;
    ~SplitBuffer();
    SplitBuffer(const SplitBuffer&) = delete;
    SplitBuffer& operator=(const SplitBuffer&) = delete;

    // Throws std::bad_alloc when the buffer cannot grow; the content is unchanged then.
    void Append(const void* data, std::size_t length);
    // Length 0; the room stays for the next use.
    void Clear() { m_length = 0; }

    const char* Data() const { return m_heap != nullptr ? m_heap : m_inline; }
    std::size_t Length() const { return m_length; }
    std::size_t Capacity() const { return m_capacity; }

private:
    void Grow(std::size_t needed);

    char* m_heap = nullptr;
    std::size_t m_length = 0;
    std::size_t m_capacity = kInlineSize;
    char m_inline[kInlineSize];
};

}  // namespace vuna
