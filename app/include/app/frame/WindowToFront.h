#pragma once

#include "platform/core/Hwnd.h"

namespace vuna {

// Restores a minimised window, shows it, raises it, asks for the foreground (the window manager
// may refuse and only raise it) and gives it the focus. False for no window.
bool BringWindowToFront(plat::Hwnd window);

}  // namespace vuna
