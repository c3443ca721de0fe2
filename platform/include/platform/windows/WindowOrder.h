#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace plat {

// Stacking and attention of top-level windows (a child stands for its top-level window).

// Raises and activates the window; the window system may refuse to take the focus from another
// program, and then only raises it. False for no window.
bool SetForegroundWindow(Hwnd hwnd);
// The active top-level window of this program, or null.
Hwnd GetForegroundWindow();
bool BringWindowToTop(Hwnd hwnd);

constexpr uint32_t FLASHW_STOP = 0;
constexpr uint32_t FLASHW_CAPTION = 0x1;
constexpr uint32_t FLASHW_TRAY = 0x2;
constexpr uint32_t FLASHW_ALL = FLASHW_CAPTION | FLASHW_TRAY;
constexpr uint32_t FLASHW_TIMERNOFG = 0xC;

struct FlashWInfo {
    Hwnd hwnd;
    uint32_t dwFlags = 0;
    uint32_t uCount = 0;
    uint32_t dwTimeout = 0;
};

// Asks the desktop for the user's attention (the task bar entry); the desktop ends it when the
// window becomes active. Returns whether the window was active.
bool FlashWindowEx(const FlashWInfo& info);
// How many attention requests the window has had (tests).
uint32_t FlashRequests(Hwnd hwnd);

// The redraw lock: one window at a time stops painting (WM_SETREDRAW FALSE) until the lock is
// released with a null handle, which repaints it. False while another window holds the lock.
bool LockWindowUpdate(Hwnd hwnd);

}  // namespace plat
