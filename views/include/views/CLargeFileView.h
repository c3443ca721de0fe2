#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigWrappers.h"
#include "engine/CallbackEvent.h"
#include "engine/FilterEntry.h"
#include "engine/FindParameters.h"
#include "engine/LineDisplayText.h"
#include "engine/LineModification.h"
#include "engine/PatternItemList.h"
#include "engine/TimestampFormat.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TriggerPattern.h"
#include "engine/VirtualLineFileCallback.h"
#include "orvik/EventEx.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/ProcessMonitor.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/TreeListView.h"
#include "views/ColorMatcher.h"
#include "views/ColorRecord.h"
#include "views/ColorRun.h"
#include "views/DragTargetSelectorWnd.h"
#include "views/LongLineLengths.h"
#include "views/PositionSyncRecord.h"
#include "views/PreparedLine.h"
#include "views/ValueItem.h"

namespace plat {
class DrawLog;
}

class RemoteFileHandler;

namespace vuna {

class VirtualLineFile;
struct LineRecord;
class ViewMacroConnector;
class CFindMatchView;
class CFileView;
class UserToolbar;
struct ToolbarClickInfo;
enum class MacroHandler : int32_t;
class SysLogReader;
struct MergeWorkerJob;

// The line engine's event record as the view queues it: a plain copy.
using LineFileEvent = CallbackEvent;

// The view of one log file of any size: a tree-list whose rows are the lines of a VirtualLineFile.
// The line engine's threads reach it only through the three callback operations, which copy and
// post; everything else runs on the user-interface thread.
class CLargeFileView : public CTreeListView<CLargeFileView>, public VirtualLineFileCallback {
    using Base = CTreeListView<CLargeFileView>;

public:
    // The start of a line a row always prepares, and the most of it the colouring and the hex view
    // look at.
    static constexpr std::size_t kMaxRowTextUnits = LongLineLengths::kLeastRowUnits;
    // A row shows a line up to this many characters; what lies beyond is cut, and the row ends in
    // kCutLineMark. Only the characters up to the right edge of the view are prepared.
    static constexpr std::size_t kMaxShownLineUnits = LongLineLengths::kMaxShownUnits;
    static constexpr const char16_t* kCutLineMark = LongLineLengths::kCutMark;

    // Recent-file source types built so far.
    static constexpr int32_t kTypeFile = 0;
    static constexpr int32_t kTypeSnippets = 4;

    // Column kinds.
    enum ColumnKind : int32_t {
        eColumn_Marker = 0,
        eColumn_LineNumber = 1,
        eColumn_EventType = 2,
        eColumn_DeltaTime = 3,
        eColumn_Content = 4,
    };

    // Timer ids of the view window.
    static constexpr uintptr_t kTimerUpdate = 1;
    static constexpr uintptr_t kTimerDragStart = 2;
    static constexpr uintptr_t kTimerTemporaryStatus = 4;
    static constexpr uintptr_t kTimerStatus = 5;
    static constexpr uintptr_t kTimerFlash = 11;
    static constexpr uint32_t kFlashSteps = 25;

    // Icon ids of the tab images and the size text.
    static constexpr int32_t kIconFileView = 10085;
    static constexpr int32_t kIconSnippetView = 10304;
    static constexpr int32_t kIconBlank = 10131;
    static constexpr int32_t kIconDeleted = 10046;
    static constexpr int32_t kIconMarkedLine = 10256;

    // The view of a file (types 0 and 4); a snippet view never opens path but a new temporary file.
    CLargeFileView(const std::u16string& path, const CIRecentFileSetting& entry, int32_t openFlag);
    ~CLargeFileView() override;

    // Creates the window as a child of parent; style 0 stands for WS_CHILD | WS_VISIBLE |
    // WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view name = {},
                      uint32_t style = 0, uint32_t exStyle = 0, int32_t id = 0);
    // Opens the content once the window exists.
    void InitializeContent();
    // Connects to the host's macro runtime, or disconnects.
    void ReloadExtensions(bool connect);
    // The close-time hand-over: stores the state in the entry, closes the line files. Once.
    void OnFinalMessage();

