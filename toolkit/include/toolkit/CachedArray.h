#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace vuna {

// The growable array in which a list keeps plain records such as its selection blocks. It grows
// to MinCapacity on first use and doubles from there; entries beyond the count are zero.
template <class Entry, uint64_t MinCapacity>
struct CachedArray {
    static_assert(std::is_trivially_copyable_v<Entry>, "entries are moved as bytes");
    static_assert(MinCapacity > 0);

    CachedArray() = default;
    CachedArray(const CachedArray&) = delete;
    CachedArray& operator=(const CachedArray&) = delete;
    ~CachedArray() { Clear(); }

    void Clear() {
        std::free(m_items);
        m_items = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

    uint64_t m_capacity = 0;
    uint64_t m_count = 0;
    Entry* m_items = nullptr;
};

// Inserts n entries copied from source (zeros when source is null) before the entry at index
// (index == count appends) and returns the first inserted entry. Nothing is inserted, and null is
// returned, when index lies beyond the count, the count would overflow or the array cannot grow;
// the entries stay as they were.
template <class Entry, uint64_t MinCapacity>
Entry* InsertArrayEntries(CachedArray<Entry, MinCapacity>& array, const Entry* source, uint64_t index,
                          uint64_t n) {
    if (index > array.m_count || n > std::numeric_limits<uint64_t>::max() - array.m_count) {
        return nullptr;
    }
    const uint64_t needed = array.m_count + n;
    constexpr uint64_t kMaxEntries = uint64_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(Entry);
    if (needed > kMaxEntries) {
        return nullptr;
    }
    // The source may lie in the array itself, which the growth may move.
    std::vector<Entry> own;
    if (source && source >= array.m_items && source < array.m_items + array.m_count) {
        own.assign(source, source + n);
        source = own.data();
    }
    if (needed > array.m_capacity) {
        uint64_t capacity = array.m_capacity < MinCapacity ? MinCapacity : array.m_capacity;
        while (capacity < needed) {
            capacity = capacity > kMaxEntries / 2 ? kMaxEntries : capacity * 2;
        }
        auto* grown = static_cast<Entry*>(std::realloc(array.m_items, size_t(capacity * sizeof(Entry))));
        if (!grown) {
            return nullptr;
        }
        std::memset(static_cast<void*>(grown + array.m_count), 0,
                    size_t((capacity - array.m_count) * sizeof(Entry)));
        array.m_items = grown;
        array.m_capacity = capacity;
    }
    Entry* at = array.m_items + index;
    if (n > 0) {
        std::memmove(static_cast<void*>(at + n), at, size_t((array.m_count - index) * sizeof(Entry)));
        if (source) {
            std::memcpy(static_cast<void*>(at), source, size_t(n * sizeof(Entry)));
        } else {
            std::memset(static_cast<void*>(at), 0, size_t(n * sizeof(Entry)));
        }
    }
    array.m_count = needed;
    return at;
}

}  // namespace vuna
