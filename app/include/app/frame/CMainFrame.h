#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLineOptions.h"
#include "app/DefaultConfig.h"
#include "app/InstallPaths.h"
#include "app/MacroRuntime.h"
#include "app/sync/RemoteConfig.h"
#include "app/update/UpdateSetup.h"
#include "app/frame/CCoolContextMenu.h"
#include "app/frame/CCustomControlBar.h"
#include "app/frame/CMainSpitView.h"
#include "app/frame/CReflectingRebar.h"
#include "app/frame/IconViewWindow.h"
#include "platform/core/CustomDraw.h"
#include "app/frame/CommandStates.h"
#include "app/frame/CommandTable.h"
#include "app/frame/ElevationCheck.h"
#include "app/frame/FindInFilesProgress.h"
#include "app/frame/FindInFilesSearch.h"
#include "app/frame/FrameFindInFilesSearch.h"
#include "app/frame/RecentDocumentList.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/DockLayout.h"
#include "app/frame/panes/LinePreviewWindow.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/StatisticPanes.h"
#include "automation/AutomationHost.h"
#include "config/ConfigWrappers.h"
#include "orvik/TimeTypes.h"
#include "dialogs/WindowListHost.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/windows/IdleHandler.h"
#include "platform/controls/MenuBar.h"
#include "platform/windows/MenuHandle.h"
#include "platform/windows/MessageFilter.h"
#include "platform/core/NotifyHeader.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/shell/TrayIcon.h"
#include "platform/windows/UpdateUi.h"
#include "platform/windows/Window.h"
#include "views/CLogView.h"
#include "views/CValueView.h"
#include "find/CFindInFilesResultView.h"
#include "find/CFindResultView.h"
#include "views/ViewDialogs.h"
#include "views/ToolbarClientWindow.h"
#include "views/ViewHost.h"

class RemoteFileHandler;

