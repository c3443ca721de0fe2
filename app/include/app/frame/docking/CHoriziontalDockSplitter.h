#pragma once

#include "app/frame/docking/CDockSplitterImpl.h"

namespace vuna {

// The splitter of a dock frame split into upper and lower halves.
class CHoriziontalDockSplitter final : public CDockSplitterImpl<CHoriziontalDockSplitter, false> {};

}  // namespace vuna
