/*
 * Scans a block of text in one-byte or two-byte units and reports its line feeds, the longest
 * line, whether a zero unit occurs and whether it ends with a line feed. Count8 and Count16 choose
 * the kernel: on x86 AVX2 when the processor has it and the baseline is not forced, otherwise
 * SSE2; elsewhere a memchr loop. The vector kernels turn each 64 bytes into a bit mask and pass it
 * to Scan, which carries the open line from round to round, so rounds must come in ascending
 * order. Scan::finish accounts for the text behind the last line feed and builds the result.
 */
#include "engine/BlockLineCounter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define VUNA_X86 1
#endif

namespace vuna {
namespace {

// Running state of a pass over 64-byte rounds; positions are byte offsets of line-feed units.
struct Scan {
    std::uint64_t count = 0;
    std::int64_t first = -1;
    std::int64_t previous = -1;  // last line feed seen; -1 = before the text
    std::int64_t start = 0;      // where the line after it starts
    std::int64_t longest = 0;
    std::int64_t unit = 1;

    // Bit i of mask set = a line feed at byte base + i. Gaps inside one round are shorter than
    // 64, so once the longest line is that long only the round's first and last line feed
    // matter, and they are taken without branches (rounds without a line feed are common and
    // unpredictable).
    void round(std::uint64_t mask, std::int64_t base) {
        count += static_cast<std::uint64_t>(__builtin_popcountll(mask));
        if (longest < 64) {
            slow(mask, base);
            return;
        }
        const bool has = mask != 0;
        // The extra bit keeps the count defined for an empty mask and cannot change the result of
        // another one. With base 128 and bits 5 and 20 set, firstAt is 133 and lastAt is 128 + 63
        // - 43 = 148. For an empty mask both values are meaningless, which is why each assignment
        // below depends on has.
        const std::int64_t firstAt = base + __builtin_ctzll(mask | (1ull << 63));
        const std::int64_t lastAt = base + 63 - __builtin_clzll(mask | 1);
        const std::int64_t gap = firstAt - start;
        longest = has && gap > longest ? gap : longest;
        first = has && first < 0 ? firstAt : first;
        previous = has ? lastAt : previous;
        start = has ? lastAt + unit : start;
    }
    // Visits every line feed of the mask in ascending order, because while the longest line is
    // short a gap inside the round can still beat it. The portable scan also uses it, with a
    // one-bit mask for each hit.
    void slow(std::uint64_t mask, std::int64_t base) {
        while (mask != 0) {
            const std::int64_t at = base + __builtin_ctzll(mask);
            if (first < 0) first = at;
            if (at - start > longest) longest = at - start;
            previous = at;
            start = at + unit;
            // Clears the lowest set bit, for example 1100 becomes 1000 in binary.
            mask &= mask - 1;
        }
    }
    BlockLineCount finish(std::int64_t bytes, bool nul, bool endsWithLineFeed) {
        // The text after the last line feed is part of a line too.
        const std::int64_t units = bytes / unit * unit;
        // Lengths are in bytes and leave out the line feed. For "ab\ncdef" in one-byte units start
        // is 3 and units is 7, so the tail counts as 4. Text ending with a line feed has start
        // equal to units and adds nothing; an odd last byte of two-byte text was already cut off
        // by the rounding.
        if (units - start > longest) longest = units - start;
        BlockLineCount r;
        r.lineFeeds = static_cast<std::uint32_t>(count);
        r.firstLineFeed = first;
        r.lastLineFeed = previous;
        r.longest = static_cast<std::uint32_t>(std::min<std::int64_t>(longest, UINT32_MAX));
        r.hasNul = nul;
        r.endsWithLineFeed = endsWithLineFeed;
        return r;
    }
};

bool endsWithLineFeed8(const std::uint8_t* text, std::size_t bytes) {
    return bytes > 0 && text[bytes - 1] == '\n';
}
// The low byte comes first, so a line feed is 0x0A followed by 0x00. An odd length ends in half a
// unit and therefore never counts as ending with a line feed.
bool endsWithLineFeed16(const std::uint8_t* text, std::size_t bytes) {
    return bytes >= 2 && bytes % 2 == 0 && text[bytes - 2] == '\n' && text[bytes - 1] == 0;
}

// The last partial vector is copied into padding that is neither a line feed nor zero.
constexpr std::uint8_t kPad = 0x01;

#ifdef VUNA_X86

// A 16-bit compare sets both bytes of a matching unit and so yields two mask bits. Keeping the
// even one leaves a single bit per line feed, at its first byte, which both the count and the
// positions rely on.
constexpr std::uint64_t kEvenBytes = 0x5555555555555555ull;

// One pass; Round gives the line-feed mask of 64 bytes and or-s their NUL units into its state.
// Written out twice so that the AVX2 copy inlines its rounds (a target function does not inline
// into a function without that target).
#define VUNA_RUN_ROUNDS_BODY                                                                           \
    Scan s;                                                                                            \
    s.unit = unit;                                                                                     \
    const std::size_t units = bytes / static_cast<std::size_t>(unit) * static_cast<std::size_t>(unit); \
    std::size_t i = 0;                                                                                 \
    for (; i + 64 <= units; i += 64) s.round(r.mask(text + i), static_cast<std::int64_t>(i));          \
    if (i < units) {                                                                                   \
        alignas(64) std::uint8_t last[64];                                                             \
        std::memset(last, kPad, sizeof last);                                                          \
        std::memcpy(last, text + i, units - i);                                                        \
        s.round(r.mask(last), static_cast<std::int64_t>(i));                                           \
    }                                                                                                  \
    return s.finish(static_cast<std::int64_t>(bytes), r.nul(),                                         \
                    unit == 1 ? endsWithLineFeed8(text, bytes) : endsWithLineFeed16(text, bytes));

// Whole rounds are read in place and the remainder through a local copy, so nothing behind the
// text is read: 150 bytes give rounds at 0 and 64, then 22 copied bytes with base 128. The round
// object is passed by reference because it gathers NULs over all rounds; its nul() is meaningful
// only after the last mask.
template <class Round>
BlockLineCount runRounds(const std::uint8_t* text, std::size_t bytes, std::int64_t unit, Round& r) {
    VUNA_RUN_ROUNDS_BODY
}
template <class Round>
__attribute__((target("avx2,popcnt,bmi,lzcnt"))) BlockLineCount runRoundsAvx2(const std::uint8_t* text,
                                                                              std::size_t bytes,
                                                                              std::int64_t unit, Round& r) {
    VUNA_RUN_ROUNDS_BODY
}
#undef VUNA_RUN_ROUNDS_BODY

template <bool Wide>
struct Sse2Round {
    __m128i lf = Wide ? _mm_set1_epi16('\n') : _mm_set1_epi8('\n');
    __m128i zero = _mm_setzero_si128();
    __m128i nuls = _mm_setzero_si128();
    std::uint64_t mask(const std::uint8_t* p) {
        std::uint64_t m = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i eq = Wide ? _mm_cmpeq_epi16(v, lf) : _mm_cmpeq_epi8(v, lf);
            // The compare results stay set once a zero unit was seen, so a single test after the
            // pass is enough.
            nuls = _mm_or_si128(nuls, Wide ? _mm_cmpeq_epi16(v, zero) : _mm_cmpeq_epi8(v, zero));
            // Each vector supplies 16 bits; the shift puts vector k at bits 16k to 16k + 15, so
            // that bit i stands for byte i.
            m |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(eq))) << (16 * k);
        }
        return Wide ? m & kEvenBytes : m;
    }
    // A byte of nuls that is still zero compares equal, so 0xFFFF means that no round held a zero
    // unit.
    bool nul() const { return _mm_movemask_epi8(_mm_cmpeq_epi8(nuls, zero)) != 0xFFFF; }
};