namespace vuna {

class CFileView;
class ScriptingEngine;
class ScriptingEngineHost;
class CLargeFileView;
class LinePreviewConnection;
class CFindDialog;
class CGotoDialog;
class CFindFilesDialog;
class CNewFilterDialog;
class CFavoritesSetupDialog;
class CNewHighlightDialog;
class CNewAliasDialog;
class CProgressDlg;
class CWindowListDialog;
class CUrlDialog;
class CToolDialog;
class CCredentialsDialog;
class CExportImportDialog;
class CPerfTestDlg;
class CProcessDialog;
class CSettingsDialog;
class CSplitFilesDialog;
class CAppendFilesDialog;
class CFileGroupDialog;
class CSessionDialog;
class MergeStatusText;
class CMacroDialog;

// The program's one top-level window: menu bar and tool bar in a rebar, the status bar, and the
// main splitter with the views' dock frame over the panes' dock frame. It is the views' host.
class CMainFrame : public plat::Window,
                   public plat::MessageFilter,
                   public plat::IdleHandler,
                   public ViewHost,
                   public ViewDialogs,
                   public AutomationHost {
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
    CFileView* ViewFromWindow(plat::Hwnd window) const override;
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
    // The output pane the user last activated while it is still one of the panes; null otherwise.
    plat::Hwnd GetRememberedPane() const;

    // ---- message filter and idle handler ----
    bool PreTranslateMessage(plat::Msg& msg) override;
    bool OnIdle() override;

    // ---- ViewHost, AutomationHost ----
    plat::Hwnd MainWindow() override { return GetHwnd(); }
    CIAppConfig AppConfig() override { return m_config; }
    bool AutomationCallInProgress() override { return MacroRuntime::CallInProgress().load(); }
    bool MacroRunning() override { return MacroRuntime::Running().load(); }
    void ViewActivated(plat::Hwnd fileViewWindow) override;
    // The macro engine's connector once one is bound; null before.
    ViewMacroConnector* MacroConnector() override;
    AccountCredentials FindAccountForUrl(const std::u16string& path) override;

    // ---- the register of views, view arrangements and the stored dock layouts ----
    using ViewId = std::array<uint8_t, 16>;
    static constexpr int32_t kPaneWindowCount = 16;
    plat::Hwnd GetActiveViewWindow(bool fallback);
    // Brings the tab to the front; with a line of 0 or more that line becomes current when the
    // window's view is the active one.
    void ActivateViewAtLine(plat::Hwnd viewWindow, int64_t line);
    void ActivateViewById(const ViewId& id, int64_t line, bool goToEnd);
    // Both wrap around and do nothing with fewer than two views.
    void ActivateNextView();
    void ActivatePreviousView();
    // Ctrl+Tab and Ctrl+Shift+Tab in a view.
    void ActivateNextView(bool previous) override;
    // Saves the configuration in use through the saver the program's run sets; none: nothing.
    void SaveConfigFile() override;
    void SetConfigSaver(std::function<bool()> saver) { m_configSaver = std::move(saver); }
    // The folder of a file in the file manager (a folder itself when path is one).
    void ShowInFileManager(const std::u16string& path);
    // The tab's index in its strip; -1 when no strip of the views holds it.
    int32_t GetTabIndex(plat::Hwnd viewWindow) const override;
    // The automation objects' opens, pane lookup and moves of views (CMainFrameAutomation.cpp).
    CFileView* AutomationOpenFile(const std::u16string& path) override;
    int32_t GetPaneIndex(plat::Hwnd viewWindow) const override;
    void MoveView(CFileView* view, int32_t paneIndex, CFileView* target, uint32_t dockFlag,
                  int32_t tabIndex) override;
    void OpenInEditor(const std::u16string& path, int32_t line) override;
    // The place in the view list, else in the pane table, else 0.
    int32_t IndexOfWindow(plat::Hwnd window) const;
    plat::Hwnd GetFocusedPane() const;
    CFileView* FindViewByTypeAndName(const std::u16string& name, int32_t kind) const;
    std::u16string GetViewPathById(const ViewId& id) const;
    // A second view of the file beside the first; null when the view cannot be cloned.
    CFileView* CloneView(CFileView* view) override;
    CFileView* FindOrCloneView(CFileView* view);
    // The snippet view of a file view (made when open is set); never one of a snippet view.
    CFileView* FindViewByName(CFileView* view, bool open);
    CFileView* GetGlobalSnippetView();
    // The views of closing's file numbered above it move down by one.
    void RenumberClones(CFileView* closing);
    // Takes a view whose window goes out of the lists and maps.
    void ForgetView(CFileView* view);
    void ReleaseHiddenPaintBuffers();
    void ReleasePaintBuffersOverLimit();
    void BroadcastReloadExtensions(bool flag);
    // The name of the highlight set that changed, and the time pattern to try (null: none).
    void BroadcastChangeHighlights(const std::u16string& uid);
    void BroadcastTimePatternTest(const char16_t* pattern);
    bool IsGlobalSnippetView(const CLargeFileView* view) override;
    // ---- snippet views for the log views (CMainFrameSnippets.cpp) ----
    CLargeFileView* SnippetViewOf(CLargeFileView* view, bool create) override;
    CLargeFileView* GlobalSnippetTarget() override;
    CLargeFileView* SecondViewOf(CLargeFileView* view) override;
    // The panes' windows by pane index (null where a pane does not exist yet).
    void SetPaneWindow(int32_t index, plat::Hwnd window);
    plat::Hwnd GetPaneWindow(int32_t index) const;
    // The view area's leaves by the screen place of their strips, top first, then left.
    std::vector<DockFrame::PaneRect> GetSortedPanes() const;
    int32_t GetPaneCount();
    // The eight "Windows" arrangements by command id; false for another id.
    bool OnArrangeViews(uint32_t id);
    // Re-sorts the view list into the order of the tabs on the screen.
    void OnUpdateDockOrder();
    std::u16string FormatDockLayout(const DockFrame& root) const;
    void RestoreViewLayout(DockFrame& root, const DockLayoutNode& node);
    void RestorePaneLayout(DockFrame& root, const DockLayoutNode& node);
    // The open files, both layouts and the main splitter to the recent settings.
    void SaveOpenedFiles();
    // The files of the last run with their layout, then the command line's files.
    void OpenStartupFiles();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    plat::LResult OnCreate();
    void OnDestroy();
    void OnClose();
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
    std::unique_ptr<CCustomControlBar> m_statusBar;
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
    // A close asked for while the start-up still ran (the window shows before the start-up has
    // opened its files); carried out when the start-up ends.
    bool m_closeAfterStartup = false;
    bool m_closing = false;
    bool m_registeredWithLoop = false;

    // ---- program update: signed download, then the package tool or the portable update script ----
public:
    // Bits of the process-wide flag word of the frame.
    static constexpr uint32_t kFlagUpdating = 0x80000;
    static std::atomic<uint32_t>& ProcessFlags();
    // Help > "Update to latest version...".
    void UpdateProgram();
    // The installation, build and address the command works with.
    UpdateSetup& Update() { return m_update; }
    // The address the command loads from; empty while no newer version is known.
    std::u16string UpdateDownloadAddress() const;

private:
    plat::LResult OnMapUpdateProgram(MapCall& call);
    // Creates the private folder the package is loaded into; empty when that failed.
    static std::u16string CreateUpdateFolder();
    // Unpacks the verified archive, writes "update.sh" beside it and has it run after exit.
    bool InstallPortableUpdate(const std::u16string& archive, const std::u16string& folder);
    // Hands the verified package to the package tool and waits for its verdict.
    bool InstallPackageUpdate(const std::u16string& package);
    UpdateSetup m_update = UpdateSetup::ForThisProgram();

    // ---- command table, key filter, idle work, timers and command states ----
public:
    // The frame's message table in dispatch order.
    static const MessageTable<CMainFrame>& MessageMapTable();
    // Renews the update-UI state of the commands from the active view (force marks every id dirty).
    void UpdateCommandStates(bool force = false);
    void UpdateCommandStates(const CommandStateInputs& inputs, bool force);
    CommandStateInputs GatherCommandStateInputs();
    plat::UpdateUi& CommandUi() { return m_commandUi; }
    // False for a command whose work is not built yet: it shows disabled, and a key that reaches it
    // anyway only puts up the prompt.
    static bool CommandHasWork(uint32_t id);
    // Keeps what the frame stores of its run within bounds: at most kMaxRecentFileSettings recent
    // file settings, the oldest going first. From the idle handling and at closing.
    void StoreFramePositions();
    static constexpr uint64_t kMaxRecentFileSettings = 100;
    // The folder remembered for the key ("" for none); a found one moves to the front.
    std::u16string GetRecentDirectory(const std::u16string& key);
    // Remembers the folder for the key at the front; at most 50 keys are kept.
    void AddRecentDirectory(const std::u16string& key, const std::u16string& directory);
    CIDirectories RecentDirectories();
    bool FindRecentDirectory(const std::u16string& key, std::u16string* directory);
    static constexpr std::u16string_view kNotAvailablePrompt = u"not available yet";
    // The tool bar's commands from left to right, 0 for a separator.
    static std::span<const uint32_t> ToolbarButtons();
    // Starts the timer with the period unless it runs with that period already; -1 stops it.
    void SetFrameTimer(uint32_t id, int32_t periodMs);
    // Timer 8's period for the shared configuration's reload timeout: -1 without one, at most the
    // largest period a timer takes.
    static int32_t ReloadTimerPeriod(int64_t minutes);
    int32_t FrameTimerPeriod(uint32_t id) const {
        return id < m_timerPeriods.size() ? m_timerPeriods[id] : -1;
    }
    // Schedules a macro on the lowest free timer of 9 to 13; false when none is free or the name waits
    // already.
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
    // Every view but the sender follows the sender's position; a request while one runs is dropped.
    plat::LResult OnSyncTimestamps(MapCall& call);
    // The program lost activation: the title tip goes, the views end their drags, the focus is noted.
    void OnDeactivateApp();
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
    plat::LResult OnNotAvailableYet(MapCall& call);
    plat::LResult OnMapFileOpen(MapCall& call);
    plat::LResult OnUpdateAllViews(MapCall& call);
    plat::LResult OnUpdateOrder(MapCall& call);
    plat::LResult OnCommandMessage(MapCall& call);
    plat::LResult OnFrameNotify(MapCall& call);
    plat::LResult OnMacroPaneDoubleClick(MapCall& call);
    plat::LResult OnMapDpiChanged(MapCall& call);
    plat::LResult OnMapFindInFilesProgress(MapCall& call);
    plat::LResult OnMenuSelect(MapCall& call);
    plat::LResult ChainCoolMenu(MapCall& call);
    plat::LResult ChainUpdateUi(MapCall& call);
    plat::LResult ChainFrameLayout(MapCall& call);
    plat::LResult ChainFrameBase(MapCall& call);
    // False when the command is not the view's to take.
    bool ViewCommand(uint32_t id);
    // False for a view command whose work is not built yet: it is shown disabled.
    static bool ViewCommandHasWork(uint32_t id);
    std::function<bool()> m_configSaver;
    void ApplySettingsToAllViews();
    void RunMacro(const std::u16string& name);
    void AskForElevation();

    plat::UpdateUi m_commandUi{CommandUiMap()};
    ElevationCheck m_elevationCheck = ElevationCheck::System();
    std::array<int32_t, 17> m_timerPeriods{-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1};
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

    // ---- the graphics lock and the remote open's cancel (MainFrameCommands.cpp, MainFrameIdle.cpp) ----
public:
    // The opening of remote files sets what timer 15 watches while the open runs: once the request
    // flag is set, cancel ends the handler's transfer. A null flag or an empty cancel stops watching.
    void SetRemoteOpenCancel(const std::atomic<bool>* request, std::function<void()> cancel) {
        m_remoteOpenCancelRequest = request;
        m_remoteOpenCancel = std::move(cancel);
    }

private:
    plat::LResult OnUpdateGraphics(MapCall& call);
    void OnRemoteOpenTimer();
    const std::atomic<bool>* m_remoteOpenCancelRequest = nullptr;
    std::function<void()> m_remoteOpenCancel;

    // ---- shared-configuration synchronisation (CMainFrameSync.cpp) ----
public:
    // The frame's synchronisation with the configuration server.
    RemoteConfig& SharedConfigSync();
    // The edit dialogs' busy flag: they wait while it is set and set it while they are open; the
    // update from the server is skipped meanwhile.
    bool* EditDialogBusyFlag();
    // The synchronisation over other folders and another server (tests).
    void SetSharedConfigSync(RemoteConfigPaths paths, ConfigServerClient& client);

private:
    struct SyncState;
    std::shared_ptr<SyncState> MakeSyncState(RemoteConfigPaths paths, ConfigServerClient& client);
    static RemoteConfigPaths InstalledSyncPaths();
    plat::LResult OnUserConfigUpdate(MapCall& call);
    plat::LResult OnLoadSharedSettings(MapCall& call);
    plat::LResult OnSendSharedSettings(MapCall& call);
    // Timers 8 and 14: a download unless uploads are remote, no key is set or one is pending.
    void OnSharedConfigTimer(uint32_t id);
    void StartSharedConfigUpdate();
    std::shared_ptr<SyncState> m_sync = MakeSyncState(InstalledSyncPaths(), ConfigServerClient::Instance());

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
    // The register of views and the stored layouts.
    plat::LResult OnMapArrangeViews(MapCall& call);
    plat::LResult OnTabTooltipMessage(MapCall& call);
    void RegisterViewId(CFileView* view);
    // Docks window as a tab at position 0 in a new half right of the leaf that holds beside.
    void DockBeside(plat::Hwnd beside, plat::Hwnd window, const std::u16string& caption, int32_t icon);
    void RestoreLayoutNode(DockFrame& frame, const DockLayoutNode& node, bool views);
    std::map<ViewId, CFileView*> m_idMap;
    std::array<plat::Hwnd, kPaneWindowCount> m_paneWindows{};
    CFileView* m_globalSnippetView = nullptr;
    // GetActiveView sends a message whose handlers ask for the active view again.
    bool m_inGetActiveView = false;

    // ---- the find commands and find in files started from the frame (CMainFrameFind.cpp) ----
public:
    // "Find..." (mode 1) and "Find in files..." (mode 2).
    void OpenFindDialog(int32_t mode) { OnFindInFiles(mode); }
    // The find dialog, then the search of the scope it leaves behind.
    void OnFindInFiles(int32_t initialScope);
    // "OpenFiles", "LastResults", "CurrentFile", or a folder with ";"-separated file patterns.
    void FindInFilesScope(const std::u16string& scope, bool recursive, const FindParameters& parameters);
    void AutomationFindInFiles(const std::u16string& scope, const std::u16string& expression, bool regex,
                               bool matchCase, bool wholeWords, bool recursive, bool extraFlag);
    // The files of the last find in files, as the result pane lists them.
    std::vector<std::u16string> FindInFilesFiles();
    // The search subsystem and its panes; null: nothing is searched.
    void SetFindInFilesSearch(FindInFilesSearch* search) { m_findInFilesSearch = search; }
    // Runs the find dialog; the default runs it modally. Tests script the user with it.
    using FindDialogRunner = std::function<intptr_t(CFindDialog& dialog, plat::Hwnd owner)>;
    static void SetFindDialogRunner(FindDialogRunner runner);
    // Runs the find-files dialog; the default runs it modally. Tests script the user with it.
    using FindFilesDialogRunner = std::function<intptr_t(CFindFilesDialog& dialog, plat::Hwnd owner)>;
    static void SetFindFilesDialogRunner(FindFilesDialogRunner runner);
    // The go-to dialog over the active view (a GotoKind of ViewCommandTarget.h); the runner as for
    // the find dialog.
    void OpenGotoDialog(int32_t kind);
    using GotoDialogRunner = std::function<intptr_t(CGotoDialog& dialog, plat::Hwnd owner)>;
    static void SetGotoDialogRunner(GotoDialogRunner runner);
    // Runs the "Content filter" dialog; the default runs it modally. Tests script the user with it.
    using ContentFilterDialogRunner = std::function<intptr_t(CNewFilterDialog& dialog, plat::Hwnd owner)>;
    static void SetContentFilterDialogRunner(ContentFilterDialogRunner runner);
    // Edit > Filter content...: the active view's own dialog, with its quick-highlight text only
    // from a tab's context menu; without a view the dialog edits the gallery alone.
    plat::LResult OnFilterContent(MapCall& call);
    // Runs "Highlight settings"; the default runs it modally. Tests script the user with it.
    using HighlightDialogRunner = std::function<intptr_t(CNewHighlightDialog& dialog, plat::Hwnd owner)>;
    static void SetHighlightDialogRunner(HighlightDialogRunner runner);
    // View > Highlight settings... (Ctrl+I): the active view's own dialog, with its quick-highlight
    // text only from a tab's context menu; without a view the dialog edits the gallery alone.
    plat::LResult OnHighlightSettings(MapCall& call);
    // The highlight dialog over filter with a text for a new rule; the chosen filter on OK.
    CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter& filter,
                                                const std::u16string& text, plat::Hwnd notify) override;
    CIStoredHighlightFilter HighlightDialogFilter(plat::LParam dialog) override;
    FindInFilesProgress& FindInFilesProgressRule() { return m_findInFilesProgress; }
    bool FindInFilesHasRun() const { return m_findInFilesRan; }
    const FindParameters& LastFindInFilesParameters() const { return m_lastFindInFilesParameters; }

private:
    plat::LResult OnMapFindCommand(MapCall& call);
    // Find > "Find files....": the find-files dialog, run modally over the frame.
    plat::LResult OnMapFindFiles(MapCall& call);
    // Cancels a running search and clears the result pane before a new one.
    void BeginFindInFiles(const std::u16string& outputText, const FindParameters& parameters);
    FindInFilesSearch* m_findInFilesSearch = nullptr;
    // Posts "CMainFrame::FindInFilesProgress" to the frame; any thread.
    static std::function<void()> FindProgressPoster(CMainFrame* frame);
    FindInFilesProgress m_findInFilesProgress{FindProgressPoster(this)};
    // Set by the frame to stop a running search; read by the search's threads.
    std::atomic<bool> m_findInFilesStop{false};
    FindParameters m_lastFindInFilesParameters;
    bool m_findInFilesRan = false;
    // Set while the tab menu's "Add to filter settings.." runs Edit > Filter content...
    bool m_contentFilterFromTab = false;
    // The same for "Add to highlight settings.." and View > Highlight settings...
    bool m_highlightFromTab = false;

