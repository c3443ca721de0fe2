// Sessions: the merges of a file group or a session into their target file, opening a session
// file and the recent-session list.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "app/frame/CMainFrame.h"
#include "app/frame/MenuLabels.h"
#include "app/frame/MergeStatusText.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/FileSystem.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/ProgressDlg.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/PumpingWait.h"
#include "views/RunWithProgress.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "engine/MergeJob.h"
#include "engine/MergeWorkers.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr uint32_t kCloseAll = 32972;
// The recent sessions take the ids 33126 to 33145, one for each of kMaxRecentSessions. 33146 is
// the command for a new session in CMainFrameSessionEdit.cpp, so a longer list would run into it.
constexpr uint32_t kFirstRecentSessionId = 33126;
constexpr uint64_t kMaxRecentSessions = 20;
// "Sessio&ns" in "&File", and its fixed items above the recent sessions.
constexpr int32_t kSessionsPosition = 10;
// Positions 0 to 4 stay as they are; UpdateRecentSessionMenu deletes and inserts from position 5
// on.
constexpr int32_t kFixedSessionItems = 5;

// The defaults are what a file group's merge uses; MergeSession overwrites them with the session's
// own settings.
struct MergeOptions {
    bool follow = false;
    bool newDataOnly = false;
    int32_t idleTimeout = 0;
};

// The day's template is expanded before the environment strings, so text that comes from a
// variable is not itself expanded as part of the template. A null target file counts as an empty
// one.
std::u16string TargetPath(const SYSTEMTIME& day, const char16_t* targetFile) {
    FilePathString path(expandOutputFileName(day, targetFile ? targetFile : u""));
    path.replaceEnvironmentStrings();
    return path;
}

