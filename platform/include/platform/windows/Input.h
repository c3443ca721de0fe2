#pragma once

#include <cstdint>

#include "platform/windows/Cursor.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

// Keyboard state as the layer last saw it, per virtual key: the high bit (value < 0) while the key
// is down, bit 0 for the toggle of Caps Lock and friends. The generic VK_SHIFT, VK_CONTROL and
// VK_MENU are down when either side is; AltGr counts as right Alt together with left Ctrl.
// Before the first key event (or SetKeyDown) VK_LMENU, VK_RMENU and VK_LCONTROL come from the
// window system's keymap, so that keys held while the program starts count; offscreen none is.
int16_t GetKeyState(uint32_t vk);
// For tests and simulated input: marks a key down or up (a generic modifier marks its left side).
void SetKeyDown(uint32_t vk, bool down);
// Every key up, every toggle off.
void ResetKeyState();

// Screen coordinates of the pointer as the last mouse event reported it.
Point GetCursorPos();
// Places the pointer (screen coordinates) for tests and simulated input; no mouse event is sent.
void SetCursorPos(Point screenPoint);

// Cursors, SetCursor and TrackMouseEvent are declared in Cursor.h.

}  // namespace plat
