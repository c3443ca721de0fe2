#pragma once

#include <cstdint>

#include "platform/core/ColorRef.h"
#include "views/ColorRecord.h"

namespace vuna {

// The colours a pane copies from the colour settings when its window is made and again when the
// appearance changes; the same record the log views read.
using PaneColorSet = ColorRecord;

// The colours of the host's configuration (the defaults where it has no colour settings).
PaneColorSet ReadPaneColorSet();

// The text and back colour of an output line of kind 1 (good), 2 (warning), 3 (error) or any
// other (plain).
struct PaneLineColors {
    plat::ColorRef text;
    plat::ColorRef back;
};
PaneLineColors LineKindColors(const PaneColorSet& colors, int32_t kind);

}  // namespace vuna
