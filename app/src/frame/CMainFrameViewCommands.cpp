// The view commands: what the frame does with the active view for each command of the view, and
// the frame's answers that the views' own commands rely on.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/frame/CMainFrame.h"
#include "app/frame/ViewCommandTarget.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "find/CGotoDialog.h"
#include "orvik/ClipboardHelper.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "toolkit/TitleTip.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/PaneOutput.h"
#include "views/PositionSyncRecord.h"
#include "views/SourceReference.h"
#include "views/ViewCommands.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

// Connects the view commands to the active view and answers requests that views make of the frame.
// ViewCommand builds a FrameViewCommandTarget for one command and lets RunFrameViewCommand decide
// which of its methods to call; these forward to the log view, the frame or the window with the
// focus. The rest covers the go-to dialog, the spreading of a position from one view to the
// others, and the focus remembered when the program is deactivated. Go-to and synchronisation each
// keep a function-local static that is shared by the whole process.
bool KeyHeld(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

// Null handles on either side give false. The equality test is needed because IsChild is false for
// a window compared with itself.
bool IsOrInside(plat::Hwnd window, plat::Hwnd focus) {
    return window && focus && (window == focus || plat::IsChild(window, focus));
}

// The slot starts empty, which makes OpenGotoDialog run the real modal dialog; setting an empty
// runner brings that back.
CMainFrame::GotoDialogRunner& GotoRunnerSlot() {
    static CMainFrame::GotoDialogRunner runner;
    return runner;
}

// The caption and label of each go-to kind; the dialog's own defaults are those of a line.
struct GotoTexts {
    const char16_t* title;
    const char16_t* label;
};
// The rows are picked by the go-to kind used as an index, so their order has to match the kinds:
// line, offset, then time.
constexpr GotoTexts kGotoTexts[] = {
    {u"Goto line", u"Line number:"},
    {u"Goto file offset (bytes)", u"Fi&le offset:"},
    {u"Goto time", u"Ti&me offset:"},
};

}  // namespace

// The active view of the frame and the frame around it, as the view commands use them.
class FrameViewCommandTarget final : public ViewCommandTarget {
public:
    // The view is looked up once and kept, so all steps of one command act on the same view even
    // if a dialog changes the active one meanwhile. The target is meant to live for a single
    // command, as it holds plain pointers that it does not own.
    explicit FrameViewCommandTarget(CMainFrame& frame)
        : m_frame(frame),
          m_fileView(frame.GetActiveView(true)),
          m_view(m_fileView ? m_fileView->GetLogView() : nullptr) {}

