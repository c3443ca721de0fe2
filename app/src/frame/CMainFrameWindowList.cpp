// The modeless window list over the frame's views (command 32891, Ctrl+W).

#include "app/frame/CMainFrame.h"
#include "dialogs/CWindowListDialog.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"

namespace vuna {

// The frame as the window list sees it.
class FrameWindowListHost : public WindowListHost {
public:
    explicit FrameWindowListHost(CMainFrame& frame) : m_frame(frame) {}
    ~FrameWindowListHost() override {
        if (CWindowListDialog* dialog = m_frame.m_windowList; dialog && dialog->IsWindow())
            plat::DestroyWindow(dialog->GetHwnd());
        m_frame.m_windowList = nullptr;
    }

    plat::Hwnd MainWindow() override { return m_frame.GetHwnd(); }
    std::vector<CFileView*> OpenViews() override { return m_frame.Views(); }
    CFileView* ActiveView() override { return m_frame.GetActiveView(false); }
    void ActivateView(CFileView* view) override { m_frame.ActivateView(view); }
    bool QuerySaveOnClose(CFileView* view) override { return m_frame.QuerySaveOnClose(view, true); }
    void WindowListClosed() override {
        m_frame.m_windowList = nullptr;
        m_frame.SetWindowListDialog({});
    }
    bool SuppressUpdates(bool on) override { return std::exchange(m_frame.m_suppressUpdates, on); }

private:
    CMainFrame& m_frame;
};

void CMainFrame::OpenWindowList() {
    // One at a time; the open one is not brought to the front.
    if (m_windowList) return;
    if (!m_windowListHost) m_windowListHost = std::make_unique<FrameWindowListHost>(*this);
    auto* dialog = new CWindowListDialog(*m_windowListHost);
    if (!dialog->Create(GetHwnd())) {
        delete dialog;
        return;
    }
    m_windowList = dialog;
    SetWindowListDialog(dialog->GetHwnd());
    plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
}

}  // namespace vuna
