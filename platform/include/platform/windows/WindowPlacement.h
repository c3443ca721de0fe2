#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

// Where a top-level window is and how it shows: the rectangle it has when neither minimised nor
// maximised, in screen coordinates, and its show state (SW_SHOWNORMAL, SW_SHOWMINIMIZED,
// SW_SHOWMAXIMIZED). The frame stores it at close and restores it at start.
struct WindowPlacement {
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    Point ptMinPosition;
    Point ptMaxPosition;
    Rect rcNormalPosition;
};

bool GetWindowPlacement(Hwnd hwnd, WindowPlacement* placement);
// Moves the window to the normal rectangle, then applies the show state; a rectangle on no
// monitor is moved onto the nearest one's work area.
bool SetWindowPlacement(Hwnd hwnd, const WindowPlacement* placement);

// Whether the window is minimised or maximised (ShowWindow with SW_MINIMIZE, SW_MAXIMIZE,
// SW_RESTORE and the like, or the window system's own buttons).
bool IsIconic(Hwnd hwnd);
bool IsZoomed(Hwnd hwnd);

class WindowPlacementService {
public:
    // The part of ShowWindow for the minimise, maximise and restore commands: keeps the normal
    // rectangle, sizes a maximised window to its monitor's work area and sends WM_SIZE with
    // SIZE_MINIMIZED, SIZE_MAXIMIZED or SIZE_RESTORED. False for other commands.
    static bool ApplyShowCommand(Hwnd hwnd, int32_t command);
};

}  // namespace plat
