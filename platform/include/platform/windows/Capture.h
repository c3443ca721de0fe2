#pragma once

#include "platform/core/Hwnd.h"

namespace plat {

// While a window holds the capture it receives every mouse message, also for points outside it
// (left of or above it these arrive as negative client coordinates). A change sends
// WM_CAPTURECHANGED to the old owner with the new owner (or null) in lParam. A destroyed window
// loses the capture. SetCapture returns the previous owner.
Hwnd SetCapture(Hwnd hwnd);
bool ReleaseCapture();
Hwnd GetCapture();

}  // namespace plat
