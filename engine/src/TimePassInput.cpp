#include "engine/TimePassInput.h"

#include <algorithm>

namespace vuna {

TimePassPlan TimePassPlan::FromTuning(const WorkTuning& tuning) {
    TimePassPlan plan;
    plan.blockSize = static_cast<std::uint64_t>(std::max(tuning.size, 1)) << 20;
    plan.chunkSize = plan.blockSize / static_cast<std::uint64_t>(std::max(tuning.divider, 1));
    plan.splitDepth = std::max(tuning.divider, 0);
    plan.blockCount = static_cast<std::uint32_t>(std::max(tuning.blocks, 2));
    return plan;
}

}  // namespace vuna
