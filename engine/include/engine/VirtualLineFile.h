#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AsyncAction.h"
#include "engine/BlockEntry.h"
#include "engine/CallbackEvent.h"
#include "engine/CodePageDecoder.h"
#include "engine/FileChangeCallback.h"
#include "engine/FilterEntry.h"
#include "engine/FilterRun.h"
#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/FindResultSlot.h"
#include "engine/LineRangeSet.h"
#include "engine/LineModification.h"
#include "engine/LineRecord.h"
#include "engine/LineTranslator.h"
#include "engine/MatchLocation.h"
#include "engine/OpenOptions.h"
#include "engine/OpenSettings.h"
#include "engine/RunningFindResult.h"
#include "engine/SectionFile.h"
#include "engine/SplitPart.h"
#include "engine/SplitProgressCallback.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/TimePassInput.h"
#include "engine/TimestampFormat.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TriggerPattern.h"
#include "engine/ValueDictionary.h"
#include "engine/VirtualLineFileCallback.h"
#include "engine/VirtualLineFileUserData.h"
#include "engine/WorkTuning.h"
#include "engine/internal/ChangeState.h"
#include "engine/internal/LineFileHost.h"
#include "engine/internal/LineIndex.h"
#include "orvik/EventEx.h"
#include "orvik/ThreadAnnotations.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

class FilterState;
class FindState;
class TimeState;
class LineFileBackground;
class TriggerState;
template <class CharT>
struct SearchSetup;

// The line-addressable content of one view over one file (or the section of it from a start
// offset). Only one page (two blocks) is in memory; a table of one BlockEntry per block gives
// line numbers: exact for analysed blocks, estimated for the others until the line information
// is built, so a file of any size can be shown at once.
//
// Positions are byte offsets in the section; line numbers are 0-based; -1 means none.
// Table, records and page are guarded by the block lock; pointers into a returned LineRecord
// are valid only until the next call that loads another block.
class VirtualLineFile final : public LineTranslator, public FileChangeCallback, private LineFileHost {
public:
    static constexpr std::uint32_t kRecordSize = 32;  // fixed-record mode
    // Blocks are numbered in 32 bits: a section of more blocks is refused (GetOpenError EFBIG).
    static constexpr std::int64_t kMaxBlocks = INT32_MAX;
    // The page grows to hold a long line up to this size (or the page size when that is larger);
    // a longer line is shown by its first part, and where it ends is found by scanning.
    static constexpr std::int64_t kMaxPageBytes = 16 << 20;

    // The block size is half the page size. pageSize is rounded down to a multiple of 4 (at
    // least 16), so that UTF-16 units never straddle a block boundary. A shorthand for the
    // constructor from OpenSettings.
    VirtualLineFile(bool mirrorChoice, const std::string& path, std::uint32_t pageSize,
                    std::int32_t updateInterval, bool backgroundPassOff, bool allowForcedReload);
    // The settings are taken whole (page size rounded as above); with an update source set,
    // this file registers as that file's update target until it is destroyed.
    VirtualLineFile(const OpenSettings& settings, const std::string& path);
    ~VirtualLineFile();
    VirtualLineFile(const VirtualLineFile&) = delete;
    VirtualLineFile& operator=(const VirtualLineFile&) = delete;

    // Attaches the callback and builds the block table: block 0 and the last two blocks analysed,
    // every other block estimated (or all of it from the line-information cache). False when the
    // file cannot be read (GetOpenError tells why, and the view gets an eCallbackEvent_FileChanged
    // event with the file state as value and the reason as text); the file still follows the
    // path, so a file that appears later is shown.
    bool Open(VirtualLineFileCallback* callback, const OpenOptions& options);
    // A shorthand for Open with OpenOptions.
    bool Open(VirtualLineFileCallback* callback, bool useLineInfoCache,
              const std::vector<std::u16string>& timePatterns, bool analyseInBackground, bool noChangeCheck);
    // Attaches (or with null detaches) the view; with reset the block table is rebuilt.
    void SetCallback(VirtualLineFileCallback* callback, bool reset);
    // Once: marks the file closed and empties the read windows; the object still answers.
    void Close();

    // Rebuilds the block table from the file as it is now (block 0 and the last two analysed).
    void ResetBlockInfo();
    // Analyses every estimated block of the background table on the calling thread and registers
    // the whole table for CommitBlockUpdates.
    void BuildLineInfo();
    // Extends the background table by what the file gained and registers the changed blocks.
    void AppendBlocks();
    // Registers [firstBlock, firstBlock + count) as analysed in the background table and tells
    // the view (OnLinesAdded).
    void AddValidBlocks(std::int32_t firstBlock, std::int32_t count, bool lock);
    // Copies the registered ranges into the live table and renumbers the blocks after them.
    void CommitBlockUpdates();

    std::uint64_t GetLineCount();
    // Whether every block's lines are counted: none is an estimate any more.
    bool IsLineIndexComplete();
    // The record of line n, or null when the file has no such line. The text of a line longer
    // than the page can grow to (kMaxPageBytes) is its first part. With maxBytes > 0 the caller
    // uses no more than the line's first maxBytes bytes: a longer line may come cut to at least
    // that many, and the page is not grown (read) further for it.
    const LineRecord* GetLine(std::int64_t n, bool withShiftedTime = false, std::int64_t maxBytes = 0);
    // The block whose page serves line n, or -1.
    std::int32_t LineToBlock(std::int64_t n);
    // Makes index the current block; true when its records were (re)built.
    bool LoadBlock(std::int32_t index);

    std::int64_t LineToPosition(std::int64_t n) override;
    std::int64_t PositionToLine(std::int64_t position) override;
    std::int64_t NextLineStart(std::int64_t position) override;
    std::int64_t PreviousLineStart(std::int64_t position) override;

