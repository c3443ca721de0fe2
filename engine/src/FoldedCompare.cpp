/*
 * Orders two texts by their case-folded UTF-16 units, without regard to language.
 */
#include "engine/FoldedCompare.h"

#include <algorithm>

#include "CaseFolding.h"

namespace vuna {

int CompareFolded(std::u16string_view a, std::u16string_view b) {
    const char16_t* folds = BmpCaseFolds();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = folds[a[i]];
        const char16_t y = folds[b[i]];
        if (x != y) return x < y ? -1 : 1;
    }
    // The common part is equal here, so the shorter text comes first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace vuna
