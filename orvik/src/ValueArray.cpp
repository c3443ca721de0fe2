/*
 * Growable array of doubles in a realloc block; both appends get a free slot from makeRoom first
 * and return false, with the array unchanged, when memory runs out.
 */
#include "orvik/ValueArray.h"

#include <cstdlib>
#include <cstring>

ValueArray::~ValueArray() { std::free(m_slots); }

bool ValueArray::append(double value) {
    if (!makeRoom()) return false;
    m_slots[m_count++] = value;
    return true;
}

// Counts the next slot without writing it, so its present content becomes the value; makeRoom
// zeroes new slots.
bool ValueArray::appendKept() {
    if (!makeRoom()) return false;
    ++m_count;
    return true;
}

bool ValueArray::makeRoom() {
    if (m_count == m_capacity) {
        std::uint64_t capacity = m_capacity < 128 ? 128 : m_capacity;
        while (capacity <= m_count) capacity *= 2;
        auto* slots = static_cast<double*>(std::realloc(m_slots, capacity * sizeof(double)));
        // After a failed realloc the old block is still valid and owned by m_slots.
        if (slots == nullptr) return false;
        std::memset(slots + m_capacity, 0, (capacity - m_capacity) * sizeof(double));
        m_slots = slots;
        m_capacity = capacity;
    }
    return true;
}