    // Record requests of watchers and readers; the update checker turns them into reloads.
    void OnReload() override;
    void OnChange() override;
    void OnShrink() override;
    std::int64_t GetChangeRequests() const { return m_changes.Requests(); }

    // False when line already is the focus line; else stores it with its start and the start of
    // the line after it.
    bool SetFocusLine(std::int64_t line);
    std::int64_t GetFocusLine() const { return m_focusLine; }
    std::int64_t GetFocusPosition() const { return m_focusPosition; }
    std::int64_t GetNextLinePosition() const { return m_nextLinePosition; }

    // -1 UTF-16, -2 UTF-8 with byte-order mark, else the index of the code page in the list.
    std::int32_t GetEncoding() const;
    std::u16string GetCodePageName() const;
    void SetCodePage(const std::u16string& name);
    std::int64_t GetFileSize(bool refresh);
    // Copies the section's bytes [start, end) into the open file descriptor fd, in pieces of at
    // most 1 MiB. Returns the bytes written (short at the end of the file), or -1 when writing
    // failed (a full disk, a closed descriptor), so that a lost copy is never reported as done.
    std::int64_t CopyRangeToFile(std::int64_t start, std::int64_t end, int fd);
    // The same through the caller's buffer; with skipFirstLine the bytes up to and including the
    // first line feed of the range are left out.
    std::int64_t CopyRangeToFile(std::int64_t start, std::int64_t end, int fd, void* buffer,
                                 std::int64_t bufferSize, bool skipFirstLine);
    bool HasStartOffset() { return m_reader.GetHandle().GetSectionStart() > 0; }
    // Sends OnNotify (eFileNotify_FixedRecordMode, on) when the mode changes.
    void SetFixedRecordMode(bool on);
    bool GetFixedRecordMode() const { return m_fixedRecordMode; }
    // Also the running update checker's interval (VirtualLineFileBackground.cpp).
    void SetUpdateInterval(std::int32_t milliseconds);

    bool IsWide() const { return m_wide; }
    bool HasUtf8Mark() const { return m_utf8Mark; }
    bool IsBinary() const { return m_binary; }
    bool IsLfOnly() const { return m_lfOnly; }
    std::uint32_t GetBomLength() const { return m_bomLength; }
    bool ContainsNul() const { return m_index.ContainsNul(); }
    std::uint32_t GetLongestLine() const { return m_index.Longest(); }
    bool IsAllAnalysed() const { return m_index.IsAllAnalysed(); }
    std::int32_t GetLastContiguousBlock() const { return m_index.LastContiguous(); }
    bool IsClosed() const { return m_closed; }
    bool IsNetworkPath() const { return m_isNetworkPath; }
    const OpenSettings& GetSettings() const { return m_settings; }
    // For checks of the rule that no notice reaches the view while the block lock is held.
    bool IsBlockLockHeldByCurrentThread() const { return m_index.IsLockHeldByCurrentThread(); }
    const CallbackEvent::Guid& GetId() const { return m_id; }
    const std::string& GetPath() const { return m_reader.GetPath(); }
    CodePageDecoder& GetDecoder() { return m_decoder; }
    // A copy of the live block table.
    std::vector<BlockEntry> CopyBlockTable();
    // Samples the statistic view computed for this file (two values each); kept with the
    // line-information cache so that reopening an unchanged file need not compute them again.
    using TraceDensitySamples = LineIndex::TraceDensitySamples;
    TraceDensitySamples GetTraceDensitySamples();
    void SetTraceDensitySamples(TraceDensitySamples samples);

    // ---- background work (VirtualLineFileBackground.cpp) ----
    // Queues an action of the action thread (eAsyncAction); with wait returns once it is idle.
    void QueueAction(eAsyncAction code, bool wait = false, bool clearQueue = false);
    // Drops the queue, cancels the running action and returns once it has ended.
    void CancelAction(eCancelReason reason);
    std::int32_t GetRunningAction() const;
    void StopFind();
    // Cancels a running count or delta-time collection (the line pass goes on) and, unless
    // suppressed, queues the collection again. Nothing when neither runs.
    void StopCountAction(bool suppressCollect);
    // Stops the update checker, then the action thread. Close and destruction call it.
    void StopBackgroundThreads();
    // Detaches the view; no event reaches it once this returned.
    void Disconnect();
    // Show only what is appended from now on / show the whole file again; both wait.
    void RequestClear();
    void RequestReset();
    void ClearView();
    void ResetView();
    // The view handled a change notification; after "Deleted" or "Recreated" the block
    // information is rebuilt.
    void AcknowledgeChange();
    // Stops the background work, closes and deletes the file on disk (failures ignored).
    void CloseAndDelete();
    // Removes the line-information cache of this file / of path (a save replaces that file).
    void DeleteCacheFile();
    static void DeleteLineInfoCache(const std::string& path);
    // The listed files appended into a new temporary file (extension of file's path), as a line
    // file with file's page size and update interval, not yet opened; the caller owns it. Null,
    // with no temporary file left, when the merge failed or was cancelled. Runs on a worker while
    // file stays in use.
    static std::unique_ptr<VirtualLineFile> CreateMergedFile(const VirtualLineFile& file,
                                                             const std::vector<std::u16string>& names,
                                                             std::atomic<std::uint16_t>* progress,
                                                             const std::atomic<bool>* cancel);
    std::int32_t GetFileState() const { return m_changes.FileState(); }
    // Why the file cannot be read: the errno of the last failed open (EISDIR for a folder,
    // SharedFileHandle::kNotRegularFile for a pipe or device), EFBIG when its blocks would not fit
    // the block table; 0 when it can. The text is the reason for the user.
    int GetOpenError();
    std::string GetOpenErrorText();
    // Forgets the records of the page, so that the next GetLine rebuilds them from the file.
    void InvalidatePageRecords();