template <bool Wide>
struct Avx2Round {
    __m256i lf;
    __m256i zero;
    __m256i nuls;
    // nuls is initialized from zero, so zero has to stay declared before it.
    __attribute__((target("avx2,popcnt,bmi,lzcnt"))) Avx2Round()
        : lf(Wide ? _mm256_set1_epi16('\n') : _mm256_set1_epi8('\n')),
          zero(_mm256_setzero_si256()),
          nuls(zero) {}
    __attribute__((target("avx2,popcnt,bmi,lzcnt"))) std::uint64_t mask(const std::uint8_t* p) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i ea = Wide ? _mm256_cmpeq_epi16(a, lf) : _mm256_cmpeq_epi8(a, lf);
        const __m256i eb = Wide ? _mm256_cmpeq_epi16(b, lf) : _mm256_cmpeq_epi8(b, lf);
        const __m256i za = Wide ? _mm256_cmpeq_epi16(a, zero) : _mm256_cmpeq_epi8(a, zero);
        const __m256i zb = Wide ? _mm256_cmpeq_epi16(b, zero) : _mm256_cmpeq_epi8(b, zero);
        nuls = _mm256_or_si256(nuls, _mm256_or_si256(za, zb));
        // The mask comes back as a signed int. Without the cast to 32 unsigned bits a line feed at
        // byte 31 would make it negative, and widening would set all the upper 32 bits.
        const std::uint64_t m =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(ea)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(eb))) << 32;
        return Wide ? m & kEvenBytes : m;
    }
    __attribute__((target("avx2,popcnt,bmi,lzcnt"))) bool nul() const {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(nuls, zero))) != 0xFFFFFFFFu;
    }
};

