// The frame's message table and the handlers of its entries.

#include <algorithm>

#include "app/CommandLineHandOver.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "orvik/CritSect.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessagePump.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/ToolTipInfo.h"
#include "platform/windows/TimerService.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/FrameNotification.h"
#include "views/ViewCommands.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using Entry = MapEntry<CMainFrame>;
using Handler = plat::LResult (CMainFrame::*)(MapCall&);

// Timer that gathers deferred updates; OnUpdateAllViews starts it.
constexpr uint32_t kTimerUpdateAllViews = 4;
constexpr uint32_t kStatusPaneMacro = 10;

// The commands that act on the active view, in the order of the table; the second group follows
// "Close all".
constexpr uint16_t kViewCommandsFirst[] = {
    32814, 33008, 32888, 32845, 32812, 32983, 32815, 32897, 32896, 32877, 32811, 32842, 32837,
    32838, 32982, 33109, 32985, 32954, 33080, 32968, 32957, 32841, 32840, 32839, 57632, 32826,
    33042, 32882, 57635, 57634, 33033, 32857, 32934, 32932, 32942, 32943, 33147, 32874, 33082,
    32868, 32869, 32799, 33055, 32935, 32939, 32958, 32878, 32879, 57603, 57611, 57604, 32797,
    32987, 32876, 32852, 32952, 32892, 33079, 32894, 32855, 32950, 32975};
// Split from the first group because position in the message table matters, not because the
// handler differs: both lists lead to OnViewCommand.
constexpr uint16_t kViewCommandsSecond[] = {32800, 32860, 32801, 32883, 32959,
                                            32891, 32885, 33037, 33258, 33259};
constexpr uint16_t kOutputPaneCommands[] = {33065, 33066, 33067, 33068};
constexpr uint16_t kEventLogCommands[] = {32978, 32977, 32980, 32979};
// 33147 is also in kViewCommandsFirst, whose entry stands earlier in the table. If ViewCommand
// declines it there, handled becomes false and the walk can go on to the session entry.
constexpr uint16_t kSessionCommands[] = {33124, 33146, 33147};
constexpr uint16_t kArrangeCommands[] = {32991, 32990, 32993, 32992, 32997, 32996, 33181, 33182};
constexpr uint16_t kKeysWithoutCommands[] = {57600, 57607, 57637, 57643, 57680, 57681};
// 32875 also has an entry of its own just before this set, so OnAlwaysOnTop sees it ahead of
// OnSettingsToggle.
constexpr uint16_t kSettingToggles[] = {59393, 32875, 33152, 33153, 33150, 33151, 32796, 32949, 33221};

// The message number is stored as a range of one. Classic is the default; a handler entered as
// Cracked must say so at its entry.
constexpr Entry Msg(plat::MsgId msg, Handler handler, const char* name, MapFlag flag = MapFlag::Classic) {
    return {MapMatch::Message, flag, int64_t(msg), int64_t(msg), nullptr, {}, handler, name};
}
// A registered message gets its number from Windows at run time, so the constant entry can hold
// just the string. It must equal, to the letter, the string the sender registers.
constexpr Entry Reg(const char16_t* message, Handler handler, const char* name) {
    return {MapMatch::Registered, MapFlag::Classic, 0, 0, message, {}, handler, name};
}
// Both ends belong to the range: 57616 to 57631 gives sixteen recent-file commands to one handler,
// which tells them apart by the id in the call.
constexpr Entry Cmd(uint32_t first, uint32_t last, Handler handler, const char* name) {
    return {MapMatch::Command, MapFlag::Classic, first, last, nullptr, {}, handler, name};
}
constexpr Entry Cmd(uint32_t id, Handler handler, const char* name) { return Cmd(id, id, handler, name); }
// The entry keeps a view of the id list, not a copy, so the list must outlive the table. The
// constexpr arrays above do.
constexpr Entry Cmds(std::span<const uint16_t> ids, Handler handler, const char* name) {
    return {MapMatch::CommandSet, MapFlag::Classic, 0, 0, nullptr, ids, handler, name};
}
// Matches whatever message gets this far, so the handler must sort out what concerns it and clear
// handled for the rest.
constexpr Entry Chain(Handler handler, const char* name) {
    return {MapMatch::Any, MapFlag::Classic, 0, 0, nullptr, {}, handler, name};
}

