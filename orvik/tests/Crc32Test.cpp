// zlib exports a crc32_combine of its own with another prototype; its declaration is moved out
// of the way, and zlib's result is taken from crc32_combine64, the same function.
#define crc32_combine zlib_crc32_combine_hidden
#include <zlib.h>
#undef crc32_combine

#include "orvik/Crc32.h"

#include <dlfcn.h>

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

using CrcFn = std::uint32_t (*)(const void*, std::uint64_t, std::uint32_t);

std::uint32_t prefetch256(const void* d, std::uint64_t n, std::uint32_t c) {
    return crc32_16bytes_prefetch(d, n, c, 256);
}
std::uint32_t prefetchHuge(const void* d, std::uint64_t n, std::uint32_t c) {
    return crc32_16bytes_prefetch(d, n, c, ~0ull);  // farther than any data: all bytewise
}

struct Member {
    const char* name;
    CrcFn fn;
};

const Member kMembers[] = {
    {"bitwise", crc32_bitwise},
    {"halfbyte", crc32_halfbyte},
    {"1byte", crc32_1byte},
    {"1byte_tableless", crc32_1byte_tableless},
    {"4bytes", crc32_4bytes},
    {"8bytes", crc32_8bytes},
    {"4x8bytes", crc32_4x8bytes},
    {"16bytes", crc32_16bytes},
    {"16bytes_prefetch", prefetch256},
    {"16bytes_prefetch_far", prefetchHuge},
    {"fast", crc32_fast},
};

std::uint32_t zlibCrc(const unsigned char* p, std::size_t n, std::uint32_t prev = 0) {
    return static_cast<std::uint32_t>(crc32_z(prev, p, n));
}

std::vector<unsigned char> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v) b = static_cast<unsigned char>(rng());
    return v;
}

TEST(Crc32, CheckValueAndEmptyData) {
    const char* check = "123456789";
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.fn(check, 9, 0), 0xCBF43926u);
        EXPECT_EQ(m.fn(check, 0, 0), 0u);
        EXPECT_EQ(m.fn(nullptr, 0, 0x12345678u), 0x12345678u);
    }
}

// Lengths around every step size and unrolled group, at every alignment: a wrong remainder or
// an aligned-load assumption shows here.
TEST(Crc32, EqualsZlibAtOddLengthsAndOffsets) {
    const std::vector<unsigned char> data = randomBytes(5000, 1);
    const std::size_t lengths[] = {1,  3,   7,   8,   15,  16,  31,  32,  63,   64,
                                   65, 127, 128, 129, 255, 256, 319, 320, 1000, 4093};
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t len : lengths) {
            const unsigned char* p = data.data() + offset;
            const std::uint32_t want = zlibCrc(p, len);
            for (const Member& m : kMembers) {
                ASSERT_EQ(m.fn(p, len, 0), want) << m.name << " offset " << offset << " length " << len;
            }
        }
    }
}

TEST(Crc32, RandomBuffersEqualZlib) {
    std::mt19937 rng(7);
    const std::vector<unsigned char> data = randomBytes(1 << 20, 2);
    for (int round = 0; round < 40; ++round) {
        const std::size_t offset = rng() % 977;
        const std::size_t len = rng() % (data.size() - offset);
        const std::uint32_t prev = rng();
        const std::uint32_t want = zlibCrc(data.data() + offset, len, prev);
        for (const Member& m : kMembers) {
            ASSERT_EQ(m.fn(data.data() + offset, len, prev), want) << m.name << " round " << round;
        }
    }
}

TEST(Crc32, ChainingAndCombiningMatchTheWhole) {
    const std::vector<unsigned char> data = randomBytes(3000, 3);
    const std::uint32_t whole = zlibCrc(data.data(), data.size());
    for (std::size_t split : {0, 1, 63, 64, 65, 1499, 2999, 3000}) {
        SCOPED_TRACE(split);
        const std::size_t rest = data.size() - split;
        for (const Member& m : kMembers) {
            const std::uint32_t a = m.fn(data.data(), split, 0);
            EXPECT_EQ(m.fn(data.data() + split, rest, a), whole) << m.name;
        }
        const std::uint32_t a = crc32_fast(data.data(), split, 0);
        const std::uint32_t b = crc32_fast(data.data() + split, rest, 0);
        EXPECT_EQ(crc32_combine(a, b, rest), whole);
    }
}

TEST(Crc32, CombineEqualsZlib) {
    std::mt19937_64 rng(11);
    // Length 0 returns the first CRC (newer zlib XORs the second in; both agree on real input,
    // where the CRC of nothing is 0).
    EXPECT_EQ(crc32_combine(0x1234u, 0x5678u, 0), 0x1234u);
    const std::uint64_t lengths[] = {1,         2, 3, 4, 5, 1000, 65536, 1ull << 32, (1ull << 40) + 12345,
                                     ~0ull >> 1};
    for (std::uint64_t len : lengths) {
        const auto a = static_cast<std::uint32_t>(rng());
        const auto b = static_cast<std::uint32_t>(rng());
        EXPECT_EQ(crc32_combine(a, b, len),
                  static_cast<std::uint32_t>(crc32_combine64(a, b, static_cast<z_off64_t>(len))))
            << len;
    }
}

// Both libraries export the plain name: a program linked with both must reach ours.
TEST(Crc32, CombineNameResolvesToThisLibrary) {
    Dl_info mine{}, reference{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&crc32_combine), &mine), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&crc32_bitwise), &reference), 0);
    EXPECT_STREQ(mine.dli_fname, reference.dli_fname);
}

}  // namespace
