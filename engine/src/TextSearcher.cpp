/*
 * Finds a needle in 8-bit or UTF-16 text, with or without regard to case. The constructor chooses
 * how to compare: unit by unit, through a table that folds single units, or by decoded and folded
 * code points when a hit may differ from the needle in length. It also builds the tables, which
 * Find then only reads. The unit modes look for the needle's first and last units with vector
 * steps and leave the remainder to a skip-table scan. The code point mode looks for a run of plain
 * ASCII letters and checks the text around it.
 */
#include "engine/TextSearcher.h"

#include "CaseFolding.h"
#include "CharFold.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#define VUNA_SSE2 1
#endif

namespace vuna {

namespace {

#if VUNA_SSE2
// 16 bytes where the unit equals a or b; for UTF-16 both bytes of a unit are set.
template <class CharT>
__m128i equalsEither(__m128i v, __m128i a, __m128i b) {
    if constexpr (sizeof(CharT) == 1)
        return _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
    else
        return _mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b));
}

template <class CharT>
__m128i broadcast(CharT c) {
    if constexpr (sizeof(CharT) == 1)
        return _mm_set1_epi8(static_cast<char>(c));
    else
        return _mm_set1_epi16(static_cast<short>(c));
}
#endif

#if VUNA_SSE2
// The AVX2 functions may run only where this is true. The processor is asked once and the answer
// kept.
bool haveAvx2() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
}

template <class CharT>
__attribute__((target("avx2"))) inline __m256i equalsEither256(__m256i v, __m256i a, __m256i b) {
    if constexpr (sizeof(CharT) == 1)
        return _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
    else
        return _mm256_or_si256(_mm256_cmpeq_epi16(v, a), _mm256_cmpeq_epi16(v, b));
}

template <class CharT>
__attribute__((target("avx2"))) inline __m256i broadcast256(CharT c) {
    if constexpr (sizeof(CharT) == 1)
        return _mm256_set1_epi8(static_cast<char>(c));
    else
        return _mm256_set1_epi16(static_cast<short>(c));
}

// The candidates of the first-and-last-unit scan, 32 bytes at a time: p moves to where the
// scan stopped (a hit, or fewer than 32 bytes left before the last unit's place).
template <class CharT, class Verify>
__attribute__((target("avx2"))) const CharT* scanEndsAvx2(const CharT*& p, const CharT* end,
                                                          std::ptrdiff_t lastOffset, const CharT first[2],
                                                          const CharT last[2], Verify verify) {
    constexpr std::ptrdiff_t kStep = 32 / sizeof(CharT);
    const __m256i f0 = broadcast256(first[0]);
    const __m256i f1 = broadcast256(first[1]);
    const __m256i l0 = broadcast256(last[0]);
    const __m256i l1 = broadcast256(last[1]);
    // The bound keeps both loads inside the text: with a five-unit char needle lastOffset is 4,
    // and a step needs 36 units from p.
    for (; end - p >= lastOffset + kStep; p += kStep) {
        const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + lastOffset));
        // A bit is set where the unit can be the needle's first and the one lastOffset further on
        // its last.
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(equalsEither256<CharT>(head, f0, f1), equalsEither256<CharT>(tail, l0, l1))));
        if constexpr (sizeof(CharT) == 2) mask &= 0x55555555u;  // one bit per unit
        while (mask != 0) {
            const CharT* at = p + static_cast<unsigned>(__builtin_ctz(mask)) / sizeof(CharT);
            if (verify(at)) return at;
            // Clears the lowest bit, the candidate just refused. Candidates are thus tried from
            // left to right.
            mask &= mask - 1;
        }
    }
    return nullptr;
}
#endif

// The first unit in [p, end) that is a or b, or end.
template <class CharT>
const CharT* findEither(const CharT* p, const CharT* end, CharT a, CharT b) {
#if VUNA_SSE2
    constexpr std::ptrdiff_t kStep = 16 / sizeof(CharT);
    const __m128i va = broadcast(a);
    const __m128i vb = broadcast(b);
    for (; end - p >= kStep; p += kStep) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(equalsEither<CharT>(v, va, vb)));
        // In UTF-16 the lowest set bit belongs to the low byte of the first equal unit, so half
        // its index is the unit's place.
        if (mask != 0) return p + static_cast<unsigned>(__builtin_ctz(mask)) / sizeof(CharT);
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b) return p;
    return end;
}

