#pragma once

#include "platform/Hwnd.h"

namespace plat::detail {

// Asks the event loop to run the queue soon; any thread.
void WakeQueue();
// One WM_PAINT to every window that may paint and has an invalid area; returns how many.
size_t PaintPass();
// Sends WM_PAINT to one window now, if it may paint and has an invalid area.
bool PaintNow(Hwnd hwnd);
// Ends the timers of a window being destroyed.
void KillWindowTimers(Hwnd hwnd);

}  // namespace plat::detail
