#pragma once

#include "app/frame/docking/CDockSplitterImpl.h"

namespace vuna {

// The splitter of a dock frame split into left and right halves.
class CVerticalDockSplitter final : public CDockSplitterImpl<CVerticalDockSplitter, true> {};

}  // namespace vuna
