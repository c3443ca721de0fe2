#pragma once

class CIAppConfig;

namespace vuna {

// Two process-wide switches of the row painting, both on until the main frame sets them from the
// configuration when it is created. User-interface thread only, like all painting.
struct PaintSwitches {
    // Each row buffer owns a memory context with its bitmap selected; off, the control paints the
    // buffers through one context of its own.
    bool lineMapDCs = true;
    // The cell painter remembers what it painted and draws only what changed.
    bool storePaintContent = true;
};

const PaintSwitches& GetPaintSwitches();
// Buffers made before a change keep the kind of context they were made with.
void SetPaintSwitches(bool lineMapDCs, bool storePaintContent);
// An empty configuration wrapper gives the defaults.
void SetPaintSwitches(const CIAppConfig& config);

}  // namespace vuna
