#pragma once

#include <cstdint>

namespace vuna {

// How one kind of work uses the thread pool: threads is the pool size, the other three plan the
// drivers' blocks and chunks.
struct WorkTuning {
    std::int32_t blocks = 4;
    std::int32_t size = 10;
    std::int32_t threads = 5;
    std::int32_t divider = 4;

    friend bool operator==(const WorkTuning&, const WorkTuning&) = default;
};

}  // namespace vuna
