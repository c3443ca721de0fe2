/*
 * Stands in for the application's frame in tests, without windows or real waiting. Public fields
 * work in two directions: a test sets some to script the answers, such as refuseOpen or
 * linesValid, and reads others to see what the application asked for, such as commands or opened.
 * Views are just positions in paths, turned into handles by HandleOf. Time is counted in rounds of
 * PumpMessages, which can end a running search or raise the process-wide stop flag after a chosen
 * number of rounds, so tests of waiting loops end without a clock.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "automation/ApplicationHost.h"
#include "automation/MacroFlags.h"

namespace vna::fakes {

// A frame of views numbered by handle; MakeView records what it was asked and returns what
// makeView makes (no object without it).
class FakeHost : public ApplicationHost {
public:
    std::vector<std::u16string> paths;  // handle i + 1 is paths[i]
    // Command ids in the order they were sent.
    std::vector<uint32_t> commands;
    // Filled on each MakeView call, even when makeView is unset and no object results, so tests
    // can check which view was chosen.
    std::vector<ViewHandle> made;
    std::vector<ViewHandle> activated;
    // Holds refused paths too, as OpenFile records before it looks at refuseOpen.
    std::vector<std::u16string> opened;
    // Text, type, view id and line of each output line.
    std::vector<std::tuple<std::u16string, int32_t, std::u16string, int64_t>> output;
    bool refuseOpen = false;
    // One answer for every view.
    bool linesValid = true;
    // Counts rounds since the host was built; the two thresholds below compare against this total,
    // not against the rounds of one wait.
    int pumps = 0;
    // Set during the wait for valid lines after this many rounds (0: never).
    int stopAfterPumps = 0;
    int blocks = 0;
    // Equals blocks once every token from BlockRedraw is gone.
    int releases = 0;
    int32_t returnValue = 0;
    std::vector<std::u16string> scheduled;
    std::function<View*(ViewHandle)> makeView;
    // Find in files: the last start's arguments joined by "|", whether it runs, its results.
    std::u16string mergeEncoding = u"UTF8";
    // Field order: mask, expression, search type, recursive, match case, match words, count only.
    std::u16string findStarted;
    bool findRunning = false;
    // Ends the running search after this many pump rounds (0: never).
    int finishFindAfterPumps = 0;
    std::vector<std::u16string> findFiles;
    std::vector<FindInFileMatchInfo> findMatches;
    std::vector<int32_t> selectedMatches;
    // The statistics panes: the queries chosen and the graphs shown, by pane.
    uint32_t statisticPanes = 2;
    std::vector<std::pair<uint32_t, std::u16string>> queries;
    std::vector<std::pair<uint32_t, vuna::GraphInputDataPtr>> graphs;

    // Adds 1 so that the first view doesn't get the null handle, which means "no view" here: index
    // 0 becomes handle 1.
    static ViewHandle HandleOf(size_t index) { return reinterpret_cast<ViewHandle>(index + 1); }

    std::vector<ViewHandle> OpenViews() override {
        std::vector<ViewHandle> views;
        for (size_t i = 0; i < paths.size(); ++i) views.push_back(HandleOf(i));
        return views;
    }
    // Compares exactly and returns the first of several equal paths, so any clean-up of a path
    // must happen before the call.
    ViewHandle FindView(const std::u16string& path) override {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path) return HandleOf(i);
        return nullptr;
    }
    // Reverses HandleOf, so handle 2 reads paths[1]; the handle must belong to an index that paths
    // holds.
    std::u16string ViewPath(ViewHandle view) override { return paths[reinterpret_cast<size_t>(view) - 1]; }
    // A successful open appends even when the path is already there, which gives a second view of
    // the same file its own handle.
    ViewHandle OpenFile(const std::u16string& path) override {
        opened.push_back(path);
        if (refuseOpen) return nullptr;
        paths.push_back(path);
        return HandleOf(paths.size() - 1);
    }
    ViewHandle OpenClipboardContent(const std::u16string&) override { return nullptr; }
    ViewHandle FindRemoteView(const std::u16string&) override { return nullptr; }
    ViewHandle OpenRemoteFile(const std::u16string&, const std::u16string&, const std::u16string&, bool,
                              int32_t) override {
        return nullptr;
    }
    bool LinesValid(ViewHandle) override { return linesValid; }
    void ActivateView(ViewHandle view) override { activated.push_back(view); }
    ViewHandle ActiveView() override { return nullptr; }
    vna::View* MakeView(ViewHandle view) override {
        made.push_back(view);
        return makeView ? makeView(view) : nullptr;
    }
    uint32_t PaneCount() override { return 3; }
    void SendCommand(uint32_t command) override { commands.push_back(command); }
    void CloseFrame() override {}
    void MinimizeFrame() override {}
    void MaximizeFrame() override {}
    void ShowFrame() override {}
    void UpdateFrame() override {}
    std::shared_ptr<void> BlockRedraw() override {
        ++blocks;
        // The token points at the host without owning it; its deleter counts the release when the
        // last copy goes. The host must therefore outlive the token.
        return std::shared_ptr<void>(this, [](FakeHost* host) { ++host->releases; });
    }
    void AddOutputLine(const std::u16string& text, int32_t type, const std::u16string& viewId,
                       int64_t line) override {
        output.emplace_back(text, type, viewId, line);
    }
    bool ReplaceLastOutputLine(const std::u16string&, int32_t) override { return false; }
    void ClearOutputPane() override { output.clear(); }
    std::u16string MacroOutputText() override { return u""; }
    bool ScheduleMacro(const std::u16string& name, int32_t) override {
        // A name is accepted once per host, since nothing removes it from the list.
        if (std::find(scheduled.begin(), scheduled.end(), name) != scheduled.end()) return false;
        scheduled.push_back(name);
        return true;
    }
    void RemoveRecentFileEntries(const std::u16string&) override {}
    std::u16string RunMacro(const std::u16string& name) override {
        // The macro named Broken is the one that fails, with this text as its error.
        return name == u"Broken" ? u"Type mismatch" : u"";
    }
    std::vector<std::pair<std::u16string, std::u16string>> inputQueries;
    std::u16string QueryUserInput(const std::u16string& title, const std::u16string& defaultValue) override {
        inputQueries.emplace_back(title, defaultValue);
        return u"typed";
    }
    bool SaveFrameImage(const std::u16string& path) override {
        // Writes no file; a path containing /missing/ plays the folder that can't be written.
        return path.find(u"/missing/") == std::u16string::npos;
    }
    void StartFindInFiles(const std::u16string& mask, const std::u16string& expression, int32_t searchType,
                          bool recursive, bool matchCase, bool matchWords, bool countOnly) override {
        auto flag = [](bool b) { return std::u16string(b ? u"1" : u"0"); };
        // The search type becomes one character, u'0' + 1 giving "1", so it has to be a single
        // digit.
        findStarted = mask + u"|" + expression + u"|" + std::u16string(1, char16_t(u'0' + searchType)) +
                      u"|" + flag(recursive) + u"|" + flag(matchCase) + u"|" + flag(matchWords) + u"|" +
                      flag(countOnly);
        findRunning = true;
    }
    bool FindInFilesRunning() override { return findRunning; }
    std::vector<std::u16string> FindInFilesFiles() override { return findFiles; }
    std::vector<FindInFileMatchInfo> FindInFilesMatches() override { return findMatches; }
    void SelectFindInFilesMatch(int32_t index) override { selectedMatches.push_back(index); }
    uint32_t StatisticPaneCount() override { return statisticPanes; }
    bool SelectPaneQuery(uint32_t index, const std::u16string& query) override {
        // Takes any index and query, so range checks seen in tests are the application's own.
        queries.emplace_back(index, query);
        return true;
    }
    void ShowPaneGraph(uint32_t index, vuna::GraphInputDataPtr graph) override {
        graphs.emplace_back(index, std::move(graph));
    }
    std::u16string MergeEncoding() override { return mergeEncoding; }
    std::vector<std::u16string> MergePatterns() override { return {}; }
    void SetReturnValue(int32_t value) override { returnValue = value; }
    int32_t ReturnValue() override { return returnValue; }
    // Reads as 1, 2 and 3 when split into a byte, a byte and a 16-bit half.
    uint32_t VersionNumber() override { return 0x01020003; }
    bool PumpMessages(int32_t) override {
        ++pumps;
        // The comparison is >= so that a threshold already passed still takes effect in the next
        // round; a threshold of 0 switches it off.
        if (finishFindAfterPumps && pumps >= finishFindAfterPumps) findRunning = false;
        if (stopAfterPumps && pumps >= stopAfterPumps) vuna::MacroFlags::Stop() = true;
        return true;
    }
};

}  // namespace vna::fakes