    // ---- messages ----
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
    bool HandleListEvent(TreeListEvent& event);
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnKind, TreeListCellInfo& cell);
    // Sends "CMeinFrame::openFile" to the main frame with the per-file window as wParam.
    plat::LResult RequestOpenFile(plat::LParam request);

    // ---- line-engine side: any thread ----
    void OnEvent(const CallbackEvent& event) override;
    void OnLinesAdded(int32_t firstBlock, int32_t count) override;
    void OnNotify(eFileNotify code, int64_t value) override;

    // ---- events, line positions, current line ----
    void OnLineFileEvents();
    plat::LResult OnProgress(int32_t kind, int32_t percent);
    plat::LResult HandleLinePositionUpdate(plat::WParam wParam, plat::LParam lParam);
    void SetLinePositionsValid(bool valid);
    bool SetCurrentLine(int64_t line, bool scroll, bool shift, bool ctrl);
    void ShowLine(int64_t line, bool recenter, int32_t row);
    void SetLineCount(int64_t count);
    void UpdateLineNumberWidth(bool force);
    // The hexadecimal digits of the offsets of a hex view of a file of that size.
    static int32_t HexOffsetDigits(uint64_t fileSize);
    // Carrying the position across a switch of the shown content. The kinds say how the saved
    // current line is numbered in the content shown next: 0 the lines of originalFile that the
    // spans (kept lines) map to, 1 the source line of a filtered line, 2 as it is, 3 the spans
    // removed, 4 only the spans kept.
    struct LineSpan {
        int64_t first = 0;  // both ends included
        int64_t last = 0;
    };
    enum SaveKind : int32_t {
        eSave_KeptOfOriginal = 0,
        eSave_FilteredSource = 1,
        eSave_Translated = 2,
        eSave_Removed = 3,
        eSave_SelectionKept = 4,
    };
    void SavePosition(int32_t kind, const std::vector<LineSpan>& spans = {});
    void RestorePositions();
    // The line in the numbering of kinds 0, 3 and 4; approximate (may be null) is set for a line
    // that the next content does not show itself.
    static int64_t TranslateSavedLine(int32_t kind, int64_t line, const std::vector<LineSpan>& spans,
                                      bool* approximate);
    bool IsPositionApproximate() const { return m_savedPosition.approximate; }
    void GoToPosition(int64_t position);
    void GoToPositionWhenValid(int64_t position);
    // The row of the line is repainted through the template's InvalidateLine.
    void MarkLine(int64_t line, bool clearOthers);
    void OnFileChanged(int32_t state);
    void OnNewLineCount();
    int64_t GetLineCount() const;
    int64_t GetFileSize() const;
    bool HasContent() const;
    void StopFilter();
    void StopFind();
    // Asks the line file to check the file now.
    void UpdateNow(int32_t argument = 0);
    std::u16string GetCurrentLineText(uint32_t* flags = nullptr);
    bool IsCleared() const;

    // ---- painting ----
    void UpdateColoring();
    void ApplyFontSettings();
    void SetFont(plat::HFont* font);
    void UpdateRowMetrics();
    void SetColumnWidth(int32_t column, int32_t width);
    // Paints the row of the line into its paint buffer; null when the line has no buffer.
    PaintBuffer* PaintRow(const plat::Rect& rowRect, int64_t line);
    void SetupColumns();
    // The width of the first column of the kind for n characters; nothing without such a column.
    void SizeColumnToDigits(int32_t kind, int32_t digits);

    // ---- line text and colours ----
    // Rebuilds highlightMatchers and multiHighlight from the highlight filter.
    void RebuildHighlightMatchers();
    // Rebuilds the alias pairs from the alias set (its active aliases, in order) and repaints.
    void RebuildAliasList();
    // Applies one matcher to the prepared line; shared says the whole line is coloured already.
    bool ApplyMatcher(ColorMatcher& matcher, PreparedLine& prepared, bool* shared = nullptr);
    // Builds the run list of the prepared line of line.
    void ColorLineContent(TreeListCellInfo& cell, int64_t line);
    void ColorLineStart(TreeListCellInfo& cell, int64_t line);
    void ColorIpAddresses(PreparedLine& prepared);
    void SetHighlightFilter(const CIStoredHighlightFilter& filter);
    // The gallery's highlight filter of that name (case-sensitive), none for an empty name; an
    // unknown name changes nothing. The result is 0.
    int32_t SelectHighlightFilter(const std::u16string& name);
    std::u16string GetHighlightFilterName() const;
    const CIStoredHighlightFilter& GetHighlightFilter() const { return m_highlightFilter; }
    // received: the text came from another view; inlineSelection: a character selection is in
    // progress; rangeStart >= 0 marks that range of the current line.
    void SetQuickHighlightString(const std::u16string& text, bool received = false,
                                 bool inlineSelection = false, int32_t rangeStart = -1);
    std::u16string GetQuickHighlightString() const { return m_quickHighlightText; }
    bool TakeQuickHighlightPending() { return std::exchange(m_quickHighlightPending, false); }
    void SetInlineSelectionActive(bool on) { m_inlineSelectionActive = on; }
    void SetMarks(std::vector<ScrollMarkerKind::Range> lines, size_t kind, plat::ColorRef colour);
    void UpdateBookmarkMarks();
    // The reaction to "Vuna::UpdateViewSettings": 2 time patterns only, 4 colours, 0x40 caption.
    void UpdateViewSettings(uint32_t flags);
    // The two pane sizes of the tree-list that follow the screen DPI.
    void ScalePaneSizesForDpi();
    void SetHexMode(bool on);
    bool IsHexMode() const;
    void SetAliasSet(const CIStoredAliases& aliases);
    const CIStoredAliases& GetAliasSet() const { return m_aliasSet; }
    const std::vector<std::pair<std::u16string, std::u16string>>& AliasPairs() const { return m_aliasPairs; }
    // Fills the second prepared line (never coloured) for line; false when the line is not there.
    bool PrepareSecondLine(int64_t line, bool withShiftedTime);
    const PreparedLine& SecondLine() const { return m_secondLineInfo; }
    // The prepared line of the last painted (or asked-for) row.
    const PreparedLine& LineInfo() const { return m_lineInfo; }
    // The line's text without aliases or extender: in the hex view its bytes as hex digits.
    std::u16string GetRawLineText(int64_t line);
    void HexDumpLine(PreparedLine& prepared, const LineRecord& record, int32_t numberWidth);
    // The content cell's text of a hex row.
    const char16_t* HexCellText(const std::u16string& content);
    // Measures a content text in a proportional face (one that stands for more characters, or a
    // long one, counts at the average width); true when it is the widest yet.
    bool MeasureWiderContent(std::u16string_view text, int64_t units);

    // ---- delta times ----
    // The time of the nearest earlier timed line, walking back at most 10,000 lines; -1 none.
    int64_t PreviousLineTime(int64_t line);
    bool HasMonotoneTimestamps() const { return m_lineFile != nullptr && m_monotoneTimestamps; }
    int64_t GetDeltaBase() const { return m_deltaBase; }
    // The current line's time becomes the base, or the base goes when it already is that time.
    void ToggleDeltaBase();
    // Delta times are again from line to line; the stop watch is off.
    void ClearDeltaTimeBase();
    void ToggleStopWatch();
    // The time of the first timed line among the first 5,001 becomes the base.
    void SetStopWatchBase();
    // Keeps the cached line times of the lines the panes show.
    void TrimLineTimeCache();
    size_t LineTimeCacheSize() const { return m_lineTimeCache.size(); }
    int32_t WidestDeltaText() const { return m_widestDeltaText; }

    // ---- time offsets, go to a time, synchronised views (CLargeFileViewTime.cpp) ----
    // The time settings of the entry to the line file: offset and whether shown stamps carry it.
    void ApplyTimeSettings();
    // The bias of the local time zone in minutes (UTC - local, daylight time included), as TZ says.
    static int32_t CurrentTimeZoneBias();
    // Empty without an offset; " (*)" follows while changed time stamps are shown.
    std::u16string GetTimeOffsetText() const;
    // Moves to the first line at or after time (a shown time); with text, to the first such line
    // that matches it. False without time stamps or in the hex view.
    bool GoToTime(int64_t time, const std::u16string& text, int32_t row);
    bool HasTimestampFormat() const;
    int64_t GetLineTime(int64_t line);
    // Line n's time less that of the nearest earlier timed line; INT64_MAX when either is missing.
    int64_t GetDeltaTime(int64_t line);
    struct TimePatternDetection {
        std::u16string pattern;
        int64_t lastLine = 0;
        int64_t parsedLines = 0;
    };
    TimePatternDetection DetectTimePattern();
    void SendPositionSync();
    // target: the window of the one view to synchronise; null through the main frame to all.
    void BroadcastPosition(bool syncTime, bool syncText, plat::Hwnd target = {});
    void OnPositionSync(const PositionSyncRecord& record);
    void ShowLineAtRow(int64_t line, int32_t row, bool exact);
    void ShowOriginalLineAtRow(int64_t originalLine, int32_t row);
    // The reaction to "Vuna::TimePatternTest": null switches the preview off.
    plat::LResult OnTimePatternTest(const char16_t* text);
    bool IsTimePatternPreview() const { return m_timePatternPreview; }
    const std::vector<int64_t>& TimePatternFields() const { return m_timePatternFields; }
    // The log view of the window, of its per-file window or of a window inside the view; null none.
    static CLargeFileView* ViewFromWindow(plat::Hwnd window);
    const std::set<int64_t>& FlashLines() const { return m_flashLines; }

    // ---- captions, status texts, file state ----
    void RestoreFileState();
    void SetTabImage(int32_t icon);
    // Sends the tab caption when it changed; dropCache sends it in any case.
    void UpdateTabText(bool dropCache);
    std::u16string GetTabTitle();
    std::u16string ExpandTitleTemplate();
    // What tells this view's path from the other open paths of the same file name.
    std::u16string GetDistinguishingFolder();
    // Sets one image of the tab, padding the tab with blank images up to the slot.
    void SetTabImageAt(int32_t icon, int32_t slot);
    // Timer 1: the tab image tells a file still changing, a settled one, and a deleted or empty one.
    void UpdateActivityTabImage();
    // Path, size and times of the shown file.
    std::u16string GetFileInfoText();
    const std::u16string& GetTabCaption() const { return m_tabCaption; }
    void UpdateSizeText();
    std::u16string GetPositionText();
    void SetStatusText(const std::u16string& text);
    void SetTemporaryStatusText(const std::u16string& text);
    void UnregisterOpenFileName();
    std::u16string GetStatusText() const { return m_statusText; }
    std::u16string GetTemporaryStatusText() const { return m_indexStatusText; }
    std::u16string GetSizeText() const { return m_sizeText; }

    // ---- accessors ----
    VirtualLineFile* GetLineFile() const { return m_lineFile; }
    VirtualLineFile* GetOriginalFile() const { return m_originalFile; }
    const CIRecentFileSetting& GetRecentFile() const { return m_recentFile; }
    const std::u16string& GetFilePath() const { return m_filePath; }
    const ColorRecord& GetColorRecord() const { return m_colorRecord; }
    int32_t GetContentState() const { return m_contentState; }
    bool IsClosing() const { return m_closing; }
    bool AreLinePositionsValid() const { return m_linePositionsValid; }
    ::EventEx& LinePositionsValidEvent() { return m_linePositionsValidEvent; }
    bool GetDeleteOnClose() const { return m_deleteOnClose; }
    void SetDeleteOnClose(bool on) { m_deleteOnClose = on; }
    plat::Hwnd GetFileViewWindow() const;
    const TreeListLayout& GetLayout() const { return m_layout; }
    int64_t GetFocusLine() const;
    // The line of the file's end position; kept until the file's size changes. -1 without a file.
    int64_t GetEndLine();
    // The capacity of the event queue, and the events waiting in it.
    size_t EventQueueCapacity();
    size_t EventQueueSize();
    // Lines read for their rows since the view was made.
    uint64_t PreparedLineCount() const { return m_preparedLines; }
    // While on, every GetCellInfo call is recorded as (line, column kind); switching on empties it.
    void SetCellLogging(bool on);
    const std::vector<std::pair<int64_t, int32_t>>& CellLog() const { return m_cellLog; }
    // Records what the rows are painted with into log (null stops), in the contexts of the row
    // buffers made so far; false before the first paint.
    bool SetRowDrawLog(plat::DrawLog* log);
    // The row buffers made so far, and how many of them own a memory context.
    std::pair<size_t, size_t> RowBufferContexts() const;
    // Whether the view is connected to a macro runtime, and whether its macros have the handler.
    bool HasMacroConnection() const { return m_macroConnection != nullptr; }
    bool HasMacroHandler(MacroHandler handler) const;
    // The lines of the bookmark marks of the scroll bars.
    std::vector<int64_t> BookmarkMarkLines() const;
    int32_t LongestLine() const { return m_longestLine; }
    // The cell texts of a line as the view prepares them, one per column kind 0, 1 and 4.
    std::vector<std::u16string> GetCellTexts(int64_t line);
    // The delta-time text of a line (kind 3).
    std::u16string GetDeltaText(int64_t line);

    // ---- per-file window, snippet and remote links ----
    static constexpr int32_t kTypeUrl = 1;
    // The member that holds the shown line file: the find-match pane reads it at every use.
    VirtualLineFile* const& LineFileHolder() const { return m_lineFile; }
    void SetFindMatchView(CFindMatchView* pane) { m_links.findMatchView = pane; }
    CFindMatchView* GetFindMatchView() const { return m_links.findMatchView; }
    void SetFileView(CFileView* fileView) { m_links.fileView = fileView; }
    CFileView* GetFileView() const { return m_links.fileView; }
    // Makes snippet the snippet view of this view and this view its source; null unlinks. The
    // destruction of either view unlinks both.
    void SetSnippetView(CLargeFileView* snippet);
    CLargeFileView* GetSnippetView() const { return m_links.snippetView; }
    CLargeFileView* GetSnippetSource() const { return m_links.snippetSource; }
    // Ends the pairing with the snippet view (or with the owner, for a snippet view); the lines
    // collected for the pair are forgotten on the owner's side.
    void UnlinkSnippetView();
    // Asks the connected macros' OnClose handler; true without one, false when it denies.
    bool AskMacrosBeforeClose();
    // Takes over one registration of the handler of a remote source and starts its updates; the
    // view gives the registration back when it closes.
    void SetRemoteFile(std::shared_ptr<RemoteFileHandler> remote);
    const std::shared_ptr<RemoteFileHandler>& GetRemoteFile() const { return m_remote.handler; }
    // The entry's address, credentials and update settings to the handler.
    void UpdateRemoteSettings();
    // Source, transfer rate, server time and last error of a remote view.
    std::u16string GetRemoteFileInfoText();
    // The caption's mark of content with lines removed or only the selection kept: "*", else "".
    static const char16_t* ChangedContentMark(bool derived, int32_t contentState);
    // ---- snippets: lines collected into the snippet view (CLargeFileViewSnippets.cpp) ----
    // Each adds lines to this view's snippet set and rewrites snippet's file from it; with shift
    // (the first three) the set is emptied first. The result is that of the export: bytes written,
    // 0 nothing written, -1 a copy fell short; -2 when there is no snippet view.
    int64_t AddSelectionToSnippets(CLargeFileView* snippet, bool shift);
    int64_t AddFindMatchesToSnippets(CLargeFileView* snippet, bool shift);
    int64_t AddBookmarksToSnippets(CLargeFileView* snippet, bool shift);
    int64_t AddLineToSnippets(CLargeFileView* snippet, int64_t line);
    int64_t AddLinesToSnippets(CLargeFileView* snippet, const std::vector<int64_t>& lines);
    // Empties the snippet set; with a snippet view its file is rewritten empty at once.
    void ClearSnippets(CLargeFileView* snippet);
    // The menu commands: the snippet view from the host (created, except for "Clear snippets"),
    // Shift read at that moment.
    void AddSelectionToSnippetsCommand();
    void AddFindMatchesToSnippetsCommand();
    void AddBookmarksToSnippetsCommand();
    void ClearSnippetsCommand();
    void AddToGlobalSnippetsCommand();
    // The selection (else the current line) as formatted by the SnippetFormat setting, appended to
    // target's file; false (and a status text) when the append fails, true also when the format
    // holds no "${Content}" and nothing is done.
    bool AddToGlobalSnippets(CLargeFileView* target);
    // The drop at the end of a target drag from source kind: onto the view under the cursor (not
    // this one), else onto the target hovered in the selector; a snippet view receives the find
    // matches, bookmarks or selection, Shift held emptying it first.
    void DropOnTarget(int32_t kind);
    // Filters target by this view's quick selection (Shift held: instead of the texts dropped onto
    // it before); target reports "CLargeFileView::FilterFinished" to this view once done.
    void ApplyQuickSelectionAsFilter(CLargeFileView* target, bool shift);
    const std::vector<FilterEntry>& DropFilterEntries() const { return m_dropFilterEntries; }
    // The file was replaced or deleted: the collected snippets no longer name its lines, so they
    // are dropped and the snippet view's file is written again, empty.
    void DropCollectedSnippets();
    // The snippet view reads its file again and repaints (after going back to the original file,
    // whose snippet set is then the one shown).
    void RefreshSnippetView();

