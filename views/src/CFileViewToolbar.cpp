#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/UserToolbar.h"
#include "views/CFileView.h"

namespace vuna {

// The tool-bar row's window, a tool bar that stays empty until the view's commands fill it.
plat::Hwnd CFileView::CreateToolbarWindow() {
    auto toolbar = std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow);
    const plat::Hwnd hwnd = toolbar->Create(GetHwnd(), {0, 0, 0, 0});
    m_toolbar = std::move(toolbar);
    return hwnd;
}

void CFileView::CloseToolbarWindow() {
    if (plat::IsWindow(m_toolbarWindow)) {
        plat::SendMessage(m_toolbarWindow, plat::WM_CLOSE, 0, 0);
        if (plat::IsWindow(m_toolbarWindow)) {
            plat::DestroyWindow(m_toolbarWindow);
        }
    }
    m_toolbarWindow = {};
    m_toolbarShown = false;
}

}  // namespace vuna