// Marks a unit that starts no valid sequence: it stands for itself and equals no character.
constexpr std::uint32_t kInvalidUnit = 0x80000000u;

// The code point at p (p < end) and its length in units.
std::uint32_t decodeAt(const char* text, const char* end, std::size_t& length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto available = static_cast<std::size_t>(end - text);
    const std::uint32_t b0 = p[0];
    // Stays 1 for ASCII and for refused sequences, so a caller moves on by a single byte after
    // invalid input.
    length = 1;
    if (b0 < 0x80) return b0;
    // Continuation bytes, C0, C1 and anything from F5 up cannot lead a sequence and get 0.
    const std::size_t n = b0 >= 0xF5 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (n == 0 || available < n) return kInvalidUnit | b0;
    // The mask is 0x1F, 0x0F or 0x07 for two, three or four bytes and leaves the lead byte's
    // payload. E2 82 AC gives 2, then 0x82, then 0x20AC.
    std::uint32_t code = b0 & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return kInvalidUnit | b0;
        code = code << 6 | (p[i] & 0x3Fu);
    }
    // Refuses overlong forms such as E0 80 80, encoded surrogates and values beyond Unicode.
    const std::uint32_t lowest = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kInvalidUnit | b0;
    length = n;
    return code;
}

// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner is returned
// as it is, without kInvalidUnit.
std::uint32_t decodeAt(const char16_t* p, const char16_t* end, std::size_t& length) {
    const std::uint32_t u = p[0];
    length = 1;
    if (u >= 0xD800 && u <= 0xDBFF && end - p >= 2 && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        length = 2;
        return 0x10000 + ((u - 0xD800) << 10) + (p[1] - 0xDC00u);
    }
    return u;
}

// The start of the code point that ends at p (p > begin), as decodeAt reads forward.
template <class CharT>
const CharT* previousStart(const CharT* begin, const CharT* p) {
    const std::size_t longest = sizeof(CharT) == 1 ? 4 : 2;
    // A length counts only if decoding from there takes exactly k units. After E2 82 AC that is k
    // = 3; when no k fits, the last unit stands alone.
    for (std::size_t k = longest; k > 1; --k) {
        if (static_cast<std::size_t>(p - begin) < k) continue;
        std::size_t length = 0;
        const std::uint32_t code = decodeAt(p - k, p, length);
        if ((code & kInvalidUnit) == 0 && length == k) return p - k;
    }
    return p - 1;
}

// A flagged unit is not folded, so it equals only the same raw byte.
std::uint32_t foldCode(std::uint32_t code) {
    return (code & kInvalidUnit) != 0 ? code : SimpleCaseFold(code);
}

}  // namespace

