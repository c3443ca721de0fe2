#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "engine/FindParameters.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

class ValueCollector;

namespace vuna {

// The handlers a connected macro may have for a view, in the order the view keeps their flags.
enum class MacroHandler : int32_t {
    OnOpen = 0,
    DisplayPopup,
    DisplayLine,
    OnClose,
    OnExpressionTrigger,
    OnFileChange,
    OnFileReload,
};
constexpr int32_t kMacroHandlerCount = 7;

// The macro runtime as a view sees it: connects a per-file window under the viewed file's name
// and answers, per connection, which handlers the connected macros have.
class ViewMacroConnector {
public:
    virtual ~ViewMacroConnector() = default;
    // The connection id; text receives what the connect calls return through their text argument.
    virtual int64_t Connect(plat::Hwnd fileView, const std::u16string& name, std::u16string& text) = 0;
    virtual void Disconnect(int64_t connectionId) = 0;
    virtual bool HasHandler(int64_t connectionId, MacroHandler handler) = 0;
    // What the macros' DisplayLine handler makes of a line's text (line 0-based); no value when
    // the handler gave no result. error receives what a failed call reports.
    struct CallError {
        std::u16string source, message, detail;
        bool failed = false;
    };
    virtual std::optional<std::u16string> DisplayLine(int64_t connectionId, CallError& error,
                                                      const std::u16string& text, int64_t line) {
        (void)connectionId, (void)error, (void)text, (void)line;
        return std::nullopt;
    }
    // The file events of a connected view; result receives what the call returns, which the
    // view does not use.
    virtual void OnExpressionTrigger(int64_t connectionId, CallError& result, int64_t position) {
        (void)connectionId, (void)result, (void)position;
    }
    virtual void OnFileChange(int64_t connectionId, CallError& result) { (void)connectionId, (void)result; }
    // The display lines the macros' DisplayPopup handler makes of a line's text for a popup
    // width characters wide; none without a handler.
    virtual std::vector<std::u16string> DisplayPopup(int64_t connectionId, const std::u16string& text,
                                                     int64_t line, int32_t width) {
        (void)connectionId, (void)text, (void)line, (void)width;
        return {};
    }
    virtual void OnFileReload(int64_t connectionId, CallError& result) { (void)connectionId, (void)result; }
    // The macros' OnClose handler; false when it denies the close.
    virtual bool OnClose(int64_t connectionId, CallError& result) {
        (void)connectionId, (void)result;
        return true;
    }
};

// Set while the user-interface thread is inside a call into the macros.
bool MacroCallInProgress();
void SetMacroCallInProgress(bool on);

// The credentials of a stored account.
struct AccountCredentials {
    bool found = false;
    std::u16string user;
    std::u16string password;
    std::u16string certificate;
};

class CLargeFileView;
class CFileView;

// The time-offset command's pick of two lines: while countdown is above 0, every move of a view's
// current line to a timed line stores that time at countdown - 1 and counts down; the last pick
// sets it to -1 and the view sends the command again to the main window.
struct TimeOffsetPickState {
    int32_t countdown = 0;
    std::array<int64_t, 2> times{-1, -1};
};

// What a view needs of the program around it. One instance per process, installed by whoever
// runs the views (the program, a test window, a test fixture); user-interface thread only.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The window that stands for the main frame: every registered message the view sends to the
    // main frame and every frame notification goes to it.
    virtual plat::Hwnd MainWindow() = 0;
    // The configuration root the view reads.
    virtual CIAppConfig AppConfig() = 0;
    // While set no message box is shown.
    virtual bool AutomationCallInProgress() = 0;
    // While set the view asks no time-stamp question.
    virtual bool MacroRunning() = 0;
    // The per-file window of a view got the focus: it moves to the front of the activation list.
    virtual void ViewActivated(plat::Hwnd fileViewWindow) = 0;
    // Null while no macro runtime exists.
    virtual ViewMacroConnector* MacroConnector() = 0;
    // The stored account whose URL is the longest prefix of path (case-insensitive); found is
    // false when none matches.
    virtual AccountCredentials FindAccountForUrl(const std::u16string& path) {
        (void)path;
        return {};
    }
    // The process-wide pick of lines of the time-offset command.
    virtual TimeOffsetPickState& TimeOffsetPick();
    // Whether the view is the main frame's global snippet view.
    virtual bool IsGlobalSnippetView(const CLargeFileView* view) {
        (void)view;
        return false;
    }
    // Snippet views: the snippet view linked to view (with create opened and linked when missing;
    // null for views of other than files and URLs), and the main frame's global snippet view.
    virtual CLargeFileView* SnippetViewOf(CLargeFileView* view, bool create) {
        (void)view, (void)create;
        return nullptr;
    }
    virtual CLargeFileView* GlobalSnippetTarget() { return nullptr; }
    // A second view of view's file, found among the open views or opened.
    virtual CLargeFileView* SecondViewOf(CLargeFileView* view) {
        (void)view;
        return nullptr;
    }
    // A line for the output pane (kind 0 information, 3 a warning); the main frame also raises the
    // pane (notification -2197).
    virtual void PrintToOutputPane(int32_t kind, const std::u16string& text) { (void)kind, (void)text; }
    // Saves the configuration in use, so that the settings a filter uses are stored.
    virtual void SaveConfigFile() {}
    // Trigger notices: they go to the tray only while the main window is minimised.
    virtual bool MainWindowMinimized() { return false; }
    virtual void ShowTriggerNotice(const std::u16string& text) { (void)text; }
    // Brings the tab of the view to the front; line -1 leaves the view where it is.
    virtual void ActivateViewAtLine(plat::Hwnd viewWindow, int64_t line) { (void)viewWindow, (void)line; }
    // Ctrl+Tab: the next view in tab order becomes active, wrapping; previous goes the other way.
    virtual void ActivateNextView(bool previous) { (void)previous; }
    // The hover popup of a view's line beside its row: text is the prepared line, or empty when
    // the macros of connection (non-zero) paint it.
    virtual void ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text,
                                int64_t connection) {
        (void)view, (void)line, (void)text, (void)connection;
    }
    virtual void HideHoverPopup() {}
    // A popup menu of texts at a screen point, entry i checked when marks[i] is set; the chosen
    // index, or -1 for an empty list or no choice. mode is the program's menu mode value.
    virtual int32_t ChooseFromPopupMenu(const std::vector<std::u16string>& texts,
                                        const std::vector<bool>& marks, plat::Point at, int32_t mode) {
        (void)texts, (void)marks, (void)at, (void)mode;
        return -1;
    }
    // ---- the values pane: the counters of performance-log views and the views' values ----
    // A counter of view's process monitor, to be shown until it is removed again.
    virtual void AddCounter(CLargeFileView* view, const std::shared_ptr<ValueCollector>& counter) {
        (void)view, (void)counter;
    }
    virtual void RemoveCounters(CLargeFileView* view,
                                const std::vector<std::shared_ptr<ValueCollector>>& counters) {
        (void)view, (void)counters;
    }
    // The view's value list changed.
    virtual void RefreshValues(CLargeFileView* view) { (void)view; }
    // The monitor of view sampled new values.
    virtual void NewValues(CLargeFileView* view) { (void)view; }

    // ---- the view's tool bar ----
    // Makes the per-file window's view the active one. The main frame's own ActivateView of the
    // same signature is what it does there.
    virtual void ActivateView(CFileView* fileView) { (void)fileView; }
    // The line-detail chooser for a view (with its macro connection, 0 for none) at a screen
    // point: the chosen mode and its name; none when nothing was chosen. The default offers the
    // built-in formatters.
    struct LineDetailChoice {
        int32_t mode = -1;
        std::u16string name;
    };
    virtual std::optional<LineDetailChoice> ShowLineDetailChooser(CLargeFileView* view, int64_t connection,
                                                                  plat::Point at);
    // The name of the view's current line-detail mode as the chooser shows it.
    virtual std::u16string LineDetailModeName(CLargeFileView* view);
    // The search request of a recent multi-expression find; none where no find module is there.
    virtual std::optional<FindParameters> CompileRecentFind(const CIMultiFindSetting& setting) {
        (void)setting;
        return std::nullopt;
    }
};

// The stored account of the configuration whose URL is the longest prefix of path (ASCII letters
// without case); found is false when none matches.
AccountCredentials FindStoredAccount(CIAppConfig config, const std::u16string& path);

// The installed host; null clears it. GetViewHost is null while none is installed.
void SetViewHost(ViewHost* host);
ViewHost* GetViewHost();

}  // namespace vuna
