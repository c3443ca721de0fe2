#pragma once

#include <cstddef>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat::detail {

// Asks the event loop to run the queue soon; any thread.
void WakeQueue();
// One WM_PAINT to every window that may paint and has an invalid area; returns how many.
size_t PaintPass();
// Sends WM_PAINT to one window now, if it may paint and has an invalid area.
bool PaintNow(Hwnd hwnd);
// Ends the timers of a window being destroyed.
void KillWindowTimers(Hwnd hwnd);

// --- Message loop ---------------------------------------------------------------------------------

struct QueuedMessage {
    Hwnd hwnd;
    MsgId msg = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};
// The oldest posted message, taken off the queue when remove is set; any thread's posts.
bool TakePosted(QueuedMessage& out, bool remove);
// Whether a message pump is waiting in the innermost event loop; the event loop then leaves
// posted messages to it (a modal Qt loop opened inside a handler delivers them itself).
bool PumpTakesPosted();
// After a posted message was delivered or dropped: frees the record it carried, if any.
void PostedMessageDone(Hwnd hwnd, MsgId msg, LParam lParam);

}  // namespace plat::detail