    // This has to be asked first: most methods below use m_view without a test of their own and
    // must not be called when it is null.
    bool HasView() override { return m_view != nullptr; }
    // The constructor passes true where this passes false, so a target can have a view and still
    // answer no here.
    bool ViewHasFocus() override { return m_frame.GetActiveView(false) != nullptr; }
    bool ShiftHeld() override { return KeyHeld(plat::VK_SHIFT); }
    bool ControlHeld() override { return KeyHeld(plat::VK_CONTROL); }
    bool RunViewTableCommand(int32_t id) override { return RunViewCommand(*m_view, id); }
    bool HasLastFind() override { return m_view->CanRepeatFind(); }
    void RepeatLastFind() override { m_view->RepeatLastFind(); }
    bool GotoNextMatch() override { return m_view->GoToNextMatch(); }
    bool GotoPreviousMatch() override { return m_view->GoToPreviousMatch(); }
    bool HasQuickHighlight() override { return !m_view->GetQuickHighlightString().empty(); }
    void FindQuickHighlight() override { m_view->QuickFindSelection(); }
    void StopFind() override { m_view->StopFind(); }
    void SendClipboardCopy(bool append) override {
        // The copy goes to whatever window has the focus, which need not be the log view; without
        // a focused window nothing is copied. The flag travels as 1 for append and 0 for replace.
        if (const plat::Hwnd focus = plat::GetFocus())
            plat::SendMessage(focus, ClipboardCopyMessageId(), append ? 1 : 0, 0);
    }
    void Save() override { m_view->Save(false); }
    bool SaveAs() override { return m_view->SaveAs({}); }
    std::u16string SaveCopyAs() override { return m_view->SaveCopyAs({}); }
    std::u16string SaveSelectionAs() override { return m_view->SaveSelectionAs({}); }
    void KeepSelectionOnly() override { m_view->KeepSelectionOnly(); }
    void DeleteSelection() override { m_view->DeleteSelection(); }
    void ToggleDeleteOnClose() override { m_view->SetDeleteOnClose(!m_view->GetDeleteOnClose()); }
    bool HasActiveContentFilter() override { return m_view->HasActiveContentFilter(); }
    bool ShowsFilteredFile() override { return m_view->ShowsFilteredFile(); }
    void BackToOrigin() override { m_view->SuspendContentFilter(); }
    void ApplyContentFilter() override { m_view->ApplyContentFilter(); }
    void OpenContentFilterDialog() override { m_view->EditContentFilter(); }
    // Returns true only when the focus is in one of the two panes, which tells the caller that the
    // command has been used up and must not go on to the view.
    bool ClearFocusedOutputPane() override {
        const plat::Hwnd focus = plat::GetFocus();
        for (CLogView* pane : {&m_frame.OutputPane(), &m_frame.MacroPane()}) {
            if (pane->IsWindow() && IsOrInside(pane->GetHwnd(), focus)) {
                plat::SendMessage(pane->GetHwnd(), plat::WM_COMMAND, plat::WParam(ePaneClear), 0);
                return true;
            }
        }
        return false;
    }
    void Reload(bool full) override { m_view->UpdateNow(full ? 1 : 0); }
    void SetDeltaTimeBase() override { m_view->ToggleDeltaBase(); }
    void ClearDeltaTimeBase() override { m_view->ClearDeltaTimeBase(); }
    void ToggleStopWatchMode() override { m_view->ToggleStopWatch(); }
    void FindDeltaTimes() override { m_view->FindDeltaTimesInRange(); }
    bool ToggleLockSync() override {
        m_view->ToggleLockSync();
        return m_view->IsLockSync();
    }
    void UpdateLocalToolbar() override { m_view->UpdateToolbar(); }
    void SendPositionSync() override { m_view->SendPositionSync(); }
    bool IsHexMode() override { return m_view->IsHexMode(); }
    void SetHexMode(bool on) override { m_view->SetHexMode(on); }
    std::vector<std::u16string> CodePageNames() override { return GetCodePageNames(); }
    // The code page goes to the open file and to the view's stored entry, each only if present.
    // The repaint comes last so that the lines are drawn with the new code page.
    void SetEncoding(const std::u16string& codePage) override {
        if (VirtualLineFile* file = m_view->GetLineFile()) file->SetCodePage(codePage);
        if (CIRecentFileSetting entry = m_view->GetRecentFile(); entry.get())
            entry.setEncoding(codePage.c_str());
        m_view->InvalidateAll();
    }
    void OpenNextSplitFile(bool next) override {
        plat::SendMessage(m_view->GetHwnd(), OpenNextMessageId(), next ? 1 : 0, 0);
    }
    // The stored entry's path wins when it is neither null nor empty; otherwise the view's own
    // file path is returned.
    std::u16string CurrentPath() override {
        const CIRecentFileSetting& entry = m_view->GetRecentFile();
        if (entry.get() && entry.getCurrentPath() && *entry.getCurrentPath()) return entry.getCurrentPath();
        return m_view->GetFilePath();
    }
    int64_t CurrentLine() override { return m_view->GetFocusLine(); }
    std::u16string SessionPath() override {
        const CIRecentFileSetting& entry = m_view->GetRecentFile();
        return entry.get() && entry.getSessionPath() ? std::u16string(entry.getSessionPath())
                                                     : std::u16string();
    }

