#include "platform/Styles.h"
#include "platform/Window.h"
#include "views/CFileView.h"

namespace vuna {

// The tool-bar row's window; the row stays empty until the tool bar fills it.
plat::Hwnd CFileView::CreateToolbarWindow() {
    if (!m_toolbar) {
        m_toolbar = std::make_unique<plat::Window>();
    }
    return m_toolbar->Create(GetHwnd(), {0, 0, 0, 0}, u"toolbar", kWindowStyle);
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