    // What a view or pane keeps with this file, by the owner's address; kept until replaced,
    // removed (null data) or the file is destroyed. UI thread only: the map has no lock.
    void SetUserData(const void* owner, std::shared_ptr<VirtualLineFileUserData> data);
    std::shared_ptr<VirtualLineFileUserData> GetUserData(const void* owner) const;

    // ---- update-target chain (VirtualLineFileUpdateTarget.cpp) ----
    // Registers target as the follower, or with null unregisters changedBy. The first follower
    // stays the target until it unregisters; every other call tells the target to reload.
    void SetUpdateTarget(VirtualLineFile* changedBy, VirtualLineFile* target);
    // Tells the follower to reload (reload) or only to check the file.
    void SendUpdate(bool reload);
    VirtualLineFile* GetUpdateTarget();
    // For callers that detected a replacement themselves: state Recreated, then a re-initialisation.
    void MarkRecreated();

    // The cancel flag of the action thread; action bodies poll it between pieces of work.
    const std::atomic<std::uint8_t>* CancelFlag() const;
    bool IsCanceled() const;

    // ---- find (VirtualLineFileFind.cpp) ----
    // Body of the find action: started event, the search (or byte-pattern find), finished event.
    void RunFind(Orvik::ThreadPool& pool);
    // The running find result, under the find-result lock.
    TracedCriticalSection& FindResultLock();
    RunningFindResult& FindResult();
    // Prepares the request's expressions for the file's encoding, takes the request over and
    // queues the find (which cancels a running one). 0, or -1 when an expression does not
    // compile: then nothing changes and nothing is queued.
    std::int32_t PrepareFind(const FindParameters& request);
    // The tuning category of the current request: picks its WorkTuningTable entry.
    eWorkCategory GetSearchCategory() const;
    // The current request; changed only on the UI thread (PrepareFind, StartDeltaTimeSearch).
    const FindParameters& GetFindParameters() const;
    // Finds the bytes in the section (one match per line, or every occurrence when counting).
    void FindBytePattern(const std::string& bytes);
    // Overrides the tuning table's thread count of finds (0: the table's).
    void SetFindThreadCount(std::int32_t threads);
    bool IsFindRunning() const;
    // The last find stopped because it had stored the request's maximum of matches.
    bool MaxMatchesExceeded() const;
    ValueDictionary& Values();
    // The texts of the current find's value dictionary with their occurrence counts, in the order
    // of their value indexes; empty when the find collected none.
    std::vector<std::pair<std::u16string, std::int64_t>> GetValueCounts();
    // Empties the running find result (matches, per-expression counts, values), gives it the start
    // text of the current request and marks it uncommitted. With dropSlots every result slot goes
    // and slot 0 starts empty: pointers to slots taken before are then invalid (UI thread only).
    void ResetRunningFind(bool dropSlots);

    // Copies the running find result into its slot when it holds something new (UI thread).
    void CommitFindResults();
    // Slot 0: the count (read without the lock), a copy of match n (an empty record past the end;
    // valueText receives the text of a text value), the line of match n (-1 past the end).
    std::int64_t GetFindMatchCount() const;
    // Slot 0's info lines (description, then the finish line) into lines, under the find-result
    // lock, when they changed since the last copy; false when they did not.
    bool CopyFindInfoLines(std::vector<std::u16string>& lines);
    // Slot 0's counts, progress, canceled flag, used time and speed, read together.
    FindResultSummary GetFindResultSummary() const;
    FindMatch GetFindMatch(std::int64_t n, std::u16string* valueText = nullptr);
    std::int64_t GetFindMatchLine(std::int64_t n);
    // The slot, or null when it does not exist (yet).
    FindResultSlot* GetFindResultSlot(std::int32_t n);
    // The first slot whose request id the text spells (see RequestIdFromText), or null.
    FindResultSlot* FindResultSlotById(std::u16string_view id);

    // Bookmarks, sorted by position, at most one per position: changed on the UI thread under the
    // find-result lock (GetLine reads them on any thread), read there without it.
    // Sets or removes the bookmark of the focus line.
    void ToggleBookmark();
    // The line of the last bookmark at or before position; the last one when none is; -1 when
    // there are none.
    std::int64_t GetBookmarkLineBefore(std::int64_t position);
    // The line of the first bookmark at or after position; the first one when none is; -1 when
    // there are none.
    std::int64_t GetBookmarkLineAfter(std::int64_t position);
    // Merges the matches of slot 0 into the bookmarks (a bookmark wins over a match at its
    // position); stops at once when cancel is raised, keeping what was merged and the bookmarks
    // not reached yet. percent ends at 100. True.
    bool AddFindMatchesToBookmarks(std::int32_t* percent, const std::atomic<std::uint8_t>* cancel);
    const std::vector<FindMatch>& GetBookmarks() const;

    // Removes every bookmark.
    void ClearBookmarks();

    // ---- triggers (VirtualLineFileTriggers.cpp) ----
    // The view's trigger rules (an empty list switches triggers off): from the section's present
    // size on, the block analysis searches new text for them and keeps the last match until the
    // view takes it. Rules with an empty text and rules that do not compile are left out.
    void SetTriggers(const std::vector<TriggerPattern>& rules, std::int32_t mode = 0);
    bool HasTriggers() const;
    // The match that waits, unless it is the one taken last (then position -1); under the
    // trigger lock. After "Deleted" or "Recreated" the search starts again at 0.
    TriggerMatch TakeTriggerMatch();
    // Matches recorded since the last SetTriggers.
    std::int64_t GetTriggerMatchCount();
    TracedCriticalSection& TriggerLock();

