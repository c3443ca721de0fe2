// Settings > File groups: the file-group dialog and the opening of a group's files.

#include <vector>

#include "app/frame/CMainFrame.h"
#include "app/frame/MergeStatusText.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "dialogs/CFileGroupDialog.h"
#include "engine/ResolveTimePattern.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/RunWithProgress.h"
#include "orvik/Calendar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Shows the file-group dialog and opens the files of a group. Opening goes in a fixed order: close
// the other files if the group asks for it, let the user pick a sample file that gives folder and
// date, then either merge the matching files into one target or scan for them and open each.
// Without the sample step the date is today's and the base folder is null. A runner in a static
// slot can stand in for the modal dialog.
CMainFrame::FileGroupDialogRunner& Runner() {
    static CMainFrame::FileGroupDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetFileGroupDialogRunner(FileGroupDialogRunner runner) { Runner() = std::move(runner); }

plat::LResult CMainFrame::OnFileGroupSettings(MapCall&) {
    CFileGroupDialog dialog(m_config.get() ? m_config.getFileGroups() : CIFileGroups());
    dialog.showHelp = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    // The dialog belongs to whatever window is in front, which need not be the frame; the frame is
    // the owner when there is none.
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = GetHwnd();
    const intptr_t result = Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
    // Also after Cancel: the dialog edits the groups in place.
    UpdateFileGroupMenu();
    if (result == CFileGroupDialog::kOpenId && dialog.CurrentGroup().get())
        OpenFileGroup(dialog.CurrentGroup());
    return 0;
}

namespace {

constexpr uint32_t kCloseAll = 32972;

// The key under which a group's last sample folder is remembered: a group named Logs gives
// "Group.Logs". Groups of the same name share one folder, and all unnamed ones share "Group.".
std::u16string GroupDirectoryKey(const CIFileGroup& group) {
    return u"Group." + std::u16string(group.getName() ? group.getName() : u"");
}

// The day of the first entry whose file-name pattern fits the sample's name; all zero when none.
SYSTEMTIME DateFromSample(const CIFileGroup& group, const std::u16string& sample) {
    SYSTEMTIME date{};
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is kept
    // whole: "/a/b.log" and "b.log" both give "b.log".
    const std::u16string name = sample.substr(sample.find_last_of(u'/') + 1);
    for (const FileGroupEntryValues& entry : ReadFileGroupEntries(group)) {
        const std::u16string pattern = entry.pattern.substr(entry.pattern.find_last_of(u'/') + 1);
        if (ResolveTimePattern(pattern, name, date)) break;
    }
    return date;
}

}  // namespace

void CMainFrame::OpenFileGroup(CIFileGroup group) {
    if (!group.get()) return;
    // SendMessage returns only after the close command was handled. A posted command would run
    // later and close the files opened below as well.
    if (group.getCloseOtherFiles()) plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kCloseAll, 0);
    SYSTEMTIME date = Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime()));
    CIDirectories directories;
    if (m_config.get())
        if (CIRecentSettings recent = m_config.getRecentSettings(); recent.get())
            directories = recent.getDirectories();
    std::u16string folder;
    if (group.getBrowseForFile()) {
        const std::u16string key = GroupDirectoryKey(group);
        std::u16string start = GetRecentDirectory(key);
        if (start.empty() && directories.get() && directories.getFileOpenDir())
            start = directories.getFileOpenDir();
        // The start folder ends in a slash; when neither the group nor the recent settings know a
        // folder, this makes it "/".
        if (start.empty() || start.back() != u'/') start += u'/';
        plat::FileDialogRequest request;
        request.kind = plat::FileDialogRequest::Kind::Open;
        request.owner = GetHwnd();
        request.title = u"Open sample file";
        request.initialFolder = start;
        request.defaultExtension = u"txt";
        request.filter = u"Text files (*.txt)|*.txt|";
        request.flags = plat::OFN_FILEMUSTEXIST | plat::OFN_EXPLORER | plat::OFN_ENABLESIZING;
        plat::FileDialogAnswer answer;
        // Cancel opens nothing, and files closed above stay closed.
        if (!plat::FileDialog::Run(request, answer) || answer.files.empty()) return;
        const std::u16string sample = FilePathString(answer.files.front());
        // The group remembers the sample's folder, which the scan and the next dialog start in.
        folder = sample.substr(0, sample.find_last_of(u'/') + 1);
        AddRecentDirectory(key, folder);
        if (directories.get()) directories.setFileOpenDir(folder.c_str());
        if (FileGroupHasDatePlaceholders(group)) {
            date = DateFromSample(group, sample);
            // Year, month and day all zero is how DateFromSample says that no pattern fitted.
            if (date.wYear == 0 && date.wMonth == 0 && date.wDay == 0) {
                plat::MessageBox(GetHwnd(), u"No date/time pattern detected in file \n" + sample + u".",
                                 u"No usable pattern detected!", plat::MB_OK | plat::MB_ICONWARNING);
                return;
            }
        }
    }
    // The pointer refers to the buffer of folder, so folder must not change or go away before the
    // merge or the scan has ended.
    const char16_t* base = folder.empty() ? nullptr : folder.c_str();
    if (group.getMergeToSingleFile()) {
        const MergeSettings settings = ReadMergeSettings();
        // The worker holds the addresses of stop and status. Both are declared before it and so
        // are destroyed after it.
        std::atomic<uint8_t> stop{0};
        MergeStatusText status;
        ProgressWorker worker;
        worker.run.caption = u"Merging files...";
        worker.run.cancelByte = &stop;
        worker.run.textSource = &status;
        const FileGroupWork work = [&](std::u16string& result, CIFileGroup clone, int64_t, int64_t,
                                       ProgressPosition position, ProgressCancel cancel) {
            result = MergeFileGroup(std::move(clone), date, base, settings, position, cancel, &stop, &status);
        };
        const std::u16string target = RunWithProgress(worker, work, group, 0, 0);
        // Three cases end without a view: the user cancelled, the merge gave no path, or no file
        // exists at the path it gave.
        if (worker.run.cancelRequested.load() || target.empty() || !FileSystem::existsFile(target)) return;
        if (CFileView* view = OpenFile(target, CFileView::kTypeFile, true))
            view->GetLogView()->SetDeleteOnClose(group.getAutoDeleteMergeTarget());
        return;
    }
    std::vector<MatchingFile> files;
    ScanFileGroup(files, date, group, base, group.getUsePatterns(), nullptr);
    for (const MatchingFile& file : files) {
        const std::u16string path = MatchingFilePath(file.entry);
        OpenFile(path, isRemoteUrl(path) ? CFileView::kTypeUrl : CFileView::kTypeFile, true);
    }
}

}  // namespace vuna
