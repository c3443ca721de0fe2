// Closing views and the main window: the one prompt routine every close goes through, the close
// commands, the close of the frame, and the closes deferred while a local loop pumps messages.

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CloseProgressWindowOnce.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "dialogs/CWindowListDialog.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/FormatString.h"
#include "toolkit/ProgressDlg.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/PumpingWait.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerDeferredClose = 16;
constexpr int32_t kTypeSnippets = 4;
constexpr int32_t kContentRemoved = 3;
constexpr int32_t kContentSelectionKept = 4;

plat::MsgId UpdateAllViewsId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    return id;
}

plat::MsgId UpdateLineDetailsId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::UpdateLineDetails");
    return id;
}

int32_t TypeOf(const CFileView* view) {
    const CLargeFileView* list = view ? view->GetLogView() : nullptr;
    return list && list->GetRecentFile().get() ? list->GetRecentFile().getType() : 0;
}

std::u16string CurrentPathOf(const CFileView* view) {
    const CLargeFileView* list = view ? view->GetLogView() : nullptr;
    if (!list || !list->GetRecentFile().get()) return {};
    const char16_t* path = list->GetRecentFile().getCurrentPath();
    return path ? path : u"";
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The shared progress window stays out of the way of a question and comes back after it.
class ProgressHiddenForQuestion {
public:
    ProgressHiddenForQuestion() {
        if (CProgressDlg* progress = CloseProgressWindowOnce::Shared(); progress && progress->IsWindow()) {
            m_wasShown = plat::IsWindowVisible(progress->GetHwnd());
            m_stayHidden = std::exchange(progress->stayHidden, 1);
            plat::ShowWindow(progress->GetHwnd(), plat::SW_HIDE);
        }
    }
    ~ProgressHiddenForQuestion() {
        if (CProgressDlg* progress = CloseProgressWindowOnce::Shared(); progress && progress->IsWindow()) {
            progress->stayHidden = m_stayHidden;
            if (m_wasShown) plat::ShowWindow(progress->GetHwnd(), plat::SW_SHOWNOACTIVATE);
        }
    }
    ProgressHiddenForQuestion(const ProgressHiddenForQuestion&) = delete;
    ProgressHiddenForQuestion& operator=(const ProgressHiddenForQuestion&) = delete;

private:
    bool m_wasShown = false;
    int32_t m_stayHidden = 0;
};

int32_t AskQuestion(plat::Hwnd owner, const std::u16string& text, const char16_t* caption, uint32_t type) {
    const ProgressHiddenForQuestion hidden;
    return plat::MessageBox(owner, text, caption, type);
}

// Runs at the end of a scope, however the scope is left.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

}  // namespace

// ---- the prompt routine -------------------------------------------------------------------------

