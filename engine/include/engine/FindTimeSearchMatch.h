#pragma once

#include <cstdint>
#include <vector>

#include "engine/FindMatch.h"

namespace vuna {

// The index of the last delta-time match (table in position order) whose position is not above
// position; -1 when the table is empty or position lies before the first match. The view steps
// from match to match with it. The second form takes the position by pointer (null: -1).
std::int64_t FindTimeSearchMatch(const std::vector<FindMatch>& table, std::int64_t position);
std::int64_t FindTimeSearchMatch(const std::vector<FindMatch>& table, const std::int64_t* position);

}  // namespace vuna
