#pragma once

#include <cstdint>

#include "platform/Hwnd.h"
#include "platform/Rect.h"

namespace plat {

// Keyboard state as the layer last saw it, per virtual key: the high bit (value < 0) while the key
// is down, bit 0 for the toggle of Caps Lock and friends. The generic VK_SHIFT, VK_CONTROL and
// VK_MENU are down when either side is; AltGr counts as right Alt together with left Ctrl.
int16_t GetKeyState(uint32_t vk);
// For tests and simulated input: marks a key down or up (a generic modifier marks its left side).
void SetKeyDown(uint32_t vk, bool down);
// Every key up, every toggle off.
void ResetKeyState();

// Screen coordinates of the pointer as the last mouse event reported it.
Point GetCursorPos();

// Cursors are the standard shapes; the handle carries the IDC_ number.
struct CursorObject;
using HCursor = const CursorObject*;
constexpr uint32_t IDC_ARROW = 32512;
constexpr uint32_t IDC_IBEAM = 32513;
constexpr uint32_t IDC_WAIT = 32514;
constexpr uint32_t IDC_CROSS = 32515;
constexpr uint32_t IDC_SIZENWSE = 32642;
constexpr uint32_t IDC_SIZENESW = 32643;
constexpr uint32_t IDC_SIZEWE = 32644;
constexpr uint32_t IDC_SIZENS = 32645;
constexpr uint32_t IDC_SIZEALL = 32646;
constexpr uint32_t IDC_NO = 32648;
constexpr uint32_t IDC_HAND = 32649;
constexpr uint32_t IDC_APPSTARTING = 32650;

HCursor LoadCursor(uint32_t id);
// Shows the shape over the window under the pointer (the capture window while there is one) until
// the next mouse move, when that window's WM_SETCURSOR answer decides again. Returns the previous
// cursor.
HCursor SetCursor(HCursor cursor);
HCursor GetCursor();

// TrackMouseEvent: one WM_MOUSELEAVE when the pointer next leaves the window.
constexpr uint32_t TME_LEAVE = 0x00000002;
constexpr uint32_t TME_CANCEL = 0x80000000;
struct TrackMouseEventInfo {
    uint32_t flags = 0;
    Hwnd hwndTrack;
};
bool TrackMouseEvent(const TrackMouseEventInfo& info);

}  // namespace plat
