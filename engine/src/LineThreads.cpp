/*
 * Reads and sets the shared thread count, raising 0 to 1 when storing and capping at UINT32_MAX
 * when reading.
 */
#include "engine/LineThreads.h"

#include "engine/EngineTuning.h"

namespace vuna {

std::uint32_t GetLineThreads() {
    const std::uint64_t threads = EngineTuning::LineThreads.load();
    return threads > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(threads);
}

void SetLineThreads(std::uint32_t threads) { EngineTuning::LineThreads.store(threads == 0 ? 1 : threads); }

}  // namespace vuna
