#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

// Files dropped on a window. A window that accepts them gets WM_DROPFILES with the drop handle in
// wParam; the handle is good until DragFinish or until the message has been answered, whichever
// comes first. A stale handle gives 0, an empty name and false.
using HDrop = uintptr_t;

class FileDrop {
public:
    // Only local files are taken; a drop of anything else is refused at the window's edge.
    static void DragAcceptFiles(Hwnd hwnd, bool accept);

    static uint32_t DragQueryFileCount(HDrop drop);
    // Full path of the file at index.
    static std::u16string DragQueryFile(HDrop drop, uint32_t index);
    // The drop point in the client coordinates of the window; true when it lies in the client area.
    static bool DragQueryPoint(HDrop drop, Point& point);
    static void DragFinish(HDrop drop);

    // What the window system's drop hands over: sends WM_DROPFILES to the window.
    static void Deliver(Hwnd hwnd, std::vector<std::u16string> files, Point point);
};

}  // namespace plat
