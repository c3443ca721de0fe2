#pragma once

#include <cstdint>

namespace vuna {

// A run of consecutive source lines that all passed a filter, and where they landed in the
// filtered output. In the table of a line file both columns are absolute; inside a filter job
// (and in the table of a pass until it is installed) firstSource counts the source lines since
// the end of the run before it.
struct FilterRun {
    std::uint32_t firstSource = 0;
    std::uint32_t firstFiltered = 0;
    std::uint32_t count = 0;
};

static_assert(sizeof(FilterRun) == 12);

}  // namespace vuna
