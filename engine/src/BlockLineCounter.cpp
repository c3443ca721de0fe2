#include "engine/BlockLineCounter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VUNA_X86 1
#endif

namespace vuna {
namespace {

// Running state of a pass; positions are byte offsets of line-feed units.
struct Scan {
    std::uint64_t count = 0;
    std::int64_t first = -1;
    std::int64_t previous = -1;  // last line feed seen; -1 = before the text
    std::int64_t longest = 0;

    void run(std::int64_t lineFeed, std::int64_t unit) {
        const std::int64_t gap = lineFeed - (previous < 0 ? 0 : previous + unit);
        if (gap > longest) longest = gap;
        previous = lineFeed;
    }
    // Takes the line feeds of one vector: bit i of mask set = a line feed at byte base + i.
    // Gaps inside one vector are shorter than its width, so once the longest line is at least
    // that wide only the first and last bit matter.
    void take(std::uint32_t mask, std::int64_t base, int width, std::int64_t unit) {
        count += static_cast<std::uint64_t>(__builtin_popcount(mask));
        if (first < 0) first = base + __builtin_ctz(mask);
        if (longest >= width) {
            run(base + __builtin_ctz(mask), unit);
            previous = base + 31 - __builtin_clz(mask);
            return;
        }
        while (mask != 0) {
            run(base + __builtin_ctz(mask), unit);
            mask &= mask - 1;
        }
    }
    BlockLineCount finish(std::int64_t bytes, std::int64_t unit, bool nul, bool endsWithLineFeed) {
        // The text after the last line feed is part of a line too.
        const std::int64_t units = bytes / unit * unit;
        const std::int64_t tail = units - (previous < 0 ? 0 : previous + unit);
        if (tail > longest) longest = tail;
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

bool endsWithLineFeed8(const std::uint8_t* text, std::size_t bytes) { return bytes > 0 && text[bytes - 1] == '\n'; }
bool endsWithLineFeed16(const std::uint8_t* text, std::size_t bytes) {
    return bytes >= 2 && bytes % 2 == 0 && text[bytes - 2] == '\n' && text[bytes - 1] == 0;
}

// The last partial vector is copied into padding that is neither a line feed nor zero.
constexpr std::uint8_t kPad = 0x01;

#ifdef VUNA_X86

BlockLineCount count8Sse2(const std::uint8_t* text, std::size_t bytes) {
    Scan s;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i nul = zero;
    std::size_t i = 0;
    auto step = [&](const std::uint8_t* p, std::int64_t base) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, zero));
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if (mask != 0) s.take(mask, base, 16, 1);
    };
    for (; i + 16 <= bytes; i += 16) step(text + i, static_cast<std::int64_t>(i));
    if (i < bytes) {
        alignas(16) std::uint8_t last[16];
        std::memset(last, kPad, sizeof last);
        std::memcpy(last, text + i, bytes - i);
        step(last, static_cast<std::int64_t>(i));
    }
    return s.finish(static_cast<std::int64_t>(bytes), 1, _mm_movemask_epi8(_mm_cmpeq_epi8(nul, zero)) != 0xFFFF,
                    endsWithLineFeed8(text, bytes));
}

BlockLineCount count16Sse2(const std::uint8_t* text, std::size_t bytes) {
    Scan s;
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i nul = zero;
    const std::size_t units = bytes & ~std::size_t{1};
    std::size_t i = 0;
    auto step = [&](const std::uint8_t* p, std::int64_t base) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        nul = _mm_or_si128(nul, _mm_cmpeq_epi16(v, zero));
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, lf))) & 0x5555u;
        if (mask != 0) s.take(mask, base, 16, 2);
    };
    for (; i + 16 <= units; i += 16) step(text + i, static_cast<std::int64_t>(i));
    if (i < units) {
        alignas(16) std::uint8_t last[16];
        std::memset(last, kPad, sizeof last);
        std::memcpy(last, text + i, units - i);
        step(last, static_cast<std::int64_t>(i));
    }
    return s.finish(static_cast<std::int64_t>(bytes), 2, _mm_movemask_epi8(_mm_cmpeq_epi8(nul, zero)) != 0xFFFF,
                    endsWithLineFeed16(text, bytes));
}

