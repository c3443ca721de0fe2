#include "orvik/Crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVIK_CRC_PCLMUL 1
#endif

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

using Table = std::array<std::uint32_t, 256>;

// kTables[k][i]: the effect of byte i followed by k zero bytes.
constexpr std::array<Table, 16> makeTables() {
    std::array<Table, 16> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int b = 0; b < 8; ++b) c = (c >> 1) ^ ((c & 1u) ? kPolynomial : 0u);
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < 16; ++k)
        for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
    return t;
}

constexpr std::array<std::uint32_t, 16> makeHalfByteTable() {
    std::array<std::uint32_t, 16> t{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        std::uint32_t c = i;
        for (int b = 0; b < 4; ++b) c = (c >> 1) ^ ((c & 1u) ? kPolynomial : 0u);
        t[i] = c;
    }
    return t;
}

constexpr std::array<Table, 16> kTables = makeTables();
constexpr std::array<std::uint32_t, 16> kHalfByte = makeHalfByteTable();

inline std::uint32_t load32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint32_t byteStep(std::uint32_t c, unsigned char b) {
    return (c >> 8) ^ kTables[0][(c ^ b) & 0xFFu];
}

inline std::uint32_t bytes(std::uint32_t c, const unsigned char* p, std::uint64_t n) {
    while (n--) c = byteStep(c, *p++);
    return c;
}

inline std::uint32_t slice4(std::uint32_t c, const unsigned char* p) {
    const std::uint32_t w = load32(p) ^ c;
    return kTables[3][w & 0xFF] ^ kTables[2][(w >> 8) & 0xFF] ^ kTables[1][(w >> 16) & 0xFF] ^
           kTables[0][w >> 24];
}

inline std::uint32_t slice8(std::uint32_t c, const unsigned char* p) {
    const std::uint32_t a = load32(p) ^ c;
    const std::uint32_t b = load32(p + 4);
    return kTables[7][a & 0xFF] ^ kTables[6][(a >> 8) & 0xFF] ^ kTables[5][(a >> 16) & 0xFF] ^
           kTables[4][a >> 24] ^ kTables[3][b & 0xFF] ^ kTables[2][(b >> 8) & 0xFF] ^
           kTables[1][(b >> 16) & 0xFF] ^ kTables[0][b >> 24];
}

inline std::uint32_t slice16(std::uint32_t c, const unsigned char* p) {
    const std::uint32_t a = load32(p) ^ c;
    const std::uint32_t b = load32(p + 4);
    const std::uint32_t d = load32(p + 8);
    const std::uint32_t e = load32(p + 12);
    return kTables[15][a & 0xFF] ^ kTables[14][(a >> 8) & 0xFF] ^ kTables[13][(a >> 16) & 0xFF] ^
           kTables[12][a >> 24] ^ kTables[11][b & 0xFF] ^ kTables[10][(b >> 8) & 0xFF] ^
           kTables[9][(b >> 16) & 0xFF] ^ kTables[8][b >> 24] ^ kTables[7][d & 0xFF] ^
           kTables[6][(d >> 8) & 0xFF] ^ kTables[5][(d >> 16) & 0xFF] ^ kTables[4][d >> 24] ^
           kTables[3][e & 0xFF] ^ kTables[2][(e >> 8) & 0xFF] ^ kTables[1][(e >> 16) & 0xFF] ^
           kTables[0][e >> 24];
}

// Slicing by 16, four steps per pass; the remainder bytewise. c is the running (inverted) value.
std::uint32_t raw16(std::uint32_t c, const unsigned char*& p, std::uint64_t& n) {
    while (n >= 64) {
        c = slice16(c, p);
        c = slice16(c, p + 16);
        c = slice16(c, p + 32);
        c = slice16(c, p + 48);
        p += 64;
        n -= 64;
    }
    return c;
}

#ifdef ORVIK_CRC_PCLMUL
// Folding with carry-less multiplication: the 128-bit lanes are folded forward by x^512 (four
// lanes) and then x^128 (one lane) modulo the polynomial, which keeps the remainder of the whole
// message. The last lane is then reduced by the byte table from a zero state, which needs no
// Barrett constants. Requires n >= 64.
__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul,sse2"))) std::uint32_t rawPclmul(std::uint32_t c, const unsigned char*& p,
                                                               std::uint64_t& n) {
    const auto load = [](const unsigned char* q) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    };
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x1 = load(p + 16);
    __m128i x2 = load(p + 32);
    __m128i x3 = load(p + 48);
    p += 64;
    n -= 64;
    const __m128i k512 = _mm_set_epi64x(0x1C6E41596LL, 0x154442BD4LL);
    while (n >= 64) {
        x0 = _mm_xor_si128(fold(x0, k512), load(p));
        x1 = _mm_xor_si128(fold(x1, k512), load(p + 16));
        x2 = _mm_xor_si128(fold(x2, k512), load(p + 32));
        x3 = _mm_xor_si128(fold(x3, k512), load(p + 48));
        p += 64;
        n -= 64;
    }
    const __m128i k128 = _mm_set_epi64x(0x0CCAA009ELL, 0x1751997D0LL);
    __m128i x = _mm_xor_si128(fold(x0, k128), x1);
    x = _mm_xor_si128(fold(x, k128), x2);
    x = _mm_xor_si128(fold(x, k128), x3);
    while (n >= 16) {
        x = _mm_xor_si128(fold(x, k128), load(p));
        p += 16;
        n -= 16;
    }
    alignas(16) unsigned char lane[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), x);
    return slice16(0, lane);
}

