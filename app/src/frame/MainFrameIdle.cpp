// The frame's message filter, idle work, timers and command states.

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/InstallPaths.h"
#include "app/KeyBindings.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "config/ConfigFiles.h"
#include "config/ConfigInterfaces.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/shell/Shell.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowPlacement.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerHousekeeping = 3;
constexpr uint32_t kTimerUpdateAllViews = 4;
constexpr uint32_t kTimerPopup = 6;
constexpr uint32_t kTimerMacroFiles = 7;
constexpr uint32_t kTimerSharedConfig = 8;
// Ids 9 to 13 form a pool of one-shot timers, so at most five macros can wait at a time. OnTimer
// spells these ids out in its case labels, which must follow a change of the range.
constexpr uint32_t kTimerFirstMacro = 9;
constexpr uint32_t kTimerLastMacro = 13;
constexpr uint32_t kTimerSharedConfigAfterUpdate = 14;
constexpr uint32_t kTimerRemoteOpen = 15;
constexpr uint32_t kTimerDeferredClose = 16;
constexpr uint64_t kIdleGraceMs = 300;
constexpr uint32_t kTempFilesRecordTicks = 10;
constexpr uint32_t kCommandAppExit = 57665;
constexpr std::u16string_view kMacroPrefix = u"Macros.";

// The key state is negative while the key is held; the toggle bit at the low end has no influence
// on the sign.
bool Down(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

}  // namespace

// ---- filter ----

bool CMainFrame::PreTranslateMessage(plat::Msg& msg) {
    // The steps below run in a fixed order: window list, accelerators, dialog navigation, menu
    // bar, then bindings. The first one that returns true consumes the message, so moving a step
    // changes who wins a key that several of them know.
    const bool escape = msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE;
    // The window list closes on Esc, and its control still sees the key.
    if (escape && m_windowListDialog && plat::IsWindow(m_windowListDialog) &&
        (msg.hwnd == m_windowListDialog || plat::IsChild(m_windowListDialog, msg.hwnd))) {
        // Posted rather than sent, so the dialog handles the cancel only after this key message
        // has been passed on to its control.
        plat::PostMessage(m_windowListDialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
        return false;
    }
    // Esc in a pane stays the pane's own key: it does not clear the view's selection.
    const bool escapeInPane = escape && IsPaneWindow(msg.hwnd);
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN ||
         msg.message == plat::WM_CHAR) &&
        !escapeInPane) {
        if (m_accelerators && plat::TranslateAccelerator(GetHwnd(), m_accelerators, msg)) return true;
    }
    // The window list's own keyboard navigation.
    if (m_windowListDialog && plat::IsWindow(m_windowListDialog) &&
        plat::IsDialogMessage(m_windowListDialog, msg))
        return true;
    // The menu bar's keyboard access comes after the accelerators.
    if (m_commandBar.IsWindow() && m_commandBar.TranslateKey(msg)) return true;
    // Alt without Ctrl arrives as a system key: Alt bindings are looked up there too, or the
    // bindings the key names allow ("Alt-X") would never run.
    if (msg.message != plat::WM_KEYDOWN && msg.message != plat::WM_SYSKEYDOWN) return false;

    // Only a plain key-down counts here: Alt+F4 arrives as WM_SYSKEYDOWN and goes past this test.
    // The pane gets the key by a direct send and the message ends here. Without a remembered pane,
    // F4 is looked up among the bindings like other keys.
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_F4) {
        if (const plat::Hwnd pane = GetRememberedPane()) {
            plat::SendMessage(pane, plat::WM_KEYDOWN, msg.wParam, msg.lParam);
            return true;
        }
    }
    // The modifiers are read at the moment of the lookup and are not part of the message. A
    // binding "Macros.Foo" makes RunMacro get "Foo"; a binding without that prefix still ends the
    // message, while an unbound key returns false and travels on.
    const std::u16string binding = FindKeyBinding(Down(plat::VK_MENU), Down(plat::VK_CONTROL),
                                                  Down(plat::VK_SHIFT), uint32_t(msg.wParam));
    if (binding.empty()) return false;
    // Only macros run from a binding; any other bound key is swallowed.
    if (binding.starts_with(kMacroPrefix)) RunMacro(binding.substr(kMacroPrefix.size()));
    return true;
}

