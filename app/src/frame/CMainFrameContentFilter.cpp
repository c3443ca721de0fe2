// Edit > Filter content... and the views' content-filter dialog.

#include <utility>

#include "app/ProcessState.h"
#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "dialogs/CNewFilterDialog.h"
#include "platform/core/Codes.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Focus.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Runs the content-filter dialog modally and hands back the edited filter. The menu command goes
// to the active view when there is one and calls EditContentFilter directly otherwise. A runner
// kept in a function-local static takes the place of DoModal once it is set.
CMainFrame::ContentFilterDialogRunner& RunnerSlot() {
    static CMainFrame::ContentFilterDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetContentFilterDialogRunner(ContentFilterDialogRunner runner) {
    RunnerSlot() = std::move(runner);
}

CIStoredContentFilter CMainFrame::EditContentFilter(const CIStoredContentFilter& filter,
                                                    const std::u16string& startText) {
    CNewFilterDialog::SetHelpHandler([](std::u16string_view topic) {
        plat::HelpViewer::ShowTopic(InstallPaths::Get().helpFolder, topic);
    });
    CIStoredContentFilter given = filter;
    CNewFilterDialog dialog(given, startText,
                            {EditDialogBusyFlag(), GetHwnd(), ProcessState::ScreenshotMode()});
    const intptr_t result = RunnerSlot() ? RunnerSlot()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
    // Any result other than IDOK gives a default-constructed filter, not the one passed in, so a
    // caller must not take the return value for the unchanged filter.
    return result == plat::IDOK ? dialog.ResultFilter() : CIStoredContentFilter();
}

plat::LResult CMainFrame::OnFilterContent(MapCall&) {
    CFileView* fileView = GetActiveView(true);
    if (CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr) {
        view->EditContentFilter(m_contentFilterFromTab ? view->GetQuickHighlightString() : std::u16string());
        return 0;
    }
    // Without a view the dialog only edits the gallery.
    const plat::Hwnd focus = plat::GetFocus();
    EditContentFilter({}, {});
    // The window that had the focus may have been destroyed while the dialog was open, so its
    // handle is tested first.
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

}  // namespace vuna
