/*
 * Answers case-folding questions from one table of code pairs, for single code points, whole
 * lookup tables and single-byte code pages. The larger tables are built on first use and then only
 * read, so threads can share them.
 */
#include "CaseFolding.h"

#include <algorithm>
#include <vector>

#include "engine/CodePageTable.h"

namespace vuna {

std::uint32_t SimpleCaseFold(std::uint32_t code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    const CaseFoldPair* end = kCaseFolds + kCaseFoldCount;
    // The binary search finds the first row not below code, so the row must still be compared for
    // equality.
    const CaseFoldPair* it = std::lower_bound(
        kCaseFolds, end, code, [](const CaseFoldPair& p, std::uint32_t c) { return p.code < c; });
    return it != end && it->code == code ? it->folded : code;
}

const char16_t* BmpCaseFolds() {
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(0x10000);
        for (std::uint32_t c = 0; c < 0x10000; ++c) t[c] = static_cast<char16_t>(c);
        // Pairs beyond 0xFFFF are left out because a char16_t cannot hold them; those units keep
        // the identity set above.
        for (std::size_t i = 0; i < kCaseFoldCount; ++i)
            if (kCaseFolds[i].code < 0x10000 && kCaseFolds[i].folded < 0x10000)
                t[kCaseFolds[i].code] = static_cast<char16_t>(kCaseFolds[i].folded);
        return t;
    }();
    return table.data();
}

bool HasCaseVariants(std::uint32_t c) {
    static const std::vector<bool> cased = [] {
        std::vector<bool> marks(0x110000);
        for (std::size_t i = 0; i < kCaseFoldCount; ++i) {
            // Both ends of a pair are marked, so 'a' counts as cased as well as 'A'.
            marks[kCaseFolds[i].code] = true;
            marks[kCaseFolds[i].folded] = true;
        }
        return marks;
    }();
    return c < cased.size() && cased[c];
}

bool HasForeignFold(std::uint32_t c) {
    static const std::array<bool, 128> foreign = [] {
        std::array<bool, 128> f{};
        for (std::size_t i = 0; i < kCaseFoldCount; ++i)
            if (kCaseFolds[i].code >= 0x80 && kCaseFolds[i].folded < 0x80) f[kCaseFolds[i].folded] = true;
        return f;
    }();
    return c < 0x80 && foreign[c];
}

std::array<std::uint8_t, 256> CodePageCaseFolds(const CodePageTable& table) {
    std::array<std::uint8_t, 256> folds{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        folds[b] = static_cast<std::uint8_t>(b);
        // A table entry of 0 is treated as if the byte stood for its own value.
        const std::uint32_t code = table.forward[b].code != 0 ? table.forward[b].code : b;
        const std::uint32_t folded = SimpleCaseFold(code);
        if (folded == code) continue;
        // Below identityPrefix a code is used as its own byte, without a search in the reverse
        // table.
        if (folded < table.identityPrefix) {
            folds[b] = static_cast<std::uint8_t>(folded);
            continue;
        }
        const auto* end = table.reverse.begin() + table.reverseCount;
        const auto* it =
            std::lower_bound(table.reverse.begin(), end, folded,
                             [](const CodePageTable::Reverse& r, std::uint32_t c) { return r.code < c; });
        // If the page lacks the folded character, the byte keeps folding to itself: MICRO SIGN
        // U+00B5 folds to U+03BC, which a page without Greek letters cannot express.
        if (it != end && it->code == folded) folds[b] = static_cast<std::uint8_t>(it->byte);
    }
    return folds;
}

std::array<std::uint8_t, 256> AsciiCaseFolds() {
    std::array<std::uint8_t, 256> folds{};
    for (std::uint32_t b = 0; b < 256; ++b)
        folds[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
    return folds;
}

}  // namespace vuna
