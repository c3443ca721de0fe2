#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/View.h"
#include "engine/FilterEntry.h"
#include "platform/core/Hwnd.h"

namespace vuna {
class CFileView;
class CLargeFileView;
}  // namespace vuna

namespace vna {

// The one implementation of View: the handle of a CFileView window (with its generation, so that
// a window that reuses the slot of a closed one is never taken for it), looked up through the
// frame on every call.
class ViewImpl : public View {
public:
    explicit ViewImpl(plat::Hwnd fileViewWindow);
    explicit ViewImpl(vuna::CFileView* fileView);
    ~ViewImpl() override;
    ViewImpl(const ViewImpl&) = delete;
    ViewImpl& operator=(const ViewImpl&) = delete;

    static Handle HandleOf(plat::Hwnd window) { return reinterpret_cast<Handle>(uintptr_t(window.Value())); }
    static plat::Hwnd WindowOf(Handle handle) { return plat::Hwnd::FromValue(uint64_t(uintptr_t(handle))); }
    // The code of a wait left by the macro stop flag.
    static constexpr int32_t kWaitTimeout = 258;

    bool Close() override;
    int64_t Find(const char16_t* expression, bool matchCase, int32_t searchType, int32_t collectType,
                 bool suppressPositionChange) override;
    void StopFind() override;
    void StartFind(const char16_t* expression, bool matchCase, int32_t searchType,
                   int32_t collectType) override;
    void FindMatchesToBookmarks() override;
    void SelectFindMatches(uint32_t LinesBefore, uint32_t LinesAfter) override;
    int32_t KeepSelectionOnly() override;
    void ToggleBookmark() override;
    View* SaveSelectionAs(const char16_t* FileName, bool OverwriteExisting) override;
    void Resume() override;
    void Clear() override;
    View* Duplicate() override;
    void AddFilter(const char16_t* expression, bool matchCase, int32_t searchType) override;
    int32_t ApplyFilter(bool RemoveMatches, bool Wait) override;
    void ClearFilters() override;
    void CloseAndDelete() override;
    int64_t GetSelectedLine(int32_t Index) override;
    int64_t GetTime(int64_t Index) override;
    std::u16string GetLineContent(int64_t Line) override;
    void AddFindMatchesToSnippets() override;
    void AddSelectionToSnippets() override;
    void ClearSnippets() override;
    void Select(int64_t line, bool extend, bool add) override;
    void ClearFindResults() override;
    void BackToOrigin() override;
    void SaveAs(const char16_t* FileName) override;
    bool Save() override;
    int32_t AddBookmarksToSnippets() override;
    int32_t InvertSelection() override;
    void SelectAll() override;
    void ClearSelection() override;
    double SplitThreads(bool OpenFiles) override;
    FindMatchInfo* GetFindMatchInfo(uint32_t index) override;
    bool AppendFile(const char16_t* filePath) override;
    void CloseAllButThis() override;
    void DeleteSelection() override;
    std::vector<DecoratedValue*> GetStringCountValues() override;
    int64_t MultiFind(std::vector<std::u16string> expressions, bool matchCase, int32_t searchType,
                      int32_t collectType, bool suppressPositionChange) override;
    void SendPositionSync() override;
    int64_t GetFindMatch(uint32_t index) override;
    std::vector<double> GetDoubleValues(int32_t patternIndex) override;
    std::vector<double> GetTimeStampValues(int32_t patternIndex) override;
    int32_t WaitForValidLines() override;
    void SyncBlock() override;
    OutputValue* CreateValue() override;
    void RemoveValue(const char16_t* value) override;
    void AddValue(const OutputValue* value) override;
    void RemoveAllValues() override;
    void FilterContent(const char16_t* Expression, bool Remove, bool Wait) override;
    int64_t GetDeltaTime(int64_t Index) override;
    void StopFilter() override;
    int32_t GetMatchCount(uint32_t index) override;
    void ClearAllValues() override;
    void ClearValue(const char16_t* value) override;
    void Move(int32_t targetPane, View* targetView, int32_t dockMode, int32_t targetTabIndex) override;
    void AddLineToSnippets(int64_t line) override;
    void AddLinesToSnippets(std::vector<int64_t> line) override;
    bool CopySelection(bool Add) override;
    View* SaveCopyAs(const char16_t* FileName, bool Open) override;
    void Modify(std::vector<const Modification*> changes, bool wait) override;
    void Edit() override;
    void FilterContentEx(std::vector<const FilterSetting*> Filters, bool Remove, bool Wait) override;
    std::u16string DetectTimePattern() override;
    std::vector<std::u16string> SplitFile(bool UseTempDir, uint32_t Count) override;
    int64_t Open(const char16_t* FilePath) override;
    void setCurrentLine(int64_t line) override;
    int64_t getCurrentLine() override;
    int64_t getLines() override;
    uint32_t getSelectedLines() override;
    std::u16string getPath() override;
    void setDeleteOnClose(bool value) override;
    bool getDeleteOnClose() override;
    View* getSnippetView() override;
    int64_t getFindMatches() override;
    int64_t getSize() override;
    bool getLinePositionsValid() override;
    std::u16string getName() override;
    std::u16string getTitle() override;
    double getLastSearchTime() override;
    std::u16string getCurrentLineContent() override;
    std::vector<uint32_t> getPatternMatchCounts() override;
    void setFilter(const char16_t* value) override;
    std::u16string getFilter() override;
    int32_t setHighlighting(const char16_t* value) override;
    std::u16string getHighlighting() override;
    bool getIndexRunning() override;
    bool getFindRunning() override;
    bool getFilterRunning() override;
    void setScrollOffset(int64_t line) override;
    int64_t getScrollOffset() override;
    int32_t getPaneIndex() override;
    int32_t getTabIndex() override;
    void setSyncLock(bool value) override;
    bool getSyncLock() override;
    int32_t getVisibleLines() override;
    int32_t getCurrentLineOffset() override;
    void setQuickHighlightString(const char16_t* value) override;
    std::u16string getQuickHighlightString() override;
    std::u16string getID() override;
    bool getMonotoneTimestamps() override;
    Handle getViewHandle() override;

    // The expressions AddFilter collected.
    const std::vector<vuna::FilterEntry>& Filters() const { return m_filters; }

private:
    // The lookup frame: the file view of the handle, or the view error.
    vuna::CFileView& FileView();
    vuna::CLargeFileView& LogView();
    // Null when the view is gone (the waits look it up again after every pass).
    vuna::CFileView* TryFileView() const;
    // Starts a job through start (handed the call's own event) and waits for it; false when the
    // view went away meanwhile.
    template <typename Start>
    bool RunAndWait(Start start);
    vuna::CLargeFileView& SnippetTarget(bool required);
    // The line positions of view become valid; with stopFlag set a stopped macro leaves early.
    int32_t WaitForValidLinesOf(vuna::CLargeFileView* view, bool stopFlag);

    const plat::Hwnd m_handle;
    std::vector<vuna::FilterEntry> m_filters;
    // Counts the synchronous calls started on this object: a call started inside another's wait
    // replaces the other's job in the view, so the outer wait ends once the inner call returned.
    uint64_t m_syncCalls = 0;
};

}  // namespace vna