void CMainFrame::RunMacro(const std::u16string& name) { MacroRuntime::Run(name); }

// ---- idle ----

bool CMainFrame::OnIdle() {
    // The states are gathered and stored first, so that the tool bar update on the next line works
    // from those of this pass and not of the one before.
    UpdateCommandStates(m_forceUpdate);
    m_commandUi.UIUpdateToolBar(false);

    const uint64_t now = plat::GetTickCount64();
    // The grace period counts from the first idle pass, not from the program start. If that pass
    // came at tick 1000, passes up to tick 1299 leave after the command states, and one at 1300 is
    // the first to reach the panes.
    if (!m_idleStarted) {
        m_idleStarted = true;
        m_firstIdleTick = now;
    }
    // The first bursts of the start-up go by without the status panes.
    if (now - m_firstIdleTick < kIdleGraceMs) return false;
    UpdateStatusPanes();
    StoreFramePositions();

    // The rights of the process are queried once and the result is kept. It holds only for an
    // administrator whose process is not elevated; for others a restart is never offered.
    if (!m_elevationChecked) {
        m_elevationChecked = true;
        // A failed query counts as no: the question is skipped.
        m_elevationApplies = !m_elevationCheck.isElevated() && m_elevationCheck.isAdministrator();
    }
    // Called in each later pass as well, so that views opened afterwards are examined too. Views
    // already asked about are skipped inside, which keeps the repeated call from repeating the
    // question.
    if (m_elevationApplies) AskForElevation();
    return false;
}

void CMainFrame::StoreFramePositions() {
    m_statisticPanes.StoreGraphConfigs(m_config);
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    // Without a configuration there is no list to trim. With one, the list is cut back only when
    // it has grown past kMaxRecentFileSettings.
    if (!recent) return;
    if (recent->GetRecentFileSettingCount() > kMaxRecentFileSettings)
        recent->TruncateRecentFileSetting(kMaxRecentFileSettings);
}

// Shows at most one question per call, for the first unasked view whose file needs more rights.
// With views A, B and C where B and C need them, B triggers the question, and then all three are
// marked, so C causes no second box in the next idle pass.
void CMainFrame::AskForElevation() {
    for (CFileView* fileView : m_views) {
        if (m_elevationAsked.count(fileView)) continue;
        const CLargeFileView* view = fileView->GetLogView();
        if (!view || !m_elevationCheck.needsElevation(view->GetFilePath())) continue;
        const int32_t answer = plat::MessageBox(
            GetHwnd(),
            u"One or more files require admin rights for reading!\nDo you want to restart the application in "
            u"admin mode?",
            u"File access needs elevated rights!", plat::MB_ICONQUESTION | plat::MB_YESNO);
        if (answer == plat::IDYES) {
            // Stored before the second process is started, and kept even if that start fails.
            SaveWindowPosition();
            const std::u16string executable = plat::Shell::GetExecutablePath();
            if (!executable.empty() &&
                m_elevationCheck.startElevated(ElevationCheck::RestartArguments(executable))) {
                // Only a successful start ends this process; after a failure the program stays
                // open and a message is written. The exit is posted, so the loop below still marks
                // the views before the command is handled.
                plat::PostMessage(GetHwnd(), plat::WM_COMMAND, kCommandAppExit, 0);
            } else {
                Orvik::DebugMessenger::getInstance().writeMessage(
                    u"The program could not be started elevated");
            }
        }
        break;
    }
    // Whatever the answer, no view is asked twice.
    for (CFileView* fileView : m_views) m_elevationAsked.insert(fileView);
}

// ---- timers ----

