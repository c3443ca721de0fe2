/*
 * Holds the state of a find: the request, the running result, the committed result slots and the
 * bookmarks. SetRequest stores a request, TakeRunningRequest copies it for the run, ResetForRun
 * empties the running result, and FinishRun completes it. Readers such as Match and AdjacentMatch
 * see slot 0, which gets new matches only through Commit. Matches and bookmarks are kept sorted by
 * position, because lookups use binary search.
 */
#include "engine/internal/FindState.h"

#include <algorithm>
#include <iterator>

#include "engine/TracedLock.h"
#include "engine/internal/FindTexts.h"
#include "engine/internal/UsedTimeText.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

using Matches = std::vector<FindMatch>;

// The first entry after position.
Matches::const_iterator entryAfter(const Matches& list, std::int64_t position) {
    return std::upper_bound(list.begin(), list.end(), position,
                            [](std::int64_t p, const FindMatch& m) { return p < m.position; });
}

// The first entry at or after position.
Matches::const_iterator entryAtOrAfter(const Matches& list, std::int64_t position) {
    return std::lower_bound(list.begin(), list.end(), position,
                            [](const FindMatch& m, std::int64_t p) { return m.position < p; });
}

// The last entry at or before position, or null.
const FindMatch* lastAtOrBefore(const Matches& list, std::int64_t position) {
    auto after = entryAfter(list, position);
    return after == list.begin() ? nullptr : &*std::prev(after);
}

}  // namespace

FindState::FindState() { m_slots.push_back(std::make_unique<FindResultSlot>()); }

void FindState::SetRequest(FindParameters prepared) {
    // A running find works on its own copy, taken under this lock.
    TracedLock hold(m_lock);
    // Only slot 0 is prepared in advance; Commit creates the others when a result for them
    // arrives.
    if (prepared.slot == 0) {
        m_slots[0]->valueType = prepared.valueType;
        m_slots[0]->perExpression.resize(prepared.expressions.size(), 0);
    }
    m_parameters = std::move(prepared);
    m_result.slot = m_parameters.slot;
}

// A find under way is not affected, as it reads the copy made by TakeRunningRequest.
void FindState::ClearRequestExpressions() {
    TracedLock hold(m_lock);
    m_parameters.expressions.clear();
}

// The reference stays usable without the lock because SetRequest changes only m_parameters. The
// next call overwrites the copy, so the previous run must be over by then.
const FindParameters& FindState::TakeRunningRequest() {
    TracedLock hold(m_lock);
    m_runningRequest = m_parameters;
    return m_runningRequest;
}

// Works from the running copy, so TakeRunningRequest must come first. Slot 0 keeps its old matches
// for readers until the next Commit; only its canceled flag is reset.
void FindState::ResetForRun() {
    const FindParameters& request = m_runningRequest;
    TracedLock hold(m_lock);
    m_result.matches.clear();
    m_result.expressionCounts.assign(request.expressions.size(), 0);
    m_result.matchesBeforeStart = m_result.matchesFromStart = 0;
    m_result.totalCount = 0;
    m_result.cutLines = 0;
    m_result.percent = 0;
    m_result.slot = request.slot;
    m_result.requestId = request.requestId;
    m_result.messages.assign(1, MakeFindStartText(request));
    m_result.uncommitted = true;
    m_result.runEnded = false;
    m_slots[0]->canceled = 0;
    m_values.Clear();
}

void FindState::ResetRunningResult(bool dropSlots) {
    TracedLock hold(m_lock);
    TracedLock values(m_values.Lock());
    // Swapping with an empty vector gives the memory back, which clear would keep.
    std::vector<FindMatch>().swap(m_result.matches);
    std::vector<std::int64_t>().swap(m_result.expressionCounts);
    m_result.messages.assign(1, MakeFindStartText(m_parameters));
    m_result.percent = 0;
    m_result.uncommitted = true;
    m_result.runEnded = false;
    m_values.Clear();
    if (dropSlots) {
        // Destroys the further slots, so pointers to them from Slot or SlotById become invalid.
        // Slot 0 is reset in place and keeps its address.
        m_slots.resize(1);
        *m_slots[0] = FindResultSlot();
    }
}

void FindState::ResetForDeltaSearch(std::u16string startText) {
    TracedLock hold(m_lock);
    m_slots[0]->canceled = 0;
    m_result.slot = 0;
    m_result.requestId = {};
    m_result.matches.clear();
    m_result.expressionCounts.clear();
    m_result.matchesBeforeStart = 0;
    m_result.matchesFromStart = 0;
    m_result.totalCount = 0;
    m_result.percent = 0;
    m_result.elapsedSeconds = -1.0;
    m_result.bytesPerSecond = 0.0;
    m_result.uncommitted = true;
    m_result.runEnded = false;
    m_result.messages.clear();
    m_result.messages.push_back(std::move(startText));
}