private:
    // The filter entries of the quick selections dropped onto this view, in its file's encoding.
    std::vector<FilterEntry> m_dropFilterEntries;

    // ---- system-log view and performance-log view (CLargeFileViewSysLog.cpp,
    //      CLargeFileViewPerflog.cpp) ----
public:
    static constexpr int32_t kTypeSysLog = 3;
    static constexpr int32_t kTypePerflog = 6;
    static constexpr uintptr_t kTimerProcessValues = 9;
    // The level images of the type column: error, warning, and every other type.
    static constexpr uint32_t kIconLevelError = 10256;
    static constexpr uint32_t kIconLevelWarning = 10260;
    static constexpr uint32_t kIconLevelOther = 10055;
    // The backgrounds of the error and warning cells of the type column.
    static constexpr plat::ColorRef kErrorTypeBackground = 0xC8C8FF;
    static constexpr plat::ColorRef kWarningTypeBackground = 0xFFDCC8;

    // The view of a system log: the entry's FilePath names the selection, which reader reads under
    // the progress dialog "Reading log entries..."; the view then shows the reader's line file
    // (nothing when the log could not be read).
    CLargeFileView(std::shared_ptr<SysLogReader> reader, const CIRecentFileSetting& entry);
    const std::shared_ptr<SysLogReader>& GetLogReader() const { return m_logReader; }
    // The read-only text of the details pane; null for none.
    void SetDetailsEdit(plat::Hwnd edit) { m_detailsEdit = edit; }
    plat::Hwnd GetDetailsEdit() const { return m_detailsEdit; }
    // The details pane shows the message of the line's record.
    void ShowLineDetails(int64_t line);
    // The type column's text of a record type ("ERR", "WRN", "INF", "AUS", "AUF", else blanks).
    static const char16_t* EventTypeCellText(uint16_t type);

    // The monitor of a performance-log view; null for every other view.
    Orvik::ProcessMonitor* GetProcessMonitor() const { return m_processMonitor.get(); }
    // Timer 9 and the monitor with a counter for every enabled value of the entry's process setting.
    void StartProcessMonitor();
    // The value's settings into the counter, its Unit as the monitor's unit code.
    static void ConfigureCounter(const CIProcessValue& value, ValueCollector& counter, double graphInterval);
    // The monitor's unit code of a Unit; false for a Unit outside the table.
    static bool MonitorUnitCode(int32_t unit, uint32_t& code);
    // The unit code a counter was given.
    static uint32_t CounterUnitCode(const ValueCollector& counter);
    // After the process settings changed: the counters again when the enabled counter paths differ.
    // The values pane's colours, when given, first take the view's standard colours.
    void UpdateProcessCounters(ColorRecord* paneColors = nullptr);
    // Ends the monitor; its counters leave the values pane.
    void EndProcessMonitor();
    // The dialog "Process settings" over the entry; on OK the monitor takes the new interval.
    void EditProcessSettings();
    void ClearProcessValues();
    // The entries of the view's values: an entry of the same name (case-sensitive) is replaced in
    // its place, else appended; removing drops the first of the name.
    void AddValue(std::shared_ptr<ValueItem> item);
    void RemoveValue(const std::u16string& name);
    void RemoveAllValues();
    const std::shared_ptr<ValueItem>& GetValueItem() const { return m_valueItem; }

