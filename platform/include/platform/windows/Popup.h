#pragma once

#include <cstdint>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

constexpr uint32_t LWA_COLORKEY = 0x00000001;
constexpr uint32_t LWA_ALPHA = 0x00000002;

// Popups over the program's windows (title tips, balloons, drag images): top-level windows that
// show without taking the focus, can be see-through and can have any shape.
class Popup {
public:
    // Shows the window at the screen position without activating it; a WS_EX_NOACTIVATE window
    // never takes the focus, a WS_EX_TOOLWINDOW one stays out of the task bar.
    static bool ShowNoActivate(Hwnd hwnd, Point screen);
};

// LWA_ALPHA: the window shows with that opacity (255 opaque). LWA_COLORKEY: pixels of that
// colour in what the window has painted so far are holes; set it again after painting a new
// shape. The window needs WS_EX_LAYERED.
bool SetLayeredWindowAttributes(Hwnd hwnd, ColorRef key, uint8_t alpha, uint32_t flags);
// The window shows only inside the region (window coordinates); null shows all of it again. The
// layer takes the region: the caller's handle is deleted.
bool SetWindowRgn(Hwnd hwnd, HRgn region, bool redraw);

}  // namespace plat