    // ---- filter (VirtualLineFileFilter.cpp) ----
    // Filters the file by filters (any entry matches; with exclude: none matches) into a private
    // temporary file on the action thread, then follows the growing file. An empty list changes
    // nothing. trackedPosition is kept for the view.
    void StartFilter(const std::vector<FilterEntry>& filters, bool exclude, std::int64_t trackedPosition);
    // Body of the filter action.
    void RunFilter(Orvik::ThreadPool& pool);
    // Cancels a running filter action, stops the runtime filter and closes and deletes the output.
    void StopFilter();
    // Stops the runtime filter (with cancelFilter also a running filter action); with closeOutput
    // the output is closed and deleted and the table emptied.
    void StopDriverThread(bool closeOutput, bool cancelFilter);
    // Creates the output (or stops the runtime filter and truncates it) and empties the table.
    // False when no output file could be created.
    bool ResetFilteredOutput(int* error = nullptr);
    // Tells the file that shows the filtered output to reload (reload) or to check it.
    void NotifyUpdateTarget(bool reload) { SendUpdate(reload); }
    // The filtered line of a source line, and back; -1 when the table is empty or the line lies
    // before the first run. Lines between runs (source) or past the last run (filtered) give the
    // nearest line before them, with *exact false.
    std::int64_t FileLineToFilteredLine(std::int64_t line, bool* exact = nullptr);
    std::int64_t FilteredLineToFileLine(std::int64_t line, bool* exact = nullptr);
    // The output file's descriptor (-1 when none) and path (empty when none).
    int GetFilteredOutputHandle() const;
    std::string GetFilteredOutputPath();
    std::vector<FilterRun> GetFilterRuns();
    std::uint32_t GetFilteredLineCount();
    std::int64_t GetLastFilteredPosition();
    bool IsRuntimeFilterRunning();
    // The configured maximum of runs kept (the file keeps every line); 10^8 until set.
    void SetFilterRunLimit(std::uint64_t runs);
    // Pool threads of a pass; 0 for the processor count.
    void SetFilterThreads(int threads);
    // The texts of the entries of the last start, for readers of the filter list.
    const std::vector<const std::u16string*>& GetFilterTexts16() const;
    const std::vector<const std::string*>& GetFilterTexts8() const;

    // ---- time stamps and delta times (VirtualLineFileTime.cpp) ----
    // Bodies of the delta-time search and the delta-time collection.
    void SearchDeltaTimes(Orvik::ThreadPool& pool);
    void CollectDeltaTimes(Orvik::ThreadPool& pool);
    // With a time pattern: stores the range (-1: open) and the match limit and queues the
    // delta-time search; otherwise nothing.
    void StartDeltaTimeSearch(std::int64_t minimum, std::int64_t maximum, std::int64_t maxMatches);
    // With a time pattern: queues the delta-time collection; otherwise nothing.
    void StartDeltaTimeCollection();
    std::int64_t GetMinimumDelta() const;
    std::int64_t GetMaximumDelta() const;
    // Set when a delta-time operation starts; a text find clears it (ClearDeltaResult).
    bool IsDeltaResult() const;
    void ClearDeltaResult();
    // The deltas of the last collection in file order, and whether they changed since the last
    // call (the view takes a new copy then).
    std::vector<std::int64_t> CopyDeltaTable();
    bool TakeDeltaTableChanged();
    // How the time passes cut the file; by default from the work tuning of the delta search.
    void SetTimePassPlan(const TimePassPlan& plan);

    // The candidate patterns: when they differ from the stored ones, the pattern is detected
    // again over the first MiB and compiled (empty formats when none fits); a found pattern
    // starts the line information again.
    void SetTimePatterns(const std::vector<std::u16string>& patterns);
    // The detected pattern text (empty when none), and whether one is compiled.
    std::u16string GetTimePattern() const;
    bool HasTimePattern() const;
    bool HasMilliseconds() const { return m_hasMilliseconds; }
    bool HasMicroseconds() const { return m_hasMicroseconds; }
    // Copies of the compiled formats (length 0 when none).
    TimestampFormat<char> GetTimestampFormat8() const;
    TimestampFormat<char16_t> GetTimestampFormat16() const;
    // The time of the last time-stamped line among the last 1,001 lines, -1 when none; cached
    // until the file changes.
    std::int64_t GetLastTimestamp();
    // The time of the first time stamp from the file's start on, -1 without a pattern or a stamp.
    std::int64_t GetFirstTimestamp();
    // The lines per time interval ({x, y} per interval) a statistics view computed last, reused
    // while their number fits. UI thread only.
    std::vector<std::array<double, 2>> densityPoints;
    // Rebuilds the lists of the candidate patterns' texts (wide, and UTF-8).
    void BuildTimePatternTextLists();
    const std::vector<const char16_t*>& GetTimePatternTextsW() const { return m_patternTextsW; }
    const std::vector<const char*>& GetTimePatternTextsA() const { return m_patternTextsA; }
    // The shift GetLine adds to time stamps when asked to (and switched on); a shifted time
    // below 0 wraps by a day.
    void SetTimeShift(std::int64_t microseconds);
    void SetTimeShiftOn(bool on);
    // The shift as set (also while switched off), and whether shown lines get it.
    std::int64_t GetTimeShift() const;
    bool IsTimeShiftOn() const;

    // ---- time positions (VirtualLineFileTimePosition.cpp) ----
    // The time of the first stamp from position to the end of the block window holding it, plus
    // the shift (a negative sum wraps by a day); -1 without a time pattern or a stamp.
    std::int64_t GetTimeAtPosition(std::int64_t position);
    // The start of the first line timed at or after time (a shown time: the shift is taken off
    // first); -1 when there is none. A file of times of day is searched by the time of day.
    std::int64_t FindTimePosition(std::int64_t time);
    // The line starting at FindTimePosition's answer, -1 when there is none: taken from the lines
    // the search read, so that no block is loaded again to number it.
    std::int64_t FindTimeLine(std::int64_t time);