// Expands to two arguments, the member pointer and its name as text, so the two cannot drift apart
// when a handler is renamed.
#define H(member) &CMainFrame::member, #member
// A message whose handler comes with a later part of the program: it goes on unhandled.
#define LATER nullptr, "later"
// A command whose work is not built yet: disabled in every menu and tool bar, and its key says so.
#define NOT_BUILT &CMainFrame::OnNotAvailableYet, "OnNotAvailableYet"

}  // namespace

// The order of entries is part of the behaviour. A handler that leaves handled set ends the walk;
// one that clears it lets later entries have the message. That is how WM_SIZE passes from OnSize
// down to ChainFrameLayout, and WM_DESTROY from OnMapDestroy to ChainFrameBase. The chained
// entries match any message, so an entry placed after one of them depends on it letting go:
// WM_MENUSELECT works below ChainUpdateUi because that one claims nothing.
const MessageTable<CMainFrame>& CMainFrame::MessageMapTable() {
    static const Entry kMap[] = {
        // Messages before the first command block.
        Msg(plat::WM_ACTIVATEAPP, H(OnActivateApp), MapFlag::Cracked),
        Reg(u"CMainFrame::RestoreFocus", H(OnRestoreFocus)),
        Reg(u"CMainFrame::BroadcastQuickSelect", H(OnBroadcastQuickSelect)),
        Reg(u"CMainFrame::BroadcastQuickFind", H(OnBroadcastQuickFind)),
        Reg(u"CMainFrame::ClearQuickFindResults", H(OnClearQuickFindResults)),
        Msg(plat::WM_TIMER, H(OnTimer)),
        Reg(u"CMainFrame::ShowStatusBarString", H(OnMapShowStatusBarString)),
        Reg(u"CMainFrame::FindInFilesProgress", H(OnMapFindInFilesProgress)),
        Reg(u"CMainFrame::MoveDeleteFlag", H(OnMapMoveDeleteFlag)),
        Reg(u"CMainFrame::CheckStatusBar", H(OnCheckStatusBar)),
        Reg(u"Menu::TrackItem", H(OnTrackItem)),
        Reg(u"CMainFrame::SyncTimestamps", H(OnSyncTimestamps)),
        Reg(u"CMainFrame::UpdateLineDetails", H(OnUpdateLineDetails)),
        // Must be posted: the handler takes the sender's lock.
        Reg(u"CMainFrame::UpdateGraphics", H(OnUpdateGraphics)),
        Reg(u"CLogView::LocateViewFromID", H(OnLocateViewFromId)),
        Reg(u"CMainFrame::CloseDelete", H(OnMapCloseDelete)),
        Reg(u"CMainFrame::ResumeDeferredCloses", H(OnResumeDeferredCloses)),
        Msg(plat::WM_CREATE, H(OnMapCreate)),
        Reg(u"CMainFrame::UserConfigUpdate", H(OnUserConfigUpdate)),
        Msg(plat::WM_DESTROY, H(OnMapDestroy)),
        Msg(plat::WM_ERASEBKGND, H(OnEraseBackground), MapFlag::Cracked),
        Msg(plat::WM_CLOSE, H(OnMapClose)),
        Msg(plat::WM_SIZE, H(OnSize)),
        Reg(u"CMainFrame::TrayIcon", H(OnTrayIcon)),
        Msg(plat::WM_KEYDOWN, H(OnKeyDown), MapFlag::Cracked),
        Msg(plat::WM_DPICHANGED, H(OnMapDpiChanged)),
        Msg(kDeferredStartupMessage, H(OnMapDeferredStartup)),
        Msg(plat::WM_DROPFILES, H(OnMapDropFiles), MapFlag::Cracked),
        Reg(u"SimpleTabControl::CloseItemMessage", H(OnMapTabCloseItem)),
        Cmd(33179, H(OnShowTabs)),
        Cmd(57665, H(OnAppExit)),
        Reg(u"COutputView::Activate", H(OnOutputViewActivate)),
        // The first command block.
        Cmd(33166, H(OnStartMacroFromKey)),
        Cmd(33081, H(OnCreatePortablePackage)),
        Cmd(33252, H(OnMapFindFiles)),
        Cmd(32967, H(OnOpenSocketSource)),
        Cmd(33004, H(OnStopMacro)),
        Cmds(kOutputPaneCommands, H(OnShowOutputPane)),
        Cmd(32799, H(OnMapFindCommand)),
        Cmd(33055, H(OnMapFindCommand)),
        Cmd(32935, H(OnMapFindCommand)),
        Cmds(kViewCommandsFirst, H(OnViewCommand)),
        Cmd(33070, H(OnOpenProcessView)),
        Cmd(32972, H(OnMapCloseAll)),
        Cmd(32871, 32872, H(OnMapSplitThreads)),
        Cmd(33034, H(OnMapSplitThreads)),
        Cmd(33246, H(OnLoadSharedSettings)),
        Cmd(33247, H(OnSendSharedSettings)),
        Cmd(57602, H(OnMapFileClose)),
        Cmd(32988, H(OnMapFileClose)),
        Cmd(32865, H(OnMapCloseAllButThis)),
        Cmds(kViewCommandsSecond, H(OnViewCommand)),
        Cmd(32825, H(OnFilterContent)),
        Cmd(32953, H(OnAliases)),
        Cmd(32971, H(OnMacros)),
        Cmd(32986, H(OnRepeatLastMacro)),
        Cmd(33251, H(OnPerformanceTest)),
        Cmd(32795, H(OnPreferences)),
        Cmd(32803, H(OnHighlightSettings)),
        Cmd(57601, H(OnMapFileOpen)),
        Cmd(33222, H(OnMapOpenClipboardContent)),
        Cmds(kEventLogCommands, H(OnOpenEventLog)),
        Cmd(32973, H(OnMapOpenUrl)),
        Cmds(kSessionCommands, H(OnSessionCommand)),
        Cmd(33116, H(OnSessionOpen)),
        Cmd(33041, H(OnRotateViews)),
        Cmd(33040, H(OnRotateViews)),
        Cmd(33223, 33242, H(OnSharedMenuCommand)),
        Cmd(32910, 32919, H(OnViewCommand)),
        Cmds(kArrangeCommands, H(OnMapArrangeViews)),
        Cmd(33077, H(OnTimeSettings)),
        Cmd(33165, H(OnExportSettings)),
        Cmd(33164, H(OnImportSettings)),
        Cmd(103, H(OnToggleFavorite)),
        Cmd(32875, H(OnAlwaysOnTop)),
        Cmds(kSettingToggles, H(OnSettingsToggle)),
        // Between the command blocks.
        Reg(u"UpdateAllViews", H(OnUpdateAllViews)),
        Reg(u"UserToolbar::ToolbarClick", H(OnToolbarClick)),
        Reg(u"UserToolbar::ToolbarClick", H(OnToolbarClick)),
        Reg(u"CMeinFrame::openFile", H(OnMapOpenFileMessage)),
        Reg(u"SimpleTabControl::ContextMenuMessage", H(OnMapTabContextMenu)),
        Reg(u"SimpleTabControl::DblClkMessage", H(OnMapTabDoubleClick)),
        Reg(u"SimpleTabControl::TooltipMessage", H(OnTabTooltipMessage)),
        Reg(u"CDockSplitterImpl::UpdateOrder", H(OnUpdateOrder)),
        Reg(u"CMainFrame::Command", H(OnCommandMessage)),
        // The second command block.
        Cmd(57664, H(OnAbout)),
        Cmd(33084, H(OnFileGroupSettings)),
        Cmd(32940, H(OnWhatsNew)),
        Cmd(32974, H(OnMapUpdateProgram)),
        Cmd(57670, H(OnHelp)),
        Cmd(57616, 57631, H(OnMapRecentFile)),
        Cmd(33126, 33145, H(OnRecentSession)),
        Cmd(33184, 33203, H(OnMapFavoriteSet)),
        Cmd(33085, 33104, H(OnFileGroup)),
        Cmd(33015, 33031, H(OnFavoriteFile)),
        Cmd(33211, H(OnFavoritePresetsButton)),
        // Keys of the accelerator table whose commands the program does not have yet.
        Cmds(kKeysWithoutCommands, NOT_BUILT),
        // Notifications.
        {MapMatch::Notify,
         MapFlag::Cracked,
         kFrameNotifyFirst,
         kFrameNotifyLast,
         nullptr,
         {},
         H(OnViewNotify)},
        // The status bar tells the pane of a double click in wParam.
        {MapMatch::Notify,
         MapFlag::Classic,
         plat::NM_DBLCLK,
         plat::NM_DBLCLK,
         nullptr,
         {},
         H(OnMacroPaneDoubleClick)},
        {MapMatch::Notify,
         MapFlag::Classic,
         plat::NM_CUSTOMDRAW,
         plat::NM_CUSTOMDRAW,
         nullptr,
         {},
         H(OnCommandBarCustomDraw)},
        {MapMatch::Notify,
         MapFlag::Classic,
         plat::TBN_DROPDOWN,
         plat::TBN_DROPDOWN,
         nullptr,
         {},
         H(OnToolBarDropDown)},
        {MapMatch::Notify,
         MapFlag::Classic,
         plat::NM_CUSTOMDRAW,
         plat::NM_CUSTOMDRAW,
         nullptr,
         {},
         H(OnToolBarCustomDraw)},
        // The chained maps: update-UI, owner-drawn menus, frame layout, frame base.
        Chain(H(ChainUpdateUi)),
        Msg(plat::WM_MENUSELECT, H(OnMenuSelect)),
        Chain(H(ChainCoolMenu)),
        Chain(H(ChainFrameLayout)),
        Chain(H(ChainFrameBase)),
    };
    // Both objects are static and built on the first call, the entries before the table that is
    // made from them. CommandHasWork and the command-state map read the same table, so a new entry
    // here reaches them without further work.
    static const MessageTable<CMainFrame> table(kMap);
    return table;
}

