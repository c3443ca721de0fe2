/*
 * Keeps a selection of whole lines as ranges ordered by start position, plus one temporary range
 * that overrides them until it is committed. SelectRange and CommitTemporary both go through
 * AddRange, which adds lines or cuts them out and then calls Normalize to fill in missing values
 * and merge neighbours. A point holds the start of its line, the start of the next line and the
 * line number, with -1 for unknown. Tag 0 selects, other tags deselect. Lookups by position use a
 * binary search and so depend on the order.
 */
#include "engine/LineRangeSet.h"

#include <algorithm>
#include <utility>

#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

void traceCleared() {
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Selection cleared...");
}

// Position spans [start, end-line start] overlap; both ranges are whole lines.
bool overlaps(const LineRange& a, const LineRange& b) {
    // Both ends are inclusive, since a position stands for a whole line: a range ending at 80 and
    // one starting at 80 share that line.
    return a.end.position >= b.start.position && b.end.position >= a.start.position;
}

}  // namespace

LinePoint LineRangeSet::PointOfLine(LineTranslator& owner, std::int64_t n) {
    LinePoint point;
    point.position = owner.LineToPosition(n);
    point.next = owner.LineToPosition(n + 1);
    // Without a following line, next falls back to the line's own start.
    if (point.next == -1) point.next = point.position;
    point.line = n;
    return point;
}

// Grows by doubling, so repeated inserts rarely move the ranges.
void LineRangeSet::Reserve(std::size_t count) {
    if (count <= m_capacity) return;
    std::size_t capacity = std::max(m_capacity, kMinimumCapacity);
    while (capacity < count) capacity *= 2;
    m_ranges.reserve(capacity);
    m_capacity = capacity;
}

void LineRangeSet::Insert(std::size_t index, const LineRange& range) {
    Reserve(m_ranges.size() + 1);
    m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(index), range);
}

// The temporary range and the anchor survive this.
void LineRangeSet::Clear() {
    traceCleared();
    m_ranges.clear();
}

// Copies ranges, temporary range and anchor, but not m_owner: the set goes on using its own
// translator.
void LineRangeSet::AssignLineSelection(const LineRangeSet& other) {
    if (this == &other) return;
    traceCleared();
    std::vector<LineRange> ranges;
    m_capacity = 0;
    if (!other.m_ranges.empty()) {
        std::size_t capacity = kMinimumCapacity;
        while (capacity < other.m_ranges.size()) capacity *= 2;
        ranges.reserve(capacity);
        ranges.assign(other.m_ranges.begin(), other.m_ranges.end());
        m_capacity = capacity;
    }
    m_ranges = std::move(ranges);
    m_temporary = other.m_temporary;
    m_anchor = other.m_anchor;
    m_anchorSelected = other.m_anchorSelected;
}

// Gives the last range that starts at or before position, or -1. It need not contain the position:
// with starts 0, 100 and 300, position 250 gives index 1, and the caller has to check the end.
std::int64_t LineRangeSet::FindRange(std::int64_t position) const {
    auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), position,
                                  [](std::int64_t p, const LineRange& r) { return p < r.start.position; });
    return static_cast<std::int64_t>(after - m_ranges.begin()) - 1;
}

bool LineRangeSet::ContainsPosition(std::int64_t position) const {
    // Inside the temporary range its tag alone decides, even over a stored range. Comparing with
    // end.next takes in the whole last line.
    if (HasTemporary() && m_temporary.start.position <= position && position < m_temporary.end.next)
        return m_temporary.tag == 0;
    const std::int64_t index = FindRange(position);
    return index >= 0 && position < m_ranges[static_cast<std::size_t>(index)].end.next;
}

bool LineRangeSet::ContainsLine(std::int64_t line) const {
    // Goes by line numbers and, unlike ContainsPosition, ignores the temporary range.
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [line](const LineRange& r) { return r.start.line <= line && line <= r.end.line; });
}

std::int64_t LineRangeSet::LineOf(std::int64_t position) const {
    return m_owner != nullptr && position >= 0 ? m_owner->PositionToLine(position) : -1;
}