void CMainFrame::SetFrameTimer(uint32_t id, int32_t periodMs) {
    // An unchanged period returns early, which matters because setting a timer again would restart
    // its countdown. Two calls with 1000 therefore leave the first countdown running. A negative
    // period stops the timer, and an id beyond the table is ignored.
    if (id >= m_timerPeriods.size() || m_timerPeriods[id] == periodMs) return;
    if (periodMs < 0) {
        plat::KillTimer(GetHwnd(), id);
    } else {
        plat::SetTimer(GetHwnd(), id, uint32_t(periodMs));
    }
    m_timerPeriods[id] = periodMs;
}

// Returns false when the same name already waits or when no id of the pool is free. If ids 9 and
// 10 are taken, the new macro gets 11. The name is stored under the id, which is how OnTimer finds
// it again.
bool CMainFrame::ScheduleMacro(const std::u16string& name, int32_t delayMs) {
    for (const auto& [id, waiting] : m_scheduledMacros)
        if (waiting == name) return false;
    for (uint32_t id = kTimerFirstMacro; id <= kTimerLastMacro; ++id) {
        if (m_scheduledMacros.count(id)) continue;
        m_scheduledMacros[id] = name;
        // A new schedule on a free id always starts its timer afresh.
        m_timerPeriods[id] = -1;
        // A negative delay would mean "stop" to SetFrameTimer and leave the macro waiting without
        // a timer, so it is raised to 0.
        SetFrameTimer(id, std::max(delayMs, 0));
        return true;
    }
    return false;
}

void CMainFrame::ApplySettingsToAllViews() {
    ++m_settingsApplyCount;
    // Kept with what others marked: a merged shared gallery waits for the next update.
    MarkChangedSettings(uint32_t(m_updateKind));
    ApplyChangedSettings();
}

plat::LResult CMainFrame::OnTimer(MapCall& call) {
    const uint32_t id = uint32_t(call.wParam);
    switch (id) {
        case kTimerHousekeeping:
            OnHousekeepingTimer();
            break;
        case kTimerUpdateAllViews:
            // Timers repeat until they are killed, so a one-shot timer is stopped before its work.
            // This also records the period as -1; otherwise a later request with the same period
            // would be taken for unchanged and start nothing.
            SetFrameTimer(kTimerUpdateAllViews, -1);
            ApplySettingsToAllViews();
            break;
        case kTimerFirstMacro + 0:
        case kTimerFirstMacro + 1:
        case kTimerFirstMacro + 2:
        case kTimerFirstMacro + 3:
        case kTimerLastMacro: {
            SetFrameTimer(id, -1);
            const auto found = m_scheduledMacros.find(id);
            // A tick may find no entry for its id; then there is nothing to run.
            if (found == m_scheduledMacros.end()) break;
            // The name is copied out and the entry erased before the macro runs. ScheduleMacro
            // refuses a name that still waits, so a macro that schedules itself again depends on
            // this order.
            const std::u16string name = found->second;
            m_scheduledMacros.erase(found);
            RunMacro(name);
            break;
        }
        case kTimerSharedConfigAfterUpdate:
        // Both ids share one handler, which receives the id and can tell them apart.
        case kTimerSharedConfig:
            OnSharedConfigTimer(id);
            break;
        case kTimerDeferredClose:
            OnDeferredCloseTimer();
            break;
        case kTimerPopup:
            OnLinePopupTimer();
            break;
        case kTimerRemoteOpen:
            OnRemoteOpenTimer();
            break;
        case kTimerMacroFiles:
            OnMacroFilesTimer();
            break;
        default:
            break;
    }
    return 0;
}

void CMainFrame::OnRemoteOpenTimer() {
    // Polls a flag that is set elsewhere and runs the cancel callback from the timer. Nothing is
    // reset here, so the callback runs again on each tick for as long as the flag stays set.
    if (m_remoteOpenCancelRequest && m_remoteOpenCancelRequest->load() && m_remoteOpenCancel)
        m_remoteOpenCancel();
}