bool hasPclmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}
#endif

}  // namespace

std::uint32_t crc32_bitwise(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    while (length--) {
        c ^= *p++;
        for (int b = 0; b < 8; ++b) c = (c >> 1) ^ (kPolynomial & (0u - (c & 1u)));
    }
    return ~c;
}

std::uint32_t crc32_halfbyte(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    while (length--) {
        c = (c >> 4) ^ kHalfByte[(c ^ *p) & 0x0Fu];
        c = (c >> 4) ^ kHalfByte[(c ^ (*p >> 4)) & 0x0Fu];
        ++p;
    }
    return ~c;
}

std::uint32_t crc32_1byte(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    return ~bytes(~previousCrc, static_cast<const unsigned char*>(data), length);
}

std::uint32_t crc32_1byte_tableless(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    // The byte step is linear in the byte: table entry s is the XOR of the entries of its set
    // bits. Those eight entries are compile-time immediates, so nothing is read from memory.
    constexpr std::uint32_t e0 = kTables[0][1], e1 = kTables[0][2], e2 = kTables[0][4], e3 = kTables[0][8],
                            e4 = kTables[0][16], e5 = kTables[0][32], e6 = kTables[0][64],
                            e7 = kTables[0][128];
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    while (length--) {
        const std::uint32_t s = (c ^ *p++) & 0xFFu;
        c = (c >> 8) ^ (e0 & (0u - (s & 1u))) ^ (e1 & (0u - ((s >> 1) & 1u))) ^
            (e2 & (0u - ((s >> 2) & 1u))) ^ (e3 & (0u - ((s >> 3) & 1u))) ^ (e4 & (0u - ((s >> 4) & 1u))) ^
            (e5 & (0u - ((s >> 5) & 1u))) ^ (e6 & (0u - ((s >> 6) & 1u))) ^ (e7 & (0u - (s >> 7)));
    }
    return ~c;
}

std::uint32_t crc32_4bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    for (; length >= 4; length -= 4, p += 4) c = slice4(c, p);
    return ~bytes(c, p, length);
}

std::uint32_t crc32_8bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    for (; length >= 8; length -= 8, p += 8) c = slice8(c, p);
    return ~bytes(c, p, length);
}

std::uint32_t crc32_4x8bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    for (; length >= 32; length -= 32, p += 32) {
        c = slice8(c, p);
        c = slice8(c, p + 8);
        c = slice8(c, p + 16);
        c = slice8(c, p + 24);
    }
    return ~bytes(c, p, length);
}

std::uint32_t crc32_16bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    const std::uint32_t c = raw16(~previousCrc, p, length);
    return ~bytes(c, p, length);
}

std::uint32_t crc32_16bytes_prefetch(const void* data, std::uint64_t length, std::uint32_t previousCrc,
                                     std::uint64_t prefetchAhead) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
    // Written so that a huge prefetchAhead cannot overflow the comparison.
    while (length >= 64 && length - 64 >= prefetchAhead) {
        __builtin_prefetch(p + prefetchAhead);
        c = slice16(c, p);
        c = slice16(c, p + 16);
        c = slice16(c, p + 32);
        c = slice16(c, p + 48);
        p += 64;
        length -= 64;
    }
    return ~bytes(c, p, length);
}

std::uint32_t crc32_fast(const void* data, std::uint64_t length, std::uint32_t previousCrc) {
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~previousCrc;
#ifdef ORVIK_CRC_PCLMUL
    if (length >= 64 && hasPclmul()) c = rawPclmul(c, p, length);
#endif
    c = raw16(c, p, length);
    for (; length >= 8; length -= 8, p += 8) c = slice8(c, p);
    return ~bytes(c, p, length);
}

namespace {

std::uint32_t gf2Times(const std::uint32_t* mat, std::uint32_t vec) {
    std::uint32_t sum = 0;
    for (; vec; vec >>= 1, ++mat)
        if (vec & 1u) sum ^= *mat;
    return sum;
}

void gf2Square(std::uint32_t* square, const std::uint32_t* mat) {
    for (int n = 0; n < 32; ++n) square[n] = gf2Times(mat, mat[n]);
}

}  // namespace

std::uint32_t crc32_combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB) {
    if (lengthB == 0) return crcA;
    std::uint32_t even[32];
    std::uint32_t odd[32];
    // Operator of one zero bit.
    odd[0] = kPolynomial;
    std::uint32_t row = 1;
    for (int n = 1; n < 32; ++n) {
        odd[n] = row;
        row <<= 1;
    }
    gf2Square(even, odd);  // two zero bits
    gf2Square(odd, even);  // four zero bits
    // Each pass squares once more; the first gives the operator of one zero byte.
    do {
        gf2Square(even, odd);
        if (lengthB & 1u) crcA = gf2Times(even, crcA);
        lengthB >>= 1;
        if (lengthB == 0) break;
        gf2Square(odd, even);
        if (lengthB & 1u) crcA = gf2Times(odd, crcA);
        lengthB >>= 1;
    } while (lengthB != 0);
    return crcA ^ crcB;
}