    void OpenFindDialog(int32_t mode) override { m_frame.OpenFindDialog(mode); }
    void OpenGotoDialog(int32_t kind) override { m_frame.OpenGotoDialog(kind); }
    void CloneView() override { m_frame.CloneView(m_fileView); }
    void OpenWindowList() override { m_frame.OpenWindowList(); }
    void SplitFile() override { m_frame.SplitView(m_fileView); }
    // The view offers only a toggle, so calling it on a view that follows already would switch
    // following off.
    void FollowTailAll() override {
        // Views that follow already are left alone.
        for (CFileView* each : m_frame.Views())
            if (CLargeFileView* other = each->GetLogView(); other && !other->IsFollowingTail())
                other->ToggleFollowTail();
    }
    // Paths are compared character by character, so two spellings of the same file count as
    // different. Views without a stored entry or path are passed over.
    bool AnyViewShows(const std::u16string& path) override {
        for (CFileView* each : m_frame.Views()) {
            const CLargeFileView* other = each->GetLogView();
            if (!other || !other->GetRecentFile().get()) continue;
            const char16_t* shown = other->GetRecentFile().getCurrentPath();
            if (shown && path == shown) return true;
        }
        return false;
    }
    void OpenFile(const std::u16string& path) override { m_frame.OpenFile(path); }
    void RenameTab(const std::u16string& caption) override {
        // The strip is found through the file view's window, which is also how the tab is named in
        // the message. A view whose window is in no strip keeps its caption.
        const plat::Hwnd window = m_fileView->GetHwnd();
        SimpleTabControl* strip = m_frame.ViewDockFrame().FindStripHoldingWindow(window);
        if (!strip) return;
        // The caption travels as a bare pointer. That works because SendMessage returns only after
        // the strip has handled it, while the string is still alive; a posted message could arrive
        // too late.
        plat::SendMessage(strip->GetHwnd(), TabSetTextMessageId(),
                          plat::PackPointer<plat::WParam>(caption.c_str()), window.ToLParam());
        // The new caption can change the tab's width, so the tabs are measured first, then laid
        // out, and only then is the active window placed and the tab scrolled into view.
        strip->UpdateMetrics(true);
        strip->CalcLayout();
        strip->PositionActiveWindow();
        strip->EnsureVisible(strip->FindTab(window));
        plat::InvalidateRect(strip->GetHwnd(), nullptr, true);
    }
    void AddRecentFile(const std::u16string& path) override { m_frame.RecentFiles().AddToList(path); }
    void ShowInFileManager(const std::u16string& path) override { m_frame.ShowInFileManager(path); }
    // The system's clipboard, so that other programs can paste it (window 0 is the program's own).
    void CopyToClipboard(const std::u16string& text) override {
        Orvik::ClipboardHelper::copyString(text, false, m_frame.GetHwnd().Value());
    }
    void OpenInEditor(const std::u16string& path, int64_t line) override {
        // Without an editor that starts the command would end in silence.
        if (!vuna::OpenInEditor(path, int32_t(std::min<int64_t>(line + 1, INT32_MAX))))
            m_frame.SetStatusPaneText(0, u"The editor of the setting EditorPath could not be started");
    }
    std::u16string EditSessionFile(const std::u16string& path) override {
        return m_frame.EditSessionFile(path);
    }
    void OpenSession(const std::u16string& path) override { m_frame.OpenSession(path, true); }

private:
    // Members are initialised in this order, whatever the constructor's list says. m_view is
    // computed from m_fileView and therefore has to stay below it.
    CMainFrame& m_frame;
    CFileView* m_fileView;
    CLargeFileView* m_view;
};

// The result tells whether the command was recognised, not how it went: an empty optional gives
// false, and any value inside it gives true.
bool CMainFrame::ViewCommand(uint32_t id) {
    FrameViewCommandTarget target(*this);
    return RunFrameViewCommand(target, id).has_value();
}

bool CMainFrame::ViewCommandHasWork(uint32_t id) { return ViewCommandWorkBuilt(id); }

void CMainFrame::SetGotoDialogRunner(GotoDialogRunner runner) { GotoRunnerSlot() = std::move(runner); }