    // The painted status bar: what its panes show for the active view, its notifications, the
    // find-in-files progress and a change of the screen DPI.
public:
    CCustomControlBar* ControlBar() { return m_statusBar.get(); }
    void UpdateStatusPanes();
    void OnFindInFilesProgress();
    void SetFindInFilesPercent(int32_t percent) { m_findInFilesPercent = percent; }
    void OnDpiChanged(int32_t dpi, const plat::Rect* suggested);
    // Set while an output pane reports something; pane 4 is cleared only after quiet updates.
    void SetOutputNotice(bool notice) { m_outputNotice = notice; }
    // The macro runtime's flags: a macro runs, and it was asked to stop.
    bool MacroStopRequested() const { return MacroRuntime::StopRequested().load(); }
    void SetMacroBusy(bool busy) { MacroRuntime::Running().store(busy); }
    bool MacroBusy() const { return MacroRuntime::Running().load(); }
    int32_t DpiChanges() const { return m_dpiChanges; }
    uint64_t MessagePaneDeadline() const { return m_pane1Deadline; }
    CCoolContextMenu& CoolMenu() { return m_coolMenu; }
    // A command's prompt: the help text for pane 0, then after its first "\n" the tool-bar tip;
    // without one the menu caption without "&" and key text.
    std::u16string GetCommandPrompt(uint32_t id) const;
    std::u16string GetMenuHelpText(uint32_t id) const;
    std::u16string GetToolTipText(uint32_t id) const;
    // WM_MENUSELECT: pane 0 shows the item's help text, "Ready" again when the menu closes.
    void OnMenuSelectHelp(plat::WParam wParam, plat::LParam lParam);
    // The configured user-interface font to the appearance manager, the stored face names
    // "Consolas" (log views) and "Segoe UI" (user interface) where none is set; with notify the
    // frame's windows are told to read their fonts again.
    void ApplyUiFonts(bool notify);

    // ---- saving from the views (CMainFrameSave.cpp) ----
    // The "Content filter" dialog over filter: the filter to apply after OK, else none.
    CIStoredContentFilter EditContentFilter(const CIStoredContentFilter& filter,
                                            const std::u16string& startText) override;
    // The views' save dialog: overwrite questions are the views' own.
    std::optional<std::u16string> ChooseSaveFile(const std::u16string& title, const std::u16string& filter,
                                                 const std::u16string& storageKey,
                                                 const std::u16string& defaultExtension,
                                                 const std::u16string& proposedName,
                                                 const std::u16string& folder) override;
    CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter& filter) override;
    // ---- the views' dialogs whose work is not built (CMainFrameViewDialogs.cpp) ----
    // Each says "not available yet" on the status bar and answers as a cancel, so that a view's
    // button or key that reaches one is never silent.
    CIStoredAliases EditAliases(const CIStoredAliases& aliases) override;
    // "Alias settings (text replacements)" over the set (empty: none), text a new alias (empty:
    // none): the selected set on OK, none on Cancel.
    CIStoredAliases EditAliases(const CIStoredAliases& aliases, const std::u16string& text);
    // Tests answer the alias dialog instead of running it modally.
    using AliasDialogRunner = std::function<intptr_t(CNewAliasDialog& dialog, plat::Hwnd owner)>;
    static void SetAliasDialogRunner(AliasDialogRunner runner);
    plat::LResult OnAliases(MapCall& call);
    bool m_aliasesFromTab = false;
    std::optional<std::vector<std::u16string>> ChooseAppendFiles(
        const std::vector<std::u16string>& files) override;
    // ---- the small tool dialogs (CMainFrameToolDialogs.cpp) ----
    std::optional<std::pair<uint32_t, uint32_t>> AskContextLines() override;
    std::optional<std::pair<int64_t, int64_t>> AskDeltaTimeRange() override;
    // Runs a tool dialog over the frame; tests script the user through the runner.
    using ToolDialogRunner = std::function<intptr_t(CToolDialog& dialog, plat::Hwnd owner)>;
    static void SetToolDialogRunner(ToolDialogRunner runner);
    intptr_t RunToolDialog(CToolDialog& dialog);
    // A macro's question to the user: the text on OK, empty otherwise.
    std::u16string AskUserInput(const std::u16string& title, const std::u16string& defaultValue);
    // "Start from keyboard input...": waits for a key and runs the macro bound to it.
    plat::LResult OnStartMacroFromKey(MapCall& call);
    plat::LResult OnTimeSettings(MapCall& call);
    plat::LResult OnOpenSocketSource(MapCall& call);