// Merges the files into target and returns target, or an empty string when the merge failed, was
// cancelled or was stopped. In the second case an output that the job had opened is removed, so no
// half-written file is taken for a result.
std::u16string RunMergeInto(const std::u16string& target, const std::vector<MatchingFile>& files,
                            std::vector<std::u16string> patterns, const std::u16string& codePage,
                            const MergeOptions& options, std::atomic<uint16_t>* position,
                            std::atomic<bool>* cancel, std::atomic<uint8_t>* stop) {
    std::vector<MergeJob::Input> inputs;
    inputs.reserve(files.size());
    for (const MatchingFile& file : files)
        inputs.push_back({file.entry.folder.c_str(), file.entry.name.c_str(), file.entry.size, file.prefix});
    // The job gets a valid stop byte even if the caller passes none. The local is declared before
    // the job and therefore outlives it.
    std::atomic<uint8_t> ownStop{0};
    if (!stop) stop = &ownStop;
    MergeJob job;
    bool ok = false;
    // Running out of memory is turned into an ordinary failure, so that the removal of the output
    // below still happens.
    try {
        InitMergeJob(job, target, std::move(inputs), std::move(patterns), codePage, options.follow,
                     options.newDataOnly, 0, options.idleTimeout, position, stop);
        // The order matters: the writer must exist before it is asked for its buffer, and the
        // merge runs only when both are there.
        ok = job.writer && job.writer->HasBuffer() && RunMerge(job);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // The flags are read again after the merge, because a cancel or stop that was set while it ran
    // also makes a finished output invalid for the caller.
    if (ok && !(cancel && cancel->load()) && stop->load() == 0) return target;
    // Only an output this job opened (and so created or truncated) goes; an existing file the job
    // refused, such as one of its inputs, and a folder stay.
    struct stat st {};
    const std::string path = Orvik::toUtf8(target);
    // lstat does not follow links, so a symbolic link in the target's place is not a regular file
    // here and stays.
    if (job.writer && job.writer->OwnsHandle() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(path.c_str());
    return std::u16string();
}

// The common path of MergeFileGroup and MergeSession: scan for the matching files, work out the
// target, then merge. date is cut down to its day in the caller's variable too, and the same day
// serves both the scan and the target name. An empty result means that there is no merged file.
template <class Owner>
std::u16string MergeOwner(Owner owner, SYSTEMTIME& date, const char16_t* baseFolder, bool timeStamps,
                          const CMainFrame::MergeSettings& settings, const MergeOptions& options,
                          std::atomic<uint16_t>* position, std::atomic<bool>* cancel,
                          std::atomic<uint8_t>* stop, MergeStatusText* status) {
    if (!owner.get()) return std::u16string();
    date = Calendar::getSystemTime(Calendar::getDay(date));
    if (status) status->Searching();
    std::vector<MatchingFile> files;
    ScanFileGroup(files, date, owner, baseFolder, owner.getUsePatterns(), cancel);
    // A cancelled scan may have left an incomplete list, so it ends here, before an output is
    // opened.
    if (cancel && cancel->load()) return std::u16string();
    const std::u16string target = TargetPath(date, owner.getTargetFile());
    // The settings object is let go before the long merge. Whatever is needed from it, such as the
    // target file, has to be read above this line.
    owner = Owner();
    // An empty pattern list stands for a merge without time stamps, and the status text is told
    // the same.
    std::vector<std::u16string> patterns = timeStamps ? settings.timePatterns : std::vector<std::u16string>();
    if (status) status->Merging(files.size(), target, !patterns.empty());
    return RunMergeInto(target, files, std::move(patterns), settings.codePage, options, position, cancel,
                        stop);
}

}  // namespace

// Collects the configuration values that a merge needs into plain strings before it starts.
// Without a configuration the patterns and the code page stay empty.
CMainFrame::MergeSettings CMainFrame::ReadMergeSettings() {
    MergeSettings settings;
    if (!m_config.get()) return settings;
    for (uint64_t i = 0; i < m_config.getDateTimePatternCount(); ++i)
        settings.timePatterns.push_back(m_config.getDateTimePatternAt(i));
    settings.codePage = m_config.getDefaultCodePage();
    return settings;
}

std::u16string CMainFrame::MergeFileGroup(CIFileGroup group, SYSTEMTIME& date, const char16_t* baseFolder,
                                          const MergeSettings& settings, std::atomic<uint16_t>* position,
                                          std::atomic<bool>* cancel, std::atomic<uint8_t>* stop,
                                          MergeStatusText* status) {
    // Read before the group is moved into MergeOwner, since group may be empty afterwards. An
    // empty group gives false here and an empty result there.
    const bool timeStamps = group.get() && group.getMergeTimeStamps();
    return MergeOwner(std::move(group), date, baseFolder, timeStamps, settings, MergeOptions(), position,
                      cancel, stop, status);
}

// Copies the merge options out of the session before moving it on. Unlike a file group, a session
// passes true for the time stamps whatever its settings say, so the configured patterns are used.
std::u16string CMainFrame::MergeSession(CISession session, SYSTEMTIME& date, const char16_t* baseFolder,
                                        const MergeSettings& settings, std::atomic<uint16_t>* position,
                                        std::atomic<bool>* cancel, std::atomic<uint8_t>* stop,
                                        MergeStatusText* status) {
    MergeOptions options;
    if (session.get()) {
        options.follow = session.getContinousMerge();
        options.newDataOnly = session.getNewDataMerge();
        options.idleTimeout = session.getIdleTimeout();
    }
    return MergeOwner(std::move(session), date, baseFolder, true, settings, options, position, cancel, stop,
                      status);
}

// Opens a view on the target and attaches a job that keeps merging the session's files into it.
// OpenSession calls this after it has removed the old target.
void CMainFrame::OpenContinuousMerge(const CISession& session, const std::u16string& path,
                                     const std::u16string& target, const MergeSettings& settings,
                                     bool userInitiated) {
    // The view shows the target from the start; the merge fills it while the view is open.
    const std::string targetUtf8 = Orvik::toUtf8(target);
    // Makes sure that the file exists before the view opens it. There is no O_TRUNC, so content
    // that is already there would stay; the descriptor is closed at once because it served just to
    // create the file.
    const int fd = ::open(targetUtf8.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    CFileView* view = OpenFile(target, CFileView::kTypeFile, true);
    if (!view) return;
    if (userInitiated) ActivateView(view);
    SYSTEMTIME today = Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime()));
    auto job = std::make_unique<MergeWorkerJob>();
    job->outputPath = target;
    for (const MatchingFile& file :
         CollectSessionFiles(today, session, nullptr, session.getUsePatterns(), nullptr))
        job->inputs.push_back(MatchingFilePath(file.entry));
    job->patterns = settings.timePatterns;
    job->encodingName = settings.codePage;
    job->idleTimeout = session.getIdleTimeout();
    job->cleared.store(session.getNewDataMerge());
    CLargeFileView* log = view->GetLogView();
    if (CIRecentFileSetting entry = log->GetRecentFile(); entry.get()) entry.setSessionPath(path.c_str());
    log->SetDeleteOnClose(session.getAutoDeleteMergeTarget());
    // The job is released to the view only after AttachMergeJob has returned. If it throws, the
    // unique_ptr still owns the job and frees it.
    try {
        log->AttachMergeJob(job.get());
        job.release();
    } catch (const std::system_error&) {
        ShowError(u"The continuous merge into\n" + target + u"\ncannot be started.");
    }
}

