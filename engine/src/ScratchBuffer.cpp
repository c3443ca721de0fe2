/*
 * Owns one growable array of char16_t that later calls reuse; growing it discards the old
 * contents, as nothing is copied over.
 */
#include "engine/ScratchBuffer.h"

#include <algorithm>
#include <new>

namespace vuna {

ScratchBuffer::~ScratchBuffer() { delete[] m_data; }

ScratchBuffer& ScratchBuffer::operator=(ScratchBuffer&& other) noexcept {
    if (this != &other) {
        delete[] m_data;
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_capacity = 0;
    }
    return *this;
}

char16_t* ScratchBuffer::Reserve(std::size_t units) {
    if (units > kMaxUnits) return nullptr;
    if (units <= m_capacity && m_data != nullptr) return m_data;
    delete[] m_data;
    m_capacity = 0;
    // At least 256 units: Reserve(10) allocates 256, so a following Reserve(200) returns the same
    // pointer.
    const std::size_t size = std::max<std::size_t>(units, 256);
    m_data = new (std::nothrow) char16_t[size];
    if (m_data != nullptr) m_capacity = size;
    return m_data;
}

}  // namespace vuna
