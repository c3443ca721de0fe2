#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace plat {

// Shapes of the mouse pointer by their customary ids.
constexpr uint32_t IDC_ARROW = 32512;
constexpr uint32_t IDC_IBEAM = 32513;
constexpr uint32_t IDC_WAIT = 32514;
constexpr uint32_t IDC_CROSS = 32515;
constexpr uint32_t IDC_SIZEALL = 32646;
constexpr uint32_t IDC_SIZENWSE = 32642;
constexpr uint32_t IDC_SIZENESW = 32643;
constexpr uint32_t IDC_SIZEWE = 32644;
constexpr uint32_t IDC_SIZENS = 32645;
constexpr uint32_t IDC_NO = 32648;
constexpr uint32_t IDC_HAND = 32649;
constexpr uint32_t IDC_APPSTARTING = 32650;
// The program's own drag cursors (dragging a tab or a dock pane): a move and a copy look.
constexpr uint32_t kCursorDragMove = 1;
constexpr uint32_t kCursorDragCopy = 2;
// The program's dock drop cursors by resource id.
constexpr uint32_t kCursorDropBottom = 10004;
constexpr uint32_t kCursorDropLeft = 10006;
constexpr uint32_t kCursorDropSwap = 10011;
constexpr uint32_t kCursorDropRight = 10013;
constexpr uint32_t kCursorDropInto = 10014;
constexpr uint32_t kCursorDropTop = 10017;
// A list's drag while the pointer is over no line or over the dragged one: no place to drop.
// Over another line the list shows kCursorDropSwap.
constexpr uint32_t kCursorListNoDrop = 10010;

// A shape of the pointer; 0 is none (a hidden pointer).
using HCursor = uint32_t;

// 0 for an id the layer does not know.
HCursor LoadCursor(uint32_t id);
// The pointer takes this shape over the program's windows until the next SetCursor (the
// WM_SETCURSOR answer of the window under the mouse usually sets it). Returns the previous one.
HCursor SetCursor(HCursor cursor);
HCursor GetCursor();

constexpr uint32_t TME_LEAVE = 0x00000002;
constexpr uint32_t TME_CANCEL = 0x80000000;

struct TrackMouseEventInfo {
    uint32_t dwFlags = 0;
    Hwnd hwndTrack;
};

// TME_LEAVE: WM_MOUSELEAVE is posted once when the mouse leaves the window (at once when it is
// not over it now); TME_CANCEL with it ends the request.
bool TrackMouseEvent(const TrackMouseEventInfo& info);

}  // namespace plat
