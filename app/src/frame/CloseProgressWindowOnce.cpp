#include "app/frame/CloseProgressWindowOnce.h"

#include <memory>

#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ProgressDlg.h"

namespace vuna {
namespace {

std::unique_ptr<CProgressDlg>& SharedDialog() {
    static std::unique_ptr<CProgressDlg> dialog;
    return dialog;
}

}  // namespace

CloseProgressWindowOnce::CloseProgressWindowOnce(plat::Hwnd owner, const std::u16string& caption, int32_t low,
                                                 int32_t high, int32_t delayMs) {
    std::unique_ptr<CProgressDlg>& dialog = SharedDialog();
    // One window at a time: a nested operation takes it over.
    dialog.reset();
    dialog = std::make_unique<CProgressDlg>(caption, low, high >= low ? -1 : high, delayMs);
    if (!dialog->Create(owner)) {
        dialog.reset();
        return;
    }
    m_closed = false;
    if (delayMs == 0) plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
}

void CloseProgressWindowOnce::Close() {
    if (m_closed) return;
    m_closed = true;
    std::unique_ptr<CProgressDlg>& dialog = SharedDialog();
    if (dialog && dialog->IsWindow()) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_CLOSE);
        plat::DestroyWindow(dialog->GetHwnd());
    }
    dialog.reset();
}

void CloseProgressWindowOnce::SetProgress(int32_t position, const std::u16string& text) {
    CProgressDlg* dialog = Shared();
    if (m_closed || !dialog) return;
    dialog->SetProgress(position, text.c_str());
    plat::UpdateWindow(dialog->GetHwnd());
}

CProgressDlg* CloseProgressWindowOnce::Shared() { return SharedDialog().get(); }

}  // namespace vuna
