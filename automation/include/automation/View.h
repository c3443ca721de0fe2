/*
 * Gives macros and the bridges one abstract interface to an open view: searching, filtering,
 * selecting, bookmarks and snippets, editing and saving, output values and the view's state.
 * Because the view is looked up anew on each call, the results of two calls can describe different
 * moments. Records pass as pointers to the plain structs of ValueRecords.h; single texts go in as
 * pointers to UTF-16 characters and come back as strings by value. Order and signatures form a
 * binary contract with callers that go by slot.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/ValueRecords.h"

namespace vna {

// Stands for one open view and looks it up again on every call. Declaration order is the slot
// order the bridges rely on. Views returned are new objects owned by the caller.
class View {
public:
    using Handle = void*;

    // Views that the methods return are deleted through this type, so the destructor must stay
    // virtual. It also stands first in the virtual table.
    virtual ~View() = default;
    virtual bool Close() = 0;
    virtual int64_t Find(const char16_t* expression, bool matchCase, int32_t searchType, int32_t collectType,
                         bool suppressPositionChange) = 0;
    virtual void StopFind() = 0;
    // Unlike Find it returns nothing and takes no suppressPositionChange; getFindRunning and
    // StopFind are the members for a search still going on.
    virtual void StartFind(const char16_t* expression, bool matchCase, int32_t searchType,
                           int32_t collectType) = 0;
    virtual void FindMatchesToBookmarks() = 0;
    virtual void SelectFindMatches(uint32_t LinesBefore, uint32_t LinesAfter) = 0;
    virtual int32_t KeepSelectionOnly() = 0;
    virtual void ToggleBookmark() = 0;
    // The raw pointer does not show that the returned object belongs to the caller; ignoring the
    // result leaks that object.
    virtual View* SaveSelectionAs(const char16_t* FileName, bool OverwriteExisting) = 0;
    virtual void Resume() = 0;
    virtual void Clear() = 0;
    virtual View* Duplicate() = 0;
    virtual void AddFilter(const char16_t* expression, bool matchCase, int32_t searchType) = 0;
    virtual int32_t ApplyFilter(bool RemoveMatches, bool Wait) = 0;
    virtual void ClearFilters() = 0;
    virtual void CloseAndDelete() = 0;
    // Index is signed while getSelectedLines returns an unsigned count; compared directly, an
    // Index of -1 counts as 4294967295.
    virtual int64_t GetSelectedLine(int32_t Index) = 0;
    virtual int64_t GetTime(int64_t Index) = 0;
    virtual std::u16string GetLineContent(int64_t Line) = 0;
    virtual void AddFindMatchesToSnippets() = 0;
    virtual void AddSelectionToSnippets() = 0;
    virtual void ClearSnippets() = 0;
    // The two flags are neighbouring bools, so swapping them at a call compiles without complaint.
    virtual void Select(int64_t line, bool extend, bool add) = 0;
    virtual void ClearFindResults() = 0;
    virtual void BackToOrigin() = 0;
    virtual void SaveAs(const char16_t* FileName) = 0;
    virtual bool Save() = 0;
    virtual int32_t AddBookmarksToSnippets() = 0;
    virtual int32_t InvertSelection() = 0;
    virtual void SelectAll() = 0;
    virtual void ClearSelection() = 0;
    virtual double SplitThreads(bool OpenFiles) = 0;
    virtual FindMatchInfo* GetFindMatchInfo(uint32_t index) = 0;
    virtual bool AppendFile(const char16_t* filePath) = 0;
    virtual void CloseAllButThis() = 0;
    virtual void DeleteSelection() = 0;
    // The vector holds raw pointers, so destroying it frees none of the records.
    virtual std::vector<DecoratedValue*> GetStringCountValues() = 0;
    // The expressions are passed by value: the callee works on its own copy, and the caller's list
    // stays as it was.
    virtual int64_t MultiFind(std::vector<std::u16string> expressions, bool matchCase, int32_t searchType,
                              int32_t collectType, bool suppressPositionChange) = 0;
    virtual void SendPositionSync() = 0;
    virtual int64_t GetFindMatch(uint32_t index) = 0;
    virtual std::vector<double> GetDoubleValues(int32_t patternIndex) = 0;
    virtual std::vector<double> GetTimeStampValues(int32_t patternIndex) = 0;
    virtual int32_t WaitForValidLines() = 0;
    virtual void SyncBlock() = 0;
    virtual OutputValue* CreateValue() = 0;
    virtual void RemoveValue(const char16_t* value) = 0;
    virtual void AddValue(const OutputValue* value) = 0;
    virtual void RemoveAllValues() = 0;
    virtual void FilterContent(const char16_t* Expression, bool Remove, bool Wait) = 0;
    virtual int64_t GetDeltaTime(int64_t Index) = 0;
    virtual void StopFilter() = 0;
    virtual int32_t GetMatchCount(uint32_t index) = 0;
    virtual void ClearAllValues() = 0;
    virtual void ClearValue(const char16_t* value) = 0;
    virtual void Move(int32_t targetPane, View* targetView, int32_t dockMode, int32_t targetTabIndex) = 0;
    virtual void AddLineToSnippets(int64_t line) = 0;
    virtual void AddLinesToSnippets(std::vector<int64_t> line) = 0;
    virtual bool CopySelection(bool Add) = 0;
    virtual View* SaveCopyAs(const char16_t* FileName, bool Open) = 0;
    // Copying the vector copies only the pointers, so the records must stay alive for as long as
    // the callee uses them. The same holds for FilterContentEx.
    virtual void Modify(std::vector<const Modification*> changes, bool wait) = 0;
    virtual void Edit() = 0;
    virtual void FilterContentEx(std::vector<const FilterSetting*> Filters, bool Remove, bool Wait) = 0;
    virtual std::u16string DetectTimePattern() = 0;
    virtual std::vector<std::u16string> SplitFile(bool UseTempDir, uint32_t Count) = 0;
    virtual int64_t Open(const char16_t* FilePath) = 0;
    virtual void setCurrentLine(int64_t line) = 0;
    virtual int64_t getCurrentLine() = 0;
    virtual int64_t getLines() = 0;
    virtual uint32_t getSelectedLines() = 0;
    virtual std::u16string getPath() = 0;
    virtual void setDeleteOnClose(bool value) = 0;
    virtual bool getDeleteOnClose() = 0;
    // Looks like a property but returns a new object on each read: reading it twice leaves the
    // caller two to delete, so keep the first result.
    virtual View* getSnippetView() = 0;
    virtual int64_t getFindMatches() = 0;
    virtual int64_t getSize() = 0;
    virtual bool getLinePositionsValid() = 0;
    virtual std::u16string getName() = 0;
    virtual std::u16string getTitle() = 0;
    virtual double getLastSearchTime() = 0;
    virtual std::u16string getCurrentLineContent() = 0;
    virtual std::vector<uint32_t> getPatternMatchCounts() = 0;
    virtual void setFilter(const char16_t* value) = 0;
    virtual std::u16string getFilter() = 0;
    // Returns a number, where the other setters of this interface return nothing; a caller that
    // goes by slot has to declare it that way.
    virtual int32_t setHighlighting(const char16_t* value) = 0;
    virtual std::u16string getHighlighting() = 0;
    virtual bool getIndexRunning() = 0;
    virtual bool getFindRunning() = 0;
    virtual bool getFilterRunning() = 0;
    virtual void setScrollOffset(int64_t line) = 0;
    virtual int64_t getScrollOffset() = 0;
    virtual int32_t getPaneIndex() = 0;
    virtual int32_t getTabIndex() = 0;
    virtual void setSyncLock(bool value) = 0;
    virtual bool getSyncLock() = 0;
    virtual int32_t getVisibleLines() = 0;
    virtual int32_t getCurrentLineOffset() = 0;
    virtual void setQuickHighlightString(const char16_t* value) = 0;
    virtual std::u16string getQuickHighlightString() = 0;
    virtual std::u16string getID() = 0;
    // The program's own getViewHandle stands after this one, at the end, so it moves none of the
    // slots before it.
    virtual bool getMonotoneTimestamps() = 0;
    // The program's own: the window the object stands for.
    virtual Handle getViewHandle() = 0;
};

}  // namespace vna