private:
    // The reading at construction: the reader's line file, or an empty text when it read nothing.
    static std::u16string ReadEventLog(SysLogReader& reader, const CIRecentFileSetting& entry);
    void FillEventTypeCell(int64_t line, TreeListCellInfo& cell);
    // The type column holds its level image before the three characters.
    void WidenForLevelImage();
    // The record a shown line stands for: in filtered or changed content its line of the log;
    // -1 for none.
    int64_t RecordOfLine(int64_t line);
    void CreateProcessMonitor();
    // Adds and configures the enabled values' counters, hands them to the values pane, starts.
    void AddProcessCounters();
    void OnProcessValuesTimer();
    std::shared_ptr<SysLogReader> m_logReader;
    plat::Hwnd m_detailsEdit;
    uint32_t m_levelImage = 0;
    std::unique_ptr<Orvik::ProcessMonitor> m_processMonitor;
    std::shared_ptr<ValueItem> m_valueItem = std::make_shared<ValueItem>();

public:
    // ---- follow-tail, triggers, lines selected from outside (CLargeFileViewFollow.cpp) ----
    static constexpr uintptr_t kTimerFindRerun = 12;
    // The active pane follows the tail: triggers on, a waiting trigger match discarded.
    void FollowTail();
    void StopFollowTail();
    // Command 32939.
    void ToggleFollowTail();
    bool IsFollowingTail() const;
    // True once, on the second line-count update after opening, unless the user chose before.
    bool CheckAutoFollow();
    // Hands the line file the triggers of the highlight filter (or none); whether a halt
    // trigger is among them. With several panes and another than the first active, false is
    // off and changes nothing.
    bool SetTriggersActive(bool active);
    // Command 32855: on when the line file has no trigger, else off.
    void ToggleTriggers();
    // The least scroll that shows the line in the pane (-1 the active pane).
    void ShowLineInPane(int64_t line, int32_t pane, bool clearFollow);
    // "CLargeFileView::SelectLine": bit 0 keeps a third of the rows around the line, bit 1
    // stops following.
    plat::LResult OnSelectLine(plat::WParam flags, plat::LParam line);
    // Event 18: the first visible line of a pane changed.
    bool OnTopLineChanged(const TreeListEvent& event);
    void ClearFindResults();
    // The overview marks of the kind (0 find matches, 2 bookmarks).
    void ClearMarks(size_t kind);
    void ResetPaneFindCaches();
    // A find is to run again once the file changed (timer 12 runs it).
    void SetFindRerunPending(bool pending) { m_findRerunPending = pending; }
    bool IsFindRerunScheduled() const { return m_findRerunScheduled; }
    const TriggerMatch& PendingTrigger() const { return m_pendingTrigger; }
    bool HaltTriggersPresent() const { return m_haltTriggersPresent; }
    bool IsFollowSuspended() const { return m_followSuspended; }
    bool IsAutoFollowChecked() const { return m_autoFollowChecked; }
    int32_t ChangeCount() const { return m_changeCount; }

