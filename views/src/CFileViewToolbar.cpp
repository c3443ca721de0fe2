#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/UserToolbar.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

// The tool-bar row's window, a tool bar that stays empty until the view's commands fill it.
plat::Hwnd CFileView::CreateToolbarWindow() {
    auto toolbar = std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow);
    const plat::Hwnd hwnd = toolbar->Create(GetHwnd(), {0, 0, 0, 0});
    if (hwnd && m_logView) {
        // The view fills and answers the bar; it builds it once its own window exists.
        m_logView->SetToolbar(toolbar.get());
        if (m_logView->IsWindow()) {
            m_logView->BuildToolbar();
        }
    }
    m_toolbar = std::move(toolbar);
    return hwnd;
}

void CFileView::CloseToolbarWindow() {
    if (m_logView) {
        m_logView->SetToolbar(nullptr);
    }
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
