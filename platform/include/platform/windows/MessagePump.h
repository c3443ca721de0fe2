#pragma once

#include <cstdint>

#include "platform/core/Msg.h"

namespace plat {

class UiWaitEvent;

constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;

// The user-interface thread's side of the queue, for the main loop and for local loops inside a
// handler (a drag, a wait). Windows that need painting are painted while the loop looks for
// messages; WM_QUIT comes once every message posted before it has been taken.

// 1 with a message, 0 with WM_QUIT, -1 off the user-interface thread or without an application.
// Waits for the window system and other threads while the queue is empty.
int GetMessage(Msg& msg);
// Never waits. Without PM_REMOVE the message stays first in the queue (a WM_QUIT stays pending).
bool PeekMessage(Msg& msg, uint32_t removeFlags);
// Delivers to the message's window; 0 for WM_QUIT and for a window that is gone.
LResult DispatchMessage(const Msg& msg);
// Kept for the loop's shape: the window system gives a key's text with the key, so input
// translation posts WM_CHAR itself and there is nothing left to translate here. Always false.
bool TranslateMessage(const Msg& msg);
// Asks the loop of the user-interface thread to end with this exit code; any thread.
void PostQuitMessage(int32_t exitCode);

// A local loop: dispatches everything waiting (no filters) and returns true, or false when it met a
// WM_QUIT, which it posts again so that the loop outside ends as well.
bool PumpPendingMessages();
// Waits until the event is set or timeoutMs (real time) has passed, dispatching messages and
// painting meanwhile. A WM_QUIT met during the wait ends it early and is posted again. True when
// the event was set.
bool WaitPumping(UiWaitEvent& event, uint32_t timeoutMs);

}  // namespace plat
