// Settings > Export... and Import...: the export and import dialog over the program's
// configuration; after an import the views take the imported settings.

#include "app/frame/CMainFrame.h"
#include "dialogs/CExportImportDialog.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

CMainFrame::ExportImportDialogRunner& Runner() {
    static CMainFrame::ExportImportDialogRunner runner;
    return runner;
}

}  // namespace

// Setting an empty runner brings back the real dialog, since RunExportImport tests it on each
// call.
void CMainFrame::SetExportImportDialogRunner(ExportImportDialogRunner runner) {
    Runner() = std::move(runner);
}

namespace {

// Export and import share one dialog over the frame's own configuration and differ in importMode.
// The result is the dialog's code, which OnImportSettings compares with IDOK.
intptr_t RunExportImport(CMainFrame& frame, bool importMode) {
    CExportImportDialog dialog(importMode, frame.AppConfig());
    dialog.showHelp = [&frame](std::u16string_view topic) { frame.ShowHelpTopic(topic); };
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = frame.GetHwnd();
    return Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
}

}  // namespace

plat::LResult CMainFrame::OnExportSettings(MapCall&) {
    // Taken before the dialog moves the focus, and checked afterwards because the window may be
    // gone by then.
    const plat::Hwnd focus = plat::GetFocus();
    RunExportImport(*this, false);
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

plat::LResult CMainFrame::OnImportSettings(MapCall&) {
    if (RunExportImport(*this, true) != plat::IDOK) return 0;
    // The same text always yields the same message number, so sender and receiver need to share
    // just the string. The message is handled before the loop below starts.
    plat::SendMessage(GetHwnd(), plat::RegisterWindowMessage(u"UpdateAllViews"), 0, 0);
    // Remote views reconnect with the imported accounts and proxy.
    for (CFileView* view : std::vector<CFileView*>(m_views)) {
        // The loop walks a copy of m_views, so a change to the frame's list during an update does
        // not invalidate it.
        CLargeFileView* list = view ? view->GetLogView() : nullptr;
        // Views without a remote file have no connection to renew.
        if (!list || !list->GetRemoteFile()) continue;
        list->UpdateRemoteSettings();
        list->UpdateTabText(true);
    }
    return 0;
}

}  // namespace vuna