private:
    struct MacroConnection {
        std::u16string text;
        std::array<bool, 7> handlers{};
        int64_t connectionId = 0;
        ViewMacroConnector* runtime = nullptr;
    };
    struct SavedPosition {
        struct Pane {
            int64_t topLine = 0;
            bool follow = false;
            int32_t fullRows = 0;
            int32_t row = -1;  // of the current line, -1 when it was not visible
        };
        std::vector<Pane> panes;
        int32_t horizontalOffset = -1;
        int64_t currentLine = -1;
        bool derived = false;
        int64_t time = -1;
        std::u16string timeText;
        bool approximate = false;
    };

    plat::LResult OnCreate();
    bool OnTimer(uintptr_t id);
    // Sends a registered message to the host's main window; 0 without one.
    plat::LResult SendToMainFrame(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam);
    plat::Hwnd TabStripWindow() const;
    void SendCheckStatusBar();
    bool PrepareLine(int64_t line, bool refresh);
    // The line positions after the line file analysed more blocks: the panes keep their first
    // lines' file positions.
    void RefreshLinePositions();
    void CommitKeepingTopLines();
    void OfferTimePattern();
    void HandleEvent(const LineFileEvent& event);
    void PrepareLineText(PreparedLine& prepared, const LineRecord& record, int32_t numberWidth,
                         const std::vector<std::pair<std::u16string, std::u16string>>& aliasPairs,
                         std::size_t maxUnits = kMaxRowTextUnits);
    // How many characters of a line a row prepares: those up to the right edge of the view.
    std::size_t RowTextUnits() const;
    // The length of the line that starts at position in characters (in bytes for 8-bit text, an
    // upper bound for UTF-8), where the record holds only its first recordUnits.
    int64_t FullLineUnits(int64_t line, int64_t position, int64_t recordUnits, bool wide);
    // Prepares p as a row shows the line of record: up to units characters, ended in the cut mark
    // when the line goes on past what a row can show.
    void PrepareRowText(PreparedLine& p, const LineRecord& record, int64_t line, std::size_t units);
    // The delta text of the prepared line of line.
    void PrepareDeltaTime(PreparedLine& prepared, int64_t line);
    // The DisplayLine handler's text for the line; false without a handler.
    bool CallDisplayLine(const std::u16string& text, int64_t line, std::optional<std::u16string>& result);
    bool HasDisplayLineHandler() const;
    // The gallery changed the stored highlight filter or alias set of that name.
    void OnChangeHighlights(const std::u16string& uid);
    // Posts for the engine side when the window accepts notifications.
    bool Accepting() const { return m_acceptingNotifications.load(std::memory_order_acquire); }
    int64_t ActivePaneIndex() const;
    void ScrollLineIntoView(int64_t line);
    CIAppConfig Config() const;

    // ---- owned state ----
    CIRecentFileSetting m_recentFile;
    std::u16string m_filePath;
    bool m_nameRegistered = false;
    VirtualLineFile* m_originalFile = nullptr;
    VirtualLineFile* m_lineFile = nullptr;
    int32_t m_contentState = 0;
    std::unique_ptr<MacroConnection> m_macroConnection;
    ColorRecord m_colorRecord;
    PatternItemList16 m_ipAddressPattern;
    std::array<uint8_t, 16> m_viewGuid{};
    uint64_t m_uiThreadId = 0;
    uint32_t m_lastActivityTick = 0;
    ::EventEx m_linePositionsValidEvent{true, false};
    ::PerformanceTimer m_operationTimer{false};
    ::PerformanceTimer m_workTimer{false};
    bool m_deleteOnClose = false;
    bool m_closing = false;
    plat::Hwnd m_hwndCache;

    // Set when the window is created, cleared first in OnFinalMessage and on WM_DESTROY; the
    // engine threads queue and post only while it is set (IsWindow answers only on the UI thread).
    std::atomic<bool> m_acceptingNotifications{false};
    // The events waiting for the UI thread, under m_eventLock: capacity and count as the array.
    TracedCriticalSection m_eventLock;
    std::vector<std::unique_ptr<LineFileEvent>> m_eventQueue;
    size_t m_eventCapacity = 0;
    // At most one line-position message queued: written under m_linePositionLock.
    TracedCriticalSection m_linePositionLock;
    std::atomic<int32_t> m_pendingLinePositionMessages{0};

    // ---- line positions and current line ----
    bool m_linePositionsValid = false;
    bool m_timePatternOffered = false;
    int64_t m_pendingPosition = -1;
    bool m_inSetCurrentLine = false;
    // GetEndLine's answer and the file size it was found for.
    int64_t m_endLine = -1;
    int64_t m_endLineSize = -1;
    bool m_inSyncReceive = false;
    int64_t m_selectionAnchor = 0;
    bool m_lastCtrlState = false;
    int64_t m_lastCurrentLine = -1;
    int64_t m_lastTopLine = -1;
    int32_t m_lineNumberDigits = 0;
    int64_t m_knownFileSize = -1;
    int64_t m_knownLineCount = -1;
    bool m_inLinePositionUpdate = false;
    bool m_restored = false;
    std::vector<int64_t> m_storedTopPositions;
    SavedPosition m_savedPosition;
    int64_t m_storedCurrentPosition = -1;

    // ---- follow-tail and file changes ----
    bool m_autoFollowChecked = false;
    int32_t m_lineCountUpdates = 0;
    bool m_followSuspended = false;
    bool m_programmaticScroll = false;
    int32_t m_lastChangeState = 0;
    int32_t m_changeCount = 0;
    int64_t m_deltaBase = -1;
    std::set<int64_t> m_flashLines;
    uint32_t m_flashCount = 0;

    // ---- find and status ----
    std::u16string m_statusText;
    std::u16string m_indexStatusText;
    bool m_indexReported = false;
    bool m_indexFlagSeen = false;
    bool m_allLinesKnown = false;

    // ---- painting ----
    PreparedLine m_lineInfo;
    int64_t m_preparedLine = -1;
    // Where long lines end and how much of them a row shows, for the line file shown.
    LongLineLengths m_lineLengths;
    uint64_t m_preparedLines = 0;
    bool m_cellLogging = false;
    std::vector<std::pair<int64_t, int32_t>> m_cellLog;
    std::u16string m_textScratch;
    int64_t m_tabWidth = 8;
    int32_t m_averageCharWidth = 10;
    int32_t m_doubleCharWidth = 16;
    int32_t m_charWidthCache = -1;
    int32_t m_margin = 6;
    bool m_rowMetricsValid = false;
    plat::HFont* m_viewFont = nullptr;
    plat::HFont* m_defaultFont = nullptr;
    int32_t m_widestDeltaText = 0;
    int32_t m_longestLine = 0;
    bool m_trackLineLength = false;
    std::vector<TreeListTextRun> m_cellRuns;

    // ---- colouring ----
    std::vector<ColorMatcher> m_findMatchers;
    std::vector<ColorMatcher> m_highlightMatchers;
    bool m_multiHighlight = false;
    bool m_ipHighlighting = false;
    ColorMatcher m_quickHighlightMatcher;
    ColorMatcher m_quickHighlightRangeMatcher;
    ColorMatcher m_selectionMatcher;
    std::vector<std::pair<std::u16string, std::u16string>> m_aliasPairs;
    CIStoredHighlightFilter m_highlightFilter;
    CIStoredAliases m_aliasSet;
    // The quick-highlight text of the shown content.
    std::u16string m_quickHighlightText;
    bool m_quickHighlightPending = false;
    bool m_inlineSelectionActive = false;
    // The colours the cached background objects were made for; the objects are made where used.
    plat::ColorRef m_standardBgObjectColor = 0xFFFFFFFF;
    plat::ColorRef m_selectedBgObjectColor = 0xFFFFFFFF;
    PreparedLine m_secondLineInfo;

    // ---- delta times ----
    std::map<int64_t, int64_t> m_lineTimeCache;
    bool m_monotoneTimestamps = true;

    // ---- time offsets, synchronisation, time-pattern preview (CLargeFileViewTime.cpp) ----
    // After a move of the current line: the synchronisation and the time-offset pick.
    void AfterCurrentLineMove(int64_t line);
    void ColorTimePatternPreview(PreparedLine& prepared);
    bool m_showChangedTimestamps = false;
    bool m_timePatternPreview = false;
    std::vector<int64_t> m_timePatternFields;  // offset from the stamp's start | length << 32
    TimestampFormat<char16_t> m_previewTimestampPattern;

    // ---- captions and status ----
    std::u16string m_tabCaption;
    int32_t m_lastTabImage = -1;
    std::u16string m_sizeText;
    std::u16string m_positionText;

    // ---- per-file window, snippet and remote links ----
    struct Links {
        explicit Links(CLargeFileView& owner) : self(owner) {}
        Links(const Links&) = delete;
        Links& operator=(const Links&) = delete;
        // A view that goes leaves no pointer to itself in its snippet partner.
        ~Links();
        CLargeFileView& self;
        CFindMatchView* findMatchView = nullptr;
        CFileView* fileView = nullptr;
        CLargeFileView* snippetView = nullptr;
        CLargeFileView* snippetSource = nullptr;
    };
    struct RemoteUse {
        RemoteUse() = default;
        RemoteUse(const RemoteUse&) = delete;
        RemoteUse& operator=(const RemoteUse&) = delete;
        // A registration still held is given back.
        ~RemoteUse() { Release(); }
        void Release();
        std::shared_ptr<RemoteFileHandler> handler;
    };
    // At close: gives the registration back; true for a remote view, whose file is then only
    // closed.
    bool CloseRemoteFile();
    Links m_links{*this};
    RemoteUse m_remote;
    // ---- find requests, filters and derived content (CLargeFileViewFind.cpp,
    //      CLargeFileViewFilter.cpp) ----
