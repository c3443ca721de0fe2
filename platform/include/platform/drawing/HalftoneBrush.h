#pragma once

#include "platform/drawing/GdiHandle.h"

namespace plat {

// The 50 % checker of splitter ghost bars and tracking lines: an 8 x 8 one-bit pattern brush.
// PATINVERT with it on a window's device context draws a ghost bar, and the same call again takes
// it away; its set bits take the context's background colour.
class HalftoneBrush {
public:
    // A new brush the caller deletes (DeleteObject); null when none can be made.
    static HBrush Create();
};

}  // namespace plat
