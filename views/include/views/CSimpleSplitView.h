#pragma once

#include "toolkit/CustomColorSplitter.h"

namespace vuna {

// The lower pane of an event-log view: the details pane above the find-match pane, without a tool
// bar. Child notifications go on to the parent.
class CSimpleSplitView : public CCustomColorSplitter<CSimpleSplitView, false> {};

}  // namespace vuna
