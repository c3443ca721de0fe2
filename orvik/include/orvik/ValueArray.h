#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// A growable array of doubles read in place: appending doubles the capacity (at least 128 slots),
// so a long run does not copy on every value; reset keeps the slots.
class ORVIK_API ValueArray {
public:
    ValueArray() = default;
    ~ValueArray();
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;

    // False, with nothing appended, when no memory is left.
    bool append(double value);
    // Takes one more slot as it is: after a reset it still holds the value it held before.
    bool appendKept();
    void reset() { m_count = 0; }

    std::uint64_t capacity() const { return m_capacity; }
    std::uint64_t count() const { return m_count; }
    const double* data() const { return m_slots; }
    double operator[](std::uint64_t i) const { return m_slots[i]; }

private:
    bool makeRoom();

    std::uint64_t m_capacity = 0;
    std::uint64_t m_count = 0;
    double* m_slots = nullptr;  // C heap
};