__attribute__((target("avx2"))) BlockLineCount count8Avx2(const std::uint8_t* text, std::size_t bytes) {
    Scan s;
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    __m256i nul = zero;
    std::size_t i = 0;
    // Two vectors per round: most rounds of log text hold at most a line feed or two.
    for (; i + 64 <= bytes; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 32));
        nul = _mm256_or_si256(nul, _mm256_or_si256(_mm256_cmpeq_epi8(a, zero), _mm256_cmpeq_epi8(b, zero)));
        const auto ma = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf)));
        const auto mb = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)));
        if ((ma | mb) == 0) continue;
        if (ma != 0) s.take(ma, static_cast<std::int64_t>(i), 32, 1);
        if (mb != 0) s.take(mb, static_cast<std::int64_t>(i + 32), 32, 1);
    }
    auto step = [&](const std::uint8_t* p, std::int64_t base) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        nul = _mm256_or_si256(nul, _mm256_cmpeq_epi8(v, zero));
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
        if (mask != 0) s.take(mask, base, 32, 1);
    };
    for (; i + 32 <= bytes; i += 32) step(text + i, static_cast<std::int64_t>(i));
    if (i < bytes) {
        alignas(32) std::uint8_t last[32];
        std::memset(last, kPad, sizeof last);
        std::memcpy(last, text + i, bytes - i);
        step(last, static_cast<std::int64_t>(i));
    }
    return s.finish(static_cast<std::int64_t>(bytes), 1,
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(nul, zero))) != 0xFFFFFFFFu,
                    endsWithLineFeed8(text, bytes));
}

__attribute__((target("avx2"))) BlockLineCount count16Avx2(const std::uint8_t* text, std::size_t bytes) {
    Scan s;
    const __m256i lf = _mm256_set1_epi16('\n');
    const __m256i zero = _mm256_setzero_si256();
    __m256i nul = zero;
    const std::size_t units = bytes & ~std::size_t{1};
    std::size_t i = 0;
    auto step = [&](const std::uint8_t* p, std::int64_t base) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        nul = _mm256_or_si256(nul, _mm256_cmpeq_epi16(v, zero));
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(v, lf))) & 0x55555555u;
        if (mask != 0) s.take(mask, base, 32, 2);
    };
    for (; i + 32 <= units; i += 32) step(text + i, static_cast<std::int64_t>(i));
    if (i < units) {
        alignas(32) std::uint8_t last[32];
        std::memset(last, kPad, sizeof last);
        std::memcpy(last, text + i, units - i);
        step(last, static_cast<std::int64_t>(i));
    }
    return s.finish(static_cast<std::int64_t>(bytes), 2,
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(nul, zero))) != 0xFFFFFFFFu,
                    endsWithLineFeed16(text, bytes));
}

bool haveAvx2() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
}

#else

// Processors without SSE2: memchr does the scanning.
BlockLineCount countPortable(const std::uint8_t* text, std::size_t bytes, std::int64_t unit) {
    Scan s;
    const std::size_t units = bytes / static_cast<std::size_t>(unit) * static_cast<std::size_t>(unit);
    const std::uint8_t* p = text;
    const std::uint8_t* end = text + units;
    while (p < end) {
        const auto* hit = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (hit == nullptr) break;
        const std::int64_t at = hit - text;
        if (unit == 1 || (at % 2 == 0 && hit[1] == 0)) {
            ++s.count;
            if (s.first < 0) s.first = at;
            s.run(at, unit);
        }
        p = hit + 1;
    }
    bool nul = false;
    if (unit == 1) {
        nul = std::memchr(text, 0, bytes) != nullptr;
    } else {
        for (std::size_t k = 0; k + 1 < units + 1 && !nul; k += 2) nul = text[k] == 0 && text[k + 1] == 0;
    }
    return s.finish(static_cast<std::int64_t>(bytes), unit, nul,
                    unit == 1 ? endsWithLineFeed8(text, bytes) : endsWithLineFeed16(text, bytes));
}

#endif

std::atomic<bool> g_forceBaseline{false};

}  // namespace

BlockLineCount BlockLineCounter::Count8(const std::uint8_t* text, std::size_t bytes) {
#ifdef VUNA_X86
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
    return !g_forceBaseline.load() && haveAvx2() ? "avx2" : "sse2";
#else
    return "portable";
#endif
}

void BlockLineCounter::ForceBaseline(bool force) { g_forceBaseline.store(force); }

}  // namespace vuna