private:
    void ConfigureControlBar();
    // An NM_DBLCLK of the status bar; false for anything else.
    bool OnStatusBarNotify(plat::WParam paneId, const plat::NotifyHeader& header);
    bool m_outputNotice = false;
    int32_t m_quietUpdates = 0;
    std::u16string m_macroBusyText;
    int32_t m_findInFilesPercent = 0;
    int32_t m_dpiChanges = 0;
    // The choice popup's check marks decide how its items are drawn.
    CCoolContextMenu m_coolMenu{&m_choiceChecks};

    // ---- the bars as the frame draws them, the icon overview, dialog placements (CMainFrameMenus.cpp) ----
public:
    // NM_CUSTOMDRAW of the command bar: the frame paints its items in the theme's bar colours.
    plat::LResult OnCommandBarCustomDraw(MapCall& call);
    plat::LResult DrawCommandBarItem(plat::CustomDrawRecord& record, bool tracking);
    // The tool bar, the command bar's font and menu, the rebar bands and the frame layout anew.
    void RecreateBars();
    void ShowIconView();
    IconViewWindow& IconView() { return m_iconView; }
    // The appearance manager's dialog placements into the recent settings, for the next start.
    void StoreDialogPlacements();

private:
    IconViewWindow m_iconView;

    // ---- the tool bar drawn in the theme's bar colours, the About command (CMainFrameToolbarDraw.cpp) ----
public:
    // NM_CUSTOMDRAW of the main tool bar: background and button colours from the theme.
    plat::LResult OnToolBarCustomDraw(MapCall& call);
    static plat::LResult DrawToolBarItem(plat::NmTbCustomDraw& record);
    // Control and Shift held with "AdditionalMacroPath" set show the icon overview.
    plat::LResult OnAbout(MapCall& call);

    // ---- the line content pane, the line popup, choice menus, help topics and notices ----
public:
    using LineContentPane = ToolbarClientWindow<LinePreviewWindow>;
    static constexpr uint32_t kTimerLinePopup = 6;
    static constexpr int32_t kLinePopupPeriodMs = 100;
    static constexpr uint32_t kFirstChoiceId = 4096;
    // The "Line content" pane's window, a child of parent titled "Line content"; null when it
    // cannot be made.
    plat::Hwnd CreateLineContentPane(plat::Hwnd parent);
    // The hidden hover popup with its shaded rows and border colour 4; false when it cannot be made.
    bool CreateLinePopup();
    LineContentPane& LineContent() { return m_lineContentPane; }
    LinePreviewWindow& LinePopup() { return m_linePopup; }
    plat::Hwnd LinePopupOwner() const { return m_linePopupOwner; }
    // The line content pane shows the current line of the view (null: empties it).
    void UpdateLineContentPane(CFileView* view);
    // The popup over rect (client coordinates of window) for the view that window belongs to;
    // nothing when it belongs to none.
    void ShowLinePopup(const plat::Rect& rect, plat::Hwnd window, const std::u16string& text,
                       LinePreviewConnection* connection);
    void ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text,
                        int64_t connection) override;
    void HideHoverPopup() override;
    // Timer 6: the popup goes once the mouse is over neither it nor its owner.
    void OnLinePopupTimer();
    int32_t ChooseFromPopupMenu(const std::vector<std::u16string>& texts, const std::vector<bool>& marks,
                                plat::Point at, int32_t mode) override;
    // ---- the main tool bar's clicks (CMainFrameToolbarClick.cpp) ----
    struct ToolbarButtonClick {
        uint32_t command = 0;
        bool onArrow = false;
        plat::Rect button;  // screen coordinates
        plat::Point popupPoint;
    };
    // A plain click runs the button's command; a click on its arrow opens the button's list.
    void OnToolbarButtonClick(const ToolbarButtonClick& click);
    plat::LResult OnToolbarClick(MapCall& call);
    plat::LResult OnToolBarDropDown(MapCall& call);
    plat::LResult OnFavoritePresetsButton(MapCall& call);
    plat::LResult OnFavoriteFile(MapCall& call);
    // Every view takes the stored filter (none: each view back on its own file) and the gallery's
    // entry of it comes first, as the one chosen last.
    void ApplyStoredContentFilter(const CIStoredContentFilter& filter);
    void ApplyStoredHighlightFilter(const CIStoredHighlightFilter& filter);
    plat::LResult OnSettingsToggle(MapCall& call);
    plat::LResult OnShowTabs(MapCall& call);
    plat::LResult OnWhatsNew(MapCall& call);
    plat::LResult OnHelp(MapCall& call);
    plat::LResult OnToggleFavorite(MapCall& call);
    plat::LResult OnOpenEventLog(MapCall& call);
    plat::LResult OnRotateViews(MapCall& call);
    // Shows or hides the tab bars of every strip below root.
    static void ShowTabsAll(DockFrame& root, bool show);
    void ChooseFileFromList(const RecentDocumentList& list, plat::Point at);
    void ChooseGalleryEntry(bool filters, const ToolbarButtonClick& click);
    // ---- the views' tool bars (CMainFrameViewToolbar.cpp) ----
    // The repeat-find list's choice as a search request.
    std::optional<FindParameters> CompileRecentFind(const CIMultiFindSetting& setting) override;
    // The check marks of the open choice menu by command id; empty while none is open.
    const std::map<uint32_t, bool>& ChoiceChecks() const { return m_choiceChecks; }
    int32_t MenuMode() const { return m_menuMode; }
    // The page of the help folder; false (and nothing shown) when it is missing. Without a help
    // folder help stays off for the rest of the run.
    bool ShowHelpTopic(std::u16string_view topic);
    // Whether the help pages are there to show (Help is disabled without them).
    bool HelpAvailable();
    // The change-log page "What's new..." opens, named at build time.
    static std::u16string_view ChangeLogAddress();
    bool HelpOff() const { return m_helpOff; }
    // The help folder in place of the program's one (empty: the program's).
    void SetHelpFolder(std::u16string folder) { m_helpFolder = std::move(folder); }
    // 0 while the suppression text is set; else the box's answer.
    int32_t ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags);
    void SetMessageBoxSuppression(std::u16string text) { m_messageBoxSuppression = std::move(text); }
    int32_t OpenMessageBoxes() const { return m_openMessageBoxes; }
    // Flashes the window; a text also shows the tray balloon "Trigger match!".
    void NotifyTrigger(const std::u16string& text);
    // The views' trigger notices.
    void ShowTriggerNotice(const std::u16string& text) override { NotifyTrigger(text); }
    plat::TrayIcon& Tray() { return m_trayIcon; }
    int32_t TrayState() const { return m_trayState; }

private:
    LineContentPane m_lineContentPane;
    LinePreviewWindow m_linePopup;
    plat::Hwnd m_linePopupOwner;
    std::map<uint32_t, bool> m_choiceChecks;
    int32_t m_menuMode = 0;
    bool m_helpOff = false;
    std::u16string m_helpFolder;
    std::u16string m_messageBoxSuppression;
    int32_t m_openMessageBoxes = 0;
    plat::TrayIcon m_trayIcon;
    int32_t m_trayState = 0;
    // The docked output panes: program messages, macro output and the active view's values.