    // ---- thread split (VirtualLineFileSplit.cpp) ----
    // The distinct texts of capture group 1 (empty without one) of pattern over the focus line,
    // sorted; empty when the pattern does not compile.
    std::vector<std::u16string> CollectThreadIds(const std::u16string& pattern);
    // The same over the given lines.
    std::vector<std::u16string> CollectThreadIds(const std::u16string& pattern,
                                                 const std::vector<std::int64_t>& lines);
    // Writes the lines of each thread into a file of its own in the temporary folder and returns
    // the paths of the files that hold all their lines. Outputs that could not be written (and a
    // pattern that does not compile) are listed by GetThreadSplitFailures; nothing is deleted.
    // percent and cancelFlag may be null.
    std::vector<std::u16string> SplitThreads(const ThreadSplitSettings& settings,
                                             std::atomic<std::uint16_t>* percent,
                                             std::atomic<bool>* cancelFlag);
    // Of the last split: one text per output (or cause) that failed, "path: reason".
    std::vector<std::u16string> GetThreadSplitFailures();

    // ---- selection and line ranges (VirtualLineFileSelection.cpp) ----
    // The sets: the selection, the state before its last change, the lines of the snippet pane
    // and the lines the file marks. Every selection operation below first keeps a non-empty
    // selection as the previous selection. GetLine reads the selection on any thread, so it is
    // changed only through the operations here (under the block lock).
    const LineRangeSet& Selection() const { return m_selection; }
    LineRangeSet& PreviousSelection() { return m_previousSelection; }
    LineRangeSet& SnippetRanges() { return m_snippetRanges; }
    LineRangeSet& Marks() { return m_marks; }
    bool IsLineSelected(std::int64_t line);
    // A copy of the selection's ranges taken under the block lock (with resolveLines their line
    // numbers filled in first): what work on other threads goes through.
    std::vector<LineRange> CopySelectionRanges(bool resolveLines);
    // Selects first to last (replacing a range that holds the first line's start).
    void SelectLines(std::int64_t first, std::int64_t last);
    // A click, and the pending range of a drag (LineRangeSet::SelectRange, SetTemporary).
    void SelectRange(const LinePoint& focus, const LinePoint& anchor, bool extend, bool setAnchor);
    void SetTemporarySelection(std::int64_t a, std::int64_t b, bool select, bool dropOverlapped);
    // Applies the pending drag range of the selection and unsets it.
    void CommitTemporarySelection();
    void ClearSelection();
    // Every line not selected becomes selected and the other way round.
    void InvertSelection();
    // Swaps the selection with the previous selection.
    void RestorePreviousSelection();
    // Replaces the selection by the lines of slot 0's matches with the given context lines.
    void SelectFindMatchLines(std::int64_t linesBefore, std::int64_t linesAfter);
    // Writes the selected lines, separated by "\r\n", to stream (without a selection the focus
    // line); withShiftedTime is passed to GetLine. False once the stream holds more than
    // kMaxCopyUnits (the line that passed it is written whole).
    static constexpr std::size_t kMaxCopyUnits = 20971520;
    bool CopySelection(std::u16string& stream, bool withShiftedTime);
    // The internal clipboard becomes header, the selected lines as CopySelection writes them (the
    // fallback text without a selection) and footer, each after a line break. False when the copy
    // of the lines stopped at kMaxCopyUnits.
    bool CopySelectionToClipboard(const std::u16string& header, const std::u16string& footer,
                                  const std::u16string& fallback);
    // A click on line (below 0 taken as 0): LineRangeSet::SelectRange with the line as focus and
    // anchor; extend (Shift) applies the anchor's state from the stored anchor to the line.
    void SelectLine(std::int64_t line, bool extend, bool setAnchor);
    // The focus moves to the line of the first selected range's start / of the last range's last
    // line; false (and no move) without a selection.
    bool FocusFirstSelected();
    bool FocusLastSelected();
    // The capture group 1 of the first match of expression in the focus line. Empty when there is
    // no focus line, the line is empty or nothing matches; empty with reason set when the
    // expression does not compile or has no capture group.
    std::u16string ExtractFromCurrentLine(const std::u16string& expression, std::u16string* reason = nullptr);

    // Snippet ranges: lines (or bookmark spans) in file order, adjacent ones merged.
    void AddSnippetLine(std::int64_t line);
    void AddSnippetLines(const std::vector<std::int64_t>& lines);
    void AddBookmarksToSnippetRanges();
    // ---- collecting lines and writing them out (VirtualLineFileCollection.cpp) ----
    // The selected lines / the lines of slot 0's matches join the snippet ranges.
    void CollectSelection();
    void CollectFindMatches();
    // Writes the source file's bytes of the snippet ranges, in order, into target (created anew).
    // 0 when the source cannot be opened (target untouched), the target cannot be created or there
    // is nothing to write; -1 when a copy falls short (the blocks before stay written); else the
    // number of bytes written, also after a cancel.
    std::int64_t WriteCollection(const std::string& target, std::atomic<std::uint16_t>* progress,
                                 std::atomic<bool>* cancelFlag);
    // The call that WriteCollection and AppendText write with (::write's shape); null restores
    // ::write. Lets a caller stand in for a disk that fills up. Set while no write runs.
    using CollectionWriteCall = long (*)(int fd, const void* data, std::size_t size);
    static void SetCollectionWriteCall(CollectionWriteCall call);
    // Copies the section's [start, end) to fd through readBuffer (a buffer of this file; null: one
    // of 1 MiB for the call), one fill at a time; progress = position * 100 / total (100 when total
    // is 0). True when copied or cancelled. False when a write failed or the section ended before
    // end: the target is then cut back to where the copy began (nothing of it stays) and the
    // reason goes to the debug log. Written with the collection's write call.
    bool CopyRangeThroughBuffer(std::int64_t start, std::int64_t end, std::int64_t total,
                                ReadBuffer* readBuffer, int fd, std::atomic<std::uint16_t>* progress,
                                const std::atomic<bool>* cancel);
    // Appends utf8 to path; a file that does not exist yet starts with the UTF-8 byte-order mark.
    static bool AppendText(const std::string& path, const std::string& utf8);
    // Makes the line at offset into the snippet ranges laid end to end the focus line; false
    // when offset lies beyond them.
    bool GoToSnippetOffset(std::int64_t offset);
    // Forgets the lines collected for the snippet view (when the pair of views is unlinked).
    void ClearCollectedSelection();
    // A bookmark at the end of the list, unsorted (callers append in position order); length 0
    // stands for the whole line.
    void AppendBookmark(std::int64_t position, std::int64_t line, std::int64_t length);