#undef H
#undef LATER
#undef NOT_BUILT

bool CMainFrame::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                      plat::LResult& result, uint32_t mapId) {
    // The frame has no alternate maps.
    if (mapId != 0) return false;
    // Checked ahead of the table, so a refused message reaches no handler at all. Returning true
    // with result 0 reports it as done, which also keeps the default window procedure from acting
    // on it.
    if (RefusedWhilePumping(msg, wParam)) {
        result = 0;
        return true;
    }
    return MessageMapTable().Walk(*this, msg, wParam, lParam, result);
}

// ---- messages ----

plat::LResult CMainFrame::OnActivateApp(MapCall& call) {
    // A drag does not outlive the program's activation: it ends where the pointer left it.
    m_mainDockFrame.EndTabDrag();
    // wParam is nonzero when the program becomes active. The focus is restored by a posted
    // message, so that it happens after Windows has finished its own activation work, which may
    // move the focus too.
    if (call.wParam) {
        plat::PostMessage(GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::RestoreFocus"), 0, 0);
        return 0;
    }
    OnDeactivateApp();
    return 0;
}

// Gives the focus back to the window that had it before the program was left, but not if the user
// has already clicked into a view or a pane: the new focus then stays.
plat::LResult CMainFrame::OnRestoreFocus(MapCall&) {
    const plat::Hwnd focus = plat::GetFocus();
    const bool inView =
        focus && (CLargeFileView::ViewFromWindow(focus) != nullptr || ViewFromWindow(focus) != nullptr);
    if (inView || IsPaneWindow(focus)) return 0;
    // The remembered window may have been destroyed while another program was active, so the
    // handle is tested before use.
    if (m_focusBeforeDeactivation && plat::IsWindow(m_focusBeforeDeactivation))
        plat::SetFocus(m_focusBeforeDeactivation);
    return 0;
}

plat::LResult CMainFrame::OnMapShowStatusBarString(MapCall& call) {
    return OnShowStatusBarString(call.wParam, call.lParam);
}

plat::LResult CMainFrame::OnUpdateGraphics(MapCall& call) {
    // Returns only once the poster has left its lock, so that what it drew under the lock is done.
    if (auto* lock = plat::UnpackPointer<CritSect>(call.lParam)) CritSectLock wait(*lock);
    return 0;
}

plat::LResult CMainFrame::OnTrackItem(MapCall&) { return 0; }

plat::LResult CMainFrame::OnMapCreate(MapCall&) {
    // OnCreate comes first, since the menu and tool bar are registered from the members as it
    // leaves them. The tool bar is skipped if it has no window.
    const plat::LResult result = OnCreate();
    m_commandUi.UIAddMenu(m_menu);
    if (m_toolBar.IsWindow()) m_commandUi.UIAddToolBar(m_toolBar.GetHwnd());
    // After the registration, so that the first states reach the menu and the tool bar just added.
    UpdateCommandStates(true);
    return result;
}

plat::LResult CMainFrame::OnMapDestroy(MapCall& call) {
    OnDestroy();
    // The frame base ends the loop.
    call.handled = false;
    return 0;
}

// Nonzero tells Windows that the background is done, so it does not fill the frame before the
// child windows paint, which would flicker.
plat::LResult CMainFrame::OnEraseBackground(MapCall&) { return 1; }

plat::LResult CMainFrame::OnMapClose(MapCall& call) {
    // Only a completed close lets the window go.
    if (CloseAllFiles()) call.handled = false;
    return 0;
}

plat::LResult CMainFrame::OnSize(MapCall& call) {
    // The frame layout follows in any case.
    call.handled = false;
    return 0;
}

plat::LResult CMainFrame::OnKeyDown(MapCall&) { return 0; }

plat::LResult CMainFrame::OnMapDeferredStartup(MapCall&) { return RunDeferredStartup(); }

plat::LResult CMainFrame::OnOutputViewActivate(MapCall& call) {
    // lParam carries the window handle of the pane, kept as the active output pane until another
    // one reports.
    m_activeOutputPane = plat::Hwnd::FromParam(uintptr_t(call.lParam));
    return 0;
}

plat::LResult CMainFrame::OnAppExit(MapCall&) {
    // Takes the same road as the close button: OnMapClose still closes the files first and can
    // keep the frame open.
    plat::PostMessage(GetHwnd(), plat::WM_CLOSE, 0, 0);
    return 0;
}

plat::LResult CMainFrame::OnStopMacro(MapCall&) {
    for (const auto& [id, name] : m_scheduledMacros) {
        plat::KillTimer(GetHwnd(), id);
        // A negative period marks a timer as not running, the same sign that OnUpdateAllViews
        // tests for its own timer.
        m_timerPeriods[id] = -1;
    }
    // Emptied after the loop, which still walks over it. From here on no macro is left waiting for
    // its time.
    m_scheduledMacros.clear();
    // Macros that wait are dropped above; one that is running is asked to stop through this shared
    // flag. The call does not wait for it to end.
    MacroRuntime::StopRequested().store(true);
    return 0;
}

plat::LResult CMainFrame::OnViewCommand(MapCall& call) {
    // A command without work shows the prompt and counts as handled, so later entries for the same
    // id do not get it.
    if (!ViewCommandHasWork(call.CommandId())) return OnNotAvailableYet(call);
    // ViewCommand decides whether the command is done. False sends the message on to later entries
    // of the table.
    call.handled = ViewCommand(call.CommandId());
    return 0;
}

plat::LResult CMainFrame::OnNotAvailableYet(MapCall&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return 0;
}

// Tells whether a command leads to real work, for prompts and tips. It looks up the id as if the
// command had been sent and lets the first command entry decide: 57600 is in kKeysWithoutCommands
// and gives false, while ids of OnViewCommand are judged by ViewCommandHasWork. No handler is run.
bool CMainFrame::CommandHasWork(uint32_t id) {
    const auto& table = MessageMapTable();
    for (const size_t i : table.Candidates(plat::WM_COMMAND, id, 0)) {
        const Entry& entry = table.Entries()[i];
        // The chained entries match any message, WM_COMMAND included, and say nothing about this
        // id.
        if (entry.match != MapMatch::Command && entry.match != MapMatch::CommandSet) continue;
        if (entry.handler == &CMainFrame::OnNotAvailableYet) return false;
        if (entry.handler == &CMainFrame::OnViewCommand) return ViewCommandHasWork(id);
        return true;
    }
    // Not the frame's command: its owner (a pane, a dialog) answers it.
    return true;
}

plat::LResult CMainFrame::OnMapFileOpen(MapCall&) {
    OnFileOpen();
    return 0;
}

plat::LResult CMainFrame::OnUpdateAllViews(MapCall& call) {
    // An update that arrives while updates are suppressed is dropped; it is not made up for later.
    if (m_suppressUpdates) return 0;
    // Kind 0 is stored as -1. A later message overwrites the kind of one that is still waiting for
    // the timer.
    m_updateKind = call.wParam == 0 ? -1 : int32_t(call.wParam);
    if (call.lParam) {
        ApplySettingsToAllViews();
    } else if (FrameTimerPeriod(kTimerUpdateAllViews) < 0) {
        // Started just once for a burst: while the timer runs, further messages leave it alone.
        // Ten messages within 50 ms lead to one update, about 100 ms after the first, and a steady
        // stream cannot push it back for ever.
        SetFrameTimer(kTimerUpdateAllViews, 100);
    }
    return 0;
}

plat::LResult CMainFrame::OnUpdateOrder(MapCall&) {
    OnUpdateDockOrder();
    return 0;
}

plat::LResult CMainFrame::OnCommandMessage(MapCall& call) {
    // The hand-over reads the message and calls back with the options, so a command line from
    // another instance goes through the frame's own ProcessCommandLine.
    return CommandLineHandOver::OnCommandMessage(
        GetHwnd(), call.wParam, [this](const CommandLineOptions& options) { ProcessCommandLine(options); });
}

// The views' notifications are sent with a payload that lives for the call: nothing to free.
plat::LResult CMainFrame::OnFrameNotify(MapCall&) { return 0; }

plat::LResult CMainFrame::OnMacroPaneDoubleClick(MapCall& call) {
    const auto& header = *plat::UnpackPointer<const plat::NotifyHeader>(call.lParam);
    // The entry matches double clicks from any control. Those that OnStatusBarNotify does not
    // accept are passed on, so that other entries can still answer them.
    if (!OnStatusBarNotify(call.wParam, header)) call.handled = false;
    return 0;
}

plat::LResult CMainFrame::OnMapDpiChanged(MapCall& call) {
    // The low word of wParam is the new DPI and lParam points to the window rectangle that Windows
    // suggests for it; the pointer is good for the duration of the message.
    OnDpiChanged(int32_t(plat::LoWord(call.wParam)), plat::UnpackPointer<const plat::Rect>(call.lParam));
    return 0;
}

plat::LResult CMainFrame::OnMapFindInFilesProgress(MapCall&) {
    // The percentage is the one the find-in-files callback stored before it posted.
    SetFindInFilesPercent(m_findInFilesProgress.LastPosted());
    OnFindInFilesProgress();
    return 0;
}

plat::LResult CMainFrame::OnMenuSelect(MapCall& call) {
    // Writes the usual help text first; for a command without work the prompt below then replaces
    // it. In the other order the prompt would be lost.
    OnMenuSelectHelp(call.wParam, call.lParam);
    const uint32_t flags = plat::HiWord(uintptr_t(call.wParam));
    // Flags of 0xFFFF come when the menu closes. For an item that opens a submenu the low word is
    // a position, not a command id, and a separator has no command, so neither may be looked up.
    if (flags != 0xFFFF && !(flags & (plat::MF_POPUP | plat::MF_SEPARATOR)) &&
        !CommandHasWork(plat::LoWord(uintptr_t(call.wParam))))
        SetStatusPaneText(0, kNotAvailablePrompt);
    // Cleared so that the entries below, among them the owner-drawn menus, also see the selection.
    call.handled = false;
    return 0;
}

plat::LResult CMainFrame::ChainCoolMenu(MapCall& call) {
    plat::LResult result = 0;
    // The result counts if the menu code took the message; otherwise the walk goes on to the
    // layout and the frame base.
    if (!m_coolMenu.ProcessMenuMessage(GetHwnd(), call.msg, call.wParam, call.lParam, result))
        call.handled = false;
    return result;
}

// ---- chained maps ----

plat::LResult CMainFrame::ChainUpdateUi(MapCall& call) {
    // Accelerators of disabled commands still reach their handlers: only popups take the state.
    if (call.msg == plat::WM_INITMENUPOPUP)
        m_commandUi.UIUpdatePopup(reinterpret_cast<plat::HMenu>(call.wParam));
    // Not claimed even for a popup whose states were just set, because the owner-drawn menus
    // further down need the same message.
    call.handled = false;
    return 0;
}

// Arranges the frame again after a change of size or of the rebar. It claims no message, so the
// frame base still gets the notifications it answers itself.
plat::LResult CMainFrame::ChainFrameLayout(MapCall& call) {
    call.handled = false;
    if (call.msg == plat::WM_SIZE) {
        // A minimised frame has no useful client area; laying out for it would squeeze the child
        // windows to nothing.
        if (call.wParam != plat::SIZE_MINIMIZED) Layout();
    } else if (call.msg == plat::WM_NOTIFY && call.lParam) {
        const auto* header = reinterpret_cast<const plat::NotifyHeader*>(call.lParam);
        // Moving or wrapping a band can change the rebar's height, and the windows below must
        // follow. Any notification from the rebar triggers this, not just one kind.
        if (header->hwndFrom == m_rebar.GetHwnd()) Layout();
    }
    return 0;
}

// Last stop of the walk. What is not claimed here goes to the default window procedure.
plat::LResult CMainFrame::ChainFrameBase(MapCall& call) {
    switch (call.msg) {
        case plat::WM_DESTROY:
            // Ends the message loop with code 1, but only for a top-level frame: as a child window
            // it must not end the loop of the program that holds it.
            if (!(plat::GetWindowLong(GetHwnd(), plat::GWL_STYLE) & plat::WS_CHILD)) plat::PostQuitMessage(1);
            call.handled = false;
            return 0;
        case plat::WM_SETFOCUS:
            // The frame does not keep the focus itself. It goes to the active view's list, so that
            // keys work there at once, or to the splitter when no view is active.
            if (CFileView* view = GetActiveView(true)) {
                plat::SetFocus(view->GetLogView()->GetHwnd());
            } else if (m_splitter.IsWindow()) {
                plat::SetFocus(m_splitter.GetHwnd());
            }
            return 0;
        case plat::WM_ERASEBKGND:
            return 1;
        case plat::WM_NOTIFY:
            // Tips of the tool bar's buttons: the part of the command's prompt after its first line.
            if (auto* info = reinterpret_cast<plat::NmTtDispInfo*>(call.lParam);
                info && info->hdr.code == plat::TTN_GETDISPINFO) {
                // For a tool bar button idFrom is the command id, which serves both the text and
                // the test below.
                info->text = GetToolTipText(uint32_t(info->hdr.idFrom));
                // The note is added to a tip that has text. A button without one stays without a
                // tip instead of showing a lone note in brackets.
                if (!CommandHasWork(uint32_t(info->hdr.idFrom)) && !info->text.empty())
                    info->text += u" (" + std::u16string(kNotAvailablePrompt) + u")";
                return 0;
            }
            // Other notifications are left to the default handling.
            call.handled = false;
            return 0;
        default:
            call.handled = false;
            return 0;
    }
}

}  // namespace vuna