// Single units suffice when each character that folds to one of the needle's is itself one unit.
// For UTF-8 this takes ASCII without foreign folds: k, for instance, is also the fold of the
// Kelvin sign, which has three bytes. For UTF-16 it takes a needle without surrogate pairs.
// Otherwise the needle is compared by its folded code points in m_folded.
template <class CharT>
TextSearcher<CharT>::TextSearcher(View needle, bool matchCase, const CodePageTable* codePage)
    : m_needle(needle), m_matchCase(matchCase) {
    if (!matchCase) {
        // The needle's folded code points decide whether a folding of single units is exact.
        bool unitsSuffice = true;
        for (std::size_t i = 0, length = 0; i < m_needle.size(); i += length) {
            const std::uint32_t code =
                foldCode(decodeAt(m_needle.data() + i, m_needle.data() + m_needle.size(), length));
            m_folded.push_back(static_cast<char32_t>(code));
            if constexpr (sizeof(CharT) == 1)
                unitsSuffice = unitsSuffice && code < 0x80 && !HasForeignFold(code);
            else
                unitsSuffice = unitsSuffice && length == 1;
        }
        if constexpr (sizeof(CharT) == 1) {
            if (codePage != nullptr) {
                m_byteFolds = CodePageCaseFolds(*codePage);
                // In a code page a byte is a whole character, so folding byte by byte is exact for
                // whatever needle.
                unitsSuffice = true;
            } else {
                m_byteFolds = AsciiCaseFolds();
            }
        } else {
            m_unitFolds = BmpCaseFolds();
        }
        m_mode = unitsSuffice ? kFoldedUnits : kCodePoints;
        if (m_mode == kFoldedUnits) {
            // The needle is stored folded, so the scans have to fold only the text.
            for (CharT& c : m_needle) {
                if constexpr (sizeof(CharT) == 1)
                    c = static_cast<CharT>(m_byteFolds[static_cast<unsigned char>(c)]);
                else
                    c = m_unitFolds[c];
            }
        } else {
            // The longest run of letters that only their own two ASCII cases fold to: a hit holds
            // it byte for byte in one case or the other, and a longer run has fewer false hits.
            for (std::size_t i = 0; i < m_folded.size();) {
                std::size_t n = 0;
                while (i + n < m_folded.size() && m_folded[i + n] < 0x80 && !HasForeignFold(m_folded[i + n]))
                    ++n;
                if (n > m_anchorRun.size()) {
                    // Counted in code points, not units. For "straße" the run is "tra" and
                    // m_anchor is 1: s has a foreign fold, ß is not ASCII, and the e after it
                    // makes a shorter run.
                    m_anchor = i;
                    m_anchorRun.clear();
                    for (std::size_t k = 0; k < n; ++k)
                        m_anchorRun.push_back(static_cast<CharT>(m_folded[i + k]));
                }
                i += n + 1;
            }
        }
    }
    const std::size_t m = m_needle.size();
    if (m_mode == kFoldedUnits && m > 0) {
        // Which units fold to the needle's first and last: two letter cases, seldom a third.
        std::size_t firsts = 0, lasts = 0;
        const std::uint32_t units = sizeof(CharT) == 1 ? 0x100 : 0x10000;
        for (std::uint32_t u = 0; u < units; ++u) {
            const CharT c = static_cast<CharT>(u);
            CharT folded;
            if constexpr (sizeof(CharT) == 1)
                folded = static_cast<CharT>(m_byteFolds[u]);
            else
                folded = m_unitFolds[u];
            // Stores the first two units but goes on counting, so that a third turns m_endScan
            // off. In UTF-16 K, k and the Kelvin sign all fold to k, and a needle that starts or
            // ends with it is left to Scan.
            if (folded == m_needle[0] && firsts++ < 2) m_first[firsts - 1] = c;
            if (folded == m_needle[m - 1] && lasts++ < 2) m_last[lasts - 1] = c;
        }
        m_endScan = firsts >= 1 && firsts <= 2 && lasts >= 1 && lasts <= 2;
        // Stored twice because the vector compares test for two units.
        if (firsts == 1) m_first[1] = m_first[0];
        if (lasts == 1) m_last[1] = m_last[0];
    } else if (m_mode == kExact && m > 0) {
        m_first[0] = m_first[1] = m_needle[0];
        m_last[0] = m_last[1] = m_needle[m - 1];
        m_endScan = true;
    }
    // A unit the needle lacks moves the window by the whole length. The loop stores the distance
    // from a unit's last place to the needle's end, leaving out the final unit: "abcab" gives a 1,
    // b 3, c 2 and other bytes 5.
    m_skip.fill(m == 0 ? 1 : m);
    // Keyed by the low byte for UTF-16: colliding units keep the smallest skip, which is safe.
    for (std::size_t i = 0; i + 1 < m; ++i) m_skip[Code(m_needle[i]) & 0xFF] = m - 1 - i;
}

// Compares the window's last unit first, then the others from the front, and moves on by the skip
// of that last unit. The needle must not be empty. The text unit is folded before the lookup,
// because m_skip was built from the folded needle.
template <class CharT>
template <class FoldUnit>
const CharT* TextSearcher<CharT>::Scan(const CharT* begin, const CharT* end, FoldUnit fold) const {
    const std::size_t m = m_needle.size();
    const CharT* needle = m_needle.data();
    const CharT last = needle[m - 1];
    for (const CharT* p = begin; p + m <= end;) {
        const CharT c = fold(p[m - 1]);
        if (c == last) {
            std::size_t i = 0;
            while (i + 1 < m && fold(p[i]) == needle[i]) ++i;
            if (i + 1 == m) return p;
        }
        p += m_skip[Code(c) & 0xFF];
    }
    return nullptr;
}