    // The next match of slot 0 after the focus line (forward) or the last before it, wrapping
    // around at the ends.
    MatchLocation FindAdjacentMatch(bool forward);
    MatchLocation GetMatchPosition(std::int64_t index);
    // Slot 0's matches before the start position and from it on.
    std::pair<std::int64_t, std::int64_t> GetFindCounts();
    std::vector<std::int32_t> GetPerExpressionList();
    // Empties slot 0's matches and messages and the running result's; counts stay.
    void ClearFindResults();

    // The display text of a line without tab expansion and, with flags, its LineMarkFlags;
    // empty (flags 0) for a line the file does not have.
    std::u16string GetLineText(std::int64_t line, std::uint32_t* flags = nullptr);
    std::u16string GetCurrentLineText(std::uint32_t* flags = nullptr);

    // A line and its index among the marked lines in order; -1 when not marked / past the last.
    std::int64_t MarkedLineToIndex(std::int64_t line);
    std::int64_t IndexToMarkedLine(std::int64_t index);

    // ---- file splitting and modification copy (VirtualLineFileFileSplit.cpp) ----
    // Parts of about equal size whose boundaries lie at line starts (every part but the last ends
    // with a line end). partCount > 0 wins over partSize; with timeMode only a file with a time
    // pattern is planned. Empty when nothing can be planned (empty file, both 0).
    std::vector<SplitPart> GetSplitPlan(bool timeMode, std::int64_t partCount, std::int64_t partSize);
    // A rest under a twentieth of a part joins the last part; names are the file name with
    // "_%0*d" before the extension (1 digit up to 10 parts, 2 up to 100, else 3). A part size of 0
    // counts as 1.
    std::vector<SplitPart> PlanSplitBySize(std::int64_t partSize);
    // Writes every part; after a failed part the others are still attempted. On cancel the part
    // being written is removed and the parts not yet written are removed but not created, so that
    // no part of an earlier split stays behind. True when every part was written completely.
    bool WriteSplitParts(const std::vector<SplitPart>& plan, const std::atomic<std::uint8_t>* cancelFlag,
                         SplitProgressCallback* progress);
    // Copies [start, start + length) into a new file target, with the file's byte-order mark in
    // front. Without startsAtLine a partial first line is left out; a range that ends inside a
    // line is completed up to its line end. An existing target is replaced: it is removed and the
    // new file created exclusively (never through a link put there meanwhile). written: bytes of
    // the file consumed (left out or copied); the mark written in front is not counted. False (and no target
    // left) when the target cannot be created, a write fails, the file ended early or on cancel.
    bool WritePart(std::uint64_t start, std::uint64_t length, std::uint64_t& written, bool startsAtLine,
                   const std::u16string& target, const std::atomic<std::uint8_t>* cancelFlag,
                   SplitProgressCallback* progress);
    // Plans by count (partCount > 0) or size and writes the parts into folder (empty: the folder
    // of the file); parts gets the plan with full paths. False when nothing could be planned or a
    // part failed.
    bool SplitFile(const std::u16string& folder, std::int64_t partCount, std::int64_t partSize,
                   std::vector<SplitPart>& parts, const std::atomic<std::uint8_t>* cancelFlag = nullptr,
                   SplitProgressCallback* progress = nullptr);
    // Applies the modifications (sorted by start line) in one pass into a new copy next to the
    // file and then puts the copy in the file's place by an atomic rename, only once the copy is
    // complete and flushed: on any failure the file is untouched, the copy removed and the reason
    // left as the last error text. A result holding no more than the byte-order mark removes the
    // file. With reload, waits until the update checker has seen the new file. handled, when given,
    // is signalled on return (also on failure), so that a waiting caller never hangs. Line numbers
    // are those of the block table: exact only where the blocks are analysed.
    bool ApplyModifications(const std::vector<LineModification>& modifications, bool reload,
                            EventEx* handled = nullptr);

