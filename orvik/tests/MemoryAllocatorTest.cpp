#include "orvik/MemoryAllocator.h"

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::uint64_t headerField(const void* p, int index) {
    std::uint64_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(p) - 24 + 8 * index, sizeof v);
    return v;
}

TEST(MemoryAllocator, BlockLayoutAndSizeClasses) {
    struct Case {
        std::size_t length;
        std::uint64_t sizeClass;
    };
    const Case cases[] = {{0, 0},   {1, 0},   {104, 0},  {105, 1},  {232, 1},  {233, 2},
                          {488, 2}, {489, 3}, {1000, 3}, {4072, 5}, {4073, 6}, {100000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        void* p = f_malloc(c.length);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        // The header as laid out in memory: stored length at -24, class at -16.
        EXPECT_EQ(headerField(p, 0), c.length);
        EXPECT_EQ(headerField(p, 1), c.sizeClass);
        EXPECT_EQ(MemoryAllocator::sizeClass(p), c.sizeClass);
        EXPECT_EQ(MemoryAllocator::classCapacity(c.sizeClass) + 24, std::uint64_t{128} << c.sizeClass);
        // The whole requested length is usable.
        std::memset(p, 0x5A, c.length);
        f_free(p);
    }
    EXPECT_EQ(MemoryAllocator::classCapacity(MemoryAllocator::kMaxClass), (std::uint64_t{1} << 63) - 24);
}

TEST(MemoryAllocator, FreedBlocksAreReusedLastInFirstOutWithinTheirClass) {
    void* a = f_malloc(10);
    void* b = f_malloc(104);
    void* big = f_malloc(300);
    f_free(a);
    f_free(b);
    // Another class never gets a class-0 block.
    void* other = f_malloc(105);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(f_malloc(0), b);
    EXPECT_EQ(g_allocator.allocate(50), a);  // g_allocator is the heap behind f_malloc
    f_free(big);
    EXPECT_EQ(f_malloc(489 - 1), big);
    for (void* p : {a, b, big, other}) f_free(p);
}

TEST(MemoryAllocator, ReallocStaysInPlaceUpToTheClassCapacity) {
    char* p = static_cast<char*>(f_malloc(40));
    for (int i = 0; i < 40; ++i) p[i] = static_cast<char>('a' + i % 26);
    const std::string content(p, 40);
    for (std::size_t n :
         {std::size_t{104}, std::size_t{0}, std::size_t{1}, std::size_t{50}, std::size_t{104}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f_realloc(p, n), p);
        EXPECT_EQ(MemoryAllocator::storedLength(p), n);
        EXPECT_EQ(MemoryAllocator::sizeClass(p), 0u);  // a shrink never changes the class
    }
    // Shrinking and growing again kept every byte.
    EXPECT_EQ(std::string(p, 40), content);
    // One byte past the capacity moves the block with all 104 stored bytes.
    std::memset(p + 40, '#', 64);
    const std::string full(p, 104);
    char* q = static_cast<char*>(f_realloc(p, 105));
    EXPECT_NE(q, p);
    EXPECT_EQ(std::string(q, 104), full);
    EXPECT_EQ(MemoryAllocator::sizeClass(q), 1u);
    f_free(q);
}

TEST(MemoryAllocator, MovingReallocCarriesTheStoredLengthOnly) {
    // Leave a class-1 block full of 0xEE at the head of its free list: the move below gets it.
    void* spare = f_malloc(200);
    std::memset(spare, 0xEE, 200);
    f_free(spare);

    char* p = static_cast<char*>(f_malloc(104));
    std::memset(p, 'A', 104);
    ASSERT_EQ(f_realloc(p, 50), p);
    char* q = static_cast<char*>(f_realloc(p, 200));
    ASSERT_EQ(q, spare);
    EXPECT_EQ(MemoryAllocator::storedLength(q), 200u);
    EXPECT_EQ(MemoryAllocator::sizeClass(q), 1u);
    EXPECT_EQ(std::string(q, 50), std::string(50, 'A'));
    EXPECT_EQ(static_cast<unsigned char>(q[50]), 0xEE);  // bytes past the stored length stayed behind
    // The old block is free again and comes back first.
    void* again = f_malloc(8);
    EXPECT_EQ(again, p);
    f_free(again);
    f_free(q);
}

TEST(MemoryAllocator, RequestsNoBlockCanHoldGiveNullAndKeepTheOldBlock) {
    EXPECT_EQ(f_malloc(SIZE_MAX), nullptr);
    EXPECT_EQ(f_malloc(SIZE_MAX - 23), nullptr);  // length + 24 would wrap
    char* p = static_cast<char*>(f_malloc(16));
    std::memcpy(p, "keep me, please", 16);
    EXPECT_EQ(f_realloc(p, SIZE_MAX), nullptr);
    EXPECT_STREQ(p, "keep me, please");
    EXPECT_EQ(MemoryAllocator::storedLength(p), 16u);
    f_free(p);
}

TEST(MemoryAllocator, NullPointersAndStrdup) {
    f_free(nullptr);
    void* p = f_realloc(nullptr, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemoryAllocator::storedLength(p), 20u);
    f_free(p);

    EXPECT_EQ(f_strdup(nullptr), nullptr);
    for (const char* text : {"", "hello",
                             "a text longer than one hundred and four bytes, so that its copy needs a "
                             "block of the second class to hold it whole"}) {
        char* copy = f_strdup(text);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy, text);
        EXPECT_EQ(MemoryAllocator::storedLength(copy), std::strlen(text) + 1);
        f_free(copy);
    }
}