public:
    // Image ids of the status texts of the line file's actions and of the derived-content tab image.
    static constexpr int32_t kIconFilter = 10092;
    static constexpr int32_t kIconFind = 10094;
    static constexpr int32_t kIconDeltaSearch = 10295;
    static constexpr int32_t kIconDerived = 10297;
    static constexpr int32_t kIconCount = 10302;
    // Content states: the file itself, filtered, and the two changed forms that need saving.
    static constexpr int32_t kContentFiltered = 1;

    void FindText(const std::u16string& text, int32_t type, bool matchCase, bool wordsOnly, bool keepResults,
                  ::EventEx* awaitedEvent, bool keepPosition);
    void QuickFindSelection();
    // False when nothing started (no text, a declined filter question, a pattern that does not
    // compile); the awaited event is set then too.
    bool StartFind(const FindParameters& request, ::EventEx* awaitedEvent, bool quickFind);
    bool ResetFind(bool clearResults);
    void RestartFind();
    bool RunQueryFind(const CIQuerySetting& query);
    bool GoToNextMatch();
    bool GoToPreviousMatch();
    void MultiFind(const std::vector<std::u16string>& texts, int32_t type, int32_t valueType, bool matchCase,
                   bool wordsOnly, ::EventEx* awaitedEvent, bool keepPosition);
    // The n-th match's line (-1 past the end), the number of matches, the n-th per-expression
    // count (0 past the table), the number of find-result entries.
    int64_t GetFindMatchLine(int64_t n);
    int64_t GetFindMatchCount() const;
    int64_t GetExpressionMatchCount(size_t n);
    int64_t GetFindResultCount();
    // Whether "Repeat last find" has something to repeat.
    bool CanRepeatFind() const;
    // Counts the quick-highlight text beside the view's find expressions.
    void CountQuickSelection();
    const FindParameters& GetViewFindParameters() const { return m_find.parameters; }
    const std::array<uint8_t, 16>& GetViewGuid() const { return m_viewGuid; }
    // A query's Uid as its 16-byte request id: 32 hex digits, else all zero.
    static CallbackEvent::Guid QueryIdFromUid(std::u16string_view uid);

    void StartFilter(const std::vector<FilterEntry>& entries, bool removes, ::EventEx* event);
    void ApplyContentFilter();
    void FilterContent(const std::u16string& text, bool add, bool wait);
    void QuickFilterKeep();
    void QuickFilterRemove();
    void SetStoredContentFilter(CIStoredContentFilter filter);
    void SetFilterByName(const std::u16string& name);
    std::u16string GetFilterName() const;
    const CIStoredContentFilter& GetContentFilter() const { return m_find.contentFilter; }
    bool IsFilterRunning() const;
    bool IsCountRunning() const;
    const std::vector<std::u16string>& QuickFilterTexts() const { return m_find.quickFilterTexts; }
    // Shows file (owned by the view from now on, unless it is originalFile) with the state.
    void ChangeLineFile(VirtualLineFile* file, int32_t contentState);
    void BackToOrigin(bool resetCallback = false);
    // Back to the unfiltered content with the filter kept, so that it can be applied again.
    void SuspendContentFilter();
    bool HasActiveContentFilter() const { return m_find.contentFilter.get() != nullptr; }
    // The shown content is a filter's result, not the file it was made from.
    bool ShowsFilteredFile() const;
    // The answers of the save questions; states 3 and 4 come with saving.
    bool QuerySaveChanges();
    bool RequireSavedChanges();
    bool CanSave() const;
    // Commands of the view's table.
    void NextMatch() { GoToNextMatch(); }
    void PreviousMatch() { GoToPreviousMatch(); }
    // Runs the last find again when there is one.
    void RepeatLastFind();
    void BackToOriginalFile() { BackToOrigin(); }
    // Command 32825: the content-filter dialog over the view's filter.
    void EditContentFilter();
    // The dialog "Highlight settings" over the view's filter; a non-empty text becomes a new rule.
    // The filter chosen with OK becomes the view's.
    void EditHighlightSettings(const std::u16string& text);
    // The dialog opened with a text that becomes a new entry of the view's filter.
    void EditContentFilter(const std::u16string& startText);
    // Show only what is appended from now on / the whole file again, without find results.
    void Clear();
    void Resume();
    // Splits the shown file by thread under the progress dialog: every thread, the threads of the
    // selected lines, or the current line's thread. The created files; none when cancelled (the
    // parts written are deleted) or when there is no thread to split.
    std::vector<std::u16string> SplitThreads(bool inSelection, bool thisThread);
    // Commands 32871, 32872 and 33034: the parts are opened through the main frame.
    void SplitAllThreads() { OpenSplitFiles(SplitThreads(false, false)); }
    void SplitThreadsInSelection() { OpenSplitFiles(SplitThreads(true, false)); }
    void SplitThisThread() { OpenSplitFiles(SplitThreads(false, true)); }
    void OpenSplitFiles(const std::vector<std::u16string>& files);
    // The filter entry built from a text for the shown line file.
    FilterEntry MakeFilterEntry(const std::u16string& text, int32_t type, bool matchCase) const;

private:
    void HandleActionEvent(const LineFileEvent& event);
    plat::LResult OnActionProgress(int32_t kind, int32_t percent);
    bool GoToAdjacentMatch(bool forward);
    void UpdateFindMatchPane();
    // False when nothing was started (invalid or no entries).
    bool StartFilterRun(const std::vector<FilterEntry>& entries, bool removes, ::EventEx* event);
    // Commit, notify, status and the one move to the first match.
    void FindState(const LineFileEvent& event, const std::u16string& text);
    void OnFilterFinished(const LineFileEvent& event);
    void NotifyFindResults(int32_t code, int64_t value, const CallbackEvent::Guid& fileValue,
                           const CallbackEvent::Guid& queryId, bool finished);
    void RebuildFindMarks();
    void RebuildFindMatchers();
    void SetAwaitedEvent(int32_t action);
    void PrintToOutput(int32_t kind, const std::u16string& text);
    bool AskStopFilter();
    struct FindFilterState {
        FindParameters parameters = DefaultFindParameters();
        int32_t currentMatchIndex = -1;
        bool firstMatchShown = false;
        bool keepPosition = false;
        bool keepResults = false;
        uint8_t findFinishedFlag = 0;
        ::EventEx* awaitedEvent = nullptr;
        int32_t awaitedAction = 0;
        bool quickFind = false;
        ::EventEx* filterDoneEvent = nullptr;
        plat::Hwnd filterNotifyWindow;
        std::vector<std::u16string> quickFilterTexts;
        CIStoredContentFilter contentFilter;
        std::vector<FilterEntry> dropFilterEntries;
        // The current line and its row when the filter started: the filtered file keeps them.
        int64_t filterSourceLine = -1;
        int64_t filterRowOffset = 0;
        static FindParameters DefaultFindParameters() {
            FindParameters p;
            p.option7 = 1;
            return p;
        }
    };
    FindFilterState m_find;
    // ---- follow-tail and triggers (CLargeFileViewFollow.cpp) ----
    struct PaneFindCache {
        std::vector<int64_t> matchLines;
        int64_t firstIndex = -1;
        int64_t lastIndex = -1;
    };
    // Takes the line file's match unless one waits; handles a waiting match once its line is known.
    void TakeTriggerMatch();
    void HandlePendingTrigger();
    // Both, after the line file found a match or counted new lines.
    void OnTriggerMatched();
    // After the highlight rules changed: the line file's triggers from the new rules when it has
    // triggers, and the halt flag.
    void RebuildTriggers();
    bool HighlightHasHaltRule() const;
    bool LastLineVisible(int32_t pane) const;
    void CallMacroHandler(MacroHandler handler, int64_t position = -1);
    void OnFindRerunTimer();
    TriggerMatch m_pendingTrigger;
    bool m_haltTriggersPresent = false;
    bool m_findRerunPending = false;
    bool m_findRerunScheduled = false;
    std::vector<PaneFindCache> m_paneFindCaches;
    // ---- row display ----
    // A hex row as painted: characters without a visible form shown as dots.
    std::u16string m_hexCellText;
    // Pixels of the widest content painted, where the font's widths differ from its cell.
    int32_t m_widestContent = 0;
    // The paint switches this view's row buffers were made with.
    PaintSwitches m_paintSwitches = GetPaintSwitches();
    // ---- keys, mouse, selection, bookmarks and copy (CLargeFileViewKeys.cpp,
    // CLargeFileViewMouse.cpp, CLargeFileViewSelection.cpp) ----