// Must run before the final Commit: the message counts the running matches, and Commit moves that
// list away once runEnded is set. If both flags are set, the text names the limit, while the slot
// is still marked as canceled.
void FindState::FinishRun(bool stoppedByLimit, bool canceled, double seconds) {
    if (!m_runningRequest.countOnly) {
        const std::u16string message =
            Orvik::format(u"Search finished%s: %lld matches, used time = %s",
                          stoppedByLimit ? u" (max. matches exceeded)"
                          : canceled     ? u" (canceled)"
                                         : u"",
                          static_cast<long long>(m_result.matches.size()), UsedTimeText(seconds)) +
            CutLinesText(m_result.cutLines);
        m_result.messages.push_back(message);
        if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"%s", message);
    }
    m_result.percent = 100;
    // A Commit during the run may have cleared this flag; without setting it again the final state
    // would not be published.
    m_result.uncommitted = true;
    SetSlotCanceled(canceled);
}

void FindState::SetSlotCanceled(bool canceled) { m_slots[0]->canceled = canceled ? 1 : 0; }

void FindState::SetEventRequest(std::int32_t number, const CallbackEvent::Guid& id) {
    TracedLock hold(m_lock);
    m_eventRequestNumber = number;
    m_eventRequestId = id;
}

std::pair<std::int32_t, CallbackEvent::Guid> FindState::EventRequest() const {
    TracedLock hold(m_lock);
    return {m_eventRequestNumber, m_eventRequestId};
}

// Publishes the running result into its slot. It can be called during a run for a partial result
// and once more at the end.
void FindState::Commit(const CodePageTable* table) {
    TracedLock hold(m_lock);
    // Also protects the slot after a final Commit: the running list is empty by then, and a second
    // pass would copy that over the matches.
    if (!m_result.uncommitted || m_result.slot < 0) return;
    const auto number = static_cast<std::size_t>(m_result.slot);
    // The new entries are null. Committing slot 3 to a list of one leaves 1 and 2 null, which Slot
    // and SlotById allow for.
    if (m_slots.size() <= number) m_slots.resize(number + 1);
    if (!m_slots[number]) m_slots[number] = std::make_unique<FindResultSlot>();
    FindResultSlot& slot = *m_slots[number];
    slot.expressionCounts = m_result.expressionCounts;
    if (m_result.runEnded) {
        // Millions of matches are not copied once more at the end of a find.
        slot.matches = std::move(m_result.matches);
        m_result.matches.clear();
    } else {
        // The run goes on adding to its list, so a partial result has to be a copy.
        slot.matches = m_result.matches;
    }
    slot.totalCount = m_result.totalCount;
    slot.cutLines = m_result.cutLines;
    slot.percent = m_result.percent;
    slot.matchesBeforeStart = m_result.matchesBeforeStart;
    slot.matchesFromStart = m_result.matchesFromStart;
    // The flag is raised only when the lines differ, so CopyMessages does not report the same text
    // again after each partial commit.
    if (slot.messages != m_result.messages) {
        slot.messages = m_result.messages;
        slot.messagesChanged = 1;
    }
    slot.elapsedSeconds = m_result.elapsedSeconds;
    slot.bytesPerSecond = m_result.bytesPerSecond;
    slot.requestId = m_result.requestId;
    m_result.uncommitted = false;
    slot.valid = 1;
    m_values.CopyTo(slot.valueTexts, slot.valueCounts, table);
    const FindParameters& request = m_runningRequest;
    // With several expressions under distance or same-line rules, a match counts only if it was
    // marked to keep. The others leave the slot, and a partial commit does not touch the running
    // list.
    if (request.expressions.size() > 1 && (request.distanceRules || request.allInOneLine))
        slot.matches.erase(std::remove_if(slot.matches.begin(), slot.matches.end(),
                                          [](const FindMatch& m) { return m.keep == 0; }),
                           slot.matches.end());
}

// Delivers a change once: the flag is cleared here, and the next call returns false and leaves
// lines alone until the messages change again.
bool FindState::CopyMessages(std::vector<std::u16string>& lines) {
    TracedLock hold(m_lock);
    FindResultSlot& slot = *m_slots[0];
    if (slot.messagesChanged == 0) return false;
    lines = slot.messages;
    slot.messagesChanged = 0;
    return true;
}

FindResultSummary FindState::Summary() const {
    TracedLock hold(m_lock);
    const FindResultSlot& slot = *m_slots[0];
    FindResultSummary summary;
    summary.matchesBeforeStart = slot.matchesBeforeStart;
    summary.matchesFromStart = slot.matchesFromStart;
    summary.percent = slot.percent;
    summary.canceled = slot.canceled != 0;
    summary.elapsedSeconds = slot.elapsedSeconds;
    summary.bytesPerSecond = slot.bytesPerSecond;
    return summary;
}