TEST(MemoryAllocator, PrivateAllocatorReturnsItsFreeBlocksWhenDestroyed) {
    // The leak checker of the sanitizer build reports the blocks if the destructor loses them.
    auto* heap = new MemoryAllocator;
    std::vector<void*> blocks;
    for (std::size_t n = 1; n < 5000; n += 97) blocks.push_back(heap->allocateUnlocked(n));
    void* moved = heap->moveUnlocked(blocks.back(), 20000);
    ASSERT_NE(moved, nullptr);
    blocks.back() = moved;
    for (void* p : blocks) heap->deallocateUnlocked(p);
    void* reused = heap->allocateUnlocked(20000);
    EXPECT_EQ(reused, moved);
    heap->deallocate(reused);
    delete heap;
}

TEST(MemoryAllocator, EightThreadsAllocateAndFreeAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 4000;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            const auto mark = static_cast<unsigned char>(0x30 + t);
            std::vector<std::pair<unsigned char*, std::size_t>> held;
            std::uint32_t seed = 12345u + static_cast<std::uint32_t>(t);
            for (int i = 0; i < kRounds; ++i) {
                seed = seed * 1103515245u + 12345u;
                const std::size_t n = (seed >> 8) % 700;
                auto* p = static_cast<unsigned char*>(f_malloc(n));
                std::memset(p, mark, n);
                if (i % 3 == 0) {
                    const std::size_t grown = n + 150;
                    p = static_cast<unsigned char*>(f_realloc(p, grown));
                    std::memset(p + n, mark, grown - n);
                    held.emplace_back(p, grown);
                } else {
                    held.emplace_back(p, n);
                }
                if (held.size() > 32 || i == kRounds - 1) {
                    for (auto& [block, size] : held) {
                        for (std::size_t k = 0; k < size; ++k) failures[t] += block[k] != mark;
                        f_free(block);
                    }
                    held.clear();
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t << " saw another's bytes";
}

#if defined(__SANITIZE_ADDRESS__)
TEST(MemoryAllocatorDeathTest, SanitizerSeesUseAfterFreeAndOverrunWithinTheBlock) {
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(f_malloc(32));
            f_free(const_cast<char*>(p));
            p[0] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(f_malloc(32));
            p[40] = 1;  // inside the 104-byte capacity, past the 32 bytes asked for
        },
        "use-after-poison");
}
#endif

}  // namespace
