// Settings > File groups: the file-group dialog and the opening of a group's files.

#include <vector>

#include "app/frame/CMainFrame.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "dialogs/CFileGroupDialog.h"
#include "orvik/Calendar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"

namespace vuna {
namespace {

CMainFrame::FileGroupDialogRunner& Runner() {
    static CMainFrame::FileGroupDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetFileGroupDialogRunner(FileGroupDialogRunner runner) { Runner() = std::move(runner); }

plat::LResult CMainFrame::OnFileGroupSettings(MapCall&) {
    CFileGroupDialog dialog(m_config.get() ? m_config.getFileGroups() : CIFileGroups());
    dialog.showHelp = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = GetHwnd();
    const intptr_t result = Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
    if (result == CFileGroupDialog::kOpenId && dialog.CurrentGroup().get())
        OpenFileGroup(dialog.CurrentGroup());
    return 0;
}

// Until the opening with a sample file and the merge exist, a group that merges opens its files
// one by one as well.
void CMainFrame::OpenFileGroup(CIFileGroup group) {
    if (!group.get()) return;
    const SYSTEMTIME today = Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime()));
    std::vector<MatchingFile> files;
    ScanFileGroup(files, today, group, nullptr, group.getUsePatterns(), nullptr);
    for (const MatchingFile& file : files) {
        const std::u16string path = MatchingFilePath(file.entry);
        OpenFile(path, isRemoteUrl(path) ? CFileView::kTypeUrl : CFileView::kTypeFile, true);
    }
}

}  // namespace vuna