public:
    CLogView& OutputPane() { return m_outputPane; }
    CLogView& MacroPane() { return m_macroPane; }
    CValueView& ValuePane() { return m_valuePane; }
    using FindPaneWindow = ToolbarClientWindow<CFindResultView>;
    FindPaneWindow& FindPane() { return m_findPane; }
    // "Graphics I" ... "Graphics X".
    StatisticPanes& GraphicsPanes() { return m_statisticPanes; }
    using FindInFilesPaneWindow = ToolbarClientWindow<CFindInFilesResultView>;
    FindInFilesPaneWindow& FindInFilesPane() { return m_findInFilesPane; }
    // The title of the open view with that id; empty when none has it.
    std::u16string GetViewTitleById(const ViewId& id);
    // The view to the front; a position >= 0 is shown, and marked with select.
    void ShowViewById(const ViewId& id, int64_t position, bool select);
    // The file opened, or its open view reused; a position >= 0 is shown once it is loaded.
    CFileView* OpenFileAtPosition(const std::u16string& path, int64_t position);
    void PrintToOutputPane(int32_t kind, const std::u16string& text) override;
    // "Vuna::UpdateViewSettings" to every pane.
    void ApplySettingsToPanes();
    // A stored output layout is used only when it names exactly the panes that exist.
    bool OutputLayoutFits(const DockLayoutNode& node) const;
    // The output panes' context menu for a pane window at a screen point; false for a window
    // that is not a pane.
    bool ShowPaneContextMenu(plat::Hwnd pane, plat::Point at);
    // The tab of the pane to the front: in the lower dock frame, else the upper one.
    bool BringPaneToFront(plat::Hwnd pane);

private:
    void CreatePanes();
    void DestroyPanes();
    // The stored output layout, else every pane as a tab in front of the others.
    void LayoutOutputPanes();
    plat::LResult OnShowOutputPane(MapCall& call);
    plat::LResult OnViewNotify(MapCall& call);
    plat::LResult OnUpdateLineDetails(MapCall& call);
    plat::LResult OnLocateViewFromId(MapCall& call);
    CLogView m_outputPane;
    CLogView m_macroPane;
    CValueView m_valuePane;
    FindPaneWindow m_findPane;
    StatisticPanes m_statisticPanes;
    FindInFilesPaneWindow m_findInFilesPane;
    std::unique_ptr<FrameFindInFilesLink> m_findInFilesLink;
    // Declared after the pane: a running search ends before the pane goes.
    std::unique_ptr<FrameFindInFilesSearch> m_frameFindInFilesSearch;
    // ---- the values pane's side of the views: monitor counters and value lists ----
public:
    void AddCounter(CLargeFileView* view, const std::shared_ptr<ValueCollector>& counter) override;
    void RemoveCounters(CLargeFileView* view,
                        const std::vector<std::shared_ptr<ValueCollector>>& counters) override;
    void RefreshValues(CLargeFileView* view) override;
    void NewValues(CLargeFileView* view) override;
    // After a view's process settings changed: its counters again, the pane in the view's colours.
    void ProcessSettingsChanged(CLargeFileView* view);

private:
    // ---- closing views and the frame, the tab context menu, the window list, broadcasts ----
public:
    // Every close of a view ends here: the save question, the macros' veto, the panes let go of
    // the view, its recent entry moves to the front and it is destroyed. False when it stays
    // (also when the close is deferred because a local loop that may use it is still running).
    bool QuerySaveOnClose(CFileView* view, bool removeFromDock) override;
    void CloseViewByWindow(plat::Hwnd window, bool removeFromDock);
    // True when a view of the session (compared without regard to case) was open.
    bool CloseSessionViews(const std::u16string& sessionPath);
    void CloseSnippetViews();
    void CloseAllButThis(plat::Hwnd keepWindow) override;
    // "CMainFrame::CloseDelete": the entry of the deleted file moves to the end; 1 when found.
    plat::LResult OnCloseDelete(const std::u16string& path);
    // "CMainFrame::MoveDeleteFlag": another view of the closing view's file takes its delete flag.
    plat::LResult OnMoveDeleteFlag(plat::Hwnd closingWindow);
    void RemoveRecentFileEntries(const std::u16string& path);
    // WM_CLOSE: true when every view closed and the window may go.
    bool CloseAllFiles();
    // The commands the view context menu leaves out for a view (null: the active one, without
    // fall-back; nothing is dropped without a view), added to ids.
    std::set<uint32_t> GetDroppedViewCommands(std::set<uint32_t> ids, CFileView* view = nullptr);
    // The tab menu's items: those it handles itself, and those that stand for a frame command.
    static bool TabMenuCommandHasWork(uint32_t id);
    void OnTabContextMenu(const TabPointRecord& record);
    void ShowFileTabMenu(const TabPointRecord& record);
    // Command 32891: the modeless window list, one at a time.
    void OpenWindowList();
    // Command 33079: the split files dialog over the view; a split is recorded in the recent
    // settings and a double-clicked part opened. The runner (default: modal) lets tests act.
    void SplitView(CFileView* view);
    using SplitFilesDialogRunner = std::function<intptr_t(CSplitFilesDialog& dialog, plat::Hwnd owner)>;
    static void SetSplitFilesDialogRunner(SplitFilesDialogRunner runner);
    // What runs the append files dialog of ChooseAppendFiles; the default runs it modally.
    using AppendFilesDialogRunner = std::function<intptr_t(CAppendFilesDialog& dialog, plat::Hwnd owner)>;
    static void SetAppendFilesDialogRunner(AppendFilesDialogRunner runner);
    // Command 33084: the file-group dialog over the active window; after "&Open" its group is
    // opened. The runner (default: modal) lets tests act.
    plat::LResult OnFileGroupSettings(MapCall& call);
    using FileGroupDialogRunner = std::function<intptr_t(CFileGroupDialog& dialog, plat::Hwnd owner)>;
    static void SetFileGroupDialogRunner(FileGroupDialogRunner runner);
    // Closes the other views when the group says so, asks for a sample file (which gives the
    // folder and the day) when it says so, then merges its files into its target and opens that,
    // or opens each file as OpenFile does.
    void OpenFileGroup(CIFileGroup group);
    // The first 20 file groups, ids from 33085, above the last two items of a file-group popup at
    // "&File" position 3; the delivered menu has none there and stays as it is.
    void UpdateFileGroupMenu();
    // Commands 33085-33104: the file group of that number.
    plat::LResult OnFileGroup(MapCall& call);
    // What a merge reads of the application's configuration, read on the user-interface thread
    // and handed to the worker.
    struct MergeSettings {
        std::vector<std::u16string> timePatterns;
        std::u16string codePage;
    };
    MergeSettings ReadMergeSettings();
    // The merges of a group's or a session's files of the day (moved to its midnight) into the
    // expanded TargetFile; run on a worker with a clone of the owner. The target path, or empty
    // when nothing usable was written: a failed merge removes only the regular file it created
    // or truncated, and a target that is one of the inputs is refused. cancel stops the search
    // of the folders, stop (the same request as a byte, may be null) the merge; status (may be
    // null) hears each step for the progress window.
    static std::u16string MergeFileGroup(CIFileGroup group, SYSTEMTIME& date, const char16_t* baseFolder,
                                         const MergeSettings& settings, std::atomic<uint16_t>* position,
                                         std::atomic<bool>* cancel, std::atomic<uint8_t>* stop,
                                         MergeStatusText* status = nullptr);
    static std::u16string MergeSession(CISession session, SYSTEMTIME& date, const char16_t* baseFolder,
                                       const MergeSettings& settings, std::atomic<uint16_t>* position,
                                       std::atomic<bool>* cancel, std::atomic<uint8_t>* stop,
                                       MergeStatusText* status = nullptr);
    // Opens a session file: the recent-session list first, then its files as views or merged
    // into its target. userInitiated is false for the sessions reopened at start-up.
    void OpenSession(const std::u16string& path, bool userInitiated);
    // A session's target as a view into which its files keep being merged while it is open.
    void OpenContinuousMerge(const CISession& session, const std::u16string& path,
                             const std::u16string& target, const MergeSettings& settings, bool userInitiated);
    // The file dialog of a session file to open or to create; empty when cancelled.
    std::u16string AskSessionFileName(bool forOpen);
    // The recent sessions below the fixed items of File > Sessions, ids from 33126.
    void UpdateRecentSessionMenu();
    // Commands 33116 (open a chosen session) and 33126-33145 (a recent session).
    plat::LResult OnSessionOpen(MapCall& call);
    plat::LResult OnRecentSession(MapCall& call);
    // The session settings of a session file, made new when it does not exist. After OK with a
    // saved change the session's open views are closed and, when there were any, it is opened
    // again. Result: the file to open after "&Open" (the Save-as file when there was one), else
    // empty. The runner (default: modal) lets tests act.
    std::u16string EditSessionFile(const std::u16string& path);
    using SessionDialogRunner = std::function<intptr_t(CSessionDialog& dialog, plat::Hwnd owner)>;
    static void SetSessionDialogRunner(SessionDialogRunner runner);
    // Commands 33124 (edit a chosen session) and 33146 (a new one): the session file dialog, the
    // session settings, and the session they hand back opened.
    plat::LResult OnSessionCommand(MapCall& call);
    // The views register's path comparison: exact for local names, without case for URLs.
    static bool SameViewPath(std::u16string_view a, std::u16string_view b);
    CWindowListDialog* WindowListDialog() const { return m_windowList; }
    // The view's save-as without a preset target; false when it was cancelled or failed. The
    // view's own save-as is the default.
    using SaveAsHandler = std::function<bool(CLargeFileView& view)>;
    void SetSaveAsHandler(SaveAsHandler handler) { m_saveAs = std::move(handler); }
    // The output pane's seam for what closing reports; the pane's builder replaces it.
    using OutputSink = std::function<void(const std::u16string& text)>;
    void SetCloseReportSink(OutputSink sink) { m_closeReport = std::move(sink); }
    // The panes that refer to a view (find results, values, statistics) let go of it here when
    // it closes; null when the frame closes and every pane drops its file.
    using ViewClosingHook = std::function<void(CFileView* view)>;
    void AddViewClosingHook(ViewClosingHook hook) { m_viewClosingHooks.push_back(std::move(hook)); }
    // The find in files flags (plain until find in files runs from the frame).
    std::atomic<bool>& FindInFilesRunning() { return m_findInFilesRunning; }
    std::atomic<bool>& FindInFilesCancel() { return m_findInFilesCancel; }
    void SetMacrosDisabledForRun(bool disabled) { m_macrosDisabled = disabled; }
    bool ClosingManyFiles() const { return m_closingMany; }
    // The shared progress window of the frame's file operations while it exists.
    CProgressDlg* SharedProgress() const;
    // Windows whose close waits until the local loops that may use them have returned.
    const std::vector<plat::Hwnd>& DeferredCloses() const { return m_deferredCloses; }

