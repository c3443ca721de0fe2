#pragma once

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

// The window of this program under a screen point: the deepest visible child of the topmost
// visible window that holds the point; null over no window of this program (another program's,
// the desktop, a window of Qt's own such as an open menu). Windows with WS_EX_TRANSPARENT are
// passed through, so a hint over a window does not hide it.
Hwnd WindowFromPoint(Point screen);

}  // namespace plat