void CMainFrame::OnHousekeepingTimer() {
    // The names collect in a set, so a file reported on several ticks is held once.
    for (std::u16string& name : FileSystem::getTempFileList()) m_tempFiles.insert(std::move(name));
    // Written every tenth second only: the list is a file shared by every instance.
    if (++m_housekeepingTicks % kTempFilesRecordTicks == 0) RecordTempFiles();
    // A deadline of 0 means that no message is due to vanish. The check runs only on ticks, so a
    // text with deadline 5000 goes at the first tick at or after 5000, not exactly then.
    if (m_pane1Deadline && plat::GetTickCount64() >= m_pane1Deadline) {
        m_pane1Deadline = 0;
        SetStatusPaneText(kMessagePane, u"");
    }
    UpdateStatusPanes();
}

// Adds the names not yet recorded to the list on disk by loading it, merging and saving. Returns
// true also when there is nothing new, without touching the file. After a failure the names stay
// unrecorded, so the next call tries them again.
bool CMainFrame::RecordTempFiles() {
    std::vector<std::u16string> fresh;
    for (const std::u16string& name : m_tempFiles)
        if (!m_recordedTempFiles.count(name)) fresh.push_back(name);
    if (fresh.empty()) return true;

    // A path set in m_tempFilesList takes precedence over the one of the installation.
    const std::u16string& path =
        m_tempFilesList.empty() ? InstallPaths::Get().tempFilesList : m_tempFilesList;
    // Another instance may have written the list since: its entries are kept.
    const config::ConfigFiles::File file = config::ConfigFiles::load(path, TempStorage::kTypeId);
    CITempStorage storage(file.base ? file.base->getRoot() : nullptr, false);
    TempStorage* list = storage.get();
    if (!list) return false;
    const uint32_t self = uint32_t(::getpid());
    for (const std::u16string& name : fresh) {
        // An entry counts as present only if both path and process id match. The same path
        // recorded by process 100 does not keep process 200 from adding an entry of its own.
        bool present = false;
        for (uint64_t i = 0, n = list->GetTempFileCount(); i < n && !present; ++i) {
            const CITempFileEntry entry(list->GetTempFileAt(i), false);
            present = entry.get() && entry.getPath() && name == entry.getPath() &&
                      uint32_t(entry.getProcessId()) == self;
        }
        if (present) continue;
        CITempFileEntry entry(list->AddNewTempFile(), false);
        // Leaves before the save, so the entries added so far do not reach the disk.
        if (!entry.get()) return false;
        entry.setPath(name.c_str());
        entry.setProcessId(int(self));
    }
    if (!config::ConfigFiles::save(file)) {
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"The list of temporary files could not be written: %s", path);
        return false;
    }
    // Marked only once the save has succeeded; doing it earlier would drop the names from later
    // attempts.
    m_recordedTempFiles.insert(fresh.begin(), fresh.end());
    return true;
}

bool CMainFrame::MainWindowMinimized() { return IsWindow() && plat::IsIconic(GetHwnd()); }

// ---- command states ----