private:
    plat::LResult OnMapFileClose(MapCall& call);
    plat::LResult OnMapCloseAll(MapCall& call);
    plat::LResult OnMapCloseAllButThis(MapCall& call);
    plat::LResult OnMapMoveDeleteFlag(MapCall& call);
    plat::LResult OnMapCloseDelete(MapCall& call);
    plat::LResult OnMapTabCloseItem(MapCall& call);
    plat::LResult OnMapTabContextMenu(MapCall& call);
    plat::LResult OnBroadcastQuickSelect(MapCall& call);
    plat::LResult OnBroadcastQuickFind(MapCall& call);
    plat::LResult OnClearQuickFindResults(MapCall& call);
    // Timer 16: the close that waited for an automation call.
    void OnDeferredCloseTimer();
    // "CMainFrame::ResumeDeferredCloses", posted once the local loops have returned.
    plat::LResult OnResumeDeferredCloses(MapCall& call);
    void DeferClose(plat::Hwnd window);
    // Opening and closing commands wait for no run: they are refused while one pumps.
    bool RefusedWhilePumping(plat::MsgId msg, plat::WParam wParam) const;
    void RemoveFromDock(plat::Hwnd window);
    bool AskCloseAndDelete(CFileView* view);
    SaveAsHandler m_saveAs;
    std::vector<ViewClosingHook> m_viewClosingHooks;
    OutputSink m_closeReport;
    CWindowListDialog* m_windowList = nullptr;
    std::unique_ptr<WindowListHost> m_windowListHost;
    std::vector<plat::Hwnd> m_deferredCloses;
    std::atomic<bool> m_findInFilesRunning{false};
    std::atomic<bool> m_findInFilesCancel{false};
    bool m_macrosDisabled = false;
    bool m_closingMany = false;
    bool m_closePending = false;
    bool m_inTabMenu = false;
    // Opening: the clipboard text, dropped files, the recent-file commands and the live drawing
    // objects that bound how many windows can still be made.
public:
    // Writes the clipboard text to the named file (a temporary one without a name) and shows it.
    CFileView* OpenClipboardContent(const std::u16string& name = {});
    // Opens the path in the place of the view that owns window: its tab takes the new view once
    // the old one agreed to close; kept, the old view stays and the new one is an ordinary tab.
    CFileView* ReopenInPlace(const std::u16string& path, int64_t line, plat::Hwnd window);
    static constexpr size_t kReleaseBuffersAbove = 5000;
    static constexpr size_t kRefuseOpenAbove = 9000;
    // Splits the view's file by thread (32872: the selection's threads, 33034: the current line's
    // thread, else all) and, with open, opens the parts within MaxOpenFiles; parts that no view
    // shows may be deleted as the user chooses.
    void OpenFiles(const ViewId& viewId, bool open, uint32_t commandId);
    CFileView* FindViewById(const ViewId& id) const;
    // The gallery entry of that name (or id), else the first whose file pattern matches path.
    CIStoredContentFilter FindGalleryFilter(const std::u16string& name, const std::u16string& path);
    CIStoredHighlightFilter FindGalleryHighlight(const std::u16string& name, const std::u16string& path);
    CIStoredAliases FindGalleryAliases(const std::u16string& name, const std::u16string& path);
    // The gallery's presets for a new view and the part number of the split set it belongs to.
    void ApplyViewPresets(CFileView* view);
    // The files a favorite set stands for now, in the order of its patterns; open tells whether
    // the set opens the file.
    struct FavoriteFile {
        std::u16string path;
        bool open = true;
    };
    static std::vector<FavoriteFile> CollectFavoriteSetFiles(const CIFavoriteSet& set);
    // Opens the set's files; with CloseOtherFiles the other views close first and the windows are
    // arranged by ArrangeMode afterwards.
    void OpenFavoriteSet(CIFavoriteSet set);
    // The open dialog's memory of the last path used in each source (the root, the home folder, a
    // mount); a relative path is not remembered. FindDriveFolder gives the source's root when
    // nothing is remembered, and is empty for a path of no source.
    static void RememberDriveFolder(const std::u16string& path);
    static std::u16string FindDriveFolder(const std::u16string& path);
    // "StoredOpenPaths" into the memory (start-up), and the memory back into it (save).
    void LoadDriveFolders();
    void SaveDriveFolders();
    // ---- remote files (CMainFrameOpenRemote.cpp) ----
    // Tests the connection of a filled remote entry and loads its copy under the progress window,
    // then opens it as a view (an open view of the address comes to the front); a failed test or
    // load is reported with the password of the address masked, and opens nothing.
    CFileView* OpenRemoteFiles(CIRecentFileSetting entry);
    // The login prompt of remote access and of the file finder: "Username password required" on
    // the user-interface thread; false at once on any other thread, on Cancel or a failure.
    static bool AskCredentials(const std::u16string& address, std::u16string& user, std::u16string& password,
                               bool& remember);
    // The login prompt of remote access, registered at start-up; the same dialog and rules.
    static bool LoginPromptCallback(const std::u16string& url, std::u16string& user, std::u16string& password,
                                    bool& remember);
    // "user:password@" of every address in text with the password replaced by "****".
    static std::u16string MaskPassword(const std::u16string& text);
    // What runs the dialogs; the default runs them modally. Tests script the user with them.
    using UrlDialogRunner = std::function<intptr_t(CUrlDialog& dialog, plat::Hwnd owner)>;
    using CredentialsDialogRunner = std::function<intptr_t(CCredentialsDialog& dialog, plat::Hwnd owner)>;
    static void SetUrlDialogRunner(UrlDialogRunner runner);
    static void SetCredentialsDialogRunner(CredentialsDialogRunner runner);
    // What runs the settings export and import dialog; the default runs it modally.
    using ExportImportDialogRunner = std::function<intptr_t(CExportImportDialog& dialog, plat::Hwnd owner)>;
    static void SetExportImportDialogRunner(ExportImportDialogRunner runner);
    // The handler whose connection is being tested, null otherwise.
    const std::shared_ptr<RemoteFileHandler>& RemoteUnderTest() const { return m_remoteUnderTest; }
    // ---- the own open dialog and the favorite-set menu (CMainFrameOpenDialog.cpp) ----
    // What the program's own open dialog ended with: 1 (OK) with paths or a favorite set, 57671
    // ("Back to old dialog") with the folder it showed last, anything else for Cancel.
    struct OwnOpenDialogResult {
        intptr_t endCode = 2;
        std::vector<std::u16string> paths;
        CIFavoriteSet favoriteSet;
        std::u16string lastFolder;
    };
    static constexpr intptr_t kBackToOldDialog = 57671;
    // Shows the own dialog at the initial folder; while none is set the open command shows the
    // standard dialog only.
    using OwnOpenDialogRunner =
        std::function<OwnOpenDialogResult(const std::u16string& folder, plat::Hwnd owner)>;
    static void SetOwnOpenDialogRunner(OwnOpenDialogRunner runner);
    static const OwnOpenDialogRunner& OwnOpenDialog();
    // The runner the program installs at start-up: the dialog at the folder, run modally.
    static OwnOpenDialogResult RunOwnOpenDialog(const std::u16string& folder, plat::Hwnd owner);
    // The favourite-set editor's file chooser on the program's own open dialog: it starts in the
    // folder of start and offers the favourite sets only when favorites says so.
    static std::vector<std::u16string> ChooseFavoriteFilesWithOwnDialog(std::u16string_view start,
                                                                        bool favorites);
    // "Favorite s&ets" of the File menu: the sets marked for the menu, at most 20, numbered.
    void UpdateFavoritesMenu();
    const std::vector<CIFavoriteSet>& MenuFavoriteSets() const { return m_menuFavoriteSets; }
    // Runs "Favorite set definition" for a set chosen with Ctrl held; the default runs it modally.
    using FavoritesSetupRunner = std::function<intptr_t(CFavoritesSetupDialog& dialog, plat::Hwnd owner)>;
    static void SetFavoritesSetupRunner(FavoritesSetupRunner runner);

