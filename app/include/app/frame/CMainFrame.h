#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLineOptions.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainSpitView.h"
#include "app/frame/CReflectingRebar.h"
#include "app/frame/CommandStates.h"
#include "app/frame/CommandTable.h"
#include "app/frame/ElevationCheck.h"
#include "app/frame/RecentDocumentList.h"
#include "app/frame/docking/DockFrame.h"
#include "config/ConfigWrappers.h"
#include "platform/AcceleratorTable.h"
#include "platform/IdleHandler.h"
#include "platform/MenuBar.h"
#include "platform/MenuHandle.h"
#include "platform/MessageFilter.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/UpdateUi.h"
#include "platform/Window.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"

namespace vuna {

class CFileView;
class CLargeFileView;

// The program's one top-level window: menu bar and tool bar in a rebar, the status bar, and the
// main splitter with the views' dock frame over the panes' dock frame. It is the views' host.
class CMainFrame : public plat::Window,
                   public plat::MessageFilter,
                   public plat::IdleHandler,
                   public ViewHost,
                   public ViewDialogs {
public:
    // Status-bar panes by id.
    static constexpr int32_t kPaneCount = 11;
    static constexpr int32_t kMessagePane = 1;
    // What WM_APP + 1 starts: the deferred start-up.
    static constexpr plat::MsgId kDeferredStartupMessage = 0x8001;

    CMainFrame();
    ~CMainFrame() override;

    // The frame window at the default place, with the title "Vuna"; null when it cannot be made.
    plat::Hwnd CreateFrame();

    // The program's own start: the arguments arrive split.
    void SetCommandLine(std::vector<std::u16string> arguments);
    // A command line that arrives as one text; returns whether its quotes were balanced.
    bool SetCommandLine(std::u16string_view text);
    const CommandLineOptions& CommandLine() const { return m_commandLine; }

    // Opens the files a command line names (its own at start-up, a hand-over later).
    void ProcessCommandLine(const CommandLineOptions& options);
    // Every file the patterns match; a file already open comes to the front instead. A pattern
    // that matches nothing is reported.
    void OpenPatternFiles(const std::vector<std::u16string>& patterns, bool recursive);
    // Opens one file by path as a new tab; null (after one message naming the path and why)
    // when it cannot be opened.
    CFileView* OpenFile(const std::u16string& path, int32_t type = 0, bool reuseOpenView = false);
    // The view of a file setting, docked as a tab of the views' frame when dockAsTab is set; an
    // open view of the same file and kind when reuse is asked for.
    CFileView* OpenViewFromSetting(CIRecentFileSetting setting, bool dockAsTab, bool addToRecentFiles,
                                   bool reuseOpenView, bool viewFlag);
    void RegisterView(CFileView* view);
    // The view of the focused tab; with fallback the view that was active last.
    CFileView* GetActiveView(bool fallback);
    CFileView* ViewFromWindow(plat::Hwnd window) const;
    const std::vector<CFileView*>& Views() const { return m_views; }

    // Adds a window as a tab to the leaf of frame that holds find (the first leaf without it).
    static int AddTab(DockFrame& frame, plat::Hwnd window, const std::u16string& text, int32_t image,
                      int32_t position, bool closable, plat::Hwnd find = {});

    // File > Open: the standard dialog, every chosen path opened in turn.
    void OnFileOpen();

    // The bars.
    void SetupToolbar();
    void SetupRebar();
    void SetupStatusBarPanes();
    // Sets a pane's text when it differs (the id 1 text expires after 3 s); false for an unknown id.
    bool SetStatusPaneText(int32_t paneId, std::u16string_view text);
    std::u16string GetStatusPaneText(int32_t paneId) const;
    // The pane widths as set up, by pane id (-1 for pane 0, which takes the rest).
    const std::array<int32_t, kPaneCount>& PaneWidths() const { return m_paneWidths; }

    // The window position of this machine, made when there is none yet.
    CIWindowsPosition GetWindowsPosition();
    void SaveWindowPosition();
    // showState 3 maximises, anything else restores the rectangle.
    void RestoreWindowPlacement(const plat::Rect& rect, int32_t showState);

    plat::MenuBar& MenuBar() { return m_commandBar; }
    plat::ToolBar& ToolBar() { return m_toolBar; }
    plat::StatusBar* StatusBar() { return m_statusBar.get(); }
    plat::Hwnd ReBarWindow() const { return m_rebar.GetHwnd(); }
    CMainSpitView& Splitter() { return m_splitter; }
    DockFrame& ViewDockFrame() { return m_mainDockFrame; }
    DockFrame& PaneDockFrame() { return m_outputDockFrame; }
    plat::HMenu Menu() const { return m_menu; }
    bool StartupDone() const { return m_startupDone; }
    // The window is one of the docked panes or inside one.
    bool IsPaneWindow(plat::Hwnd window) const;

    // ---- message filter and idle handler ----
    bool PreTranslateMessage(plat::Msg& msg) override;
    bool OnIdle() override;

    // ---- ViewHost ----
    plat::Hwnd MainWindow() override { return GetHwnd(); }
    CIAppConfig AppConfig() override { return m_config; }
    bool AutomationCallInProgress() override { return MacroRuntime::CallInProgress().load(); }
    bool MacroRunning() override { return MacroRuntime::Running().load(); }
    void ViewActivated(plat::Hwnd fileViewWindow) override;
    ViewMacroConnector* MacroConnector() override { return nullptr; }
    AccountCredentials FindAccountForUrl(const std::u16string& path) override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    plat::LResult OnCreate();
    void OnDestroy();
    void OnClose();
    plat::LResult OnDeferredStartup();
    plat::LResult OnShowStatusBarString(plat::WParam paneId, plat::LParam text);
    void Layout();
    void LayoutStatusPanes();
    void BuildCommandImages();
    void PlaceSplitterBar();
    void ShowError(const std::u16string& text);
    // The recent-file entry of a path and kind, made when there is none; moved to the front.
    CIRecentFileSetting FindRecentFileSetting(const std::u16string& path, int32_t type);
    int64_t CountViews(const std::u16string& path, int32_t type) const;
    CFileView* FindView(const std::u16string& path, int32_t type) const;
    void ActivateView(CFileView* view);
    void CloseAllViews();

    CIAppConfig m_config;
    int32_t m_storedVersion = 0;
    bool m_darkTitleBar = false;
    plat::HMenu m_menu = nullptr;
    plat::HAccel m_accelerators = nullptr;
    CReflectingRebar m_rebar;
    plat::MenuBar m_commandBar;
    plat::ToolBar m_toolBar;
    std::unique_ptr<plat::StatusBar> m_statusBar;
    std::array<int32_t, kPaneCount> m_paneWidths{};
    std::array<std::u16string, kPaneCount> m_paneTexts;
    uint64_t m_pane1Deadline = 0;
    DockFrame m_mainDockFrame;
    DockFrame m_outputDockFrame;
    CMainSpitView m_splitter;
    CommandLineOptions m_commandLine;
    // The open views in tab order; each deletes itself with its window.
    std::vector<CFileView*> m_views;
    std::map<uint64_t, CFileView*> m_windowToView;
    plat::Hwnd m_lastActiveWindow;
    std::deque<plat::Hwnd> m_recentlyActive;
    bool m_startupDone = false;
    bool m_closing = false;
    bool m_registeredWithLoop = false;

    // ---- command table, key filter, idle work, timers and command states ----
public:
    // The frame's message table in dispatch order.
    static const MessageTable<CMainFrame>& MessageMapTable();
    // Renews the update-UI state of the commands from the active view (force marks every id dirty).
    void UpdateCommandStates(bool force = false);
    void UpdateCommandStates(const CommandStateInputs& inputs, bool force);
    CommandStateInputs GatherCommandStateInputs();
    plat::UpdateUi& CommandUi() { return m_commandUi; }
    // Starts the timer with the period unless it runs with that period already; -1 stops it.
    void SetFrameTimer(uint32_t id, int32_t periodMs);
    int32_t FrameTimerPeriod(uint32_t id) const { return id < m_timerPeriods.size() ? m_timerPeriods[id] : -1; }
    // Schedules a macro on the lowest free timer of 9 to 13; false when none is free or the name waits already.
    bool ScheduleMacro(const std::u16string& name, int32_t delayMs);
    const std::map<uint32_t, std::u16string>& ScheduledMacros() const { return m_scheduledMacros; }
    // The modeless window-list dialog while it exists.
    void SetWindowListDialog(plat::Hwnd dialog) { m_windowListDialog = dialog; }
    plat::Hwnd ActiveOutputPane() const { return m_activeOutputPane; }
    // The views that were asked the elevation question.
    bool ElevationAsked(const CFileView* view) const { return m_elevationAsked.count(view) != 0; }
    // How many times "UpdateAllViews" applied the settings, and the kind it applied last.
    int32_t SettingsApplyCount() const { return m_settingsApplyCount; }
    int32_t LastUpdateKind() const { return m_updateKind; }
    bool KeyBindingsLoaded() const { return m_keyBindingsLoaded; }
    void SetElevationCheck(ElevationCheck check) { m_elevationCheck = std::move(check); }

private:
    plat::LResult OnActivateApp(MapCall& call);
    plat::LResult OnRestoreFocus(MapCall& call);
    plat::LResult OnTimer(MapCall& call);
    plat::LResult OnMapShowStatusBarString(MapCall& call);
    plat::LResult OnCheckStatusBar(MapCall& call);
    plat::LResult OnTrackItem(MapCall& call);
    plat::LResult OnMapCreate(MapCall& call);
    plat::LResult OnMapDestroy(MapCall& call);
    plat::LResult OnEraseBackground(MapCall& call);
    plat::LResult OnMapClose(MapCall& call);
    plat::LResult OnSize(MapCall& call);
    plat::LResult OnKeyDown(MapCall& call);
    plat::LResult OnMapDeferredStartup(MapCall& call);
    plat::LResult OnOutputViewActivate(MapCall& call);
    plat::LResult OnAppExit(MapCall& call);
    plat::LResult OnStopMacro(MapCall& call);
    plat::LResult OnViewCommand(MapCall& call);
    plat::LResult OnMapFileOpen(MapCall& call);
    plat::LResult OnUpdateAllViews(MapCall& call);
    plat::LResult OnUpdateOrder(MapCall& call);
    plat::LResult OnCommandMessage(MapCall& call);
    plat::LResult OnFrameNotify(MapCall& call);
    plat::LResult OnMacroPaneDoubleClick(MapCall& call);
    plat::LResult ChainUpdateUi(MapCall& call);
    plat::LResult ChainFrameLayout(MapCall& call);
    plat::LResult ChainFrameBase(MapCall& call);
    // False when the command is not the view's to take.
    bool ViewCommand(uint32_t id);
    void ApplySettingsToAllViews();
    void RunMacro(const std::u16string& name);
    void AskForElevation();

    plat::UpdateUi m_commandUi{CommandUiMap()};
    ElevationCheck m_elevationCheck = ElevationCheck::System();
    std::array<int32_t, 17> m_timerPeriods{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::map<uint32_t, std::u16string> m_scheduledMacros;
    plat::Hwnd m_windowListDialog;
    plat::Hwnd m_activeOutputPane;
    plat::Hwnd m_focusBeforeDeactivation;
    std::set<const CFileView*> m_elevationAsked;
    uint64_t m_firstIdleTick = 0;
    bool m_idleStarted = false;
    bool m_elevationChecked = false;
    bool m_elevationApplies = false;
    bool m_forceUpdate = false;
    bool m_suppressUpdates = false;
    bool m_keyBindingsLoaded = false;
    int32_t m_updateKind = -1;
    int32_t m_settingsApplyCount = 0;
    uint32_t m_housekeepingTicks = 0;

    // The File menu's "Recent files" and "Favorite files", latest first.
public:
    RecentDocumentList& RecentFiles() { return m_recentFiles; }
    RecentDocumentList& FavoriteFiles() { return m_favoriteFiles; }

private:
    // Attaches both lists to their File popups and fills them from the recent settings.
    void SetupRecentDocumentMenus();
    // Writes the favorites back to the recent settings, in list order, for the next start.
    void StoreFavoriteFiles();
    static constexpr size_t kMaxRecentDocuments = 15;
    RecentDocumentList m_recentFiles{57616, kMaxRecentDocuments};
    RecentDocumentList m_favoriteFiles{33015, kMaxRecentDocuments};
};

}  // namespace vuna
