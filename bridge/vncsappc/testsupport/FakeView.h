#pragma once

#include <string>

#include "CallRecorder.h"
#include "automation/View.h"

namespace vncsappc::fakes {

using vna::DecoratedValue;
using vna::FilterSetting;
using vna::FindMatchInfo;
using vna::Modification;
using vna::OutputValue;
using vna::View;

// The find-match record of an index beyond the matches.
inline FindMatchInfo* newFindMatchInfo() {
    auto* info = new FindMatchInfo;
    info->TimeStamp = -1;
    info->PatternIndex = -1;
    return info;
}

// A view as a new object answers (a copy saved without opening gives no view); once closed, every operation
// but the three that do not consult the view throws as a closed view's object does.
class FakeView : public vna::View, public LiveObject {
public:
    bool closed = false;

    bool Close() override {
        checkOpen("Close");
        return recordCall<bool>("View", "Close", [&] { return bool{}; });
    }
    int64_t Find(const char16_t* expression, bool matchCase, int32_t searchType, int32_t collectType,
                 bool suppressPositionChange) override {
        checkOpen("Find");
        return recordCall<int64_t>(
            "View", "Find", [&] { return int64_t{}; }, expression, matchCase, searchType, collectType,
            suppressPositionChange);
    }
    void StopFind() override {
        checkOpen("StopFind");
        return recordCall<void>("View", "StopFind", [] {});
    }
    void StartFind(const char16_t* expression, bool matchCase, int32_t searchType,
                   int32_t collectType) override {
        checkOpen("StartFind");
        return recordCall<void>(
            "View", "StartFind", [] {}, expression, matchCase, searchType, collectType);
    }
    void FindMatchesToBookmarks() override {
        checkOpen("FindMatchesToBookmarks");
        return recordCall<void>("View", "FindMatchesToBookmarks", [] {});
    }
    void SelectFindMatches(uint32_t LinesBefore, uint32_t LinesAfter) override {
        checkOpen("SelectFindMatches");
        return recordCall<void>(
            "View", "SelectFindMatches", [] {}, LinesBefore, LinesAfter);
    }
    int32_t KeepSelectionOnly() override {
        checkOpen("KeepSelectionOnly");
        return recordCall<int32_t>("View", "KeepSelectionOnly", [&] { return int32_t{}; });
    }
    void ToggleBookmark() override {
        checkOpen("ToggleBookmark");
        return recordCall<void>("View", "ToggleBookmark", [] {});
    }
    View* SaveSelectionAs(const char16_t* FileName, bool OverwriteExisting) override {
        checkOpen("SaveSelectionAs");
        return recordCall<View*>(
            "View", "SaveSelectionAs", [&] { return new FakeView; }, FileName, OverwriteExisting);
    }
    void Resume() override {
        checkOpen("Resume");
        return recordCall<void>("View", "Resume", [] {});
    }
    void Clear() override {
        checkOpen("Clear");
        return recordCall<void>("View", "Clear", [] {});
    }
    View* Duplicate() override {
        checkOpen("Duplicate");
        return recordCall<View*>("View", "Duplicate", [&] { return new FakeView; });
    }
    void AddFilter(const char16_t* expression, bool matchCase, int32_t searchType) override {
        return recordCall<void>(
            "View", "AddFilter", [] {}, expression, matchCase, searchType);
    }
    int32_t ApplyFilter(bool RemoveMatches, bool Wait) override {
        checkOpen("ApplyFilter");
        return recordCall<int32_t>(
            "View", "ApplyFilter", [&] { return int32_t{}; }, RemoveMatches, Wait);
    }
    void ClearFilters() override {
        return recordCall<void>("View", "ClearFilters", [] {});
    }
    void CloseAndDelete() override {
        checkOpen("CloseAndDelete");
        return recordCall<void>("View", "CloseAndDelete", [] {});
    }
    int64_t GetSelectedLine(int32_t Index) override {
        checkOpen("GetSelectedLine");
        return recordCall<int64_t>(
            "View", "GetSelectedLine", [&] { return int64_t{}; }, Index);
    }
    int64_t GetTime(int64_t Index) override {
        checkOpen("GetTime");
        return recordCall<int64_t>(
            "View", "GetTime", [&] { return int64_t{}; }, Index);
    }
    std::u16string GetLineContent(int64_t Line) override {
        checkOpen("GetLineContent");
        return recordCall<std::u16string>(
            "View", "GetLineContent", [&] { return std::u16string{}; }, Line);
    }
    void AddFindMatchesToSnippets() override {
        checkOpen("AddFindMatchesToSnippets");
        return recordCall<void>("View", "AddFindMatchesToSnippets", [] {});
    }
    void AddSelectionToSnippets() override {
        checkOpen("AddSelectionToSnippets");
        return recordCall<void>("View", "AddSelectionToSnippets", [] {});
    }
    void ClearSnippets() override {
        checkOpen("ClearSnippets");
        return recordCall<void>("View", "ClearSnippets", [] {});
    }
    void Select(int64_t line, bool extend, bool add) override {
        checkOpen("Select");
        return recordCall<void>(
            "View", "Select", [] {}, line, extend, add);
    }
    void ClearFindResults() override {
        checkOpen("ClearFindResults");
        return recordCall<void>("View", "ClearFindResults", [] {});
    }
    void BackToOrigin() override {
        checkOpen("BackToOrigin");
        return recordCall<void>("View", "BackToOrigin", [] {});
    }
    void SaveAs(const char16_t* FileName) override {
        checkOpen("SaveAs");
        return recordCall<void>(
            "View", "SaveAs", [] {}, FileName);
    }
    bool Save() override {
        checkOpen("Save");
        return recordCall<bool>("View", "Save", [&] { return bool{}; });
    }
    int32_t AddBookmarksToSnippets() override {
        checkOpen("AddBookmarksToSnippets");
        return recordCall<int32_t>("View", "AddBookmarksToSnippets", [&] { return int32_t{}; });
    }
    int32_t InvertSelection() override {
        checkOpen("InvertSelection");
        return recordCall<int32_t>("View", "InvertSelection", [&] { return int32_t{}; });
    }
    void SelectAll() override {
        checkOpen("SelectAll");
        return recordCall<void>("View", "SelectAll", [] {});
    }
    void ClearSelection() override {
        checkOpen("ClearSelection");
        return recordCall<void>("View", "ClearSelection", [] {});
    }
    double SplitThreads(bool OpenFiles) override {
        checkOpen("SplitThreads");
        return recordCall<double>(
            "View", "SplitThreads", [&] { return double{}; }, OpenFiles);
    }
    FindMatchInfo* GetFindMatchInfo(uint32_t index) override {
        checkOpen("GetFindMatchInfo");
        return recordCall<FindMatchInfo*>(
            "View", "GetFindMatchInfo", [&] { return newFindMatchInfo(); }, index);
    }
    bool AppendFile(const char16_t* filePath) override {
        checkOpen("AppendFile");
        return recordCall<bool>(
            "View", "AppendFile", [&] { return bool{}; }, filePath);
    }
    void CloseAllButThis() override {
        checkOpen("CloseAllButThis");
        return recordCall<void>("View", "CloseAllButThis", [] {});
    }
    void DeleteSelection() override {
        checkOpen("DeleteSelection");
        return recordCall<void>("View", "DeleteSelection", [] {});
    }
    std::vector<DecoratedValue*> GetStringCountValues() override {
        checkOpen("GetStringCountValues");
        return recordCall<std::vector<DecoratedValue*>>("View", "GetStringCountValues",
                                                        [&] { return std::vector<DecoratedValue*>{}; });
    }
    int64_t MultiFind(std::vector<std::u16string> expressions, bool matchCase, int32_t searchType,
                      int32_t collectType, bool suppressPositionChange) override {
        checkOpen("MultiFind");
        return recordCall<int64_t>(
            "View", "MultiFind", [&] { return int64_t{}; }, expressions, matchCase, searchType, collectType,
            suppressPositionChange);
    }
    void SendPositionSync() override {
        checkOpen("SendPositionSync");
        return recordCall<void>("View", "SendPositionSync", [] {});
    }
    int64_t GetFindMatch(uint32_t index) override {
        checkOpen("GetFindMatch");
        return recordCall<int64_t>(
            "View", "GetFindMatch", [&] { return int64_t{}; }, index);
    }
    std::vector<double> GetDoubleValues(int32_t patternIndex) override {
        checkOpen("GetDoubleValues");
        return recordCall<std::vector<double>>(
            "View", "GetDoubleValues", [&] { return std::vector<double>{}; }, patternIndex);
    }
    std::vector<double> GetTimeStampValues(int32_t patternIndex) override {
        checkOpen("GetTimeStampValues");
        return recordCall<std::vector<double>>(
            "View", "GetTimeStampValues", [&] { return std::vector<double>{}; }, patternIndex);
    }
    int32_t WaitForValidLines() override {
        checkOpen("WaitForValidLines");
        return recordCall<int32_t>("View", "WaitForValidLines", [&] { return int32_t{}; });
    }
    void SyncBlock() override {
        checkOpen("SyncBlock");
        return recordCall<void>("View", "SyncBlock", [] {});
    }
    OutputValue* CreateValue() override {
        return recordCall<OutputValue*>("View", "CreateValue", [&] { return new vna::OutputValue; });
    }
    void RemoveValue(const char16_t* value) override {
        checkOpen("RemoveValue");
        return recordCall<void>(
            "View", "RemoveValue", [] {}, value);
    }
    void AddValue(const OutputValue* value) override {
        checkOpen("AddValue");
        return recordCall<void>(
            "View", "AddValue", [] {}, value);
    }
    void RemoveAllValues() override {
        checkOpen("RemoveAllValues");
        return recordCall<void>("View", "RemoveAllValues", [] {});
    }
    void FilterContent(const char16_t* Expression, bool Remove, bool Wait) override {
        checkOpen("FilterContent");
        return recordCall<void>(
            "View", "FilterContent", [] {}, Expression, Remove, Wait);
    }
    int64_t GetDeltaTime(int64_t Index) override {
        checkOpen("GetDeltaTime");
        return recordCall<int64_t>(
            "View", "GetDeltaTime", [&] { return int64_t{}; }, Index);
    }
    void StopFilter() override {
        checkOpen("StopFilter");
        return recordCall<void>("View", "StopFilter", [] {});
    }
    int32_t GetMatchCount(uint32_t index) override {
        checkOpen("GetMatchCount");
        return recordCall<int32_t>(
            "View", "GetMatchCount", [&] { return int32_t{}; }, index);
    }
    void ClearAllValues() override {
        checkOpen("ClearAllValues");
        return recordCall<void>("View", "ClearAllValues", [] {});
    }
    void ClearValue(const char16_t* value) override {
        checkOpen("ClearValue");
        return recordCall<void>(
            "View", "ClearValue", [] {}, value);
    }
    void Move(int32_t targetPane, View* targetView, int32_t dockMode, int32_t targetTabIndex) override {
        checkOpen("Move");
        return recordCall<void>(
            "View", "Move", [] {}, targetPane, targetView, dockMode, targetTabIndex);
    }
    void AddLineToSnippets(int64_t line) override {
        checkOpen("AddLineToSnippets");
        return recordCall<void>(
            "View", "AddLineToSnippets", [] {}, line);
    }
    void AddLinesToSnippets(std::vector<int64_t> line) override {
        checkOpen("AddLinesToSnippets");
        return recordCall<void>(
            "View", "AddLinesToSnippets", [] {}, line);
    }
    bool CopySelection(bool Add) override {
        checkOpen("CopySelection");
        return recordCall<bool>(
            "View", "CopySelection", [&] { return bool{}; }, Add);
    }
    View* SaveCopyAs(const char16_t* FileName, bool Open) override {
        checkOpen("SaveCopyAs");
        return recordCall<View*>(
            "View", "SaveCopyAs", [&] { return Open ? new FakeView : nullptr; }, FileName, Open);
    }
    void Modify(std::vector<const Modification*> changes, bool wait) override {
        checkOpen("Modify");
        return recordCall<void>(
            "View", "Modify", [] {}, changes, wait);
    }
    void Edit() override {
        checkOpen("Edit");
        return recordCall<void>("View", "Edit", [] {});
    }
    void FilterContentEx(std::vector<const FilterSetting*> Filters, bool Remove, bool Wait) override {
        checkOpen("FilterContentEx");
        return recordCall<void>(
            "View", "FilterContentEx", [] {}, Filters, Remove, Wait);
    }
    std::u16string DetectTimePattern() override {
        checkOpen("DetectTimePattern");
        return recordCall<std::u16string>("View", "DetectTimePattern", [&] { return std::u16string{}; });
    }
    std::vector<std::u16string> SplitFile(bool UseTempDir, uint32_t Count) override {
        checkOpen("SplitFile");
        return recordCall<std::vector<std::u16string>>(
            "View", "SplitFile", [&] { return std::vector<std::u16string>{}; }, UseTempDir, Count);
    }
    int64_t Open(const char16_t* FilePath) override {
        checkOpen("Open");
        return recordCall<int64_t>(
            "View", "Open", [&] { return int64_t{}; }, FilePath);
    }
    void setCurrentLine(int64_t line) override {
        checkOpen("setCurrentLine");
        return recordCall<void>(
            "View", "setCurrentLine", [] {}, line);
    }
    int64_t getCurrentLine() override {
        checkOpen("getCurrentLine");
        return recordCall<int64_t>("View", "getCurrentLine", [&] { return int64_t{}; });
    }
    int64_t getLines() override {
        checkOpen("getLines");
        return recordCall<int64_t>("View", "getLines", [&] { return int64_t{}; });
    }
    uint32_t getSelectedLines() override {
        checkOpen("getSelectedLines");
        return recordCall<uint32_t>("View", "getSelectedLines", [&] { return uint32_t{}; });
    }
    std::u16string getPath() override {
        checkOpen("getPath");
        return recordCall<std::u16string>("View", "getPath", [&] { return std::u16string{}; });
    }
    void setDeleteOnClose(bool value) override {
        checkOpen("setDeleteOnClose");
        return recordCall<void>(
            "View", "setDeleteOnClose", [] {}, value);
    }
    bool getDeleteOnClose() override {
        checkOpen("getDeleteOnClose");
        return recordCall<bool>("View", "getDeleteOnClose", [&] { return bool{}; });
    }
    View* getSnippetView() override {
        checkOpen("getSnippetView");
        return recordCall<View*>("View", "getSnippetView", [&] { return new FakeView; });
    }
    int64_t getFindMatches() override {
        checkOpen("getFindMatches");
        return recordCall<int64_t>("View", "getFindMatches", [&] { return int64_t{}; });
    }
    int64_t getSize() override {
        checkOpen("getSize");
        return recordCall<int64_t>("View", "getSize", [&] { return int64_t{}; });
    }
    bool getLinePositionsValid() override {
        checkOpen("getLinePositionsValid");
        return recordCall<bool>("View", "getLinePositionsValid", [&] { return bool{}; });
    }
    std::u16string getName() override {
        checkOpen("getName");
        return recordCall<std::u16string>("View", "getName", [&] { return std::u16string{}; });
    }
    std::u16string getTitle() override {
        checkOpen("getTitle");
        return recordCall<std::u16string>("View", "getTitle", [&] { return std::u16string{}; });
    }
    double getLastSearchTime() override {
        checkOpen("getLastSearchTime");
        return recordCall<double>("View", "getLastSearchTime", [&] { return double{}; });
    }
    std::u16string getCurrentLineContent() override {
        checkOpen("getCurrentLineContent");
        return recordCall<std::u16string>("View", "getCurrentLineContent", [&] { return std::u16string{}; });
    }
    std::vector<uint32_t> getPatternMatchCounts() override {
        checkOpen("getPatternMatchCounts");
        return recordCall<std::vector<uint32_t>>("View", "getPatternMatchCounts",
                                                 [&] { return std::vector<uint32_t>{}; });
    }
    void setFilter(const char16_t* value) override {
        checkOpen("setFilter");
        return recordCall<void>(
            "View", "setFilter", [] {}, value);
    }
    std::u16string getFilter() override {
        checkOpen("getFilter");
        return recordCall<std::u16string>("View", "getFilter", [&] { return std::u16string{}; });
    }
    int32_t setHighlighting(const char16_t* value) override {
        checkOpen("setHighlighting");
        return recordCall<int32_t>(
            "View", "setHighlighting", [&] { return int32_t{}; }, value);
    }
    std::u16string getHighlighting() override {
        checkOpen("getHighlighting");
        return recordCall<std::u16string>("View", "getHighlighting", [&] { return std::u16string{}; });
    }
    bool getIndexRunning() override {
        checkOpen("getIndexRunning");
        return recordCall<bool>("View", "getIndexRunning", [&] { return bool{}; });
    }
    bool getFindRunning() override {
        checkOpen("getFindRunning");
        return recordCall<bool>("View", "getFindRunning", [&] { return bool{}; });
    }
    bool getFilterRunning() override {
        checkOpen("getFilterRunning");
        return recordCall<bool>("View", "getFilterRunning", [&] { return bool{}; });
    }
    void setScrollOffset(int64_t line) override {
        checkOpen("setScrollOffset");
        return recordCall<void>(
            "View", "setScrollOffset", [] {}, line);
    }
    int64_t getScrollOffset() override {
        checkOpen("getScrollOffset");
        return recordCall<int64_t>("View", "getScrollOffset", [&] { return int64_t{}; });
    }
    int32_t getPaneIndex() override {
        checkOpen("getPaneIndex");
        return recordCall<int32_t>("View", "getPaneIndex", [&] { return int32_t{}; });
    }
    int32_t getTabIndex() override {
        checkOpen("getTabIndex");
        return recordCall<int32_t>("View", "getTabIndex", [&] { return int32_t{}; });
    }
    void setSyncLock(bool value) override {
        checkOpen("setSyncLock");
        return recordCall<void>(
            "View", "setSyncLock", [] {}, value);
    }
    bool getSyncLock() override {
        checkOpen("getSyncLock");
        return recordCall<bool>("View", "getSyncLock", [&] { return bool{}; });
    }
    int32_t getVisibleLines() override {
        checkOpen("getVisibleLines");
        return recordCall<int32_t>("View", "getVisibleLines", [&] { return int32_t{}; });
    }
    int32_t getCurrentLineOffset() override {
        checkOpen("getCurrentLineOffset");
        return recordCall<int32_t>("View", "getCurrentLineOffset", [&] { return int32_t{}; });
    }
    void setQuickHighlightString(const char16_t* value) override {
        checkOpen("setQuickHighlightString");
        return recordCall<void>(
            "View", "setQuickHighlightString", [] {}, value);
    }
    std::u16string getQuickHighlightString() override {
        checkOpen("getQuickHighlightString");
        return recordCall<std::u16string>("View", "getQuickHighlightString",
                                          [&] { return std::u16string{}; });
    }
    std::u16string getID() override {
        checkOpen("getID");
        return recordCall<std::u16string>("View", "getID", [&] { return std::u16string{}; });
    }
    bool getMonotoneTimestamps() override {
        checkOpen("getMonotoneTimestamps");
        return recordCall<bool>("View", "getMonotoneTimestamps", [&] { return bool{}; });
    }
    Handle getViewHandle() override {
        checkOpen("getViewHandle");
        return recordCall<Handle>("View", "getViewHandle", [&] { return Handle{}; });
    }

private:
    void checkOpen(const char* member) {
        if (!closed) return;
        recorder().calls.push_back(std::string("View::") + member + " refused: closed");
        vna::RaiseAutomationError(u"No such view -- might be closed", vna::kSourceView);
    }
};

}  // namespace vncsappc::fakes