bool CMainFrame::QuerySaveOnClose(CFileView* fileView, bool removeFromDock) {
    if (!fileView || std::find(m_views.begin(), m_views.end(), fileView) == m_views.end()) return false;
    CLargeFileView* view = fileView->GetLogView();
    if (!view) return false;
    // A loop further up the stack may still use the view (a waiting filter, a run under the
    // progress window): the close is carried out once it has returned.
    if (PumpingWait::Depth() > 0) {
        DeferClose(fileView->GetHwnd());
        return false;
    }
    ++m_openMessageBoxes;
    const plat::Hwnd focus = plat::GetFocus();
    const plat::Hwnd frame = GetHwnd();
    // On every outcome, exceptions included: the focus back, the count down, the bars updated.
    const ScopeExit restore([this, focus, frame] {
        if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
        --m_openMessageBoxes;
        if (plat::IsWindow(frame)) {
            plat::SendMessage(frame, UpdateAllViewsId(), 64, 1);
            plat::SendMessage(frame, UpdateLineDetailsId(), 0, 0);
        }
    });
    const bool boxesDisabled = MacroRuntime::MessageBoxesDisabled().load();
    const std::u16string path = CurrentPathOf(fileView);
    const bool globalSnippets = fileView == m_globalSnippetView;
    const int32_t state = view->GetContentState();
    if (!globalSnippets && TypeOf(fileView) != kTypeSnippets &&
        (state == kContentRemoved || state == kContentSelectionKept) && !boxesDisabled) {
        ++m_openMessageBoxes;
        const int32_t answer = AskQuestion(GetHwnd(), FormatString(u"Save changes in file \n\"%s\"?", path),
                                           u"Save changes?", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
        --m_openMessageBoxes;
        if (answer == plat::IDCANCEL) return false;
        if (answer == plat::IDYES && !(m_saveAs ? m_saveAs(*view) : view->SaveAs(std::u16string())))
            return false;
    }
    // The macros' veto; with message boxes disabled nobody could answer it, so it does not count.
    if (view->HasMacroHandler(MacroHandler::OnClose) && !view->AskMacrosBeforeClose() && !boxesDisabled) {
        const int32_t answer =
            AskQuestion(GetHwnd(), FormatString(u"Extension denies close -- proceed anyway \n\"%s\"?", path),
                        u"Close anyway?", plat::MB_YESNO | plat::MB_ICONQUESTION);
        if (answer != plat::IDYES) return false;
    }
    // A view whose snippet view is no clone of another takes it along.
    if (const CIRecentFileSetting& entry = view->GetRecentFile();
        entry.get() && entry.getCurrentViewCount() == 0) {
        if (CFileView* snippets = FindViewByName(fileView, false); snippets && snippets != fileView) {
            view->UnlinkSnippetView();
            CloseViewByWindow(snippets->GetHwnd(), true);
        }
    }
    // The panes let go of the view.
    for (const ViewClosingHook& hook : m_viewClosingHooks) hook(fileView);
    RenumberClones(fileView);
    // The view's recent entry becomes the most recent one.
    if (::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
        recent && view->GetRecentFile().get()) {
        const int index = recent->IndexOfRecentFileSetting(view->GetRecentFile().get());
        if (index > 0) recent->MoveRecentFileSetting(uint64_t(index), 0);
    }
    {
        const plat::HCursor oldCursor = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
        view->StopFilter();
        view->OnLineFileEvents();
        view->OnFinalMessage();
        view->UnlinkSnippetView();
        const plat::Hwnd window = fileView->GetHwnd();
        ForgetView(fileView);
        if (removeFromDock) RemoveFromDock(window);
        // The per-file window deletes itself with its window.
        if (plat::IsWindow(window)) plat::DestroyWindow(window);
        if (m_windowList) m_windowList->UpdateViewList();
        plat::SetCursor(oldCursor);
    }
    return true;
}

void CMainFrame::CloseViewByWindow(plat::Hwnd window, bool removeFromDock) {
    if (CFileView* view = ViewFromWindow(window)) QuerySaveOnClose(view, removeFromDock);
}

bool CMainFrame::CloseSessionViews(const std::u16string& sessionPath) {
    std::vector<CFileView*> matching;
    for (CFileView* view : m_views) {
        const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
        const char16_t* session = entry.get() ? entry.getSessionPath() : nullptr;
        if (session && EqualNoCase(session, sessionPath)) matching.push_back(view);
    }
    for (CFileView* view : matching) QuerySaveOnClose(view, true);
    return !matching.empty();
}

void CMainFrame::CloseSnippetViews() {
    const std::vector<CFileView*> views = m_views;
    for (CFileView* view : views)
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end() && TypeOf(view) == kTypeSnippets)
            QuerySaveOnClose(view, true);
}

void CMainFrame::CloseAllButThis(plat::Hwnd keepWindow) {
    if (m_views.size() < 2) return;
    const bool wasClosingMany = std::exchange(m_closingMany, true);
    RedrawLock lock;
    BeginRedrawLock(lock, m_mainDockFrame.GetHwnd(), true, true, true);
    const int32_t count = int32_t(m_views.size()) - 1;
    CloseProgressWindowOnce progress(GetHwnd(), FormatString(u"Closing %d files ...", count), 0, count, 1000);
    const std::vector<CFileView*> views = m_views;
    int32_t closed = 0;
    for (CFileView* view : views) {
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
        if (view->GetHwnd() == keepWindow) continue;
        progress.SetProgress(closed, CurrentPathOf(view));
        plat::PumpPendingMessages();
        // The pass may have closed it already.
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
        if (!QuerySaveOnClose(view, true)) break;
        ++closed;
    }
    progress.Close();
    EndRedrawLock(lock);
    plat::SendMessage(GetHwnd(), UpdateAllViewsId(), 64, 1);
    m_closingMany = wasClosingMany;
    if (keepWindow && plat::IsWindow(keepWindow)) plat::SetFocus(keepWindow);
}

plat::LResult CMainFrame::OnCloseDelete(const std::u16string& path) {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return 0;
    const uint64_t count = recent->GetRecentFileSettingCount();
    for (uint64_t i = 0; i < count; ++i) {
        const CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
        const char16_t* file = entry.get() ? entry.getFilePath() : nullptr;
        if (file && path == file) {
            recent->MoveRecentFileSetting(i, count - 1);
            return 1;
        }
    }
    return 0;
}

