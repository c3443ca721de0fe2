#pragma once

#include <cstdint>
#include <vector>

#include "engine/FindMatch.h"

namespace vuna {

// What one chunk of a delta-time search found; shared between its package and the merge. Line
// numbers count from the chunk's start.
struct TimeSearchResult {
    std::int64_t chunk = 0;  // the chunk's sequence number
    std::int64_t lines = 0;
    // The chunk's first and last time-stamped lines: position, line, the time in column and in
    // timeStamp; timeStamp -1 when the chunk has none.
    FindMatch first;
    FindMatch last;
    std::vector<FindMatch> matches;
    bool complete = true;  // false when the pass was stopped inside the chunk
};

}  // namespace vuna