    // ---- rewrites of the file (VirtualLineFileRewrite.cpp); progress and cancel may be null ----
    // A copy of the file without the selected lines in a new temporary file with the file's
    // extension (a UTF-16 file's after the mark FF FE), as a new, not yet opened line file with
    // this file's settings. Null without selection, on cancel or on a failed write (the partial
    // copy is removed).
    std::unique_ptr<VirtualLineFile> CreateFileWithoutSelection(std::atomic<std::uint16_t>* progress,
                                                                std::atomic<bool>* cancel);
    // Rewrites the file with every zero byte (8-bit) or zero unit (UTF-16) turned into a blank: a
    // copy "<path>.<GUID>" beside it, flushed, with the file's mode and owner, is renamed over the
    // file. The file is kept as it was (and the copy removed) on cancel, on any failure and when
    // its size is no longer the size the copy was made of.
    bool ReplaceZeroCharacters(std::atomic<std::uint16_t>* progress, std::atomic<bool>* cancel);
    // Puts this line file's own file in the place of target, which must exist, keeping target's
    // mode. A rename where both are on one file system; otherwise (up to 20 attempts 100 ms apart)
    // a flushed copy beside target renamed over it, then this file's own file is removed. target is
    // never written in place, so a failure leaves it whole.
    bool MoveOwnFileTo(const std::string& target);
    // The bytes of this file that the line file knows (a file that another writer still holds,
    // such as a filter's output) copied beside target, which must exist, and renamed over it with
    // target's mode.
    bool CopyKnownContentOver(const std::string& target);

private:
    // FindTimePosition's position and the number of its line, both -1 when there is none.
    struct TimeLine {
        std::int64_t position = -1;
        std::int64_t line = -1;
    };
    TimeLine LookUpTimeLine(std::int64_t time);
    // Reads block index into buffer, analyses it and stores its entry in table; its line ends.
    std::uint32_t analyzeBlock(ReadBuffer* buffer, std::int32_t index, LineIndex::Which table,
                               bool updateFollowing, bool discard) VUNA_REQUIRES(m_index.Lock());
    void DetectEncoding(const ReadBuffer& buffer);
    void ComputeBlockInfo(const ReadBuffer& buffer, std::int32_t index, BlockEntry& entry)
        VUNA_REQUIRES(m_index.Lock());
    void BuildBlockLineTable() VUNA_REQUIRES(m_index.Lock());
    void EnsurePageHoldsLines(std::int32_t index);
    // The start of the line after the line feed at or after position, or -1 when none follows:
    // found through the analysed blocks of the table and by scanning the others in pieces. The
    // scan of blocks not analysed yet gives up (-1) after kMaxLineScan bytes, so that a view of a
    // huge line does not wait for its end (PositionToLine asks only about positions in the page).
    std::int64_t LineStartAfter(std::int64_t position) VUNA_REQUIRES(m_index.Lock());
    std::int64_t RememberLineStart(std::int64_t from, std::int64_t start) VUNA_REQUIRES(m_index.Lock());
    static constexpr std::int64_t kMaxLineScan = 64 << 20;
    void UsePageOfSize(std::int64_t capacity);
    bool PageAtEnd() const;
    void DropRecords() VUNA_REQUIRES(m_index.Lock());
    // Empties the page and analysis windows and their records (the file is closed or gone).
    void EmptyReadWindows();
    void SendLineInfoFinished();
    // Fills the live table from the line-information cache when it fits this file.
    bool LoadLineInfoCache() VUNA_REQUIRES(m_index.Lock());
    // Writes the cache when the line information is complete and the file was quiet for a
    // second since lastChange (monotonic milliseconds, 0 none), else removes it.
    void SaveLineInfoCache(std::int64_t lastChange);

    // ---- what the background work may do (LineFileHost) ----
    LineIndex& Index() override { return m_index; }
    ChangeState& Changes() override { return m_changes; }
    SharedFileHandle& Handle() override;
    std::int64_t ReadSectionSize() override;
    bool ChecksChanges() const override { return !m_noChangeCheck; }
    bool BackgroundPassOff() const override { return m_backgroundPassOff.load(); }
    void RestoreMirrorChoice() override { m_mirrorFlag = m_settings.mirrorChoice; }
    void CopyTimeFormats(TimestampFormat<char>& format8, TimestampFormat<char16_t>& format16) override;
    void SendEvent(CallbackEvent event) override;
    void ClearSection() override;
    void RestartTriggers() override;
    void ResetSection() override;
    void InstallPendingView() override;
    void DetachView() override;
    bool HasView() const override { return m_callback.load() != nullptr; }

    TracedCriticalSection m_updateTargetLock;
    VirtualLineFile* m_updateTarget VUNA_GUARDED_BY(m_updateTargetLock) = nullptr;

    OpenSettings m_settings;
    CallbackEvent::Guid m_id{};
    CodePageDecoder m_decoder;

    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_resetPending{false};
    // What the encoding detection found: written under the block lock, each value at once and
    // never through an intermediate one, read anywhere.
    std::atomic<bool> m_wide{false};
    std::atomic<bool> m_utf8Mark{false};
    std::atomic<bool> m_binary{false};
    std::atomic<bool> m_lfOnly{false};
    bool m_noChangeCheck = false;
    // The settings' update interval and background-pass switch as the background threads read
    // them: the UI thread changes them while the threads run.
    std::atomic<std::int32_t> m_updateInterval{250};
    std::atomic<bool> m_backgroundPassOff{false};
    bool m_useLineInfoCache = false;

    std::u16string m_timePattern VUNA_GUARDED_BY(m_index.Lock());
    std::vector<std::u16string> m_patterns;
    std::vector<std::string> m_patternsUtf8;

    bool m_fixedRecordMode = false;
    LineRecord m_fixedRecord;

    // The block table and its lock, the block lock, which also guards the page, its records,
    // the notices and the compiled time formats.
    LineIndex m_index;
    std::int32_t m_currentBlock VUNA_GUARDED_BY(m_index.Lock()) = -1;
    ReadBuffer* m_page = nullptr;
    ReadBuffer* m_analysis = nullptr;
    std::vector<LineRecord> m_records VUNA_GUARDED_BY(m_index.Lock());
    std::int64_t m_recordsFirstLine VUNA_GUARDED_BY(m_index.Lock()) = 0;
    std::int32_t m_recordsBlock VUNA_GUARDED_BY(m_index.Lock()) = -1;
    std::int64_t m_recordsDataLength VUNA_GUARDED_BY(m_index.Lock()) = -1;
    std::int64_t m_recordsNextStart = -1;  // start of the line after the last record; -1 none
    // m_recordsNextStart is kNextStartUnknown while the page ends inside a long line: it is then
    // looked for from m_recordsNextStartFrom when a position that far is asked about.
    static constexpr std::int64_t kNextStartUnknown = -2;
    std::int64_t m_recordsNextStartFrom VUNA_GUARDED_BY(m_index.Lock()) = -1;
    // The last line start found past a long line: from m_lineStartScanFrom on, the next line
    // starts at m_lineStartFound (-1 none known), until the block table is reset.
    std::int64_t m_lineStartScanFrom VUNA_GUARDED_BY(m_index.Lock()) = -1;
    std::int64_t m_lineStartFound VUNA_GUARDED_BY(m_index.Lock()) = -1;
    // How far EnsurePageHoldsLines may grow the page for the current GetLine (0: kMaxPageBytes),
    // and the bound a growth last stopped at below that, 0 when none: the page's long line is then
    // cut shorter than for an unbounded caller.
    std::int64_t m_growthLimit VUNA_GUARDED_BY(m_index.Lock()) = 0;
    std::int64_t m_pageCutAt VUNA_GUARDED_BY(m_index.Lock()) = 0;
    std::atomic<std::uint32_t> m_bomLength{0};  // as m_wide