private:
    plat::LResult OnMapFavoriteSet(MapCall& call);
    std::vector<CIFavoriteSet> m_menuFavoriteSets;
    plat::LResult OnMapOpenUrl(MapCall& call);
    plat::LResult OnMapTabDoubleClick(MapCall& call);
    std::shared_ptr<RemoteFileHandler> m_remoteUnderTest;
    std::atomic<bool>* m_remoteTestCancel = nullptr;
    // While set (the reopening at start-up), failed remote opens are collected here for one
    // message instead of a box each.
    std::vector<std::u16string>* m_remoteOpenFailures = nullptr;
    void ShowRemoteOpenFailures(const std::vector<std::u16string>& failures);
    // The login of a remote entry: its own, else the stored account of the longest prefix.
    AccountCredentials LoginOfSetting(const CIRecentFileSetting& setting);
    std::shared_ptr<RemoteFileHandler> RegisterRemoteHandler(const CIRecentFileSetting& setting,
                                                             const AccountCredentials& login);
    // The file a new view of the entry shows: the remote copy (remote receives its handler), a new
    // temporary file, or the path itself; empty when there is none.
    std::u16string LocalPathForView(const CIRecentFileSetting& setting,
                                    std::shared_ptr<RemoteFileHandler>& remote);
    plat::LResult OnMapSplitThreads(MapCall& call);
    // Deletes the files that exist and that no view shows, under the shared progress window.
    void DeleteSplitFiles(const std::vector<std::u16string>& files, const std::u16string& caption);
    plat::LResult OnMapOpenClipboardContent(MapCall& call);
    plat::LResult OnMapRecentFile(MapCall& call);
    plat::LResult OnMapDropFiles(MapCall& call);
    // "CMeinFrame::openFile": wParam the asking view's window, lParam the path.
    plat::LResult OnMapOpenFileMessage(MapCall& call);
    // False when the process holds too many drawing objects to make another view.
    bool RoomForAnotherView();
    // While files dropped over a view open: that view, whose strip takes their tabs.
    plat::Hwnd m_openTarget;
    bool m_dropInProgress = false;
    friend class FrameWindowListHost;
    // The Application object opens remote files from a recent-file entry, as the frame does.
    friend class MainFrameApplicationHost;

    // ---- housekeeping: temporary files, minimised frame (MainFrameIdle.cpp) ----
public:
    // Writes the temporary files this process made and has not recorded yet to the list of
    // temporary files, so that a later run can remove them once this process is gone. False when
    // the list could not be written (the files are tried again on the next call).
    bool RecordTempFiles();
    // The list's file; empty means the one of the installation.
    void SetTempFilesList(std::u16string path) { m_tempFilesList = std::move(path); }
    const std::set<std::u16string>& TempFiles() const { return m_tempFiles; }
    // Halt-trigger notices go to the tray only while this is true.
    bool MainWindowMinimized() override;

private:
    // Timer 3: temporary files, the message pane's expiry and the status panes.
    void OnHousekeepingTimer();
    std::set<std::u16string> m_tempFiles;
    std::set<std::u16string> m_recordedTempFiles;
    std::u16string m_tempFilesList;
    // ---- the deferred start-up (CMainFrameStartup.cpp) ----
public:
    using TrayId = std::array<uint8_t, 16>;
    // The tray icon's identity for a program path: a fixed base combined byte by byte with the
    // MD5 of the path, so each installation has one of its own and keeps it across runs.
    static TrayId TrayIdentity(std::string_view executablePathUtf8);
    const TrayId& TrayIconIdentity() const { return m_trayIdentity; }
    plat::MsgId TrayCallbackMessage() const { return m_trayMessage; }
    // A configuration stored by an older release gets the update note, unless macros run.
    static bool ShowsUpdateNote(int32_t storedVersion, bool macrosGiven);
    // What shows the update note in place of the hints dialog (tests); null restores it.
    void SetUpdateNoteShower(std::function<void()> shower) { m_updateNoteShower = std::move(shower); }
    // The program folder the start-up found.
    const std::u16string& InstallLocation() const { return m_installLocation; }
    static constexpr uint32_t kFirstEncodingId = 32910;
    static constexpr size_t kEncodingCommands = 10;
    // The folders the start-up works with; the installation's own unless tests set others.
    struct StartupFolders {
        std::u16string executablePath;
        std::u16string programFolder;
        std::u16string encodingsFolder;
        std::u16string userDataFolder;
        bool portable = false;
        // The configuration files the shared configuration keeps backups of.
        std::u16string mainConfigFile;
        std::u16string localConfigFile;
    };
    void SetStartupFolders(StartupFolders folders) { m_startupFolders = std::move(folders); }
    bool IsPortableInstallation() const { return m_startupFolders && m_startupFolders->portable; }
    // Makes the frame topmost or lets it go back among the other windows.
    void ApplyAlwaysOnTop(bool topmost);
    // What the preparation of the configuration at window creation works with; the
    // installation's own unless set before the window is made.
    void SetDefaultConfigContext(DefaultConfigContext context) {
        m_defaultConfigContext = std::move(context);
    }
    // The ".bk1"/".bk2" copies of the configuration files; false when a copy failed.
    bool BackupSharedConfig();
    // The shared code and menu of "local.cfg", at window creation.
    void ApplyLocalSharedConfig();
    // The shared popup before "&Help" from the live configuration's shared menu; none without
    // entries. Its items run their commands by id from kFirstSharedMenuId.
    void BuildSharedMenu();
    static constexpr uint32_t kFirstSharedMenuId = 33223;
    // "Macros.<name>" runs that macro; other texts do nothing.
    void RunMacroCommand(const std::u16string& command);
    // The registry of pane windows: focus handling and tab commands ask it what a window is.
    struct PaneRegistryEntry {
        std::u16string text;
        int32_t value = 0;
        plat::Hwnd window;
        int32_t kind = 0;
    };
    void RegisterPaneWindow(std::u16string text, int32_t value, plat::Hwnd window, int32_t kind);
    // The kind the window was registered with; -1 for a window that is not registered.
    int32_t RegisteredPaneKind(plat::Hwnd window) const;
    const std::vector<PaneRegistryEntry>& PaneRegistry() const { return m_paneRegistry; }
    // The macros at start-up, once: none with DisableAutomation, and none in a safe start (left
    // and right Alt with left Ctrl held), which also puts BufferSize and UpdateInterval back.
    void LoadMacros();
    bool MacrosSuppressed() const { return m_macrosSuppressed; }
    // The hints dialog over the active window.
    void ShowUpdateHints();
    const std::vector<std::u16string>& SharedCode() const { return m_sharedCode; }
    const std::vector<std::u16string>& SharedMenuCommands() const { return m_sharedMenuCommands; }
    // "local.cfg" and the shared code file in place of the installation's (set before the window
    // is made).
    void SetSharedConfigFiles(std::u16string localConfigFile, std::u16string codeFile) {
        m_localConfigFile = std::move(localConfigFile);
        m_sharedCodeFile = std::move(codeFile);
    }
    // Help > "Create portable package...": asks for a folder and writes the package there; false
    // when nothing or not everything was made (the user is told what).
    bool CreatePortablePackageFromInstallation();
    // The installation the package is made from, and what shows the package, in place of the
    // program's own (tests).
    void SetPortablePackageSources(InstallPaths paths) { m_packagePaths = std::move(paths); }
    void SetFileManagerShower(std::function<void(const std::u16string& path)> shower) {
        m_fileManagerShower = std::move(shower);
    }

