#include "app/frame/CMainFrame.h"
#include "platform/shell/FileDrop.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "app/CommandLineHandOver.h"
#include "app/CommandResources.h"
#include "app/InstallPaths.h"
#include "app/KeyBindings.h"
#include "app/StartupCleanup.h"
#include "config/AppConfigRoot.h"
#include "engine/SharedFileHandle.h"
#include "graphs/QueryHelpers.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/BarConstants.h"
#include "platform/windows/Dpi.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/MessageLoop.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/PostedRecord.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/TitleTip.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr uint32_t kFrameStyle = plat::WS_OVERLAPPEDWINDOW | plat::WS_CLIPCHILDREN | plat::WS_CLIPSIBLINGS;
constexpr uint32_t kFrameExStyle = plat::WS_EX_APPWINDOW | plat::WS_EX_WINDOWEDGE;
constexpr uint32_t kChildStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN;
constexpr uint32_t kCommandStatusBar = 0xE801;
constexpr uintptr_t kHousekeepingTimer = 3;
constexpr int32_t kStatusBarId = 0xE801;
constexpr int32_t kToolBarId = 0xE800;

// The logged-on user's name from the password database; empty when it cannot be read.
}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    StopMacroEngine();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
    if (m_accelerators) plat::DestroyAcceleratorTable(m_accelerators);
    if (m_menu) plat::DestroyMenu(m_menu);
    if (GetViewHost() == this) SetViewHost(nullptr);
    if (GetViewDialogs() == this) SetViewDialogs(nullptr);
    if (AutomationHost::Current() == this) AutomationHost::SetCurrent(nullptr);
}

