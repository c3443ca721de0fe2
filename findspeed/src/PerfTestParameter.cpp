/*
 * Walks an index at random through a list of consecutive values: SetRange fills the list and opens
 * the bounds, Step moves within them, and NarrowToCurrent closes them around a new best.
 */
#include "findspeed/PerfTestParameter.h"

#include <algorithm>

namespace vuna {

void PerfTestParameter::SetRange(std::int32_t first, std::int32_t last) {
    values.clear();
    for (std::int32_t v = first; v <= last; ++v) values.push_back(v);
    Reset();
}

void PerfTestParameter::Reset() {
    current = 0;
    lowest = 0;
    highest = std::max(std::int32_t(values.size()) - 1, 0);
}

void PerfTestParameter::Step(std::uint32_t r) {
    // The remainder 0, 1 or 2 becomes a move of -1, 0 or +1, so r = 5 goes up one.
    current = current - 1 + std::int32_t(r % 3);
    if (current < lowest) current = lowest;
    if (current >= highest) current = highest;
}

void PerfTestParameter::NarrowToCurrent() {
    best = current;
    lowest = std::max(current - 1, 0);
    highest = std::min(current + 1, std::max(std::int32_t(values.size()) - 1, 0));
}

std::int32_t PerfTestParameter::ValueAt(std::int32_t index) const {
    return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : 0;
}

}  // namespace vuna
