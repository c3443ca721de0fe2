#include "orvik/MemoryAllocator.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct BlockHeader {
    std::uint64_t length;
    std::uint64_t sizeClass;
    BlockHeader* next;
};
static_assert(sizeof(BlockHeader) == MemoryAllocator::kHeaderSize);

BlockHeader* headerOf(void* p) {
    return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(p) - MemoryAllocator::kHeaderSize);
}
void* dataOf(BlockHeader* b) { return reinterpret_cast<unsigned char*>(b) + MemoryAllocator::kHeaderSize; }

// Under AddressSanitizer the unused tail of a block and the data of a free-listed block are
// poisoned, so that overruns within the class capacity and use after f_free are reported even
// though the memory stays with the heap.
#if defined(__SANITIZE_ADDRESS__)
void poison(void* p, std::uint64_t from, std::uint64_t to) {
    if (to > from) ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(p) + from, to - from);
}
void unpoison(void* p, std::uint64_t from, std::uint64_t to) {
    if (to > from) ASAN_UNPOISON_MEMORY_REGION(static_cast<unsigned char*>(p) + from, to - from);
}
#else
void poison(void*, std::uint64_t, std::uint64_t) {}
void unpoison(void*, std::uint64_t, std::uint64_t) {}
#endif

// Marks [0, length) usable and the rest of the capacity unusable.
void shapeBlock(void* p, std::uint64_t k, std::uint64_t length) {
    unpoison(p, 0, length);
    poison(p, length, MemoryAllocator::classCapacity(k));
}

// Takes the heap lock through the inline try first: uncontended, that skips the out-of-line trace
// test of CritSect::lock. Spinning on it instead of sleeping only made contention worse.
class HeapLock {
public:
    explicit HeapLock(CritSect& lock) : m_lock(lock) {
        if (!m_lock.tryLock()) m_lock.lock();
    }
    ~HeapLock() { m_lock.unlock(); }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;

private:
    CritSect& m_lock;
};

}  // namespace

MemoryAllocator::~MemoryAllocator() {
    for (std::uint64_t k = 0; k < m_headCount; ++k) {
        BlockHeader* b = static_cast<BlockHeader*>(m_heads[k]);
        while (b) {
            BlockHeader* next = b->next;
            unpoison(dataOf(b), 0, classCapacity(k));
            std::free(b);
            b = next;
        }
    }
    std::free(m_heads);
}

void* MemoryAllocator::allocate(std::size_t length) {
    HeapLock guard(m_lock);
    return allocateUnlocked(length);
}

void* MemoryAllocator::allocateUnlocked(std::size_t length) {
    const std::uint64_t k = classFor(length);
    if (k > kMaxClass) return nullptr;
    if (k >= m_headCount) {
        void* grown = std::realloc(m_heads, static_cast<std::size_t>(k + 1) * sizeof(void*));
        if (!grown) return nullptr;
        m_heads = static_cast<void**>(grown);
        for (std::uint64_t i = m_headCount; i <= k; ++i) m_heads[i] = nullptr;
        m_headCount = k + 1;
    }
    BlockHeader* b = static_cast<BlockHeader*>(m_heads[k]);
    if (!b) {
        b = static_cast<BlockHeader*>(std::malloc(static_cast<std::size_t>(std::uint64_t{128} << k)));
        if (!b) return nullptr;
        b->sizeClass = k;
        b->next = nullptr;
    }
    m_heads[k] = b->next;
    b->length = length;
    void* p = dataOf(b);
    shapeBlock(p, k, length);
    return p;
}

void* MemoryAllocator::reallocate(void* block, std::size_t length) {
    BlockHeader* b = headerOf(block);
    if (length <= classCapacity(b->sizeClass)) {
        // The block belongs to its caller: no lock needed.
        b->length = length;
        shapeBlock(block, b->sizeClass, length);
        return block;
    }
    HeapLock guard(m_lock);
    return moveUnlocked(block, length);
}

void* MemoryAllocator::moveUnlocked(void* block, std::size_t length) {
    void* moved = allocateUnlocked(length);
    if (!moved) return nullptr;
    const std::uint64_t kept = headerOf(block)->length;
    std::memcpy(moved, block, static_cast<std::size_t>(kept < length ? kept : length));
    deallocateUnlocked(block);
    return moved;
}

void MemoryAllocator::deallocate(void* block) {
    HeapLock guard(m_lock);
    deallocateUnlocked(block);
}

void MemoryAllocator::deallocateUnlocked(void* block) {
    BlockHeader* b = headerOf(block);
    const std::uint64_t k = b->sizeClass;
    poison(block, 0, classCapacity(k));
    b->next = static_cast<BlockHeader*>(m_heads[k]);
    m_heads[k] = b;
}

namespace {

// Constant-initialised, so it works before any constructor has run; the union keeps its destructor
// from running at unload, when pool threads and late globals may still use it.
union ProcessHeap {
    MemoryAllocator heap;
    constexpr ProcessHeap() : heap() {}
    ~ProcessHeap() {}
};
constinit ProcessHeap g_processHeap;

}  // namespace

constinit MemoryAllocator& g_allocator = g_processHeap.heap;

void* f_malloc(std::size_t length) { return g_processHeap.heap.allocate(length); }

void* f_realloc(void* block, std::size_t length) {
    if (!block) return g_processHeap.heap.allocate(length);
    return g_processHeap.heap.reallocate(block, length);
}

void f_free(void* block) {
    if (block) g_processHeap.heap.deallocate(block);
}

char* f_strdup(const char* text) {
    if (!text) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    void* p = g_processHeap.heap.allocate(size);
    if (p) std::memcpy(p, text, size);
    return static_cast<char*>(p);
}
