/*
 * Carries out on the main frame what the automation side asks of its application host: opening,
 * finding and activating views, window commands, output to the macro pane and running macros.
 * Views travel as opaque handles that are really CFileView pointers; FileView turns them back
 * before use. Most calls go straight to the frame, which owns the views and panes. Window requests
 * differ in timing: SendCommand waits for the command's handler, CloseFrame merely queues the
 * close. Output calls tolerate a macro pane that has no window yet.
 */
#include "app/frame/MainFrameApplicationHost.h"

#include "app/MacroRuntime.h"
#include "app/ProcessState.h"
#include "app/ProgramVersion.h"
#include "app/frame/CMainFrame.h"
#include "automation/MessagePumps.h"
#include "automation/ScriptingEngine.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/WindowSnapshot.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/CLogView.h"

namespace vuna {

namespace {

// Unchecked cast: the handle must come from this host and its view must still exist. ViewPath,
// LinesValid and ActivateView use the result without a null test, so callers must not pass a null
// handle to them.
CFileView* FileView(vna::ApplicationHost::ViewHandle view) { return static_cast<CFileView*>(view); }

}  // namespace

std::vector<vna::ApplicationHost::ViewHandle> MainFrameApplicationHost::OpenViews() {
    return {m_frame.Views().begin(), m_frame.Views().end()};
}

// Same lookup as FindRemoteView, which passes type 1 in place of 0.
vna::ApplicationHost::ViewHandle MainFrameApplicationHost::FindView(const std::u16string& path) {
    return m_frame.FindViewByTypeAndName(path, 0);
}

std::u16string MainFrameApplicationHost::ViewPath(ViewHandle view) {
    CLargeFileView* log = FileView(view)->GetLogView();
    return log ? log->GetFilePath() : std::u16string();
}

vna::ApplicationHost::ViewHandle MainFrameApplicationHost::OpenFile(const std::u16string& path) {
    CFileView* view = m_frame.OpenFile(path);
    // The focus goes to the log view's window, not to the view around it. A file that did not open
    // gives a null handle and leaves the focus alone.
    if (view && view->GetLogView()) plat::SetFocus(view->GetLogView()->GetHwnd());
    return view;
}

vna::ApplicationHost::ViewHandle MainFrameApplicationHost::OpenClipboardContent(const std::u16string& path) {
    return m_frame.OpenClipboardContent(path);
}

vna::ApplicationHost::ViewHandle MainFrameApplicationHost::FindRemoteView(const std::u16string& path) {
    return m_frame.FindViewByTypeAndName(path, 1);
}

// Remote opens need the recent-file setting filled from these; until the frame offers that, none
// opens and the caller reports the failure.
vna::ApplicationHost::ViewHandle MainFrameApplicationHost::OpenRemoteFile(const std::u16string&,
                                                                          const std::u16string&,
                                                                          const std::u16string&, bool,
                                                                          int32_t) {
    return nullptr;
}

bool MainFrameApplicationHost::LinesValid(ViewHandle view) {
    CLargeFileView* log = FileView(view)->GetLogView();
    // A view without a log view counts as valid, since it has no line positions that could be
    // pending.
    return !log || log->AreLinePositionsValid();
}

void MainFrameApplicationHost::ActivateView(ViewHandle view) {
    // The frame finds the view by window handle; -1 stands in the place of a line number, so no
    // particular line is asked for.
    m_frame.ActivateViewAtLine(FileView(view)->GetHwnd(), -1);
}

vna::ApplicationHost::ViewHandle MainFrameApplicationHost::ActiveView() {
    return m_frame.GetActiveView(false);
}

vna::View* MainFrameApplicationHost::MakeView(ViewHandle view) {
    // The factory is optional: until m_makeView is set, each handle gives null.
    return m_makeView ? m_makeView(FileView(view)) : nullptr;
}

uint32_t MainFrameApplicationHost::PaneCount() { return uint32_t(m_frame.GetSortedPanes().size()); }

void MainFrameApplicationHost::SendCommand(uint32_t command) {
    // Sent, so the command's handler has run when this returns. A zero lParam marks the command as
    // coming from no control, as with a menu.
    plat::SendMessage(m_frame.GetHwnd(), plat::WM_COMMAND, command, 0);
}

// Posted, so the macro that asks for the close can return before the frame starts to close its
// files.
void MainFrameApplicationHost::CloseFrame() { plat::PostMessage(m_frame.GetHwnd(), plat::WM_CLOSE); }
void MainFrameApplicationHost::MinimizeFrame() { plat::ShowWindow(m_frame.GetHwnd(), plat::SW_MINIMIZE); }

void MainFrameApplicationHost::MaximizeFrame() {
    plat::ShowWindow(m_frame.GetHwnd(), plat::SW_SHOWMAXIMIZED);
    plat::SetForegroundWindow(m_frame.GetHwnd());
}

void MainFrameApplicationHost::ShowFrame() {
    // Without a window there is nothing to show. SW_RESTORE brings back a minimised frame, but
    // also takes a maximised one to its normal size.
    if (!m_frame.GetHwnd()) return;
    plat::ShowWindow(m_frame.GetHwnd(), plat::SW_RESTORE);
    plat::SetForegroundWindow(m_frame.GetHwnd());
}

void MainFrameApplicationHost::UpdateFrame() { plat::UpdateWindow(m_frame.GetHwnd()); }

std::shared_ptr<void> MainFrameApplicationHost::BlockRedraw() {
    // The shared pointer remembers how to destroy a RedrawLock even after it is handed out as
    // shared_ptr<void>. The lock therefore lives until the caller drops the last copy, and the
    // caller need not know its type.
    auto lock = std::make_shared<RedrawLock>();
    BeginRedrawLock(*lock, m_frame.GetHwnd(), true, true, true);
    return lock;
}

bool MainFrameApplicationHost::SaveFrameImage(const std::u16string& path) {
    plat::HBitmap bitmap = plat::WindowSnapshot::Take(m_frame.GetHwnd());
    if (!bitmap) return false;
    bool saved = plat::WindowSnapshot::SaveBmp(bitmap, path);
    // The snapshot belongs to this method: it is freed after the save whether or not that worked,
    // or each call would leak a GDI bitmap.
    plat::DeleteObject(bitmap);
    return saved;
}

void MainFrameApplicationHost::AddOutputLine(const std::u16string& text, int32_t type,
                                             const std::u16string& viewId, int64_t line) {
    if (m_frame.MacroPane().GetHwnd()) m_frame.MacroPane().AddLine(text, type, viewId, line);
}

// False means the pane exists but has no line to replace. A pane without a window counts as
// success, in line with AddOutputLine, which drops its text silently in that case.
bool MainFrameApplicationHost::ReplaceLastOutputLine(const std::u16string& text, int32_t type) {
    CLogView& pane = m_frame.MacroPane();
    if (!pane.GetHwnd()) return true;
    if (pane.Lines().empty()) return false;
    pane.ReplaceLastLine(text, type);
    return true;
}

void MainFrameApplicationHost::ClearOutputPane() {
    if (m_frame.MacroPane().GetHwnd()) m_frame.MacroPane().Clear();
}

std::u16string MainFrameApplicationHost::MacroOutputText() {
    std::u16string text;
    m_frame.MacroPane().WriteLines(false, text);
    return text;
}

bool MainFrameApplicationHost::ScheduleMacro(const std::u16string& name, int32_t delayMs) {
    return m_frame.ScheduleMacro(name, delayMs);
}

void MainFrameApplicationHost::RemoveRecentFileEntries(const std::u16string& path) {
    m_frame.RemoveRecentFileEntries(path);
}

// The engine's refusal of a macro that runs already goes on to the caller, Application.Run,
// which raises it as its own error.
std::u16string MainFrameApplicationHost::RunMacro(const std::u16string& name) {
    ScriptingEngine* engine = m_frame.MacroEngine();
    if (!engine) {
        // Without a scripting engine the macro goes through MacroRuntime, and the empty result
        // tells the caller of no error.
        MacroRuntime::Run(name);
        return {};
    }
    engine->RunMacro(name);
    // The returned text is the first error the engine collected; an empty string means the run
    // left none.
    return engine->HasErrors() ? engine->TakeFirstErrorMessage(true) : std::u16string();
}

std::u16string MainFrameApplicationHost::MergeEncoding() { return u"UTF8"; }

std::vector<std::u16string> MainFrameApplicationHost::MergePatterns() {
    std::vector<std::u16string> patterns;
    CIAppConfig config = m_frame.AppConfig();
    // A frame without a configuration gives an empty list. Patterns that come back null are
    // skipped, so positions in the result may differ from those in the configuration.
    if (config.get())
        for (uint64_t i = 0; i < config.getDateTimePatternCount(); ++i)
            if (const char16_t* p = config.getDateTimePatternAt(i)) patterns.emplace_back(p);
    return patterns;
}

void MainFrameApplicationHost::SetReturnValue(int32_t value) { ProcessState::SetReturnValue(value); }
int32_t MainFrameApplicationHost::ReturnValue() { return ProcessState::ReturnValue(); }
uint32_t MainFrameApplicationHost::VersionNumber() { return ProgramVersionNumber(); }
bool MainFrameApplicationHost::PumpMessages(int32_t budget) { return PumpMessageRound(budget); }

}  // namespace vuna
