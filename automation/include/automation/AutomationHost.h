#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace vuna {

class CFileView;

// What the automation objects need of the program's frame. The frame registers itself; without
// one (tools, tests) nothing is told.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // The window that takes "UpdateAllViews".
    virtual plat::Hwnd MainWindow() = 0;
    // The open view whose window is window or one of its ancestors; null when there is none.
    virtual CFileView* ViewFromWindow(plat::Hwnd window) const {
        (void)window;
        return nullptr;
    }

    static AutomationHost* Current();
    static void SetCurrent(AutomationHost* host);
};

}  // namespace vuna
