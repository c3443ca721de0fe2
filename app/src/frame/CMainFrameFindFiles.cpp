// The find-files dialog started from the frame.

#include <utility>

#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "find/CFindFilesDialog.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Focus.h"

namespace vuna {
namespace {

// Runs the find-files dialog, or a runner set in its place, and then gives the keyboard focus back
// to the window that had it. The dialog's result is not used.
CMainFrame::FindFilesDialogRunner& FindFilesRunnerSlot() {
    static CMainFrame::FindFilesDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetFindFilesDialogRunner(FindFilesDialogRunner runner) {
    FindFilesRunnerSlot() = std::move(runner);
}

plat::LResult CMainFrame::OnMapFindFiles(MapCall&) {
    CFindFilesDialog::SetHelpHandler([](std::u16string_view topic) {
        plat::HelpViewer::ShowTopic(InstallPaths::Get().helpFolder, topic);
    });
    const plat::Hwnd focus = plat::GetFocus();
    {
        // The inner block destroys the dialog before the focus is restored, so its teardown cannot
        // move the focus afterwards.
        CFindFilesDialog dialog;
        if (FindFilesRunnerSlot()) {
            FindFilesRunnerSlot()(dialog, GetHwnd());
        } else {
            dialog.DoModal(GetHwnd());
        }
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

}  // namespace vuna
