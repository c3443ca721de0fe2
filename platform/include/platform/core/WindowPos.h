#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

// The insertAfter values of SetWindowPos that put a top-level window above all others or back
// among them.
constexpr Hwnd HWND_TOPMOST = Hwnd::FromValue(~uint64_t(0));
constexpr Hwnd HWND_NOTOPMOST = Hwnd::FromValue(~uint64_t(1));

// lParam of WM_WINDOWPOSCHANGED: the new place of the window, in its parent's client coordinates
// (screen coordinates for top-level windows).
struct WindowPos {
    Hwnd hwnd;
    Hwnd insertAfter;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};

// lParam of WM_NCCALCSIZE when wParam is non-zero: rects[0] is the new window rectangle and comes
// back as the client rectangle. Windows of this layer have no frame, so the answer is not used.
struct NcCalcSizeParams {
    Rect rects[3];
    WindowPos* pos = nullptr;
};

}  // namespace plat
