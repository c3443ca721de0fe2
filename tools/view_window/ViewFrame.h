#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "TabRow.h"
#include "ViewWindowOptions.h"
#include "config/ConfigWrappers.h"
#include "orvik/ConfigBasePtr.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/windows/Window.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"

namespace vuna {
class CFileView;
class CLargeFileView;
}  // namespace vuna

namespace vuna::viewwindow {

class ScriptRunner;

// The stand-in of the main frame for one log view: a top-level window whose title is the view's
// tab caption, a plain child window in the place of the per-file window, the view inside it and
// a status line along the bottom. It is the views' host: every registered message the view sends
// to the main frame arrives here; the status texts go to the status line, everything else is
// written to standard error.
class ViewFrame : public plat::Window, public ViewHost, public ViewDialogs {
public:
    explicit ViewFrame(const ViewWindowOptions& options);
    ~ViewFrame() override;

    // Loads the configuration, makes the windows and opens the file; false with a message.
    bool Open(std::string& error);
    // Closes the view (its state goes to the recent-file entry), writes the configuration when
    // asked to and destroys the windows; the program's exit code.
    int Close();

    // The log view of the tab shown (the first of two side by side).
    CLargeFileView* View() const;
    CFileView* ActiveFileView() const;
    // The log views of every tab, in tab order.
    std::vector<CLargeFileView*> Views() const;
    TabRow& Tabs() { return m_tabs; }
    // Opens a socket source as the main frame's socket command does and shows its tab; false
    // with why for a text that is not HOST:PORT.
    bool OpenSocket(const std::u16string& text, std::string& error);
    // The status texts again from the view, into the status line (and to standard output).
    void RefreshStatus();
    // The answer the next message box gets.
    void QueueMessageBoxAnswer(int32_t answer) { m_answers.push_back(answer); }
    void SetExitCode(int code) { m_exitCode = code; }
    // Minimises the window or shows it again; the views ask whether it is minimised.
    void SetMinimized(bool minimized);

    // ---- ViewHost ----
    plat::Hwnd MainWindow() override { return GetHwnd(); }
    CIAppConfig AppConfig() override { return m_root; }
    bool AutomationCallInProgress() override { return false; }
    bool MacroRunning() override { return false; }
    // The output pane's lines go to standard output as "output KIND TEXT".
    void PrintToOutputPane(int32_t kind, const std::u16string& text) override;
    void ViewActivated(plat::Hwnd) override {}
    ViewMacroConnector* MacroConnector() override { return nullptr; }
    AccountCredentials FindAccountForUrl(const std::u16string& path) override;
    // Both are printed: "trigger notice: TEXT", "activate tab N at line L".
    bool MainWindowMinimized() override { return m_minimized; }
    void ShowTriggerNotice(const std::u16string& text) override;
    void ActivateViewAtLine(plat::Hwnd viewWindow, int64_t line) override;
    // ---- hover popup and title tip (ViewFramePopup.cpp) ----
    // The popup is a plain tip with the prepared line beside the row, also printed as
    // "hover-popup LINE TEXT".
    void ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text,
                        int64_t connection) override;
    void HideHoverPopup() override;
    // The process's title tip, owned by this window, as the main frame makes it.
    void CreateTips();
    void DestroyTips();
    // The next context menu is shown on the screen and saved with the window as path, then
    // closed without a choice.
    void ShootNextMenu(const std::string& path) { m_menuShotPath = path; }
    // True when a picture of the menu about to show was asked for; it is then taken once the menu
    // is up.
    bool ScheduleMenuShot();

private:
    std::string m_menuShotPath;

public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // ---- snippet views, the global snippet view and second views (ViewFrameSnippets.cpp) ----
    // Each opens a further per-file window under a tab of its own, shown next to the view it
    // belongs to: a snippet view beside its source, the global snippet view ("Global snippets")
    // beside the view shown, a second view of a file beside the first.
    CLargeFileView* SnippetViewOf(CLargeFileView* view, bool create) override;
    CLargeFileView* GlobalSnippetTarget() override;
    CLargeFileView* SecondViewOf(CLargeFileView* view) override;
    bool IsGlobalSnippetView(const CLargeFileView* view) override;
    // The tab of a log view; -1 when none.
    int64_t TabOfView(const CLargeFileView* view) const;

private:
    CFileView* OpenExtraView(const std::u16string& path, CIRecentFileSetting entry, size_t besideTab);
    CFileView* m_globalSnippets = nullptr;
    std::string m_globalSnippetsPath;

public:
    // ---- the view's dialogs, answered by the script's "answer DIALOG=VALUE" (DialogAnswers.cpp) ----
    DialogAnswers& Dialogs() { return m_dialogs; }
    std::optional<std::pair<int64_t, int64_t>> AskDeltaTimeRange() override {
        return m_dialogs.DeltaTimeRange();
    }
    std::optional<std::pair<uint32_t, uint32_t>> AskContextLines() override {
        return m_dialogs.ContextLines();
    }
    CIStoredContentFilter EditContentFilter(const CIStoredContentFilter& filter,
                                            const std::u16string& startText) override {
        return m_dialogs.ContentFilter(m_root, filter, startText);
    }
    // ---- ViewDialogs: saving from the view ----
    // Prints what it was given and answers the proposed name in the folder.
    std::optional<std::u16string> ChooseSaveFile(const std::u16string& title, const std::u16string& filter,
                                                 const std::u16string& storageKey,
                                                 const std::u16string& defaultExtension,
                                                 const std::u16string& proposedName,
                                                 const std::u16string& folder) override;