plat::Hwnd CMainFrame::CreateFrame() {
    RegisterCommandResources();
    SetViewHost(this);
    SetViewDialogs(this);
    AutomationHost::SetCurrent(this);
    // Where a new top-level window goes by default: most of the primary screen's work area.
    plat::Rect rect = plat::Rect::FromSize(40, 40, 1024, 700);
    plat::MonitorInfo monitor;
    if (plat::GetMonitorInfo(plat::MonitorFromPoint({0, 0}, plat::MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const plat::Rect work = monitor.rcWork;
        const int32_t width = work.Width() * 7 / 8, height = work.Height() * 7 / 8;
        if (width > 0 && height > 0)
            rect = plat::Rect::FromSize(work.left + (work.Width() - width) / 2,
                                        work.top + (work.Height() - height) / 2, width, height);
    }
    return Create({}, rect, u"Vuna", kFrameStyle, kFrameExStyle);
}

void CMainFrame::SetCommandLine(std::vector<std::u16string> arguments) {
    m_commandLine.SetArguments(std::move(arguments));
}

bool CMainFrame::SetCommandLine(std::u16string_view text) { return m_commandLine.SplitCommandLine(text); }

plat::LResult CMainFrame::OnCreate() {
    // The process-wide configuration, and the switches other parts read from it.
    m_config = config::GetAppConfigRoot();
    SetPaintSwitches(m_config);
    if (m_config.get()) {
        m_storedVersion = int32_t(m_config.getStoringVersion());
        SharedFileHandle::SetReloadTimeout(int64_t(m_config.getReloadTimeout()));
    }
    PrepareConfiguration();
    LoadDriveFolders();

    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::DeviceContext* dc = plat::GetDC(GetHwnd());
    appearance.Initialize(dc, plat::GetDpiForWindow(GetHwnd()));
    BuildCommandImages();
    ApplyUiFonts(false);
    // Dialogs open where the user left them in the last run.
    if (m_config.get()) {
        if (const CIRecentSettings recent = m_config.getRecentSettings(); recent.get()) {
            for (uint64_t i = 0, n = recent.getDialogPositionCount(); i < n; ++i) {
                const CIWindowsPosition stored = recent.getDialogPositionAt(i);
                if (!stored.get() || !stored.getName()) continue;
                const int32_t x = stored.getX(), y = stored.getY();
                appearance.SetStoredWindowRect(
                    stored.getName(), {{x, y, x + stored.getW(), y + stored.getH()}, stored.getDpi()});
            }
        }
    }

    m_menu = plat::LoadMenu(kMainMenuId);
    m_accelerators = plat::LoadAccelerators(kMainAcceleratorsId);

    // The rebar holds the menu bar and the tool bar as its bands.
    m_rebar.Create(GetHwnd(), kToolBarId,
                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN);
    m_commandBar.Create(m_rebar.GetHwnd(), 0);
    if (plat::HFont* font = appearance.GetMenuFont()) plat::SetFont(m_commandBar.GetHwnd(), *font, true);
    m_commandBar.AttachMenu(m_menu);
    m_toolBar.Create(m_rebar.GetHwnd(), {0, 0, 100, 30}, kToolBarId, plat::TBSTYLE_TOOLTIPS);
    // A rebar that refuses its bar information is no use: the frame goes on without bars.
    if (m_rebar.IsWindow() && plat::SendMessage(m_rebar.GetHwnd(), plat::RB_SETBARINFO, 0, 0) == 0)
        plat::DestroyWindow(m_rebar.GetHwnd());
    SetupRebar();
    SetupToolbar();

    m_statusBar = std::make_unique<CCustomControlBar>();
    m_statusBar->Create(GetHwnd(), kStatusBarId);
    SetupStatusBarPanes();
    SetStatusPaneText(0, u"Ready");
    const bool showStatus = !m_config.get() || m_config.getShowStatusbar();
    if (!showStatus) plat::ShowWindow(m_statusBar->GetHwnd(), plat::SW_HIDE);
    plat::CheckMenuItem(m_menu, kCommandStatusBar, showStatus ? plat::MF_CHECKED : plat::MF_UNCHECKED);

    m_splitter.Create(GetHwnd(), {0, 0, 100, 100}, u"MainDockFrame", kChildStyle);
    m_mainDockFrame.Create(m_splitter.GetHwnd(), {0, 0, 100, 100}, u"MainDockFrame", DockFrame::kRootStyle);
    m_outputDockFrame.Create(m_splitter.GetHwnd(), {0, 0, 100, 100}, u"MainDockFrame", DockFrame::kRootStyle);
    // The built-in queries exist before any pane or dialog looks for them.
    GetBuiltInQuery(1, m_config);
    CreatePanes();
    m_outputDockFrame.SetTabsAtBottom(true);
    LayoutOutputPanes();
    m_splitter.SetSplitterPanes(m_mainDockFrame.GetHwnd(), m_outputDockFrame.GetHwnd());
    Layout();
    PlaceSplitterBar();

    if (plat::MessageLoop* loop = plat::MessageLoop::Current()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
        m_registeredWithLoop = true;
    }
    SetupRecentDocumentMenus();
    ApplyLocalSharedConfig();
    UpdateFavoritesMenu();
    UpdateRecentSessionMenu();
    // The process's one title tip: the tab strips, the lists and the views' drop targets show it.
    CreateTitleTip(GetHwnd());
    plat::FileDrop::DragAcceptFiles(GetHwnd(), true);
    plat::PostMessage(GetHwnd(), kDeferredStartupMessage, 0, 0);
    plat::ReleaseDC(GetHwnd(), dc);
    return 0;
}

void CMainFrame::PlaceSplitterBar() {
    double fraction = 0.75;
    if (m_config.get()) {
        if (CIRecentSettings recent = m_config.getRecentSettings(); recent.get())
            fraction = recent.getMainSplitterPos();
    }
    // A hand-edited or damaged value must not put the bar outside the frame.
    if (!std::isfinite(fraction)) fraction = 0.75;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const plat::Rect rect = plat::GetClientRect(m_splitter.GetHwnd());
    if (rect.Height() <= 0) {
        m_splitter.SetProportionalPos(int32_t(fraction * 10000));
    } else {
        const int32_t usable = rect.Height() - m_splitter.GetBarWidth();
        m_splitter.SetSplitterPos(int32_t(fraction * usable), true);
        // The stored share stays as it was, so that it does not creep by a pixel per run.
        m_splitter.SetProportionalPos(int32_t(std::lround(fraction * 10000)));
    }
}

void CMainFrame::OnDestroy() {
    DestroyTitleTip();
    m_trayIcon.Remove();
    SetFrameTimer(kHousekeepingTimer, -1);
    // Only bindings that were loaded are written back: a failed start keeps the stored ones.
    if (m_keyBindingsLoaded) StoreKeyBindings(m_config);
    StoreDialogPlacements();
    if (m_registeredWithLoop) {
        if (plat::MessageLoop* loop = plat::MessageLoop::Current()) {
            loop->RemoveMessageFilter(this);
            loop->RemoveIdleHandler(this);
        }
        m_registeredWithLoop = false;
    }
    if (m_statusBar) {
        plat::DestroyWindow(m_statusBar->GetHwnd());
        m_statusBar.reset();
    }
    DestroyPanes();
    m_commandBar.AttachMenu(nullptr);
}

void CMainFrame::OnClose() {
    if (m_closing) return;
    m_closing = true;
    SaveWindowPosition();
    SaveOpenedFiles();
    CloseAllViews();
    StoreFavoriteFiles();
}

void CMainFrame::CloseAllViews() {
    for (CFileView* fileView : m_views) {
        // The view's state goes to its recent-file entry before its window goes.
        CLargeFileView* view = fileView->GetLogView();
        view->StopFilter();
        view->OnLineFileEvents();
        view->OnFinalMessage();
    }
}

void CMainFrame::Layout() {
    if (!m_splitter.IsWindow()) return;
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    int32_t top = 0;
    if (m_rebar.IsWindow()) {
        plat::MoveWindow(m_rebar.GetHwnd(), 0, 0, client.right, 0, true);
        top = int32_t(plat::SendMessage(m_rebar.GetHwnd(), plat::RB_GETBARHEIGHT, 0, 0));
    }
    int32_t bottom = client.bottom;
    if (m_statusBar && (plat::GetWindowLong(m_statusBar->GetHwnd(), plat::GWL_STYLE) & plat::WS_VISIBLE)) {
        const int32_t height = plat::StatusBar::DefaultHeight();
        plat::MoveWindow(m_statusBar->GetHwnd(), 0, client.bottom - height, client.right, height, true);
        bottom -= height;
        LayoutStatusPanes();
    }
    plat::MoveWindow(m_splitter.GetHwnd(), 0, top, client.right, std::max(bottom - top, 0), true);
}

bool CMainFrame::IsPaneWindow(plat::Hwnd window) const {
    const plat::Hwnd panes = m_outputDockFrame.GetHwnd();
    return window && panes && (window == panes || plat::IsChild(panes, window));
}

plat::Hwnd CMainFrame::GetRememberedPane() const {
    return plat::IsWindow(m_activeOutputPane) && IsPaneWindow(m_activeOutputPane) ? m_activeOutputPane
                                                                                  : plat::Hwnd();
}

void CMainFrame::ViewActivated(plat::Hwnd fileViewWindow) {
    std::erase(m_recentlyActive, fileViewWindow);
    m_recentlyActive.push_front(fileViewWindow);
}

AccountCredentials CMainFrame::FindAccountForUrl(const std::u16string& path) {
    return FindStoredAccount(m_config, path);
}

void CMainFrame::ProcessCommandLine(const CommandLineOptions& options) {
    OpenPatternFiles(options.files, options.recursive);
}

plat::LResult CMainFrame::OnShowStatusBarString(plat::WParam paneId, plat::LParam text) {
    // A worker posts an owned copy of its text; a sender's text is read while it waits.
    std::u16string shown = u"Ready";
    if (auto posted = plat::PostedRecord::Take<std::u16string>(GetHwnd(), StatusBarMessageId(), text)) {
        shown = std::move(*posted);
    } else if (text) {
        shown = reinterpret_cast<const char16_t*>(text);
    }
    SetStatusPaneText(int32_t(paneId), shown);
    if (m_statusBar) plat::InvalidateRect(m_statusBar->GetHwnd(), nullptr, false);
    return 0;
}

}  // namespace vuna