// The points may come in either order, but when selecting, a has a role of its own: the range
// around it is replaced.
void LineRangeSet::AddRange(LinePoint a, LinePoint b, bool deselect) {
    LinePoint s = a.position <= b.position ? a : b;
    LinePoint e = a.position <= b.position ? b : a;
    if (s.line == -1) s.line = LineOf(s.position);
    if (e.line == -1) e.line = LineOf(e.position);

    if (!deselect) {
        std::erase_if(m_ranges, [&](const LineRange& r) {
            return r.start.position <= a.position && a.position <= r.end.position;
        });
        LineRange added{s, e, 0};
        if (m_ranges.empty()) {
            Insert(0, added);
        } else {
            Insert(static_cast<std::size_t>(FindRange(s.position) + 1), added);
        }
        Normalize();
        return;
    }

    // Each stored range is left alone, removed, split or shortened at one end. After Remove the
    // next range sits at index i, so i stays.
    for (std::size_t i = 0; i < m_ranges.size();) {
        LineRange& r = m_ranges[i];
        if (r.end.position < s.position || r.start.position > e.position) {
            ++i;
            continue;
        }
        const bool startsBefore = r.start.position < s.position;
        const bool endsAfter = r.end.position > e.position;
        if (!startsBefore && !endsAfter) {
            Remove(i);
            continue;
        }
        if (startsBefore && endsAfter) {
            LineRange second;
            second.start.position = e.next;
            second.start.line = e.line >= 0 ? e.line + 1 : -1;
            // second starts on line e.line + 1, so its next is the start of line e.line + 2.
            second.start.next = m_owner != nullptr && e.line >= 0 ? m_owner->LineToPosition(e.line + 2) : -1;
            second.end = r.end;
            second.tag = r.tag;
            r.end.line = s.line >= 0 ? s.line - 1 : -1;
            r.end.position =
                m_owner != nullptr && s.line > 0 ? m_owner->LineToPosition(s.line - 1) : r.start.position;
            r.end.next = s.position;
            if (e.next == -1 && second.end.position == -1) {
                ++i;
                continue;
            }
            // May move the storage, so r must not be used afterwards. The new piece lies behind
            // the cut and is skipped.
            Insert(i + 1, second);
            i += 2;
            continue;
        }
        // The tail is cut off: 2 to 9 without 6 to 12 leaves 2 to 5.
        if (startsBefore) {
            const std::int64_t previous = m_owner != nullptr ? m_owner->PreviousLineStart(s.position) : -1;
            r.end.position = previous;
            r.end.next = s.position != -1 ? s.position : previous;
            r.end.line = s.line >= 0 ? s.line - 1 : -1;
        } else {
            const std::int64_t next = m_owner != nullptr ? m_owner->NextLineStart(e.position) : e.next;
            // On the last line there is no line after it: nothing of the range is left.
            if (next <= e.position) {
                Remove(i);
                continue;
            }
            r.start.position = next;
            r.start.next = next;
            // Left unknown on purpose; Normalize looks it up through ResolveLines.
            r.start.line = -1;
        }
        ++i;
    }
    Normalize();
}

void LineRangeSet::SelectRange(const LinePoint& focus, const LinePoint& anchor, bool extend, bool setAnchor) {
    // Has to run before Clear and AddRange, as it records whether the clicked line was selected
    // until now.
    if (setAnchor) {
        m_anchor = focus;
        if (HasTemporary() && m_temporary.start.position <= focus.position &&
            focus.position < m_temporary.end.next) {
            m_anchorSelected = m_temporary.tag == 0;
        } else {
            const std::int64_t index = FindRange(focus.position);
            m_anchorSelected =
                index >= 0 && focus.position < m_ranges[static_cast<std::size_t>(index)].end.next;
        }
    }
    // Extends from the remembered m_anchor, not from the anchor parameter, and repeats that line's
    // state: from an unselected line the extension deselects.
    if (extend) {
        AddRange(m_anchor, focus, !m_anchorSelected);
        return;
    }
    Clear();
    AddRange(anchor, focus, false);
    // The anchor line is selected now; a later extension from it must select as well.
    if (setAnchor) m_anchorSelected = true;
}

