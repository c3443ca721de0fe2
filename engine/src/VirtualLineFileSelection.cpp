/*
 * Holds the line selection of a viewed file and turns it into clipboard text, focus jumps and
 * per-line marks. Changes to m_selection are made under a BlockLockScope, and lasting ones first
 * put the old selection into m_previousSelection, from which it can be swapped back. Longer
 * readers take a copy of the ranges and then walk it without the lock. Snippet ranges and marked
 * lines are separate range sets that map offsets or indexes to lines, while matches and bookmarks
 * come from m_find. Ranges carry both positions and line numbers, and code that reads the line
 * numbers resolves them first.
 */
#include <algorithm>

#include "BlockLockScope.h"
#include "engine/LineDisplayText.h"
#include "engine/Regex.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "engine/internal/FindState.h"

namespace vuna {

namespace {

// Looks up both end points through the file, so the callers here already hold the block lock. Both
// ends are inclusive: first equal to last gives a single line.
LineRange lineRange(LineTranslator& file, std::int64_t first, std::int64_t last) {
    return {LineRangeSet::PointOfLine(file, first), LineRangeSet::PointOfLine(file, last), 0};
}

}  // namespace

// Takes no lock itself; the callers hold it. An empty selection is not stored, so clearing twice
// in a row still leaves the last real selection to restore.
void VirtualLineFile::KeepPreviousSelection() {
    if (!m_selection.IsEmpty()) m_previousSelection.AssignLineSelection(m_selection);
}

// The line number is worked out only when asked for: a stale focus is resolved from its position
// once and then cached. With a negative focus position the cached line is returned unchanged.
std::int64_t VirtualLineFile::CurrentLine() {
    if (m_focusStale && m_focusPosition >= 0) {
        m_focusLine = PositionToLine(m_focusPosition);
        m_focusStale = false;
    }
    return m_focusLine;
}

bool VirtualLineFile::IsLineSelected(std::int64_t line) {
    const std::int64_t position = LineToPosition(line);
    BlockLockScope hold(*this);
    return m_selection.ContainsPosition(position);
}

// The returned copy can be walked without the lock. Callers that need only positions pass false
// and save the line lookup; CopySelection counts by line and passes true.
std::vector<LineRange> VirtualLineFile::CopySelectionRanges(bool resolveLines) {
    BlockLockScope hold(*this);
    if (resolveLines) m_selection.ResolveLines();
    return m_selection.Ranges();
}

void VirtualLineFile::SelectLines(std::int64_t first, std::int64_t last) {
    BlockLockScope hold(*this);
    KeepPreviousSelection();
    m_selection.AddRange(LineRangeSet::PointOfLine(*this, first), LineRangeSet::PointOfLine(*this, last),
                         false);
}

void VirtualLineFile::SelectRange(const LinePoint& focus, const LinePoint& anchor, bool extend,
                                  bool setAnchor) {
    BlockLockScope hold(*this);
    KeepPreviousSelection();
    m_selection.SelectRange(focus, anchor, extend, setAnchor);
}

// Leaves m_previousSelection alone. CommitTemporarySelection stores it, so a series of temporary
// changes does not overwrite what RestorePreviousSelection brings back.
void VirtualLineFile::SetTemporarySelection(std::int64_t a, std::int64_t b, bool select,
                                            bool dropOverlapped) {
    BlockLockScope hold(*this);
    m_selection.SetTemporary(a, b, select, dropOverlapped);
}

void VirtualLineFile::CommitTemporarySelection() {
    BlockLockScope hold(*this);
    KeepPreviousSelection();
    m_selection.CommitTemporary();
}

void VirtualLineFile::ClearSelection() {
    BlockLockScope hold(*this);
    KeepPreviousSelection();
    m_selection.Clear();
}

void VirtualLineFile::InvertSelection() {
    BlockLockScope hold(*this);
    const std::int64_t lastLine = static_cast<std::int64_t>(GetLineCount()) - 1;
    if (lastLine < 0) return;
    if (m_selection.IsEmpty()) {
        m_selection.AddRange(LineRangeSet::PointOfLine(*this, 0), LineRangeSet::PointOfLine(*this, lastLine),
                             false);
        return;
    }
    // The gaps are computed from line numbers, so these must be filled in before the ranges are
    // copied to old.
    m_selection.ResolveLines();
    LineRangeSet old(this);
    old.AssignLineSelection(m_selection);
    m_selection.Clear();
    std::int64_t from = 0;
    for (const LineRange& r : old.Ranges()) {
        if (r.start.line > from) m_selection.AppendRange(lineRange(*this, from, r.start.line - 1));
        // The maximum keeps from moving forward when ranges overlap: after 2-8, a range 3-5 leaves
        // it at 9 instead of taking it back to 6.
        from = std::max(from, r.end.line + 1);
    }
    if (from <= lastLine) m_selection.AppendRange(lineRange(*this, from, lastLine));
    m_selection.Normalize();
    // Stored from the copy, because m_selection already holds the inverse by now.
    m_previousSelection.AssignLineSelection(old);
}

// Exchanges the two selections through a third set, since each assignment overwrites its target. A
// second call therefore swaps them back, and an empty previous selection leaves nothing selected.
void VirtualLineFile::RestorePreviousSelection() {
    BlockLockScope hold(*this);
    LineRangeSet swap(this);
    swap.AssignLineSelection(m_selection);
    m_selection.AssignLineSelection(m_previousSelection);
    m_previousSelection.AssignLineSelection(swap);
}

void VirtualLineFile::SelectFindMatchLines(std::int64_t linesBefore, std::int64_t linesAfter) {
    const std::vector<FindMatch> matches = m_find->CopyMatches();
    BlockLockScope hold(*this);
    const std::int64_t lastLine = static_cast<std::int64_t>(GetLineCount()) - 1;
    KeepPreviousSelection();
    m_selection.Clear();
    for (const FindMatch& m : matches) {
        if (m.line < 0) continue;
        const std::int64_t first = std::max<std::int64_t>(0, m.line - linesBefore);
        const std::int64_t last = std::min(lastLine, m.line + linesAfter);
        // True for a match beyond the present end of the file, or when the file has no lines.
        if (first > last) continue;
        m_selection.AppendRange(lineRange(*this, first, last));
    }
    m_selection.SortRanges();
    m_selection.Normalize();
}

// Appends to stream, with a line break between lines but none after the last. Without a selection
// the current line is used. False means only that the size limit was passed; stream then still
// holds the text gathered so far.
bool VirtualLineFile::CopySelection(std::u16string& stream, bool withShiftedTime) {
    std::u16string text;
    auto write = [&](std::int64_t n, bool first) {
        // Locked per line, so other threads get a turn during a long copy. The record is turned
        // into text before the lock is released.
        BlockLockScope hold(*this);
        const LineRecord* record = GetLine(n, withShiftedTime);
        if (record == nullptr) return false;
        GetLineDisplayText(*record, text, 0);
        if (!first) stream += u"\r\n";
        stream += text;
        return true;
    };
    // A copy: the selection may change on the view's thread while this one writes.
    const std::vector<LineRange> ranges = CopySelectionRanges(true);
    if (ranges.empty()) {
        const std::int64_t line = CurrentLine();
        if (line >= 0) write(line, true);
        return true;
    }
    bool first = true;
    for (const LineRange& r : ranges) {
        for (std::int64_t n = std::max<std::int64_t>(r.start.line, 0); n <= r.end.line; ++n) {
            // A range may reach past the end of a file that shrank.
            if (!write(n, first)) break;
            // Cleared only after a successful write, so a range that yields nothing leaves no
            // stray line break at the start.
            first = false;
            // Tested after the append, so the text can exceed the limit by the last line. What
            // stream held before the call counts too.
            if (stream.size() > kMaxCopyUnits) return false;
        }
    }
    return true;
}

// The fallback stands in for the lines only when nothing is selected. A false result means the
// lines were cut at the size limit, yet header, shortened text and footer are still stored.
bool VirtualLineFile::CopySelectionToClipboard(const std::u16string& header, const std::u16string& footer,
                                               const std::u16string& fallback) {
    bool selected = false;
    {
        BlockLockScope hold(*this);
        selected = !m_selection.IsEmpty();
    }
    std::u16string lines;
    const bool complete = selected ? CopySelection(lines, false) : (lines = fallback, true);
    // The internal store, not the system clipboard: no window is given.
    Orvik::ClipboardHelper::copyString(header);
    Orvik::ClipboardHelper::appendString(lines);
    Orvik::ClipboardHelper::appendString(footer);
    return complete;
}

void VirtualLineFile::SelectLine(std::int64_t line, bool extend, bool setAnchor) {
    const LinePoint point = LineRangeSet::PointOfLine(*this, std::max<std::int64_t>(line, 0));
    BlockLockScope hold(*this);
    KeepPreviousSelection();
    m_selection.SelectRange(point, point, extend, setAnchor);
}

bool VirtualLineFile::FocusFirstSelected() {
    const std::vector<LineRange> ranges = CopySelectionRanges(false);
    if (ranges.empty()) return false;
    SetFocusLine(std::max<std::int64_t>(PositionToLine(ranges.front().start.position), 0));
    return true;
}

bool VirtualLineFile::FocusLastSelected() {
    const std::vector<LineRange> ranges = CopySelectionRanges(false);
    if (ranges.empty()) return false;
    // Uses the start of the last selected line; end.next would already belong to the line after
    // it.
    SetFocusLine(std::max<std::int64_t>(PositionToLine(ranges.back().end.position), 0));
    return true;
}

// Returns what the capture group took: "id=([0-9]+)" on "id=42;" gives "42". An empty result with
// an empty reason means no match or no text, while a filled reason means the expression itself is
// unusable.
std::u16string VirtualLineFile::ExtractFromCurrentLine(const std::u16string& expression,
                                                       std::u16string* reason) {
    if (reason != nullptr) reason->clear();
    const Regex16 regex(expression, false);
    if (!regex.IsValid()) {
        if (reason != nullptr) *reason = u"invalid expression: " + Orvik::fromUtf8(regex.GetError());
        return {};
    }
    // Without a group the whole match would pass for the value.
    if (regex.GroupCount() < 1) {
        if (reason != nullptr) *reason = u"the expression has no capture group";
        return {};
    }
    const std::u16string text = GetLineText(CurrentLine());
    RegexMatch match;
    // A group can stay out of a successful match, as in "a|(b)" on "a"; it then has no begin to
    // cut from.
    if (text.empty() || regex.Search(text, 0, match) != eRegex_Match || match.groupBegin == RegexMatch::kNone)
        return {};
    return text.substr(match.groupBegin, match.groupEnd - match.groupBegin);
}

void VirtualLineFile::AddSnippetLine(std::int64_t line) { AddSnippetLines({line}); }

// Empties the collected snippet ranges only; the line selection is untouched.
void VirtualLineFile::ClearCollectedSelection() {
    m_snippetRanges.Clear();
    if (Orvik::DebugMessenger::getInstance().getLevel() > 2)
        Orvik::DebugMessenger::getInstance().writeMessage(u"Selection cleared...");
}

// Lines may come in any order and repeat, as sorting and normalizing run once after all are
// appended.
void VirtualLineFile::AddSnippetLines(const std::vector<std::int64_t>& lines) {
    for (const std::int64_t line : lines) {
        const LinePoint point = LineRangeSet::PointOfLine(*this, line);
        m_snippetRanges.AppendRange({point, point, 0});
    }
    m_snippetRanges.SortRanges();
    m_snippetRanges.Normalize();
}

void VirtualLineFile::AddBookmarksToSnippetRanges() {
    for (const FindMatch& mark : m_find->Bookmarks()) {
        std::int64_t from = mark.position;
        std::int64_t to = mark.position + mark.length;
        // A negative length puts the end before the start: position 100 with length -20 becomes
        // the range 80 to 100.
        if (to < from) std::swap(from, to);
        const LinePoint point{from, to, mark.line, 0};
        m_snippetRanges.AppendRange({point, point, 0});
    }
    m_snippetRanges.SortRanges();
    m_snippetRanges.Normalize();
}

// Treats the snippet ranges as one continuous text. With ranges 100-150 and 300-340, offset 60
// passes the first 50 bytes and lands 10 into the second, at position 310. Offset 90 lies past the
// end, so the result is false and the focus stays.
bool VirtualLineFile::GoToSnippetOffset(std::int64_t offset) {
    if (offset < 0) return false;
    for (const LineRange& r : m_snippetRanges.Ranges()) {
        const std::int64_t length = std::max<std::int64_t>(r.end.next - r.start.position, 0);
        if (offset < length) {
            const std::int64_t line = PositionToLine(r.start.position + offset);
            if (line < 0) return false;
            SetFocusLine(line);
            return true;
        }
        offset -= length;
    }
    return false;
}

void VirtualLineFile::AppendBookmark(std::int64_t position, std::int64_t line, std::int64_t length) {
    FindMatch mark;
    mark.position = position;
    mark.line = line;
    mark.column = 0;
    mark.value = -1;
    // A length of 0 asks for the distance to the start of the next line: a line at 200 followed by
    // one at 260 gets 60.
    mark.length = static_cast<std::int32_t>(length != 0 ? length : LineToPosition(line + 1) - position);
    mark.timeStamp = -1;
    mark.expression = -1;
    m_find->AppendBookmark(mark);
}

MatchLocation VirtualLineFile::FindAdjacentMatch(bool forward) {
    // Forward starts at the line after the focus, so a match in the current line is not found
    // again; without a focus it starts at the top of the file.
    const std::int64_t from = forward ? (m_focusLine >= 0 ? m_nextLinePosition : 0) : m_focusPosition.load();
    const auto [index, position] = m_find->AdjacentMatch(from, forward, m_focusLine >= 0);
    if (index < 0) return {};
    // The line outside the find-result lock: it may load a block.
    return {position, PositionToLine(position), index, -1};
}

MatchLocation VirtualLineFile::GetMatchPosition(std::int64_t index) {
    const std::int64_t position = m_find->MatchPosition(index);
    if (position < 0) return {};
    return {position, PositionToLine(position), index, -1};
}

std::pair<std::int64_t, std::int64_t> VirtualLineFile::GetFindCounts() { return m_find->Counts(); }

std::vector<std::int32_t> VirtualLineFile::GetPerExpressionList() { return m_find->PerExpression(); }

void VirtualLineFile::ClearFindResults() { m_find->ClearResults(); }

// A line that cannot be read gives empty text and flags of 0. The marks are gathered only when
// flags is given, which spares other callers the lookups.
std::u16string VirtualLineFile::GetLineText(std::int64_t line, std::uint32_t* flags) {
    if (flags != nullptr) *flags = 0;
    std::u16string text;
    std::int64_t position = -1;
    std::int64_t next = -1;
    bool timed = false;
    bool selected = false;
    {
        BlockLockScope hold(*this);
        const LineRecord* record = GetLine(line);
        if (record == nullptr) return text;
        GetLineDisplayText(*record, text, 0);
        position = record->position;
        timed = record->time != -1;
        // Under the block lock, which every change of the selection holds.
        selected = m_selection.ContainsPosition(position);
        if (flags != nullptr) next = LineToPosition(line + 1);
    }
    // The block lock is released by here, so the queries to m_find below run without it, on the
    // values saved above.
    if (flags == nullptr) return text;
    std::uint32_t marks = timed ? std::uint32_t{eLineMark_TimeStamp} : 0u;
    if (selected) marks |= eLineMark_Selected;
    if (m_find->IsBookmarkAt(position)) marks |= eLineMark_Bookmark;
    // Keeps the searched span at least one position long: with position 500 and next at -1 it is
    // 500 to 501.
    if (m_find->HasMatchIn(position, std::max(next, position + 1))) marks |= eLineMark_FindMatch;
    *flags = marks;
    return text;
}

std::u16string VirtualLineFile::GetCurrentLineText(std::uint32_t* flags) {
    return GetLineText(CurrentLine(), flags);
}

std::int64_t VirtualLineFile::MarkedLineToIndex(std::int64_t line) {
    m_marks.ResolveLines();
    std::int64_t before = 0;
    for (const LineRange& r : m_marks.Ranges()) {
        if (line < r.start.line) break;
        if (line <= r.end.line) return before + line - r.start.line;
        before += r.end.line - r.start.line + 1;
    }
    return -1;
}

// The inverse of MarkedLineToIndex: with 10-12 and 20-21 marked, index 4 passes the first three
// lines and gives 20 + 1 = 21. An index of 5 or more gives -1.
std::int64_t VirtualLineFile::IndexToMarkedLine(std::int64_t index) {
    if (index < 0) return -1;
    m_marks.ResolveLines();
    for (const LineRange& r : m_marks.Ranges()) {
        const std::int64_t count = r.end.line - r.start.line + 1;
        if (index < count) return r.start.line + index;
        index -= count;
    }
    return -1;
}

}  // namespace vuna