plat::LResult CMainFrame::OnMoveDeleteFlag(plat::Hwnd closingWindow) {
    CFileView* closing = ViewFromWindow(closingWindow);
    if (!closing) return 0;
    const std::u16string path = closing->GetLogView()->GetFilePath();
    for (CFileView* other : m_views) {
        if (other == closing || other->GetLogView()->IsClosing()) continue;
        if (FileSystem::checkIdenticalPath(other->GetLogView()->GetFilePath(), path)) {
            other->GetLogView()->SetDeleteOnClose(true);
            return 1;
        }
    }
    return 0;
}

void CMainFrame::RemoveRecentFileEntries(const std::u16string& path) {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return;
    for (uint64_t i = recent->GetRecentFileSettingCount(); i-- > 0;) {
        const CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
        const char16_t* file = entry.get() ? entry.getFilePath() : nullptr;
        if (file && path == file) recent->RemoveRecentFileSetting(entry.get());
    }
}

void CMainFrame::RemoveFromDock(plat::Hwnd window) {
    SimpleTabControl* strip = m_mainDockFrame.FindStripHoldingWindow(window);
    if (!strip) return;
    strip->RemoveTab(strip->FindTab(window), false);
    if (strip->GetTabCount() > 0) return;
    DockFrame* leaf = m_mainDockFrame.FindLeafOfStrip(strip->GetHwnd());
    if (!leaf) return;
    if (DockFrame* parent = leaf->GetParentFrame()) {
        DockFrame* target = nullptr;
        parent->RemoveChild(leaf, target);
    } else {
        leaf->DestroyStrip();
    }
}

// ---- deferred closes ----------------------------------------------------------------------------

namespace {

plat::MsgId ResumeDeferredClosesMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::ResumeDeferredCloses");
    return id;
}

}  // namespace

void CMainFrame::DeferClose(plat::Hwnd window) {
    if (window &&
        std::find(m_deferredCloses.begin(), m_deferredCloses.end(), window) == m_deferredCloses.end())
        m_deferredCloses.push_back(window);
    // Posted, so that the close runs from the main loop, after the code around the wait is done.
    PumpingWait::WhenReturned(
        [frame = GetHwnd()] { plat::PostMessage(frame, ResumeDeferredClosesMessageId(), 0, 0); });
}

plat::LResult CMainFrame::OnResumeDeferredCloses(MapCall&) {
    if (PumpingWait::Depth() > 0) {
        DeferClose({});
        return 0;
    }
    const std::vector<plat::Hwnd> windows = std::exchange(m_deferredCloses, {});
    for (const plat::Hwnd window : windows) CloseViewByWindow(window, true);
    if (std::exchange(m_closePending, false)) plat::PostMessage(GetHwnd(), plat::WM_CLOSE, 0, 0);
    return 0;
}

void CMainFrame::OnDeferredCloseTimer() {
    if (MacroRuntime::CallInProgress().load() || PumpingWait::Depth() > 0) return;
    SetFrameTimer(kTimerDeferredClose, -1);
    plat::KillTimer(GetHwnd(), kTimerDeferredClose);
    m_closePending = false;
    plat::PostMessage(GetHwnd(), plat::WM_CLOSE, 0, 0);
}

bool CMainFrame::RefusedWhilePumping(plat::MsgId msg, plat::WParam wParam) const {
    if (msg != plat::WM_COMMAND || PumpingWait::Depth() == 0) return false;
    struct Range {
        uint32_t first, last;
    };
    // The commands that open or close views; the frame's own close (Exit, WM_CLOSE) is deferred.
    static constexpr Range kRefused[] = {
        {57601, 57602}, {32988, 32988}, {32972, 32972}, {32865, 32865}, {32891, 32891},
        {32973, 32973}, {32967, 32967}, {32977, 32980}, {33116, 33116}, {33124, 33124},
        {33146, 33146}, {33015, 33031}, {57616, 57631}, {33126, 33145}, {33184, 33203},
        {33085, 33104}, {32871, 32872}, {33034, 33034}, {32950, 32950}, {33070, 33070},
    };
    const uint32_t id = plat::LoWord(wParam);
    return std::any_of(std::begin(kRefused), std::end(kRefused),
                       [id](const Range& r) { return id >= r.first && id <= r.last; });
}

// ---- closing the main window --------------------------------------------------------------------