// Puts the session at the recent list, loads it and takes one of three ways: a continuous merge, a
// single merge with a progress dialog, or a view for each matching file. The list is updated
// first, so a session file that cannot be loaded is listed as well.
void CMainFrame::OpenSession(const std::u16string& path, bool userInitiated) {
    if (m_config.get()) {
        if (CIRecentSettings recent = m_config.getRecentSettings(); recent.get()) {
            // Going backwards keeps the indexes still to come valid while entries are removed.
            // Every entry for the same path goes, so the session is listed once after it has been
            // added again.
            for (uint64_t i = recent.getRecentSessionCount(); i-- > 0;)
                if (SameViewPath(recent.getRecentSessionAt(i), path)) recent.removeRecentSessionAt(i);
            recent.addRecentSession(path.c_str(), false);
            if (recent.getRecentSessionCount() > kMaxRecentSessions)
                recent.truncateRecentSession(kMaxRecentSessions);
        }
    }
    UpdateRecentSessionMenu();
    ConfigBasePtr base = createConfigBase();
    if (!base || !base->load(path.c_str(), ::GetConfigFactory())) return;
    ConfigObject* root = base->getRoot();
    ::Session* loaded = dynamic_cast<::Session*>(root);
    // A root of another type has not been taken over by a wrapper, so its reference is released by
    // hand.
    if (!loaded) {
        if (root) root->Release();
        return;
    }
    CISession session(loaded, false);
    // SendMessage returns after the command has been handled, so closing the other files comes
    // before this session opens its own. A session that the user did not open leaves them alone.
    if (session.getCloseOtherFiles() && userInitiated)
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kCloseAll, 0);
    SYSTEMTIME today = Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime()));
    const std::vector<MatchingFile> files =
        CollectSessionFiles(today, session, nullptr, session.getUsePatterns(), nullptr);
    if (session.getMergeToSingleFile()) {
        const std::u16string target = TargetPath(today, session.getTargetFile());
        struct stat st {};
        const std::string targetUtf8 = Orvik::toUtf8(target);
        // lstat looks at the path itself: a folder or a symbolic link as target is refused, while
        // a missing target passes.
        bool refused = ::lstat(targetUtf8.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        // A target that is also one of the inputs must be refused before the unlink below, which
        // would delete the data to be merged.
        for (const MatchingFile& file : files)
            refused = refused || SameViewPath(MatchingFilePath(file.entry), target);
        // The old target goes first: a read-only folder keeps it, and the session cannot merge.
        if (!refused && ::lstat(targetUtf8.c_str(), &st) == 0) refused = ::unlink(targetUtf8.c_str()) != 0;
        if (!refused) {
            // "/logs/out.txt" gives "/logs/". For "out.txt" find_last_of returns npos, adding 1
            // wraps to 0, and the empty folder is tested as ".". The check is needed because a
            // target that did not exist has not proved the folder writable.
            const std::string folder = targetUtf8.substr(0, targetUtf8.find_last_of('/') + 1);
            refused = ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
        }
        if (refused) {
            plat::MessageBox(
                GetHwnd(),
                u"Reset of target file \"" + std::u16string(session.getTargetFile()) +
                    u"\"failed.\nCheck target path, access rights or applications accessing the file!",
                u"Open session failed -- no access to target!", plat::MB_OK | plat::MB_ICONWARNING);
            return;
        }
        const MergeSettings settings = ReadMergeSettings();
        if (session.getContinousMerge()) {
            OpenContinuousMerge(session, path, target, settings, userInitiated);
            return;
        }
        // stop is shared by the progress run, as its cancel byte, and by the merge, which reads
        // it. status links them in the other direction: the merge writes its phase and the run
        // takes its text from it.
        std::atomic<uint8_t> stop{0};
        MergeStatusText status;
        ProgressWorker worker;
        worker.run.caption = u"Merging files...";
        worker.run.cancelByte = &stop;
        worker.run.textSource = &status;
        // The work captures this function's locals by reference, so it must not outlive the
        // RunWithProgress call. The session is passed as an argument instead, and the two numbers,
        // given as 0, are not used.
        const SessionWork work = [&](std::u16string& result, CISession clone, int64_t, int64_t,
                                     ProgressPosition position, ProgressCancel cancel) {
            result =
                MergeSession(std::move(clone), today, nullptr, settings, position, cancel, &stop, &status);
        };
        const std::u16string merged = RunWithProgress(worker, work, session, 0, 0);
        // Cancel is tested on its own because it may arrive when the merge has already returned a
        // path.
        if (worker.run.cancelRequested.load() || merged.empty() || !FileSystem::existsFile(merged)) return;
        CFileView* view = OpenFile(merged, CFileView::kTypeFile, true);
        if (!view) return;
        CLargeFileView* log = view->GetLogView();
        if (CIRecentFileSetting entry = log->GetRecentFile(); entry.get()) entry.setSessionPath(path.c_str());
        log->SetDeleteOnClose(session.getAutoDeleteMergeTarget());
        return;
    }
    // The messages dispatched below must not close what this loop still uses.
    const PumpingWait pumping;
    RedrawLock lock;
    BeginRedrawLock(lock, GetHwnd(), false, false, true);
    CProgressDlg dialog(u"Opening " + Orvik::fromUtf8(std::to_string(files.size())) + u" files ...", 0, -1,
                        500);
    const plat::Hwnd dialogWindow = dialog.Create(GetHwnd());
    for (const MatchingFile& file : files) {
        const std::u16string filePath = MatchingFilePath(file.entry);
        if (dialogWindow) dialog.SetProgress(0, filePath.c_str());
        plat::Msg msg;
        // Messages are handled between two files so that the windows keep reacting while many
        // files open.
        while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
            if (msg.message == plat::WM_QUIT) {
                // PM_REMOVE has taken the quit message from the queue, so it is posted again for
                // the outer message loop. The break then matters: without it this loop would fetch
                // the same message for ever. It leaves the message loop, not the loop over the
                // files.
                plat::PostQuitMessage(int32_t(msg.wParam));
                break;
            }
            plat::DispatchMessage(msg);
        }
        const int32_t kind = isRemoteUrl(filePath) ? CFileView::kTypeUrl : CFileView::kTypeFile;
        CIRecentFileSetting entry = FindRecentFileSetting(filePath, kind);
        // A file without a setting is skipped and the rest still open.
        if (!entry.get()) continue;
        // Account, interval and session path go into the entry first, because the view is opened
        // from it.
        entry.setUserName(session.getUserName());
        entry.setPassword(session.getPassword());
        entry.setUpdateInterval(session.getInterval());
        entry.setSessionPath(path.c_str());
        OpenViewFromSetting(entry, true, true, false, false);
    }
    // A message dispatched in the loop may already have destroyed the dialog's window, hence the
    // second test.
    if (dialogWindow && plat::IsWindow(dialogWindow)) plat::DestroyWindow(dialogWindow);
    EndRedrawLock(lock);
    // The repaint is requested after the lock has ended, so that what changed in the meantime gets
    // drawn.
    plat::InvalidateRect(GetHwnd(), nullptr, true);
}

