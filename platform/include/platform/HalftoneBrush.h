#pragma once

#include "platform/GdiHandle.h"
#include "platform/Hwnd.h"
#include "platform/Rect.h"

namespace plat {

// The 50 % checker brush of splitter ghost bars and focus outlines.
class HalftoneBrush {
public:
    // Owned by the layer; deleting it does nothing.
    static HBrush Get();
    // Inverts the bar (client coordinates of hwnd) with the checker outside WM_PAINT; drawing the
    // same bar again takes it away.
    static bool InvertBar(Hwnd hwnd, const Rect& bar);
};

}  // namespace plat