private:
    // "CMainFrame::TrayIcon": the icon's clicks and the balloon's; result 1.
    plat::LResult OnTrayIcon(MapCall& call);
    // The "Tray" menu at a screen point; "Exit" closes the frame, another choice runs as a command.
    void ShowTrayMenu(plat::Point at);
    plat::LResult OnAlwaysOnTop(MapCall& call);
    plat::LResult OnExportSettings(MapCall& call);
    plat::LResult OnImportSettings(MapCall& call);
    plat::LResult OnSharedMenuCommand(MapCall& call);
    plat::LResult OnCreatePortablePackage(MapCall& call);
    // The configuration's defaults and what the appearance takes from it, at window creation.
    void PrepareConfiguration();
    void RegisterPanes();
    plat::LResult RunDeferredStartup();
    void AddTrayIcon();
    void StartStartupTimers();
    void LoadEncodingMenu();
    void ApplyLibraryFolders();
    TrayId m_trayIdentity{};
    plat::MsgId m_trayMessage = 0;
    std::u16string m_installLocation;
    std::function<void()> m_updateNoteShower;
    std::optional<StartupFolders> m_startupFolders;
    std::optional<DefaultConfigContext> m_defaultConfigContext;
    std::vector<std::u16string> m_sharedCode;
    std::vector<std::u16string> m_sharedMenuCommands;
    plat::HMenu m_sharedPopup = nullptr;
    std::u16string m_localConfigFile;
    std::u16string m_sharedCodeFile;
    std::vector<PaneRegistryEntry> m_paneRegistry;
    bool m_macrosLoadDone = false;
    bool m_macrosSuppressed = false;
    std::optional<InstallPaths> m_packagePaths;
    std::function<void(const std::u16string& path)> m_fileManagerShower;

    // ---- the macro host's files, the feature-usage mask and changed settings
    // (CMainFrameMacroHost.cpp, CMainFrameChangedSettings.cpp) ----
public:
    // Bits of the word of changed settings with a reaction of the frame's own.
    static constexpr uint32_t kChangedSharedMenu = 0x80;
    static constexpr uint32_t kChangedReloadTimeout = 0x100;
    // Adds bits to the word of changed settings that the next apply hands on.
    void MarkChangedSettings(uint32_t bits);
    uint32_t ChangedSettings() const { return m_changedSettings; }
    // The shared menu, timer 8, the frame, the panes and every view brought up to date with the
    // word of changed settings, which is cleared afterwards.
    void ApplyChangedSettings();
    // The macros were handed to the engine at start-up (neither disabled nor a safe start).
    bool MacrosLoaded() const { return m_macrosLoadDone && !m_macrosSuppressed; }
    // The feature-usage mask into the configuration's FeatureBits.
    void StoreFeatureUsage();
    // The view background the frame took from the colour settings.
    plat::ColorRef ViewBackground() const { return m_viewBackground; }

private:
    // Timer 7: changed macro files reloaded, and the last macro run again when so set.
    void OnMacroFilesTimer();
    // FeatureBits of earlier runs into the feature-usage mask.
    void MergeStoredFeatureUsage();
    // The macro folder and the additional one to the engine.
    void LoadMacroFolders();

    // ---- the macro engine (CMainFrameMacroHost.cpp) ----
public:
    // The program's macro engine; null until start-up loads the macros, and when macros are off.
    ScriptingEngine* MacroEngine() const { return m_macroEngine.get(); }
    // Ends the engine's macros and hands the runtime's entries back; the views close after it.
    void StopMacroEngine();
    plat::LResult OnRepeatLastMacro(MapCall& call);
    // "Repeat last macro"'s drop-down: the first recent macros; the chosen one runs.
    void ChooseRecentMacro(plat::Point at);

private:
    // The engine, and the runtime's entries over it where nobody put their own.
    void StartMacroEngine();
    std::shared_ptr<ScriptingEngineHost> m_macroEngineHost;
    std::shared_ptr<ScriptingEngine> m_macroEngine;
    // The runtime's entries this frame put in place, and takes back.
    bool m_ownsMacroRunner = false;
    bool m_ownsMacroEngine = false;
    uint32_t m_changedSettings = 0;
    plat::ColorRef m_viewBackground = 0xFFFFFF;

    // ---- the find-speed and process settings dialogs (CMainFrameSettingsDialogs.cpp) ----
public:
    // What runs the dialogs; the default runs them modally over the owner. Tests script the user.
    using PerfTestDialogRunner = std::function<intptr_t(CPerfTestDlg& dialog, plat::Hwnd owner)>;
    using ProcessDialogRunner = std::function<intptr_t(CProcessDialog& dialog, plat::Hwnd owner)>;
    static void SetPerfTestDialogRunner(PerfTestDialogRunner runner);
    static void SetProcessDialogRunner(ProcessDialogRunner runner);
    using SettingsDialogRunner = std::function<intptr_t(CSettingsDialog& dialog, plat::Hwnd owner)>;
    static void SetSettingsDialogRunner(SettingsDialogRunner runner);
    // 33251: "Optimize find speed" over the active window.
    plat::LResult OnPerformanceTest(MapCall& call);
    // 32795: the preferences over the active view's line file, the focus given back; with Ctrl,
    // Shift and Alt (or AltGr) held the find-speed dialog and nothing else.
    plat::LResult OnPreferences(MapCall& call);
    // 33070: a new process source from the process settings dialog; Cancel leaves no recent file.
    plat::LResult OnOpenProcessView(MapCall& call);
    // The process settings dialog over a performance view's entry; true on OK.
    bool EditProcessSettings(const CIRecentFileSetting& entry) override;

private:
    intptr_t RunPerfTestDialog();

    // ---- the macro dialog (CMainFrameMacroDialog.cpp) ----
public:
    // What runs the macro dialog; the default runs it modally over the owner. Tests script the user.
    using MacroDialogRunner = std::function<intptr_t(CMacroDialog& dialog, plat::Hwnd owner)>;
    static void SetMacroDialogRunner(MacroDialogRunner runner);
    // 32971: the macro dialog over the active window; the focus goes back, the chosen macro runs.
    plat::LResult OnMacros(MapCall& call);
};

}  // namespace vuna
