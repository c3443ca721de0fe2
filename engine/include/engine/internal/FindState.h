#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CallbackEvent.h"
#include "engine/CodePageTable.h"
#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/FindResultSlot.h"
#include "engine/LineRecord.h"
#include "engine/RunningFindResult.h"
#include "engine/TracedCriticalSection.h"
#include "engine/ValueDictionary.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// What the finds of a line file keep: the current request, the copy a run works on, the running
// result, the result slots, the values of value finds and the bookmarks. The find-result lock
// guards the running result and every change of the request, the slots and the bookmarks; the
// UI thread, which alone changes the request, the slots (but for slot 0's canceled byte) and the
// bookmarks, reads them without it. GetLine marks its records from here on any thread.
class FindState {
public:
    FindState();
    FindState(const FindState&) = delete;
    FindState& operator=(const FindState&) = delete;

    TracedCriticalSection& Lock() VUNA_RETURN_CAPABILITY(m_lock) { return m_lock; }
    RunningFindResult& Result() VUNA_REQUIRES(m_lock) { return m_result; }

    // ---- request ----
    // The current request (UI thread).
    const FindParameters& Parameters() const { return m_parameters; }
    // Takes a prepared request over; slot 0 takes its value type and expression count.
    void SetRequest(FindParameters prepared);
    // A delta-time search: its matches belong to no expression.
    void ClearRequestExpressions();
    // The run's copy of the current request (action thread; read elsewhere under the lock).
    const FindParameters& TakeRunningRequest();
    const FindParameters& RunningRequest() const { return m_runningRequest; }
    // Empties the running result for a new run of the running request, with its start message;
    // the values too.
    void ResetForRun();
    // Empties the running result and the values for the current request, with its start message;
    // with dropSlots every slot but 0 goes and slot 0 starts empty (UI thread).
    void ResetRunningResult(bool dropSlots);
    // Empties the running result for a delta-time search into slot 0.
    void ResetForDeltaSearch(std::u16string startText);
    // Ends a run: its finish message, percent 100, canceled byte of slot 0.
    void FinishRun(bool stoppedByLimit, bool canceled, double seconds) VUNA_REQUIRES(m_lock);
    void SetSlotCanceled(bool canceled) VUNA_REQUIRES(m_lock);
    // What the events of the running find carry (slot, request id).
    void SetEventRequest(std::int32_t number, const CallbackEvent::Guid& id);
    std::pair<std::int32_t, CallbackEvent::Guid> EventRequest() const;

    std::atomic<bool>& RunningFlag() { return m_running; }
    bool IsRunning() const { return m_running.load(); }
    void SetMaxMatchesExceeded(bool exceeded) { m_maxMatchesExceeded = exceeded; }
    bool MaxMatchesExceeded() const { return m_maxMatchesExceeded.load(); }
    void SetThreads(std::int32_t threads) { m_threads = threads; }
    std::int32_t Threads() const { return m_threads.load(); }
    // Filled by the run's workers (it has a lock of its own); copied into a slot on commit.
    ValueDictionary& Values() { return m_values; }

    // ---- result slots (UI thread) ----
    // Copies the running result into its slot when it holds something new.
    void Commit(const CodePageTable* table);
    std::int64_t MatchCount() const;
    // Slot 0's messages into lines when they changed since the last copy; false otherwise.
    bool CopyMessages(std::vector<std::u16string>& lines);
    FindResultSummary Summary() const;
    FindMatch Match(std::int64_t n, std::u16string* valueText);
    std::int64_t MatchLine(std::int64_t n);
    std::vector<FindMatch> CopyMatches();
    FindResultSlot* Slot(std::int32_t n);
    FindResultSlot* SlotById(std::u16string_view id);
    std::pair<std::int64_t, std::int64_t> Counts();
    std::vector<std::int32_t> PerExpression();
    // Empties slot 0's matches and messages and the running result's; counts stay.
    void ClearResults();
    // Index and position of slot 0's match after from (forward, wrapping to the first) or the
    // last before it (wrapping to the last; the last too without a focus); -1 without matches.
    std::pair<std::int64_t, std::int64_t> AdjacentMatch(std::int64_t from, bool forward, bool haveFocus);
    // The position of slot 0's match index, -1 when there is none.
    std::int64_t MatchPosition(std::int64_t index);
    // Sets a record's match, pattern and bookmark marks; the line ends at lineEnd.
    void MarkRecord(LineRecord& record, std::int64_t lineEnd);
    // Whether a match of slot 0 starts in [position, end).
    bool HasMatchIn(std::int64_t position, std::int64_t end);

    // ---- bookmarks, sorted by position, at most one per position ----
    // Changed on the UI thread under the lock; the list itself is read there without it.
    const std::vector<FindMatch>& Bookmarks() const { return m_bookmarks; }
    // Removes the bookmark at position; false when there is none.
    bool RemoveBookmarkAt(std::int64_t position);
    void ClearBookmarks();
    void InsertBookmark(const FindMatch& mark);
    // Appends unsorted (callers append in position order).
    void AppendBookmark(const FindMatch& mark);
    // Any thread.
    bool IsBookmarkAt(std::int64_t position) const;
    // The position of the last bookmark at or before position, the last one when none is; -1
    // without bookmarks.
    std::int64_t BookmarkBefore(std::int64_t position) const;
    // The first bookmark at or after position; the first one when none is; -1 when there are none.
    std::int64_t BookmarkAtOrAfter(std::int64_t position) const;
    bool MergeMatchesIntoBookmarks(std::int32_t* percent, const std::atomic<std::uint8_t>* cancel);

private:
    mutable TracedCriticalSection m_lock;
    RunningFindResult m_result VUNA_GUARDED_BY(m_lock);
    FindParameters m_parameters;
    FindParameters m_runningRequest;
    std::vector<std::unique_ptr<FindResultSlot>> m_slots;
    std::vector<FindMatch> m_bookmarks;
    ValueDictionary m_values;
    std::int32_t m_eventRequestNumber VUNA_GUARDED_BY(m_lock) = -1;
    CallbackEvent::Guid m_eventRequestId VUNA_GUARDED_BY(m_lock){};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_maxMatchesExceeded{false};
    std::atomic<std::int32_t> m_threads{0};
};

}  // namespace vuna