std::int64_t FindState::MatchCount() const { return static_cast<std::int64_t>(m_slots[0]->matches.size()); }

// An index out of range gives a match with zeros, which looks like one at position 0, so check n
// first. The value text is written only if the match's value is a valid index into the slot's
// texts.
FindMatch FindState::Match(std::int64_t n, std::u16string* valueText) {
    TracedLock hold(m_lock);
    const FindResultSlot& slot = *m_slots[0];
    if (n < 0 || n >= static_cast<std::int64_t>(slot.matches.size())) {
        FindMatch empty;
        empty.position = empty.line = empty.column = empty.value = 0;
        return empty;
    }
    const FindMatch& m = slot.matches[static_cast<std::size_t>(n)];
    if (valueText != nullptr && m.value >= 0 && m.value < static_cast<std::int64_t>(slot.valueTexts.size()))
        *valueText = slot.valueTexts[static_cast<std::size_t>(m.value)];
    return m;
}

std::int64_t FindState::MatchLine(std::int64_t n) {
    TracedLock hold(m_lock);
    const FindResultSlot& slot = *m_slots[0];
    if (n < 0 || n >= static_cast<std::int64_t>(slot.matches.size())) return -1;
    return slot.matches[static_cast<std::size_t>(n)].line;
}

std::vector<FindMatch> FindState::CopyMatches() {
    TracedLock hold(m_lock);
    return m_slots[0]->matches;
}

// Returns null for a bad number and for a slot nothing was committed to. The slot remains owned
// here, and the lock is not held while the caller uses it.
FindResultSlot* FindState::Slot(std::int32_t n) {
    if (n < 0 || static_cast<std::size_t>(n) >= m_slots.size()) return nullptr;
    return m_slots[static_cast<std::size_t>(n)].get();
}

FindResultSlot* FindState::SlotById(std::u16string_view id) {
    const CallbackEvent::Guid wanted = RequestIdFromText(id);
    for (const auto& slot : m_slots)
        if (slot && slot->requestId == wanted) return slot.get();
    return nullptr;
}

std::pair<std::int64_t, std::int64_t> FindState::Counts() {
    TracedLock hold(m_lock);
    return {m_slots[0]->matchesBeforeStart, m_slots[0]->matchesFromStart};
}

std::vector<std::int32_t> FindState::PerExpression() {
    TracedLock hold(m_lock);
    return m_slots[0]->perExpression;
}

// The running lists are emptied too, otherwise the next Commit could bring the cleared matches and
// messages back.
void FindState::ClearResults() {
    TracedLock hold(m_lock);
    FindResultSlot& slot = *m_slots[0];
    slot.matches.clear();
    if (!slot.messages.empty()) slot.messagesChanged = 1;
    slot.messages.clear();
    slot.percent = 0;
    slot.valid = 1;
    m_result.matches.clear();
    m_result.messages.clear();
}

// Returns index and position, wrapping at both ends. With matches at 10, 20 and 30, forward from
// 20 gives 20 itself and from 31 gives 10, so a caller moving on passes a position past the
// current match. Backward from 20 gives 10, and from 10 gives 30; without focus, backward starts
// at the last match.
std::pair<std::int64_t, std::int64_t> FindState::AdjacentMatch(std::int64_t from, bool forward,
                                                               bool haveFocus) {
    TracedLock hold(m_lock);
    const Matches& matches = m_slots[0]->matches;
    if (matches.empty()) return {-1, -1};
    auto at = entryAtOrAfter(matches, from);
    if (forward) {
        if (at == matches.end()) at = matches.begin();
    } else {
        at = at == matches.begin() || !haveFocus ? std::prev(matches.end()) : std::prev(at);
    }
    return {at - matches.begin(), at->position};
}

std::int64_t FindState::MatchPosition(std::int64_t index) {
    TracedLock hold(m_lock);
    const Matches& matches = m_slots[0]->matches;
    if (index < 0 || index >= static_cast<std::int64_t>(matches.size())) return -1;
    return matches[static_cast<std::size_t>(index)].position;
}

void FindState::MarkRecord(LineRecord& r, std::int64_t lineEnd) {
    // Both lists are sorted by position: the last entry at or before the line's end is on the
    // line when it starts at or after the line's start.
    TracedLock hold(m_lock);
    // For a line from 100 to 149 and matches at 90 and 120 the search finds 120, which is on the
    // line. If only 90 existed, it would be found but lie before the start. lineEnd itself belongs
    // to the line.
    if (const FindMatch* m = lastAtOrBefore(m_slots[0]->matches, lineEnd);
        m != nullptr && m->position >= r.position) {
        r.findMatch = true;
        r.pattern = m->expression;
    }
    if (const FindMatch* b = lastAtOrBefore(m_bookmarks, lineEnd); b != nullptr)
        r.bookmarked = b->position >= r.position;
}

