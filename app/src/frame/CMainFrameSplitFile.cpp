// Edit > Split file...: the split files dialog over the active view, the split recorded in the
// recent settings, a double-clicked part opened.

#include "app/frame/CMainFrame.h"
#include "dialogs/CSplitFilesDialog.h"
#include "orvik/FileSystem.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint64_t kMaxSplitInfos = 50;

CMainFrame::SplitFilesDialogRunner& Runner() {
    static CMainFrame::SplitFilesDialogRunner runner;
    return runner;
}

bool EqualNoCase(const char16_t* a, const std::u16string& b) {
    const std::u16string left = a ? a : u"";
    if (left.size() != b.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
        if (lower(left[i]) != lower(b[i])) return false;
    }
    return true;
}

// The new entry first; one older entry for the same folder and file goes; at most 50 stay.
void RecordSplit(::RecentSettings& recent, int64_t count, const std::u16string& folder,
                 const std::u16string& name) {
    // The new child comes with a reference of its own.
    const CISplitInfo held(recent.AddNewSplitInfo(), false);
    ::SplitInfo* info = held.get();
    if (!info) return;
    info->SetCount(int(count));
    info->SetPath(folder.c_str());
    info->SetName(name.c_str());
    const int index = recent.IndexOfSplitInfo(info);
    if (index > 0) recent.MoveSplitInfo(uint64_t(index), 0);
    for (uint64_t i = 1; i < recent.GetSplitInfoCount(); ++i) {
        const CISplitInfo older(recent.GetSplitInfoAt(i), false);
        if (older.get() && EqualNoCase(older.getPath(), folder) && EqualNoCase(older.getName(), name)) {
            recent.RemoveSplitInfo(older.get());
            break;
        }
    }
    recent.TruncateSplitInfo(kMaxSplitInfos);
}

}  // namespace

void CMainFrame::SetSplitFilesDialogRunner(SplitFilesDialogRunner runner) { Runner() = std::move(runner); }

void CMainFrame::SplitView(CFileView* view) {
    CLargeFileView* list = view ? view->GetLogView() : nullptr;
    if (!list || !list->GetLineFile()) return;
    const CIRecentSettings recent = m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
    CSplitFilesDialog dialog(list->GetLineFile(), list->HasTimestampFormat(), recent);
    dialog.showHelp = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = GetHwnd();
    const intptr_t result = Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
    // A split that wrote nothing (a failure keeps the dialog open) is no split to remember.
    if (result != CSplitFilesDialog::kSplitId || dialog.WrittenParts() == 0) return;
    if (::RecentSettings* settings = recent.get()) {
        std::u16string path = list->GetFilePath();
        if (const CIRecentFileSetting& entry = list->GetRecentFile();
            entry.get() && entry.getCurrentPath() && *entry.getCurrentPath())
            path = entry.getCurrentPath();
        RecordSplit(*settings, int64_t(dialog.WrittenParts()), dialog.TargetDirectory(),
                    FileSystem::getFileName(path));
    }
    const std::u16string& part = dialog.DoubleClickedPart();
    if (!part.empty() && FileSystem::existsFile(part)) {
        OpenFile(part);
        GetActiveView(true);
    }
}

}  // namespace vuna
