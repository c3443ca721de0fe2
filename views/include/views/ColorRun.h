#pragma once

#include "toolkit/CellPainting.h"

namespace vuna {

// One coloured run of a prepared line: `marked` set paints the whole line. The record is the
// toolkit's, so that the run list goes to the content cell's layout as it is.
using ColorRun = TreeListTextRun;

}  // namespace vuna