    std::int64_t m_focusLine = -1;
    // Written on the UI thread, read by GetLine on any thread.
    std::atomic<std::int64_t> m_focusPosition{-1};
    std::int64_t m_nextLinePosition = -1;
    bool m_focusStale = false;

    bool m_isNetworkPath = false;
    // The active view: written under the callback lock, which every delivery holds, so no
    // notice reaches a view once it is detached; read without it only to ask whether one is.
    std::atomic<VirtualLineFileCallback*> m_callback{nullptr};
    VirtualLineFileCallback* m_pendingCallback VUNA_GUARDED_BY(m_callbackLock) = nullptr;
    std::atomic<bool> m_connected{false};  // written under the callback lock
    std::atomic<bool> m_mirrorFlag;

    // Its buffers' windows (m_page, m_analysis) belong to this file, under the block lock; the
    // reader touches only their published ranges, under its buffer lock.
    SectionFile m_reader;
    TracedCriticalSection m_callbackLock;

    // A view's callback may take its own lock, which its thread holds while it calls GetLine:
    // notices raised under the block lock wait here and are delivered once the thread has let
    // the block lock go (BlockLockScope, DeliverNotices).
    struct Notice {
        enum Kind { kEvent, kLinesAdded, kNotify } kind = kEvent;
        std::int32_t first = 0;  // the first block, or the code of kNotify
        std::int32_t count = 0;
        std::int64_t value = 0;
        CallbackEvent event;
    };
    class BlockLockScope;
    void PostNotice(Notice notice);
    // OnNotify (code, value) to the view.
    void Notify(eFileNotify code, std::int64_t value) override;
    void DeliverNotice(const Notice& notice);
    // Delivers what waits, unless the calling thread still holds the block lock.
    void DeliverNotices() override;
    std::vector<Notice> m_notices VUNA_GUARDED_BY(m_index.Lock());
    std::atomic<bool> m_noticesWaiting{false};
    // Drops the windows of the page and analysis buffers and their records and withdraws their
    // ranges from the reader; with reopen the file is opened again. Takes the block lock.
    void DropReadWindows(bool reopen) override;

    // Background work: threads, change state, cache.
    std::unique_ptr<LineFileBackground> m_backgroundWork;
    ChangeState m_changes;

    // ---- find state ----
    // The search over the section for one character width (action thread).
    template <class CharT>
    void SearchFile(Orvik::ThreadPool& pool, SearchSetup<CharT>& setup, std::int64_t startPosition);
    static eWorkCategory SearchCategoryOf(const FindParameters& request);
    // The start of the line that holds position, and its line number in line.
    std::int64_t SearchStart(std::int64_t position, std::int64_t& line);

    std::unique_ptr<FindState> m_find;

    // ---- filter state ----
    std::string MakeTempFileName();
    std::unique_ptr<FilterState> m_filter;

    // ---- time state ----
    // Detects and compiles the pattern over text (block 0 or the first MiB); under the block lock.
    void DetectTimePatternIn(const std::uint8_t* data, std::int64_t length) VUNA_REQUIRES(m_index.Lock());
    void CompileTimePattern(std::int32_t index) VUNA_REQUIRES(m_index.Lock());
    // The time of the first line of a block's text from offset on that carries one, -1 none.
    std::int64_t BlockFirstTime(const ReadBuffer& buffer, std::int64_t offset) const
        VUNA_REQUIRES(m_index.Lock());
    // Fills the time (and with shift, the shifted text) of a record of the page.
    void AttachLineTime(LineRecord& record, bool withShiftedTime) VUNA_REQUIRES(m_index.Lock());
    template <class CharT>
    TimePassInput<CharT> MakeTimePassInput();
    std::u16string RangeText(std::int64_t value, bool isMaximum) const;

    TimestampFormat<char> m_format8 VUNA_GUARDED_BY(m_index.Lock());
    TimestampFormat<char16_t> m_format16 VUNA_GUARDED_BY(m_index.Lock());
    // Written with the formats, read anywhere.
    std::atomic<bool> m_hasMilliseconds{false};
    std::atomic<bool> m_hasMicroseconds{false};
    std::vector<const char16_t*> m_patternTextsW;
    std::vector<const char*> m_patternTextsA;
    std::vector<std::uint8_t> m_shiftBuffer VUNA_GUARDED_BY(m_index.Lock());
    std::unique_ptr<TimeState> m_time;

    // ---- thread split state ----
    TracedCriticalSection m_threadSplitLock;
    ThreadSplitSettings m_threadSplitSettings VUNA_GUARDED_BY(m_threadSplitLock);  // of the last split
    std::vector<std::u16string> m_threadSplitFailures VUNA_GUARDED_BY(m_threadSplitLock);

    // ---- trigger state ----
    std::unique_ptr<TriggerState> m_triggers;

    // ---- selection state ----
    // Keeps a non-empty selection as the previous selection.
    void KeepPreviousSelection();
    // The focus line, recomputed from the focus position when it went stale.
    std::int64_t CurrentLine();
    LineRangeSet m_selection{this};
    LineRangeSet m_previousSelection{this};
    LineRangeSet m_snippetRanges{this};
    LineRangeSet m_marks{this};

    std::map<const void*, std::shared_ptr<VirtualLineFileUserData>> m_userData;
};

}  // namespace vuna
