#pragma once

#include <cstdint>
#include <vector>

namespace vuna {

// What one chunk of a delta-time collection found; shared between its package and the merge.
struct CollectTimeResult {
    std::int64_t chunk = 0;     // the chunk's sequence number
    std::int64_t endCount = 0;  // 1 when the chunk's last line end was replaced by its terminator
    std::int64_t firstTime = -1;
    std::int64_t lastTime = -1;
    std::vector<std::int64_t> deltas;  // between consecutive stamps inside the chunk
    bool complete = true;              // false when the pass was stopped inside the chunk
};

}  // namespace vuna
