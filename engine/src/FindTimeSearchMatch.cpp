/*
 * Finds the last match that starts at or before a position by binary search, so the table must be
 * sorted by ascending position.
 */
#include "engine/FindTimeSearchMatch.h"

#include <algorithm>

namespace vuna {

std::int64_t FindTimeSearchMatch(const std::vector<FindMatch>& table, std::int64_t position) {
    const auto after = std::upper_bound(table.begin(), table.end(), position,
                                        [](std::int64_t p, const FindMatch& m) { return p < m.position; });
    // Positions 10, 20, 20: searching 20 gives 2, searching 5 gives -1.
    return static_cast<std::int64_t>(after - table.begin()) - 1;
}

std::int64_t FindTimeSearchMatch(const std::vector<FindMatch>& table, const std::int64_t* position) {
    return position != nullptr ? FindTimeSearchMatch(table, *position) : -1;
}

}  // namespace vuna
