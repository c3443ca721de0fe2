// View > Highlight settings... and the views' highlight dialog.

#include <utility>

#include "app/frame/CMainFrame.h"
#include "dialogs/CNewHighlightDialog.h"
#include "dialogs/EditDialogHost.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Runs the highlight dialog and returns the filter it edited. The menu command goes through the
// active view if there is one and otherwise opens the dialog with an empty filter. The dialog
// reaches the frame through FrameDialogHost, which only forwards calls, and a runner in a static
// slot can replace the modal run.
CMainFrame::HighlightDialogRunner& RunnerSlot() {
    static CMainFrame::HighlightDialogRunner runner;
    return runner;
}

// The frame as the editing dialogs see it.
class FrameDialogHost : public EditDialogHost {
public:
    explicit FrameDialogHost(CMainFrame& frame) : m_frame(frame) {}
    bool* EditDialogBusyFlag() override { return m_frame.EditDialogBusyFlag(); }
    void BroadcastChangeHighlights(const std::u16string& uid) override {
        m_frame.BroadcastChangeHighlights(uid);
    }
    void ShowHelpTopic(std::u16string_view topic) override { m_frame.ShowHelpTopic(topic); }
    plat::Hwnd MainWindow() override { return m_frame.GetHwnd(); }

private:
    CMainFrame& m_frame;
};

}  // namespace

void CMainFrame::SetHighlightDialogRunner(HighlightDialogRunner runner) { RunnerSlot() = std::move(runner); }

CIStoredHighlightFilter CMainFrame::EditHighlightFilter(const CIStoredHighlightFilter& filter) {
    return EditHighlightFilter(filter, {}, {});
}

CIStoredHighlightFilter CMainFrame::EditHighlightFilter(const CIStoredHighlightFilter& filter,
                                                        const std::u16string& text, plat::Hwnd notify) {
    // The dialog gets the address of the host, so the host is declared first and destroyed last.
    FrameDialogHost host(*this);
    // No text is passed as null rather than as an empty string.
    CNewHighlightDialog dialog(filter, text.empty() ? nullptr : text.c_str(), notify, &host);
    const intptr_t result = RunnerSlot() ? RunnerSlot()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
    // Any result but IDOK gives a default-constructed filter, not the one passed in.
    return result == plat::IDOK ? dialog.ResultFilter() : CIStoredHighlightFilter();
}

// The dialog has to be alive during this call, because lParam is its address and the filter is
// read from it directly.
CIStoredHighlightFilter CMainFrame::HighlightDialogFilter(plat::LParam dialog) {
    // Only the highlight dialog sends "CNewHighlightDialog::Apply", with itself as lParam.
    const auto* sender = plat::UnpackPointer<const CNewHighlightDialog>(dialog);
    return sender ? sender->ResultFilter() : CIStoredHighlightFilter();
}

plat::LResult CMainFrame::OnHighlightSettings(MapCall&) {
    const plat::Hwnd focus = plat::GetFocus();
    CFileView* fileView = GetActiveView(true);
    if (CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr) {
        view->EditHighlightSettings(m_highlightFromTab ? view->GetQuickHighlightString() : std::u16string());
    } else {
        // Without a view the dialog only edits the gallery.
        EditHighlightFilter({}, {}, {});
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

}  // namespace vuna
