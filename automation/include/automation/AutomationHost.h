#pragma once

#include "platform/core/Hwnd.h"

namespace vuna {

// What the automation objects need of the program's frame. The frame registers itself; without
// one (tools, tests) nothing is told.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // The window that takes "UpdateAllViews".
    virtual plat::Hwnd MainWindow() = 0;

    static AutomationHost* Current();
    static void SetCurrent(AutomationHost* host);
};

}  // namespace vuna