CommandStateInputs CMainFrame::GatherCommandStateInputs() {
    // Collects a snapshot in two parts: first what concerns the whole program, then what depends
    // on the active view. UpdateCommandStates derives both the enabled and the checked states from
    // it.
    CommandStateInputs in;
    in.one = !m_views.empty();
    in.two = m_views.size() >= 2;
    in.macroRunning = MacroRuntime::Running().load();
    // Until a new-version check offers an address, the download address of the environment does.
    in.newerVersion = !UpdateDownloadAddress().empty();
    // Read from the window itself instead of a remembered flag, so the command shows what is
    // really in effect.
    in.topmost = (plat::GetWindowLong(GetHwnd(), plat::GWL_EXSTYLE) & plat::WS_EX_TOPMOST) != 0;
    // The style bit is the bar's own setting and stays set while the frame around it is hidden.
    in.statusBar =
        m_statusBar && (plat::GetWindowLong(m_statusBar->GetHwnd(), plat::GWL_STYLE) & plat::WS_VISIBLE);
    in.help = HelpAvailable();
    if (::AppConfig* config = m_config.get()) {
        in.showTabs = config->GetShowTabs();
        in.selectInAllViews = config->GetBroadcastQuickSelects();
        in.startImmediateFind = config->GetQuickSelectImmediateFind();
        in.findInAllViews = config->GetQuickSelectFindEverywhere();
        in.extendedDoubleClick = config->GetQuickSelectExtendedDoubleClick();
        // Child getters hand out a reference of their own, which the wrappers release.
        if (const CIAppearance appearance(config->GetAppearance(), false); appearance.get()) {
            in.showFullFileNames = appearance.getShowFullFileNames();
            in.showLineNumbers = appearance.getShowLineNumbers();
            in.showDeltaTimes = appearance.getShowDeltaTimeStamps();
            in.ipHighlighting = appearance.getIpHighlighting();
        }
        if (const CISharedConfig shared(config->GetSharedConfig(), false); shared.get()) {
            const char16_t* remote = shared.getRemoteId();
            const char16_t* key = shared.getEncryptionID();
            // A null pointer and an empty text both count as no id.
            in.sharedRemoteId = remote && *remote;
            in.sharedEncryptionId = key && *key;
        }
    }
    in.findInFilesRunning = m_findInFilesRunning.load();
    in.favoriteFiles = !m_favoriteFiles.Entries().empty();
    in.favoriteSets = !m_menuFavoriteSets.empty();
    in.portable = m_startupFolders && m_startupFolders->portable;
    // Starts false when there are no views. One view that does not follow its end, or has no log
    // view, is enough to make it false.
    in.tailAll = in.one;
    for (CFileView* each : m_views)
        if (const CLargeFileView* other = each->GetLogView(); !other || !other->IsFollowingTail())
            in.tailAll = false;
    CFileView* fileView = GetActiveView(true);
    CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
    // Without a log view the remaining fields keep their defaults, and the output pane is not
    // asked for a selection either.
    if (!view) return in;
    VirtualLineFile* file = view->GetLineFile();
    in.view = true;
    in.usable = file != nullptr;
    in.remote = view->GetRemoteFile() != nullptr;
    // An empty file or a negative focus line means there is no current line to act on.
    in.currentLine = in.currentLinePosition = file && view->GetFocusLine() >= 0 && view->GetLineCount() > 0;
    in.timePattern = view->HasTimestampFormat();
    in.deltaBase = view->GetDeltaBase() != -1;
    in.hexDump = view->IsHexMode();
    in.deleteOnClose = view->GetDeleteOnClose();
    in.encoding = file ? file->GetEncoding() : -1;
    in.tail = view->IsFollowingTail();
    // Checked while the line file searches triggers; the switch can be thrown whenever there is a file.
    in.triggers = file && file->HasTriggers();
    in.triggersOn = file != nullptr;
    const CIRecentFileSetting& recent = view->GetRecentFile();
    // A view without a recent-file entry is treated as a plain file. The kind also decides the
    // favorite match further down.
    const int32_t kind = recent.get() ? recent.getType() : CFileView::kTypeFile;
    if (recent.get()) {
        in.watchMode = recent.getStopWatchMode();
        const char16_t* session = recent.getSessionPath();
        in.sessionFile = session && *session;
        in.splitPart = recent.getSplitCount() > 0;
        const char16_t* filter = recent.getFilter();
        in.recentFilter = (filter && *filter) || view->GetContentFilter().get();
    }
    in.kind4 = kind == CFileView::kTypeSnippets;
    const int32_t content = view->GetContentState();
    in.filtered = content == CLargeFileView::kContentFiltered;
    const bool changed =
        content == CLargeFileView::kContentRemoved || content == CLargeFileView::kContentSelectionKept;
    // Filtered, removed and kept-selection contents are both derived and savable. Appended content
    // is savable but not derived, and a snippet view is never savable, whatever its content.
    in.derived = in.filtered || changed;
    in.savable = (in.filtered || changed || content == CLargeFileView::kContentAppended) && !in.kind4;
    in.matches = view->GetFindMatchCount() > 0;
    in.filterRunning = view->IsFilterRunning();
    in.lastFind = view->CanRepeatFind();
    in.quickSelection = !view->GetQuickHighlightString().empty();
    in.syncLock = recent.get() && recent.getLockSync();
    // Clear applies to a view with lines; Reset to one that was cleared.
    in.clearable = view->HasContent();
    in.cleared = in.resettable = view->IsCleared();
    in.favorite = false;
    // Type and path must both match: a favorite with the same path but another type does not
    // count.
    for (const RecentDocumentList::Entry& favorite : m_favoriteFiles.Entries())
        in.favorite = in.favorite || (favorite.type == kind && favorite.path == view->GetFilePath());
    if (file) {
        in.selection = !file->Selection().IsEmpty();
        in.findRunning = file->IsFindRunning();
        in.snippets = !file->SnippetRanges().IsEmpty();
        in.bookmarks = !file->GetBookmarks().empty();
        in.history = !file->PreviousSelection().IsEmpty();
        in.nullBytes = file->ContainsNul();
    }
    // Snippet views are not locked against changes in this program: Locked never holds.
    in.locked = false;
    // Widens the selection to the output pane, but only while the focus is in it and the view has
    // none. The pane's text is thus not put together in every idle pass.
    in.anySelection = in.selection;
    if (const plat::Hwnd focus = plat::GetFocus();
        !in.anySelection && focus && m_outputPane.IsWindow() &&
        (focus == m_outputPane.GetHwnd() || plat::IsChild(m_outputPane.GetHwnd(), focus))) {
        std::u16string selected;
        m_outputPane.WriteLines(true, selected);
        in.anySelection = !selected.empty();
    }
    return in;
}

