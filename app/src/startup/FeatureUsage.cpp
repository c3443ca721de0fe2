#include "app/FeatureUsage.h"

namespace vuna {

std::atomic<uint32_t>& FeatureUsage::Mask() {
    static std::atomic<uint32_t> mask{0};
    return mask;
}

void FeatureUsage::Add(uint32_t bits) { Mask().fetch_or(bits); }

void FeatureUsage::Remove(uint32_t bits) { Mask().fetch_and(~bits); }

uint32_t FeatureUsage::Bits() { return Mask().load(); }

void FeatureUsage::MergeStored(uint32_t stored) {
    Add(stored);
    // A bit stored by a build of the other width would otherwise stay for good.
    if constexpr (sizeof(void*) == 4) {
        Add(kThirtyTwoBitBuild);
    } else {
        Remove(kThirtyTwoBitBuild);
    }
}

}  // namespace vuna
