#pragma once

#include <cstddef>
#include <cstdint>

#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"

// The process-wide heap for memory that one deliverable allocates and another releases.
//
// Every block is one area of 128 << k bytes from the C runtime heap, for its size class k:
//   offset 0   length asked for (rewritten by an in-place resize)
//   offset 8   size class k, never changes
//   offset 16  link to the next free block of the class while on a free list
//   offset 24  the caller's data, (128 << k) - 24 bytes
// k is the smallest class whose capacity holds the length: class 0 holds up to 104 bytes, class 1 up
// to 232, and so on. Freed blocks wait on their class's free list (reused last in, first out) and
// are never given back to the system while the allocator lives.
class ORVIK_API MemoryAllocator {
public:
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::uint64_t kMaxClass = 56;  // 128 << 56 is the largest block size_t can hold

    constexpr MemoryAllocator() noexcept {}
    // Returns every free-listed block and the heads array to the C runtime heap. Blocks still in use
    // are left alone. The process heap g_allocator is never destroyed.
    ~MemoryAllocator();
    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;

    // A block for at least length bytes, or null when the system heap cannot supply one.
    void* allocate(std::size_t length);
    void* allocateUnlocked(std::size_t length);
    // Resize: in place (no lock) while the class has room, else moved under the lock. Null when a
    // new block cannot be had; the old block then stays valid.
    void* reallocate(void* block, std::size_t length);
    // A new block for length bytes holding the old block's stored length of content; the old block
    // goes onto its free list. Null (old block untouched) when no block can be had.
    void* moveUnlocked(void* block, std::size_t length);
    void deallocate(void* block);
    void deallocateUnlocked(void* block);

    // The documented block header, for callers and tests that inspect blocks.
    static std::uint64_t storedLength(const void* block) { return header(block)[0]; }
    static std::uint64_t sizeClass(const void* block) { return header(block)[1]; }
    static constexpr std::uint64_t classCapacity(std::uint64_t k) {
        return (std::uint64_t{128} << k) - kHeaderSize;
    }
    // The class for length bytes; kMaxClass + 1 when no block can hold them.
    static constexpr std::uint64_t classFor(std::uint64_t length) {
        if (length > classCapacity(kMaxClass)) return kMaxClass + 1;
        std::uint64_t k = 0;
        while (classCapacity(k) < length) ++k;
        return k;
    }

private:
    static const std::uint64_t* header(const void* block) {
        return reinterpret_cast<const std::uint64_t*>(static_cast<const unsigned char*>(block) - kHeaderSize);
    }

    CritSect m_lock;  // trace flag never set: the heap writes nothing while it holds its lock
    void** m_heads = nullptr;
    std::uint64_t m_headCount = 0;
};

// The one process heap, usable from the first call of any global constructor and never destroyed
// (other globals release their blocks while they are torn down).
ORVIK_API extern MemoryAllocator& g_allocator;

// Flat entry points on g_allocator. f_free(nullptr) does nothing and f_realloc(nullptr, n) is
// f_malloc(n); any other pointer must come from these functions.
ORVIK_C_API void* f_malloc(std::size_t length);
ORVIK_C_API void* f_realloc(void* block, std::size_t length);
ORVIK_C_API void f_free(void* block);
// A copy of the zero-terminated text with its terminator; a null text gives null.
ORVIK_C_API char* f_strdup(const char* text);