public:
    static constexpr uintptr_t kTimerAutoScroll = 10;
    static constexpr uintptr_t kTimerHold = 13;
    // What a left click without modifiers hit (GetDragSourceKind).
    enum DragSource : int32_t {
        eDrag_None = 0,
        eDrag_QuickHighlight = 1,
        eDrag_Line = 2,
        eDrag_FindMatch = 3,
        eDrag_Bookmark = 4,
        eDrag_Selected = 7,
    };
    // A cell under a point: the line, the list column and the character in the cell's text.
    struct CellHit {
        int64_t line = -1;
        int32_t column = -1;
        int32_t character = -1;
    };
    // WM_KEYDOWN: every key of the view, with Shift and Ctrl read live.
    void OnKeyDown(uint32_t key);
    // The wheel with Ctrl and without Shift: the main frame makes the font larger or smaller.
    bool OnCtrlMouseWheel(int32_t delta);
    void CancelMouseCapture();
    void SelectAll();
    void InvertSelection();
    // broadcast: the menu's clear, which other views may follow; force empties the selection even
    // when a quick-highlight text or a quick find was what got cleared.
    void ClearSelection(bool broadcast, bool force);
    void ClearSelectionCommand() { ClearSelection(true, false); }
    void EndQuickFind();
    void RestorePreviousSelection();
    void GoToSelectionStart();
    void GoToSelectionEnd();
    // ask with both counts negative asks for the context lines first.
    void SelectFindMatches(bool ask, int32_t before, int32_t after);
    void SelectMatchingLines() { SelectFindMatches(false, 0, 0); }
    void SelectMatchesWithContext() { SelectFindMatches(true, -1, -1); }
    void ToggleLineSelection(int64_t line, bool shift, bool ctrl);
    // Command 32837: the current line with the live Shift and Ctrl state.
    void SelectCurrentLine();
    void BeginMouseSelection(int64_t line);
    void ClickLine(const TreeListEvent& event);
    // The characters from..to of the line become the character selection and the
    // quick-highlight text; 0, or hi when an end was negative.
    int32_t InlineSelect(int32_t from, int32_t to, int64_t line, bool remember);
    void ExtendInlineSelection(const TreeListEvent& event);
    void ToggleBookmark();
    void ClearBookmarks();
    void GoToNextBookmark();
    void GoToPreviousBookmark();
    void FindMatchesToBookmarks();
    // False when the copy stopped at the copy limit.
    bool CopySelection(bool add);
    void CopyCommand() { CopySelection(false); }
    void CopyAddCommand() { CopySelection(true); }
    int32_t GetDragSourceKind(const TreeListEvent& event);
    bool HitTestCell(plat::Point client, CellHit& hit);
    // The width of a digit in the view font, measured on first use after a font change.
    int32_t CharWidth();
    // The word at index of text: with extended, the run of anything but blank and tab; else
    // letters, digits and '_'. {begin, end}, empty when index is on no word character.
    static std::pair<int32_t, int32_t> WordAt(std::u16string_view text, int32_t index, bool extended);
    const CellHit& TextSelectionStart() const { return m_textSelectionStart; }
    const CellHit& TextSelectionEnd() const { return m_textSelectionEnd; }
    int32_t DragSourceKind() const { return m_dragSourceKind; }
    bool IsTextDragActive() const { return m_textDragActive; }
    bool IsTargetDragActive() const { return m_targetDragActive; }
    bool IsRangeDragActive() const { return m_rangeDragActive; }
    int64_t SelectionAnchorLine() const { return m_selectionAnchor; }
    int64_t PopupLine() const { return m_popupLine; }

private:
    // Repaints, when it ends, only the rows whose selection state changed while it lived.
    class SelectionRepaintGuard {
    public:
        explicit SelectionRepaintGuard(CLargeFileView& view);
        ~SelectionRepaintGuard();
        SelectionRepaintGuard(const SelectionRepaintGuard&) = delete;
        SelectionRepaintGuard& operator=(const SelectionRepaintGuard&) = delete;

    private:
        CLargeFileView& m_view;
        std::vector<std::pair<int64_t, bool>> m_shown;
    };
    bool HandleInputEvent(TreeListEvent& event, bool& handled);
    void OnLeftDown(TreeListEvent& event);
    void OnHoldTimer();
    void OnDragStartTimer();
    void OnAutoScrollTimer();
    void OnHover(const TreeListEvent& event);
    bool OnCaptureEnded();
    bool OnContextEvent(const TreeListEvent& event);
    void SelectWordAt(const TreeListEvent& event);
    // The focus line, or the line of the pending position.
    int64_t CurrentLine() const;
    // The text the character selection works on: the line's display text.
    bool LoadSelectionText(int64_t line);
    void UpdateRangeDrag(int64_t line);
    void HideHoverPopup();
    int32_t ContentColumn() const;
    bool m_clickPending = false;
    plat::Point m_clickPoint;
    int32_t m_dragSourceKind = 0;
    TreeListEvent m_heldClickEvent;
    plat::Point m_heldClickPoint;
    bool m_textDragActive = false;
    bool m_targetDragActive = false;
    bool m_rangeDragActive = false;
    bool m_rangeDragSelects = true;
    int64_t m_rangeDragLine = -1;
    int64_t m_clickedLine = -1;
    int64_t m_textDragAnchorLine = -1;
    CellHit m_textSelectionStart;
    CellHit m_textSelectionEnd;
    std::u16string m_selectionText;
    int64_t m_popupLine = -1;
    bool m_quickHighlightChanged = false;
    // ---- drop-target selector, drags of scroll thumbs, pane dividers and column borders
    //      (CLargeFileViewDropTarget.cpp, CLargeFileViewDrags.cpp) ----
public:
    // What the host shows in the hover popup of a line whose popup went to the macros (a
    // connection was given): the lines their DisplayPopup handler makes of the prepared line for
    // width characters; none when the macros have no such handler or width is not positive.
    std::vector<std::u16string> GetHoverPopupLines(int64_t line, int32_t width);
    // The targets a drag from the source kind offers, left to right (image: the icon id).
    std::vector<DropTargetEntry> DropTargetsFor(int32_t kind) const;
    // The first call of a drag opens the selector at the cursor (screen coordinates); every call
    // hit-tests it when it is the window under the cursor.
    void TrackDropTarget(plat::Point screen);
    DragTargetSelectorWnd* GetDragTargetSelector() const { return m_dragTargetSelector.get(); }
    // The drag formulas; false where a divisor is zero or negative (no move then).
    // The first visible line for a vertical thumb at y.
    static bool ThumbDragTopLine(int64_t lineCount, int64_t visibleRows, int32_t y, int32_t trackTop,
                                 int32_t trackLength, int64_t& topLine);
    // The horizontal offset for the horizontal thumb at x.
    static bool ThumbDragOffset(int32_t contentWidth, int32_t clientWidth, int32_t x, int32_t trackLeft,
                                int32_t trackWidth, int32_t& offset);
    // The rows of a pane whose divider lies distance pixels below its top.
    static bool DividerDragRows(int32_t distance, int32_t rowHeight, int32_t& rows);
    // The width of a column whose border is dragged to x (client), from its left edge in content
    // coordinates; never below 0.
    static int32_t ColumnBorderWidth(int32_t horizontalOffset, int32_t x, int32_t columnLeft);
    // The tracking mark of a column-border drag, empty while none is shown.
    const plat::Rect& TrackingMark() const { return m_sizingBarRect; }
    // Which drag runs: 0 none, 1 a thumb, 2 a pane divider, 3 a column border.
    int32_t PointerDragKind() const;

private:
    // The pointer messages the view takes before the template: the moves of a target drag and
    // the thumb, divider and border drags.
    bool HandlePointerDrag(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result);
    void CloseDragTargetSelector();
    bool BeginViewThumbDrag(plat::Point point);
    void MoveViewThumb(plat::Point point);
    void MovePaneDivider(plat::Point point);
    void MoveColumnBorder(plat::Point point);
    // The end of the capture of these drags; true when it ended one of the first three.
    bool EndPointerDrag();
    void EndViewDrag();
    std::unique_ptr<DragTargetSelectorWnd> m_dragTargetSelector;
    // Where in the horizontal thumb the press landed.
    int32_t m_thumbPressOffset = 0;
    // ---- column width drag (CLargeFileViewPaint.cpp) ----
public:
    // One step of a header drag: the column takes the width and the next one gives or takes the
    // difference, never going below what it shows; stretch columns fit the client width.
    void ResizeDraggedColumn(int32_t column, int32_t width, bool start);
    // The stored width the column needs for what it shows: the widest content, the digits of the
    // number and time columns, and never less than the title.
    int32_t OwnColumnWidth(int32_t column);

private:
    // The width for n characters of the column at index, before the margins.
    int32_t ColumnWidthForDigits(int32_t index, int32_t digits);
    // The dragged column's and the next column's widths when the drag began.
    int32_t m_dragStartWidth = -1;
    int32_t m_dragStartNextWidth = 0;
    // ---- attached merge job, delta-time find (CLargeFileViewMerge.cpp) ----
