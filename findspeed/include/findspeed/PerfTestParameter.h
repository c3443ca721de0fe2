#pragma once

#include <cstdint>
#include <vector>

namespace vuna {

// One find tuning value that the find-speed search varies: its candidate values in ascending
// order and the indices the search is allowed to use.
struct PerfTestParameter {
    std::vector<std::int32_t> values;
    std::int32_t current = 0;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    std::int32_t best = -1;

    // The values first .. last; current and lowest 0, highest the last index.
    void SetRange(std::int32_t first, std::int32_t last);
    // Back to the first value with the whole range allowed.
    void Reset();
    // One random step with r, a number of the runner's generator: to the left neighbour, staying
    // or to the right neighbour, then clamped into [lowest, highest].
    void Step(std::uint32_t r);
    // After an improvement: the current index is the best and the search stays next to it.
    void NarrowToCurrent();
    std::int32_t Value() const { return ValueAt(current); }
    // 0 outside the values.
    std::int32_t ValueAt(std::int32_t index) const;
};

}  // namespace vuna
