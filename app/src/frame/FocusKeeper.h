#pragma once

#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"

namespace vuna {

// Gives the focus back to the window that had it, when it still exists.
class FocusKeeper {
public:
    FocusKeeper() : m_focus(plat::GetFocus()) {}
    ~FocusKeeper() {
        if (m_focus && plat::IsWindow(m_focus)) plat::SetFocus(m_focus);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    plat::Hwnd m_focus;
};

}  // namespace vuna
