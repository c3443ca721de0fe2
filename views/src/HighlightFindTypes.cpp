/*
 * Collects the find types used by a filter's highlight settings into one bit mask, skipping
 * settings without a match.
 */
#include "views/HighlightFindTypes.h"

namespace vuna {

uint32_t HighlightFindTypes(const CIStoredHighlightFilter& filter) {
    if (!filter.get()) return 0;
    uint32_t types = 0;
    for (uint64_t i = 0; i < filter.getHighlightSettingCount(); ++i) {
        const CIHighlightSetting setting = filter.getHighlightSettingAt(i);
        const CIFindSetting match = setting.get() ? setting.getMatch() : CIFindSetting();
        if (!match.get()) continue;
        // Types 1, 2 and 3 map to bits 1, 2 and 4, so a filter with types 1 and 3 gives 5.
        switch (match.getType()) {
            case 1:
                types |= 1;
                break;
            case 2:
                types |= 2;
                break;
            case 3:
                types |= 4;
                break;
            default:
                break;
        }
    }
    return types;
}

}  // namespace vuna
