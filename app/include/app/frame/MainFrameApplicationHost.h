/*
 * Lets automation code drive the main frame through the abstract ApplicationHost interface, so
 * that the Application object needs no knowledge of the frame's class. A caller gets a view handle
 * from one of the opening or finding calls and passes it back to the calls that act on a view. The
 * object adds only two fields, the frame it works on and the factory for automation views; open
 * views, panes and search results are not stored here.
 */
#pragma once

#include <functional>

#include "automation/ApplicationHost.h"

namespace vuna {

class CMainFrame;
class CFileView;

// The main frame as the Application object sees it. View handles are the frame's CFileView
// pointers.
class MainFrameApplicationHost : public vna::ApplicationHost {
public:
    // Makes the automation View of an open view; without one MakeView gives no object.
    using ViewFactory = std::function<vna::View*(CFileView*)>;

    // The factory is taken by value and moved into the field, so the host keeps its own copy of
    // whatever the callable captured.
    MainFrameApplicationHost(CMainFrame& frame, ViewFactory makeView)
        : m_frame(frame), m_makeView(std::move(makeView)) {}

    std::vector<ViewHandle> OpenViews() override;
    // A handle is a plain pointer and keeps no view alive, so it is good only while that view
    // exists.
    ViewHandle FindView(const std::u16string& path) override;
    std::u16string ViewPath(ViewHandle view) override;
    ViewHandle OpenFile(const std::u16string& path) override;
    ViewHandle OpenClipboardContent(const std::u16string& path) override;
    ViewHandle FindRemoteView(const std::u16string& path) override;
    ViewHandle OpenRemoteFile(const std::u16string& path, const std::u16string& user,
                              const std::u16string& password, bool autoUpdate,
                              int32_t updateInterval) override;
    bool LinesValid(ViewHandle view) override;
    void ActivateView(ViewHandle view) override;
    ViewHandle ActiveView() override;
    vna::View* MakeView(ViewHandle view) override;
    uint32_t PaneCount() override;
    void SendCommand(uint32_t command) override;
    void CloseFrame() override;
    void MinimizeFrame() override;
    void MaximizeFrame() override;
    void ShowFrame() override;
    void UpdateFrame() override;
    // The result must be kept in a variable for as long as it is needed: an ignored return value
    // is destroyed at the end of the statement.
    std::shared_ptr<void> BlockRedraw() override;
    bool SaveFrameImage(const std::u16string& path) override;
    void AddOutputLine(const std::u16string& text, int32_t type, const std::u16string& viewId,
                       int64_t line) override;
    bool ReplaceLastOutputLine(const std::u16string& text, int32_t type) override;
    void ClearOutputPane() override;
    std::u16string MacroOutputText() override;
    bool ScheduleMacro(const std::u16string& name, int32_t delayMs) override;
    void RemoveRecentFileEntries(const std::u16string& path) override;
    std::u16string RunMacro(const std::u16string& name) override;
    // Returns no result or match count; callers learn of progress and matches through the
    // FindInFiles queries below.
    void StartFindInFiles(const std::u16string& mask, const std::u16string& expression, int32_t searchType,
                          bool recursive, bool matchCase, bool matchWords, bool countOnly) override;
    bool FindInFilesRunning() override;
    std::vector<std::u16string> FindInFilesFiles() override;
    std::vector<vna::FindInFileMatchInfo> FindInFilesMatches() override;
    void SelectFindInFilesMatch(int32_t index) override;
    uint32_t StatisticPaneCount() override;
    bool SelectPaneQuery(uint32_t index, const std::u16string& query) override;
    void ShowPaneGraph(uint32_t index, GraphInputDataPtr graph) override;
    std::u16string QueryUserInput(const std::u16string& title, const std::u16string& defaultValue) override;
    std::u16string MergeEncoding() override;
    std::vector<std::u16string> MergePatterns() override;
    void SetReturnValue(int32_t value) override;
    int32_t ReturnValue() override;
    uint32_t VersionNumber() override;
    bool PumpMessages(int32_t budget) override;

private:
    // Being a reference, it requires the frame to outlive this host and rules out assigning one
    // host to another.
    CMainFrame& m_frame;
    // May be empty, and calling an empty std::function throws, so it has to be tested before use.
    ViewFactory m_makeView;
};

}  // namespace vuna