    // ---- the view's tool bar and appended files (ViewFrameToolbar.cpp) ----
    // The answer of the next popup menu (its entry index); a menu without one gets no choice.
    // Every menu is printed as "popup-menu ENTRY|ENTRY*" (a star on checked entries).
    void QueueMenuChoice(int32_t index) { m_menuChoices.push_back(index); }
    int32_t ChooseFromPopupMenu(const std::vector<std::u16string>& texts, const std::vector<bool>& marks,
                                plat::Point at, int32_t mode) override;
    // Printed as "activate-view".
    void ActivateView(CFileView* fileView) override;
    std::optional<FindParameters> CompileRecentFind(const CIMultiFindSetting& setting) override;
    // The highlight and alias dialogs print their names and are cancelled.
    CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter& filter) override;
    CIStoredAliases EditAliases(const CIStoredAliases& aliases) override;
    // The append dialog answers the files set by the script's append, once; without them Cancel.
    std::optional<std::vector<std::u16string>> ChooseAppendFiles(
        const std::vector<std::u16string>& files) override;
    void SetAppendAnswer(std::vector<std::u16string> files) { m_appendAnswer = std::move(files); }
    // "CMeinFrame::openFile" as "open-file PATH".
    static void PrintOpenFileRequest(plat::LParam path);
    // The images of the view tool bar's commands, as the program's main frame gives them.
    static void MapToolbarImages();

private:
    std::deque<int32_t> m_menuChoices;
    std::optional<std::vector<std::u16string>> m_appendAnswer;

public:
    // ---- the system-log and performance-log views (ViewFrameSysLog.cpp) ----
    // The values pane: every counter handed to it is printed as "counter LABEL unit CODE pane N
    // colour 0xRRGGBB", every removal as "counters removed N", the first new samples of a view as
    // "new values", and a change of a view's values as "values N" with their count.
    void AddCounter(CLargeFileView* view, const std::shared_ptr<ValueCollector>& counter) override;
    void RemoveCounters(CLargeFileView* view,
                        const std::vector<std::shared_ptr<ValueCollector>>& counters) override;
    void RefreshValues(CLargeFileView* view) override;
    void NewValues(CLargeFileView* view) override;
    // Answered by "answer process=MS": OK with that interval stored in the entry.
    bool EditProcessSettings(const CIRecentFileSetting& entry) override;

private:
    // The per-file window of a system log named by its selection.
    bool OpenSysLog(const std::string& selection, std::string& error);
    bool m_newValuesSeen = false;

private:
    bool LoadConfig(std::string& error);
    CIRecentFileSetting FindOrAddEntry(const std::u16string& path);
    bool OpenFile(const std::string& file, std::string& error);
    void OnTabChange(size_t tab, const std::u16string& caption, int32_t image);
    void Layout();
    int32_t OnMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type);
    bool OnRegisteredMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                             plat::LResult& result);

    const ViewWindowOptions& m_options;
    ConfigBasePtr m_configBase;
    CIAppConfig m_root;
    plat::StatusBar m_status;
    // The menu "View" of the view's command table; the key texts are shown, not bound.
    plat::MenuBar m_menuBar;
    plat::HMenu m_menu = nullptr;
    bool m_minimized = false;
    TabRow m_tabs;
    // One per file; each deletes itself with its window.
    std::vector<CFileView*> m_fileViews;
    std::unique_ptr<ScriptRunner> m_runner;
    // Status text, temporary text, size text, position text, time offset as last shown.
    std::array<std::u16string, 5> m_texts;
    std::deque<int32_t> m_answers;
    bool m_closed = false;
    int m_exitCode = 0;
    DialogAnswers m_dialogs;
};

}  // namespace vuna::viewwindow
