#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/ValueRecords.h"
#include "automation/View.h"
#include "toolkit/GraphInputData.h"

namespace vna {

// What the Application object needs of the main frame. The program's frame implements it; tests
// use a fake. All members run on the user-interface thread.
class ApplicationHost {
public:
    using ViewHandle = View::Handle;

    virtual ~ApplicationHost() = default;

    // The frame's open file views in its own order.
    virtual std::vector<ViewHandle> OpenViews() = 0;
    // A view of the path by the frame's search of kind 0 (null when none).
    virtual ViewHandle FindView(const std::u16string& path) = 0;
    // The path of an open view as the frame holds it.
    virtual std::u16string ViewPath(ViewHandle view) = 0;
    // Opens the path as a new view with the defaults of a plain open and focuses it; null when
    // the frame opened none.
    virtual ViewHandle OpenFile(const std::u16string& path) = 0;
    // Stores the clipboard text as the file and opens it; null when no view came of it.
    virtual ViewHandle OpenClipboardContent(const std::u16string& path) = 0;
    // A view of the remote path by the frame's search of kind 1 (null when none).
    virtual ViewHandle FindRemoteView(const std::u16string& path) = 0;
    // Opens the remote file from a recent-file setting filled with these; null when none opened.
    virtual ViewHandle OpenRemoteFile(const std::u16string& path, const std::u16string& user,
                                      const std::u16string& password, bool autoUpdate,
                                      int32_t updateInterval) = 0;
    // True once the view's line positions are valid.
    virtual bool LinesValid(ViewHandle view) = 0;
    // Brings the tab of the view to the front.
    virtual void ActivateView(ViewHandle view) = 0;
    // Null when no view is active.
    virtual ViewHandle ActiveView() = 0;
    // A new automation View for an open view, owned by the caller.
    virtual View* MakeView(ViewHandle view) = 0;
    virtual uint32_t PaneCount() = 0;

    // Runs a frame command to completion.
    virtual void SendCommand(uint32_t command) = 0;
    virtual void CloseFrame() = 0;
    virtual void MinimizeFrame() = 0;
    virtual void MaximizeFrame() = 0;
    // Does nothing when the frame window does not exist.
    virtual void ShowFrame() = 0;
    // Updates the frame window at once.
    virtual void UpdateFrame() = 0;
    // Holds the frame window's drawing off until the last copy of the result is released.
    virtual std::shared_ptr<void> BlockRedraw() = 0;

    // Writes what the frame window shows as a BMP file; false when nothing was written.
    virtual bool SaveFrameImage(const std::u16string& path) = 0;

    // The macro output pane; each does nothing when the pane does not exist.
    virtual void AddOutputLine(const std::u16string& text, int32_t type, const std::u16string& viewId,
                               int64_t line) = 0;
    // False when the pane holds no line.
    virtual bool ReplaceLastOutputLine(const std::u16string& text, int32_t type) = 0;
    virtual void ClearOutputPane() = 0;
    virtual std::u16string MacroOutputText() = 0;

    // Runs the macro after delayMs on one of the frame's macro timers; false when the name is
    // already scheduled or no timer is free.
    virtual bool ScheduleMacro(const std::u16string& name, int32_t delayMs) = 0;
    // Removes every recent-file entry of exactly this path.
    virtual void RemoveRecentFileEntries(const std::u16string& path) = 0;
    // Runs the macro now; the description of the first script error it left (the error list is
    // emptied), empty when none.
    virtual std::u16string RunMacro(const std::u16string& name) = 0;
    // Asks the user for one text in a modal dialog: what was typed on OK, empty on Cancel and when
    // no dialog could be shown.
    virtual std::u16string QueryUserInput(const std::u16string& title,
                                          const std::u16string& defaultValue) = 0;

    // Starts the frame's find in files over mask (a scope name or a folder with ";"-separated
    // file patterns); searchType is an expression type of the find.
    virtual void StartFindInFiles(const std::u16string& mask, const std::u16string& expression,
                                  int32_t searchType, bool recursive, bool matchCase, bool matchWords,
                                  bool countOnly) = 0;
    virtual bool FindInFilesRunning() = 0;
    // The files and the matches of the result pane, in its order.
    virtual std::vector<std::u16string> FindInFilesFiles() = 0;
    virtual std::vector<FindInFileMatchInfo> FindInFilesMatches() = 0;
    // The result pane selects and shows the match; nothing for an index it does not hold.
    virtual void SelectFindInFilesMatch(int32_t index) = 0;
    // The statistics panes: their count, a query chosen by name (the pane's answer), a graph
    // shown at once. Indexes are checked by the caller.
    virtual uint32_t StatisticPaneCount() = 0;
    virtual bool SelectPaneQuery(uint32_t index, const std::u16string& query) = 0;
    virtual void ShowPaneGraph(uint32_t index, vuna::GraphInputDataPtr graph) = 0;

    // The configured output encoding name and time-stamp patterns of merges.
    virtual std::u16string MergeEncoding() = 0;
    virtual std::vector<std::u16string> MergePatterns() = 0;

    // The process's exit code once a macro set one.
    virtual void SetReturnValue(int32_t value) = 0;
    virtual int32_t ReturnValue() = 0;
    virtual uint32_t VersionNumber() = 0;
    // Message pumping for the waits; false when the round fetched the quit message.
    virtual bool PumpMessages(int32_t budget) = 0;

    // The host the program's frame registers for the Application objects it serves; null while
    // there is none (tools, most tests).
    static ApplicationHost* Current();
    static void SetCurrent(ApplicationHost* host);
};

}  // namespace vna