// Depends on m_first and m_last, hence the test of m_endScan in Find for folded needles. Steps of
// 32 bytes come first, then steps of 16, and Scan takes the remainder. p carries the place from
// one stage to the next, so the hit returned is the leftmost.
template <class CharT>
template <class FoldUnit>
const CharT* TextSearcher<CharT>::ScanEnds(const CharT* begin, const CharT* end, FoldUnit fold) const {
    const std::size_t m = m_needle.size();
    const CharT* needle = m_needle.data();
    const CharT* p = begin;
    if (m == 1) {
        p = findEither(p, end, m_first[0], m_first[1]);
        return p == end ? nullptr : p;
    }
#if VUNA_SSE2
    // The mask has settled the first and last units, so the ones between are compared; a needle of
    // two units has none and the candidate is a hit.
    auto verify = [&](const CharT* at) {
        std::size_t i = 1;
        while (i + 1 < m && fold(at[i]) == needle[i]) ++i;
        return i + 1 >= m;
    };
    if (haveAvx2())
        if (const CharT* hit =
                scanEndsAvx2(p, end, static_cast<std::ptrdiff_t>(m - 1), m_first, m_last, verify))
            return hit;
    constexpr std::ptrdiff_t kStep = 16 / sizeof(CharT);
    const __m128i f0 = broadcast(m_first[0]);
    const __m128i f1 = broadcast(m_first[1]);
    const __m128i l0 = broadcast(m_last[0]);
    const __m128i l1 = broadcast(m_last[1]);
    const auto lastOffset = static_cast<std::ptrdiff_t>(m - 1);
    for (; end - p >= lastOffset + kStep; p += kStep) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lastOffset));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(equalsEither<CharT>(head, f0, f1), equalsEither<CharT>(tail, l0, l1))));
        if constexpr (sizeof(CharT) == 2) mask &= 0x5555u;  // one bit per unit
        while (mask != 0) {
            const CharT* at = p + static_cast<unsigned>(__builtin_ctz(mask)) / sizeof(CharT);
            if (verify(at)) return at;
            mask &= mask - 1;
        }
    }
#endif
    return Scan(p, end, fold);
}

// Returns the end of the hit, which the needle's length does not tell: a one-byte k also matches
// the three-byte Kelvin sign.
template <class CharT>
const CharT* TextSearcher<CharT>::MatchCodePointsAt(const CharT* at, const CharT* end) const {
    const CharT* p = at;
    for (const char32_t want : m_folded) {
        if (p >= end) return nullptr;
        std::size_t length = 0;
        if (foldCode(decodeAt(p, end, length)) != want) return nullptr;
        p += length;
    }
    return p;
}

// Returns end, not null, when the run is absent. Changing ASCII case is enough here, because no
// other character folds to the letters of the run.
template <class CharT>
const CharT* TextSearcher<CharT>::FindAnchorRun(const CharT* p, const CharT* end) const {
    const std::size_t m = m_anchorRun.size();
    const CharT* run = m_anchorRun.data();
    auto upper = [](CharT c) {
        return c >= CharT('a') && c <= CharT('z') ? static_cast<CharT>(c - ('a' - 'A')) : c;
    };
    auto lower = [](CharT c) {
        return c >= CharT('A') && c <= CharT('Z') ? static_cast<CharT>(c + ('a' - 'A')) : c;
    };
    if (m == 1) return findEither(p, end, run[0], upper(run[0]));
    auto matchesAt = [&](const CharT* at) {
        for (std::size_t i = 1; i + 1 < m; ++i)
            if (lower(at[i]) != run[i]) return false;
        return true;
    };
    const auto lastOffset = static_cast<std::ptrdiff_t>(m - 1);
#if VUNA_SSE2
    constexpr std::ptrdiff_t kStep = 16 / sizeof(CharT);
    const __m128i f0 = broadcast(run[0]);
    const __m128i f1 = broadcast(upper(run[0]));
    const __m128i l0 = broadcast(run[m - 1]);
    const __m128i l1 = broadcast(upper(run[m - 1]));
    for (; end - p >= lastOffset + kStep; p += kStep) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lastOffset));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(equalsEither<CharT>(head, f0, f1), equalsEither<CharT>(tail, l0, l1))));
        if constexpr (sizeof(CharT) == 2) mask &= 0x5555u;  // one bit per unit
        while (mask != 0) {
            const CharT* at = p + static_cast<unsigned>(__builtin_ctz(mask)) / sizeof(CharT);
            if (matchesAt(at)) return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; end - p > lastOffset; ++p)
        if (lower(p[0]) == run[0] && lower(p[lastOffset]) == run[m - 1] && matchesAt(p)) return p;
    return end;
}