// Takes line numbers in either order and does nothing without an owner. Stored ranges change only
// if dropOverlapped is set.
void LineRangeSet::SetTemporary(std::int64_t a, std::int64_t b, bool select, bool dropOverlapped) {
    const std::int64_t low = std::min(a, b);
    const std::int64_t high = std::max(a, b);
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"Temp select %lld -> %lld (%s)", static_cast<long long>(low), static_cast<long long>(high),
            select ? u"SEL" : u"DES");
    if (m_owner == nullptr) return;
    m_temporary.start = PointOfLine(*m_owner, low);
    m_temporary.end = low == high ? m_temporary.start : PointOfLine(*m_owner, high);
    m_temporary.tag = select ? 0 : 1;
    if (dropOverlapped) {
        // Runs backwards, so that Remove does not shift ranges still to be visited.
        for (std::size_t i = m_ranges.size(); i-- > 0;)
            if (overlaps(m_ranges[i], m_temporary)) Remove(i);
    }
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"Temp sel: %lld (%lld) --> %lld, (%lld)", static_cast<long long>(m_temporary.start.line),
            static_cast<long long>(m_temporary.start.position), static_cast<long long>(m_temporary.end.line),
            static_cast<long long>(m_temporary.end.position));
}

void LineRangeSet::CommitTemporary() {
    if (!HasTemporary()) return;
    // Copied first, because the temporary range is reset before AddRange works with its values.
    const LineRange temporary = m_temporary;
    m_temporary.start.position = -1;
    m_temporary.end.position = -1;
    AddRange(temporary.start, temporary.end, temporary.tag != 0);
}

// Neither sorts nor merges; after appending out of order, call SortRanges before any lookup by
// position.
void LineRangeSet::AppendRange(const LineRange& range) {
    Reserve(m_ranges.size() + 1);
    m_ranges.push_back(range);
}

// Only orders the ranges; merging is left to Normalize.
void LineRangeSet::SortRanges() {
    std::vector<LineRange> sorted(m_ranges.begin(), m_ranges.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const LineRange& x, const LineRange& y) { return x.start.position < y.start.position; });
    std::copy(sorted.begin(), sorted.end(), m_ranges.begin());
}

void LineRangeSet::ResolvePoint(LineRange& r) {
    if (r.start.line == -1) r.start.line = LineOf(r.start.position);
    if (r.end.line == -1) {
        // end.next already belongs to the following line, so the byte before it is looked up: next
        // 120 asks for position 119.
        const std::int64_t last = r.end.next > 0 ? r.end.next - 1 : r.end.position;
        r.end.line = LineOf(last);
        if (r.end.line != -1 && r.end.line < r.start.line) r.end.line = r.start.line;
    }
    if (m_owner == nullptr) return;
    // Derived from the line number, which is why the lines are resolved first.
    if (r.end.position == -1 && r.end.line != -1) r.end.position = m_owner->LineToPosition(r.end.line);
    if (r.end.next == -1 && r.end.line != -1) r.end.next = m_owner->LineToPosition(r.end.line + 1);
}

void LineRangeSet::ResolveLines() {
    for (LineRange& r : m_ranges)
        if (r.start.line == -1 || r.end.line == -1 || r.end.position == -1 || r.end.next == -1)
            ResolvePoint(r);
}

// Expects ranges ordered by start, since each is compared only with the last merged one.
void LineRangeSet::Normalize() {
    // Lines first: adjacency is judged by them, and ranges from positions alone have none yet.
    ResolveLines();
    std::vector<LineRange> merged;
    for (const LineRange& r : m_ranges) {
        if (!merged.empty()) {
            LineRange& last = merged.back();
            // Touching lines merge even without a shared position: 2 to 4 and 5 to 7 become 2 to
            // 7. Unknown lines are never adjacent.
            const bool adjacent = last.end.line != -1 && r.start.line != -1 &&
                                  r.start.line <= last.end.line + 1 && r.start.line >= last.start.line;
            if (overlaps(r, last) || adjacent) {
                if (r.start.position < last.start.position) last.start = r.start;
                // When both end on the same line the larger next wins, so a known value beats -1.
                if (r.end.position > last.end.position ||
                    (r.end.position == last.end.position && r.end.next > last.end.next))
                    last.end = r.end;
                continue;
            }
        }
        merged.push_back(r);
    }
    traceCleared();
    m_ranges = std::move(merged);
    // The merged vector brings its own storage, so the capacity is worked out anew.
    m_capacity = 0;
    Reserve(std::max(m_ranges.size(), std::size_t{1}));
}

}  // namespace vuna
