#pragma once

#include <cstddef>

namespace vuna {

// A grow-only scratch area of UTF-16 units that a decoder reuses between calls.
class ScratchBuffer {
public:
    static constexpr std::size_t kMaxUnits = 10'000'000;

    ScratchBuffer() = default;
    ~ScratchBuffer();
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ScratchBuffer(ScratchBuffer&& other) noexcept : m_data(other.m_data), m_capacity(other.m_capacity) {
        other.m_data = nullptr;
        other.m_capacity = 0;
    }
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept;

    // Room for at least units; null for a request above kMaxUnits or a failed allocation.
    // Growing discards the old contents.
    char16_t* Reserve(std::size_t units);

    std::size_t Capacity() const { return m_capacity; }

private:
    char16_t* m_data = nullptr;
    std::size_t m_capacity = 0;
};

}  // namespace vuna
