#pragma once

#include <cstdint>
#include <vector>

#include "engine/FindMatch.h"

namespace vuna {

// What the search of one chunk found; shared between its package and the search context.
// Lines count from the chunk start and positions are absolute until the merge.
struct TextSearchResult {
    std::int64_t chunk = 0;       // the DataProvider's sequence number of the chunk
    std::int64_t lines = 0;       // lines in the chunk (not counted for a count)
    std::int64_t matchCount = 0;  // every match, also when counting only and before skipping
    bool wrapped = false;         // the chunk lies before the start position
    bool interrupted = false;     // the cancel flag stopped the search before the chunk's end
    std::int64_t cutLines = 0;    // lines the regex limits cut short (no match there)
    std::int64_t bytes = 0;       // the chunk's size in bytes
    std::vector<FindMatch> matches;
    std::vector<std::int32_t> expressionCounts;  // one per expression
};

}  // namespace vuna