// Asks for a session file, either to open one or to name a new one, and returns an empty string on
// cancel. The start folder is the one stored by the last session command.
std::u16string CMainFrame::AskSessionFileName(bool forOpen) {
    const plat::Hwnd focus = plat::GetFocus();
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Open;
    request.owner = GetHwnd();
    request.title = forOpen ? u"Open session" : u"Create session";
    if (m_config.get())
        if (CIRecentSettings recent = m_config.getRecentSettings();
            recent.get() && recent.getDirectories().get())
            request.initialFolder = recent.getDirectories().getSessionOpenDir();
    request.defaultExtension = u"vnsf";
    request.filter = u"Vuna session files (*.vnsf)|*.vnsf|";
    // Both cases use an open dialog. Without OFN_FILEMUSTEXIST a name that does not exist yet is
    // accepted, which creating a session needs.
    request.flags = plat::OFN_EXPLORER | plat::OFN_ENABLESIZING | (forOpen ? plat::OFN_FILEMUSTEXIST : 0);
    plat::FileDialogAnswer answer;
    const bool chosen = plat::FileDialog::Run(request, answer) && !answer.files.empty();
    // The focus goes back only to a window that still exists after the dialog.
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return chosen ? std::u16string(FilePathString(answer.files.front())) : std::u16string();
}

