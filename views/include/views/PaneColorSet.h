#pragma once

#include "views/ColorRecord.h"

namespace vuna {

// The colours a pane copies from the colour settings when its window is made and again when the
// appearance changes; the same record the log views read.
using PaneColorSet = ColorRecord;

// The colours of the host's configuration (the defaults where it has no colour settings).
PaneColorSet ReadPaneColorSet();

}  // namespace vuna