template <class CharT>
const CharT* TextSearcher<CharT>::FindCodePoints(const CharT* begin, const CharT* end,
                                                 const CharT** matchEnd) const {
    // Without an anchor each code point is tried as a start. Stepping by decoded lengths keeps
    // hits from starting inside a valid sequence.
    if (m_anchor == std::u32string::npos) {
        for (const CharT* p = begin; p < end;) {
            if (const CharT* e = MatchCodePointsAt(p, end)) {
                if (matchEnd != nullptr) *matchEnd = e;
                return p;
            }
            std::size_t length = 0;
            decodeAt(p, end, length);
            p += length;
        }
        return nullptr;
    }
    // Hits in order of their anchors are hits in order of their starts.
    for (const CharT* a = begin; a < end; ++a) {
        a = FindAnchorRun(a, end);
        if (a == end) break;
        const CharT* start = a;
        std::size_t back = 0;
        // The code points before the run may differ in length from the needle's, so the way back
        // is decoded step by step. With needle "straße" and UTF-8 text "ſtraße", the one step back
        // from "tra" covers two bytes.
        for (; back < m_anchor && start > begin; ++back) start = previousStart(begin, start);
        if (back < m_anchor) continue;
        if (const CharT* e = MatchCodePointsAt(start, end)) {
            if (matchEnd != nullptr) *matchEnd = e;
            return start;
        }
    }
    return nullptr;
}

template <class CharT>
const CharT* TextSearcher<CharT>::Find(const CharT* begin, const CharT* end, const CharT** matchEnd) const {
    const std::size_t m = m_needle.size();
    if (m == 0 || begin >= end) return nullptr;
    // Has to come before the length test, as a hit can be shorter than the needle: the three-byte
    // Kelvin sign finds a one-byte k.
    if (m_mode == kCodePoints) return FindCodePoints(begin, end, matchEnd);
    if (static_cast<std::size_t>(end - begin) < m) return nullptr;
    const CharT* hit = nullptr;
    if (m_mode == kExact) {
        hit = ScanEnds(begin, end, [](CharT c) { return c; });
    } else if constexpr (sizeof(CharT) == 1) {
        const std::uint8_t* folds = m_byteFolds.data();
        auto fold = [folds](CharT c) { return static_cast<CharT>(folds[static_cast<unsigned char>(c)]); };
        hit = m_endScan ? ScanEnds(begin, end, fold) : Scan(begin, end, fold);
    } else {
        const char16_t* folds = m_unitFolds;
        auto fold = [folds](CharT c) { return folds[c]; };
        hit = m_endScan ? ScanEnds(begin, end, fold) : Scan(begin, end, fold);
    }
    // In the unit modes a hit is as long as the needle. After a miss *matchEnd keeps its old
    // value.
    if (hit != nullptr && matchEnd != nullptr) *matchEnd = hit + m;
    return hit;
}

// Returns the place after the last line feed before at, or floor if there is none; the unit at at
// itself is not looked at. In "ab\ncd", 4 gives 3.
template <class CharT>
const CharT* TextSearcher<CharT>::LineStart(const CharT* floor, const CharT* at) {
    if constexpr (sizeof(CharT) == 1) {
        const void* lf = memrchr(floor, '\n', static_cast<std::size_t>(at - floor));
        return lf == nullptr ? floor : static_cast<const CharT*>(lf) + 1;
    } else {
        while (at > floor && at[-1] != CharT('\n')) --at;
        return at;
    }
}

// Returns the place of the line feed itself, not the one after it, or end if there is none.
template <class CharT>
const CharT* TextSearcher<CharT>::LineEnd(const CharT* at, const CharT* end) {
    if constexpr (sizeof(CharT) == 1) {
        const void* lf = memchr(at, '\n', static_cast<std::size_t>(end - at));
        return lf == nullptr ? end : static_cast<const CharT*>(lf);
    } else {
        while (at < end && *at != CharT('\n')) ++at;
        return at;
    }
}

// The member templates are defined in this file, so a further unit type would need its own line
// here.
template class TextSearcher<char>;
template class TextSearcher<char16_t>;

}  // namespace vuna
