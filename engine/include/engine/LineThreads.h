#pragma once

#include <cstdint>

namespace vuna {

// The process-wide thread count that the line-position worker pool of a line file starts with
// (no more than the processor count); each pass then sizes the pool by the work tuning. 2 at
// program start; not part of the configuration (the automation settings set it).
std::uint32_t GetLineThreads();
// Stores threads, or 1 for 0.
void SetLineThreads(std::uint32_t threads);

}  // namespace vuna
