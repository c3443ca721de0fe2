#pragma once

#include "platform/core/Hwnd.h"

namespace plat {

// Moves the keyboard focus: WM_KILLFOCUS (wParam the new window) to the old focus window first,
// then WM_SETFOCUS (wParam the old window) to the new one. Either handler may destroy its window
// or move the focus on; the later step is then left out. Returns the previous focus window.
// A null handle takes the focus away from every window.
Hwnd SetFocus(Hwnd hwnd);
Hwnd GetFocus();

}  // namespace plat