// Deletes the old session items and inserts the current list behind the fixed ones. If the menu or
// one of its popups is missing nothing happens; without recent settings the old items still go.
void CMainFrame::UpdateRecentSessionMenu() {
    const plat::HMenu file = m_menu ? plat::GetSubMenu(m_menu, 0) : nullptr;
    const plat::HMenu popup = file ? plat::GetSubMenu(file, kSessionsPosition) : nullptr;
    if (!popup) return;
    // The position stays the same because the items behind a deleted one move up: with 8 items,
    // position 5 is deleted three times.
    while (plat::GetMenuItemCount(popup) > kFixedSessionItems)
        plat::DeleteMenu(popup, uint32_t(kFixedSessionItems), plat::MF_BYPOSITION);
    const CIRecentSettings recent = m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
    if (!recent.get()) return;
    // Position and id both grow with the index, so entry 2 stands at position 7 with id 33128.
    // OnRecentSession turns the id back into the index, so the menu has to be rebuilt whenever the
    // list changes.
    for (uint64_t i = 0; i < recent.getRecentSessionCount() && i < kMaxRecentSessions; ++i)
        plat::InsertMenu(popup, uint32_t(kFixedSessionItems + int32_t(i)),
                         plat::MF_BYPOSITION | plat::MF_STRING, kFirstRecentSessionId + i,
                         MenuAccelLabel(size_t(i)) + u" " + MenuItemText(recent.getRecentSessionAt(i)));
}

plat::LResult CMainFrame::OnSessionOpen(MapCall&) {
    const std::u16string path = AskSessionFileName(true);
    if (path.empty()) return 0;
    // The folder is remembered before the session opens: "/logs/a.vnsf" stores "/logs/", which
    // AskSessionFileName offers next time.
    if (m_config.get())
        if (CIRecentSettings recent = m_config.getRecentSettings();
            recent.get() && recent.getDirectories().get())
            recent.getDirectories().setSessionOpenDir(path.substr(0, path.find_last_of(u'/') + 1).c_str());
    OpenSession(path, true);
    return 0;
}

plat::LResult CMainFrame::OnRecentSession(MapCall& call) {
    // The id 33128 gives index 2. An id below the first one wraps to a huge number, which the
    // range check below rejects.
    const uint64_t index = call.CommandId() - kFirstRecentSessionId;
    const CIRecentSettings recent = m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
    // A number past the list does nothing.
    if (!recent.get() || index >= recent.getRecentSessionCount()) return 0;
    OpenSession(recent.getRecentSessionAt(index), true);
    return 0;
}

}  // namespace vuna