public:
    // Attaches the merge job whose output the view shows: started with the line engine's merge
    // workers, which run one merge for all views of a job, and stopped when the view closes.
    // Null does nothing. A merge that cannot be started raises std::system_error; the job then
    // stays the caller's and the view keeps the one it had.
    void AttachMergeJob(MergeWorkerJob* job);
    MergeWorkerJob* GetAttachedWorker() const { return m_attachedWorker; }
    // Asks for a range of delta times and finds the lines whose delta time lies in it; only for
    // a file with time stamps.
    void FindDeltaTimesInRange();

private:
    // Clear and Resume of a view whose merge runs: the merge restarts with the cleared flag;
    // false when no merge runs for the view.
    bool RestartMergeJob(bool cleared);
    void ReleaseMergeJob();
    MergeWorkerJob* m_attachedWorker = nullptr;
    // ---- saving and changed content (CLargeFileViewSave.cpp, CLargeFileViewNul.cpp) ----
public:
    static constexpr int32_t kContentRemoved = 3;
    static constexpr int32_t kContentSelectionKept = 4;
    static constexpr int32_t kContentAppended = 5;
    // Writes the shown derived content over the opened file; force skips the confirmation. True
    // when there was nothing to save or the file was replaced.
    bool Save(bool force);
    // Copies what the view shows to target (none: asks) and goes on with that file.
    bool SaveAs(const std::u16string& target);
    // Copies what the view shows to target (none: asks); the written path, empty when none.
    std::u16string SaveCopyAs(const std::u16string& target);
    // Writes the selected lines to target (none: asks); the written path, empty when none.
    std::u16string SaveSelectionAs(const std::u16string& target);
    // The view goes on with only the selected lines (content state 4), or without them (3).
    void KeepSelectionOnly();
    void DeleteSelection();
    // The line of the unchanged file that a line of the kept or removed content stands for; -1
    // when the content has no such table or the line is beyond it.
    int64_t GetOriginalLine(int64_t line) const;
    // Hands the modifications to the shown line file; with wait, returns once the file has taken
    // them and the view has seen the change. False when the line file refused them.
    bool ModifyLines(const std::vector<LineModification>& modifications, bool wait);
    // Rewrites the opened file with its NUL characters as blanks, then reads it again.
    void ReplaceNulCharacters();
    void EliminateNullBytes() { ReplaceNulCharacters(); }
    void RegisterOpenFileName();
    // The name (without folder) the save dialogs propose for path: "title(n).ext" with the first n
    // (after the number a title already ends in) that no file of the folder has.
    static std::u16string MakeUniqueFileName(const std::u16string& path);
    // The writer of the selection operations: the selected lines of file into target (empty: a new
    // temporary file), as a new line file over it.
    static std::unique_ptr<VirtualLineFile> WriteSelectionLines(VirtualLineFile& file,
                                                                const std::string& target,
                                                                std::atomic<uint16_t>* progress,
                                                                std::atomic<bool>* cancel);
    // The kept ranges of the unchanged file (first and last line) behind content states 3 and 4.
    const std::vector<LineSpan>& KeptRanges() const { return m_keptRanges; }

private:
    // Copies source to target under the dialog "Saving file..."; true when the copy succeeded.
    bool CopyShownFileTo(const std::u16string& target);
    // Whether path is the shown or the opened file (by identity, through links).
    bool IsOwnFile(const std::u16string& path) const;
    // A message box unless an automation call runs (then 0, no answer), the focus given back.
    int32_t AskUser(const std::u16string& text, const std::u16string& caption, uint32_t flags);
    // originalFile and lineFile become one new line file over path, opened.
    void OpenFreshOriginal(const std::u16string& path);
    // The selected lines of the shown content as spans, and the kept ranges of the unchanged file
    // behind a content that keeps the spans (keep) or drops them.
    std::vector<LineSpan> SelectedSpans();
    std::vector<LineSpan> KeptRangesAfter(const std::vector<LineSpan>& spans, bool keep);
    // Shows a derived file with the state and carries the position across.
    void ShowDerivedContent(std::unique_ptr<VirtualLineFile> file, int32_t state, int32_t kind,
                            const std::vector<LineSpan>& spans, std::vector<LineSpan> kept);
    std::vector<LineSpan> m_keptRanges;

    // ---- tool bar, appended files and split parts (CLargeFileViewToolbar.cpp,
    //      CLargeFileViewAppend.cpp) ----
public:
    // The tool bar's commands that show a state of their own.
    static constexpr int32_t kCmdFind = 32799;
    static constexpr int32_t kCmdNextMatch = 32800;
    static constexpr int32_t kCmdPreviousMatch = 32801;
    static constexpr int32_t kCmdHighlight = 32803;
    static constexpr int32_t kCmdFilter = 32825;
    static constexpr int32_t kCmdBackToOriginal = 32874;
    static constexpr int32_t kCmdSync = 32883;
    static constexpr int32_t kCmdAppendFiles = 32888;
    static constexpr int32_t kCmdClear = 32892;
    static constexpr int32_t kCmdReset = 32894;
    static constexpr int32_t kCmdRepeatFind = 32935;
    static constexpr int32_t kCmdFollowTail = 32939;
    static constexpr int32_t kCmdDeltaTimes = 32949;
    static constexpr int32_t kCmdDuplicate = 32950;
    static constexpr int32_t kCmdAliases = 32953;
    static constexpr int32_t kCmdLineDetails = 33169;
    static constexpr int32_t kCmdNextSplit = 33258;
    static constexpr int32_t kCmdPreviousSplit = 33259;
    // Images of the delta-time button: with time stamps but delta times off, and otherwise.
    static constexpr int32_t kIconDeltaOff = 10381;
    static constexpr int32_t kIconDeltaOn = 10295;
    // At most this many recent finds are offered by the repeat-find arrow.
    static constexpr size_t kMaxRecentFindEntries = 15;

    // The per-file window's tool bar; null while none is shown, and then the tool-bar operations
    // do nothing.
    void SetToolbar(UserToolbar* toolbar) { m_toolbar = toolbar; }
    UserToolbar* GetToolbar() const { return m_toolbar; }
    void BuildToolbar();
    void UpdateToolbar();
    void UpdateToolbarButton(int32_t command);
    // "UserToolbar::ToolbarClick": wParam the command, info the tool bar's click record.
    plat::LResult OnToolbarClick(plat::WParam command, ToolbarClickInfo* info);
    // For each entry of the open drop-down list the gallery (or recent) index it stands for.
    const std::vector<int32_t>& ToolbarListData() const { return m_toolbarListData; }

    // Command 32888: files chosen in the dialog are joined behind the view's file.
    void AppendMoreFiles();
    // The automation's append of one file behind the view's own; false when no file is there.
    bool AppendFile(const std::u16string& path);
    // "CLargeFileView::OpenNext": the neighbouring part of a split file, opened through the main
    // frame; false when there is none.
    bool OpenNextSplitFile(bool next);
    // The name of the neighbouring part (name with extension, without folder) of a file split into
    // splitCount parts; empty when the name carries no part number or the count is below 1.
    static std::u16string NeighbourPartName(const std::u16string& fileName, int32_t splitCount, bool next);
    // Commands 33258 and 33259.
    void NextSplitFile();
    void PreviousSplitFile();
    // The LockSync setting: while on, every move of the current line is sent to the other views.
    void ToggleLockSync();
    bool IsLockSync() const;

private:
    void SetToolbarButtonState(int32_t command, bool pressed, bool enabled, bool setText,
                               const std::u16string& text, int32_t image);
    void OnToolbarItemClick(int32_t command, ToolbarClickInfo& info);
    // The selector's list, or its dialog with Ctrl or an empty gallery.
    void OnSelectorClick(int32_t command, ToolbarClickInfo& info);
    void OnToolbarListChoice(int32_t command, int32_t choice);
    void OnSyncClick(const ToolbarClickInfo& info);
    // The append of the files (the first the view's own) as the shown content; false when none
    // was made (failed or cancelled).
    bool RunAppend(const std::vector<std::u16string>& files);
    UserToolbar* m_toolbar = nullptr;
    std::vector<int32_t> m_toolbarListData;
};

}  // namespace vuna
