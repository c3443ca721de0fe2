#pragma once

#include "platform/core/Rect.h"

namespace plat {

// lParam of WM_GETMINMAXINFO, sent to a top-level window before its size changes. The window
// may raise ptMinTrackSize (0, 0 at first); the layer keeps the window at least that large,
// also against the window system's resizing. The other fields are kept for the record's shape.
struct MinMaxInfo {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

}  // namespace plat