// Here end is exclusive, unlike the line end in MarkRecord.
bool FindState::HasMatchIn(std::int64_t position, std::int64_t end) {
    TracedLock hold(m_lock);
    const Matches& matches = m_slots[0]->matches;
    auto match = entryAtOrAfter(matches, position);
    return match != matches.end() && match->position < end;
}

bool FindState::RemoveBookmarkAt(std::int64_t position) {
    TracedLock hold(m_lock);
    auto after = entryAfter(m_bookmarks, position);
    // The entry before the first later one is the only candidate. If several bookmarks share the
    // position, the last of them is removed.
    if (after == m_bookmarks.begin() || std::prev(after)->position != position) return false;
    m_bookmarks.erase(std::prev(after));
    return true;
}

void FindState::ClearBookmarks() {
    TracedLock hold(m_lock);
    std::vector<FindMatch>().swap(m_bookmarks);
}

void FindState::InsertBookmark(const FindMatch& mark) {
    TracedLock hold(m_lock);
    // Inserting after entries with the same position keeps the list sorted.
    m_bookmarks.insert(entryAfter(m_bookmarks, mark.position), mark);
}

// Does not search for the place, so the caller has to add marks in ascending order; otherwise the
// binary searches here would miss entries.
void FindState::AppendBookmark(const FindMatch& mark) {
    TracedLock hold(m_lock);
    m_bookmarks.push_back(mark);
}

bool FindState::IsBookmarkAt(std::int64_t position) const {
    TracedLock hold(m_lock);
    auto mark = entryAtOrAfter(m_bookmarks, position);
    return mark != m_bookmarks.end() && mark->position == position;
}

// A bookmark exactly at position counts, so a caller already on one passes a smaller position to
// get past it. Before the first bookmark it wraps to the last, and -1 means there are none.
std::int64_t FindState::BookmarkBefore(std::int64_t position) const {
    TracedLock hold(m_lock);
    if (m_bookmarks.empty()) return -1;
    auto after = entryAfter(m_bookmarks, position);
    return (after == m_bookmarks.begin() ? m_bookmarks.back() : *std::prev(after)).position;
}

// Wraps to the first bookmark after the last one.
std::int64_t FindState::BookmarkAtOrAfter(std::int64_t position) const {
    TracedLock hold(m_lock);
    if (m_bookmarks.empty()) return -1;
    auto at = entryAtOrAfter(m_bookmarks, position);
    return (at == m_bookmarks.end() ? m_bookmarks.front() : *at).position;
}

// Merges two sorted lists into new bookmarks under the lock. Marks at 10 and 30 with matches at 10
// and 20 give 10, 20 and 30, where 10 is the old bookmark. A cancel leaves out the matches not
// reached yet.
bool FindState::MergeMatchesIntoBookmarks(std::int32_t* percent, const std::atomic<std::uint8_t>* cancel) {
    TracedLock hold(m_lock);
    const std::vector<FindMatch> marks = std::move(m_bookmarks);
    const std::vector<FindMatch> matches = m_slots[0]->matches;
    m_bookmarks.clear();
    m_bookmarks.reserve(marks.size() + matches.size());
    // Can't be 0 inside the loop, which runs only if at least one list has entries.
    const std::size_t total = std::max(marks.size(), matches.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < marks.size() || j < matches.size()) {
        if (cancel != nullptr && cancel->load() != 0) break;
        // On equal positions the bookmark is taken first, and the match that follows is then
        // dropped as a repeat.
        const bool takeMark =
            j >= matches.size() || (i < marks.size() && marks[i].position <= matches[j].position);
        const FindMatch& next = takeMark ? marks[i++] : matches[j++];
        // One entry per position; a bookmark comes first and wins.
        if (m_bookmarks.empty() || m_bookmarks.back().position != next.position) m_bookmarks.push_back(next);
        // Measured by the index that is further on against the longer list: with 4 marks and 10
        // matches, i = 2 and j = 5 give 50.
        if (percent != nullptr) *percent = static_cast<std::int32_t>(std::max(i, j) * 100 / total);
    }
    // A cancelled merge loses no bookmark: the ones not reached yet all lie further on.
    for (; i < marks.size(); ++i)
        if (m_bookmarks.empty() || m_bookmarks.back().position != marks[i].position)
            m_bookmarks.push_back(marks[i]);
    if (percent != nullptr) *percent = 100;
    return true;
}

}  // namespace vuna