void CMainFrame::OpenGotoDialog(int32_t kind) {
    CFileView* active = GetActiveView(true);
    CLargeFileView* view = active ? active->GetLogView() : nullptr;
    // Kinds outside the table are refused before they are used as an index. With three rows 0 to 2
    // pass, while -1 and 3 return without a dialog.
    if (!view || kind < 0 || size_t(kind) >= std::size(kGotoTexts)) return;
    // The focus is noted before the dialog takes it and given back at the end, after a cancelled
    // dialog too. The window may have been destroyed in between, hence the IsWindow test there.
    const plat::Hwnd focus = plat::GetFocus();
    CGotoDialog dialog;
    dialog.m_title = kGotoTexts[kind].title;
    dialog.m_label = kGotoTexts[kind].label;
    const intptr_t result =
        GotoRunnerSlot() ? GotoRunnerSlot()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
    if (result == CGotoDialog::kOk) {
        // Beyond the signed range is past every line and offset: the view goes to its end.
        const int64_t number = int64_t(std::min<uint64_t>(dialog.m_number, uint64_t(INT64_MAX)));
        // Line and offset use the bounded number; the remaining kind ignores it and takes the
        // dialog's time instead.
        switch (kind) {
            case eGotoLine:
                view->ShowLineAtRow(number, -1, true);
                break;
            case eGotoOffset:
                view->GoToPosition(number);
                break;
            default:
                view->GoToTime(dialog.m_time, std::u16string(), -1);
                break;
        }
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
}

void CMainFrame::ShowInFileManager(const std::u16string& path) {
    // A function set in m_fileManagerShower replaces the system's file manager completely; the
    // shell call is only the fallback.
    if (m_fileManagerShower) {
        m_fileManagerShower(path);
    } else {
        plat::Shell::ShowInFileManager(path);
    }
}

// ---- the frame's answers to the views ----

void CMainFrame::ActivateNextView(bool previous) {
    if (previous) {
        ActivatePreviousView();
    } else {
        ActivateNextView();
    }
}

void CMainFrame::SaveConfigFile() {
    // Without a saver this does nothing and reports nothing to the caller.
    if (m_configSaver) m_configSaver();
}

plat::LResult CMainFrame::OnSyncTimestamps(MapCall& call) {
    const auto* record = plat::UnpackPointer<const PositionSyncRecord>(call.lParam);
    // A view moved by the synchronisation would send its new place back: such a request is dropped.
    static bool running = false;
    // Views can send this message while the loop below is moving them. The flag ends such a nested
    // call at once, so a position travels one step from its sender and does not circle between
    // views.
    if (!record || running) return 0;
    running = true;
    // The loop runs over a copy of the list, so a change to m_views during a view's reaction does
    // not break the iteration. The sender is skipped because it is at the position already.
    for (CFileView* each : std::vector<CFileView*>(m_views)) {
        CLargeFileView* view = each->GetLogView();
        if (view && view != record->sender) view->OnPositionSync(*record);
    }
    running = false;
    return 0;
}

plat::LResult CMainFrame::OnCheckStatusBar(MapCall&) {
    UpdateStatusPanes();
    return 0;
}

void CMainFrame::OnDeactivateApp() {
    HideTitleTip();
    const plat::Hwnd focus = plat::GetFocus();
    // The old value is cleared first, so if the focus is in neither a view nor the frame, no
    // window from an earlier deactivation is left behind.
    m_focusBeforeDeactivation = {};
    // Views are searched through the window map and not only below the frame, so a view whose
    // window is not a child of the frame is found as well. The test after the loop covers the
    // frame's other windows.
    for (const auto& [handle, view] : m_windowToView) {
        if (view && IsOrInside(view->GetHwnd(), focus)) {
            m_focusBeforeDeactivation = focus;
            break;
        }
    }
    if (!m_focusBeforeDeactivation && focus && (focus == GetHwnd() || plat::IsChild(GetHwnd(), focus)))
        m_focusBeforeDeactivation = focus;
    // A drag under way in a view would otherwise keep the mouse captured after the program has
    // lost the foreground.
    for (CFileView* each : m_views)
        if (CLargeFileView* view = each->GetLogView()) view->CancelMouseCapture();
}

}  // namespace vuna