bool CMainFrame::CloseAllFiles() {
    if (!m_startupDone) {
        m_closeAfterStartup = true;
        return false;
    }
    if (m_closing) return false;
    // An automation call or a local loop still running: try again when it has returned.
    if (MacroRuntime::CallInProgress().load()) {
        MacroRuntime::StopRequested().store(true);
        if (m_findInFilesRunning.load()) m_findInFilesCancel.store(true);
        SetFrameTimer(kTimerDeferredClose, 100);
        return false;
    }
    if (PumpingWait::Depth() > 0) {
        m_closePending = true;
        DeferClose({});
        return false;
    }
    m_closing = true;
    const ScopeExit reentry([this] { m_closing = false; });
    // A running find in files ends first; the loop waits for it with short time-outs.
    {
        CloseProgressWindowOnce progress(GetHwnd(), u"Cancel search...", 0, 0, 500);
        if (m_findInFilesRunning.load()) {
            const PumpingWait pumping;
            m_findInFilesCancel.store(true);
            m_findInFilesStop.store(true);
            bool quit = false;
            while (m_findInFilesRunning.load()) {
                // A quit met here is posted again; the wait goes on without pumping.
                if (!quit) quit = !plat::PumpPendingMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            m_findInFilesCancel.store(false);
        }
    }
    // The macro engine goes before the views: no macro runs while they close.
    if (!m_macrosDisabled) MacroRuntime::SetRunner({});
    StopMacroEngine();
    CloseSnippetViews();
    SaveOpenedFiles();
    SaveWindowPosition();
    for (const ViewClosingHook& hook : m_viewClosingHooks) hook(nullptr);

    const bool wasClosingMany = std::exchange(m_closingMany, true);
    RedrawLock lock;
    BeginRedrawLock(lock, m_mainDockFrame.GetHwnd(), true, true, true);
    {
        const int32_t count = int32_t(m_views.size());
        CloseProgressWindowOnce progress(GetHwnd(), FormatString(u"Closing %d files...", count), 0, count,
                                         500);
        int32_t handled = 0;
        while (!m_views.empty()) {
            CFileView* first = m_views.front();
            ++handled;
            progress.SetProgress(
                handled, FormatString(u"%d remaining: %s", int32_t(m_views.size()), CurrentPathOf(first)));
            plat::PumpPendingMessages();
            if (m_views.empty()) break;
            first = m_views.front();
            if (!QuerySaveOnClose(first, true)) {
                plat::SendMessage(GetHwnd(), UpdateAllViewsId(), 64, 1);
                m_closingMany = wasClosingMany;
                EndRedrawLock(lock);
                return false;
            }
        }
    }
    plat::SendMessage(GetHwnd(), UpdateAllViewsId(), 64, 1);
    m_closingMany = wasClosingMany;
    EndRedrawLock(lock);
    if (::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr) {
        // Each statistics pane's query, read back by the next start.
        m_statisticPanes.StoreQueries(m_config.getRecentSettings());
        StoreFavoriteFiles();
        for (uint64_t i = recent->GetRecentFileSettingCount(); i-- > 0;) {
            const CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
            if (entry.get() && entry.getType() == kTypeSnippets) recent->RemoveRecentFileSetting(entry.get());
        }
    }
    return true;
}

// ---- handlers -----------------------------------------------------------------------------------

plat::LResult CMainFrame::OnMapFileClose(MapCall&) {
    QuerySaveOnClose(GetActiveView(true), true);
    return 0;
}

plat::LResult CMainFrame::OnMapCloseAll(MapCall&) {
    const bool wasClosingMany = std::exchange(m_closingMany, true);
    const std::vector<CFileView*> views = m_views;
    for (CFileView* view : views) {
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
        if (!QuerySaveOnClose(view, true)) break;
    }
    m_closingMany = wasClosingMany;
    plat::SendMessage(GetHwnd(), UpdateAllViewsId(), 64, 1);
    return 0;
}

plat::LResult CMainFrame::OnMapCloseAllButThis(MapCall&) {
    CloseAllButThis(GetActiveViewWindow(true));
    return 0;
}

plat::LResult CMainFrame::OnMapMoveDeleteFlag(MapCall& call) {
    // The closing view sends its per-file window in wParam.
    const plat::Hwnd window =
        plat::Hwnd::FromParam(uintptr_t(call.wParam ? call.wParam : uintptr_t(call.lParam)));
    return OnMoveDeleteFlag(window);
}

plat::LResult CMainFrame::OnMapCloseDelete(MapCall& call) {
    const char16_t* path = plat::UnpackPointer<const char16_t>(call.wParam);
    return path ? OnCloseDelete(path) : 0;
}

plat::LResult CMainFrame::OnMapTabCloseItem(MapCall& call) {
    CloseViewByWindow(plat::Hwnd::FromParam(uintptr_t(call.lParam)), true);
    return 0;
}

}  // namespace vuna
