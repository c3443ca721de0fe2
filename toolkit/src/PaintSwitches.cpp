#include "toolkit/PaintSwitches.h"

#include "config/ConfigWrappers.h"

namespace vuna {

namespace {

// User-interface thread only, like everything that paints.
PaintSwitches g_switches;

}  // namespace

const PaintSwitches& GetPaintSwitches() { return g_switches; }

void SetPaintSwitches(bool lineMapDCs, bool storePaintContent) {
    g_switches.lineMapDCs = lineMapDCs;
    g_switches.storePaintContent = storePaintContent;
}

void SetPaintSwitches(const CIAppConfig& config) {
    // Without a loaded configuration the defaults stand.
    if (!config.get()) {
        SetPaintSwitches(true, true);
        return;
    }
    SetPaintSwitches(config.getLineMapDCs(), config.getStorePaintContent());
}

}  // namespace vuna