void CMainFrame::UpdateCommandStates(bool force) { UpdateCommandStates(GatherCommandStateInputs(), force); }

namespace {

// The table's later entry of an id wins. Applying the earlier ones too would flip such an id on
// every update and have the menus and tool bar redrawn in every idle pass for nothing.
std::vector<CommandState> FinalStates(std::vector<CommandState> states) {
    // Each id keeps the place of its first entry and takes the value of its last. From A on, B on,
    // A off comes A off, B on.
    std::vector<CommandState> final;
    for (const CommandState& state : states) {
        auto same =
            std::find_if(final.begin(), final.end(), [&](const CommandState& s) { return s.id == state.id; });
        if (same == final.end()) {
            final.push_back(state);
        } else {
            same->on = state.on;
        }
    }
    return final;
}

// The commands whose work is not built yet; the table does not change while the program runs.
const std::vector<uint32_t>& CommandsWithoutWork() {
    // Built at the first call and then reused, so the whole command map is not walked in each idle
    // pass.
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> found;
        for (const plat::UpdateUiEntry& entry : CommandUiMap())
            if (!CMainFrame::CommandHasWork(entry.id)) found.push_back(entry.id);
        return found;
    }();
    return ids;
}

}  // namespace

void CMainFrame::UpdateCommandStates(const CommandStateInputs& inputs, bool force) {
    std::vector<CommandState> enable = CommandEnableStates(inputs);
    // Last, so that no row of the state table enables a command without its work.
    for (const uint32_t id : CommandsWithoutWork()) enable.push_back({id, false});
    for (const CommandState& state : FinalStates(std::move(enable))) {
        m_commandUi.UIEnable(state.id, state.on);
        // Marks the id even when its state did not change, so a forced update shows all of them
        // again.
        if (force) m_commandUi.UIMarkDirty(state.id);
    }
    // The commands without work are withheld only from the enable list above; their check marks
    // still follow the table.
    for (const CommandState& state : FinalStates(CommandCheckStates(inputs))) {
        m_commandUi.UISetCheck(state.id, state.on ? 1 : 0);
        if (force) m_commandUi.UIMarkDirty(state.id);
    }
}

}  // namespace vuna