BlockLineCount count8Sse2(const std::uint8_t* text, std::size_t bytes) {
    Sse2Round<false> r;
    return runRounds(text, bytes, 1, r);
}
BlockLineCount count16Sse2(const std::uint8_t* text, std::size_t bytes) {
    Sse2Round<true> r;
    return runRounds(text, bytes, 2, r);
}
// May run only after haveAvx2() returned true, since the whole function is compiled for those
// instruction sets.
__attribute__((target("avx2,popcnt,bmi,lzcnt"))) BlockLineCount count8Avx2(const std::uint8_t* text,
                                                                           std::size_t bytes) {
    Avx2Round<false> r;
    return runRoundsAvx2(text, bytes, 1, r);
}
__attribute__((target("avx2,popcnt,bmi,lzcnt"))) BlockLineCount count16Avx2(const std::uint8_t* text,
                                                                            std::size_t bytes) {
    Avx2Round<true> r;
    return runRoundsAvx2(text, bytes, 2, r);
}

// LZCNT is CPUID 0x80000001 ECX bit 5 (older clang does not know the "lzcnt" feature name).
bool haveLzcnt() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // A processor without LZCNT runs that instruction as BSR, which gives other numbers and no
    // fault, so a missing check would show up only as wrong line positions. __get_cpuid returns 0
    // when the leaf does not exist.
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) != 0 && (c & (1u << 5)) != 0;
}

bool haveAvx2() {
    // The detection runs once, on the first call; initialization of a local static is thread-safe,
    // so concurrent first callers wait for the one result.
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0 &&
               __builtin_cpu_supports("bmi") != 0 && haveLzcnt();
    }();
    return have;
}

#else

// Processors without SSE2: memchr does the scanning.
BlockLineCount countPortable(const std::uint8_t* text, std::size_t bytes, std::int64_t unit) {
    Scan s;
    s.unit = unit;
    const std::size_t units = bytes / static_cast<std::size_t>(unit) * static_cast<std::size_t>(unit);
    const std::uint8_t* p = text;
    const std::uint8_t* end = text + units;
    while (p < end) {
        const auto* hit =
            static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (hit == nullptr) break;
        const std::int64_t at = hit - text;
        // In two-byte text the byte 0x0A can also be half of another unit: U+0A00 has it at an odd
        // offset, and U+010A has it at an even one followed by 0x01. Reading hit[1] stays inside
        // the text because an even offset below the even units leaves one more byte.
        if (unit == 1 || (at % 2 == 0 && hit[1] == 0)) {
            ++s.count;
            s.slow(1, at);
        }
        p = hit + 1;
    }
    bool nul = false;
    if (unit == 1) {
        nul = std::memchr(text, 0, bytes) != nullptr;
    } else {
        // Steps by whole units, so two zero bytes that belong to neighbouring units are not taken
        // for a NUL.
        for (std::size_t k = 0; k + 1 < units + 1 && !nul; k += 2) nul = text[k] == 0 && text[k + 1] == 0;
    }
    return s.finish(static_cast<std::int64_t>(bytes), nul,
                    unit == 1 ? endsWithLineFeed8(text, bytes) : endsWithLineFeed16(text, bytes));
}

#endif

std::atomic<bool> g_forceBaseline{false};

}  // namespace

BlockLineCount BlockLineCounter::Count8(const std::uint8_t* text, std::size_t bytes) {
#ifdef VUNA_X86
    // Relaxed order is enough: the flag only chooses between kernels and publishes no other data.
    if (!g_forceBaseline.load(std::memory_order_relaxed) && haveAvx2()) return count8Avx2(text, bytes);
    return count8Sse2(text, bytes);
#else
    return countPortable(text, bytes, 1);
#endif
}

BlockLineCount BlockLineCounter::Count16(const std::uint8_t* text, std::size_t bytes) {
#ifdef VUNA_X86
    if (!g_forceBaseline.load(std::memory_order_relaxed) && haveAvx2()) return count16Avx2(text, bytes);
    return count16Sse2(text, bytes);
#else
    return countPortable(text, bytes, 2);
#endif
}

const char* BlockLineCounter::Implementation() {
#ifdef VUNA_X86
    // Names the kernel that a call made now would take, so the answer changes with ForceBaseline.
    return !g_forceBaseline.load() && haveAvx2() ? "avx2" : "sse2";
#else
    return "portable";
#endif
}

void BlockLineCounter::ForceBaseline(bool force) { g_forceBaseline.store(force); }

}  // namespace vuna
