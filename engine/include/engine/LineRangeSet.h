#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/LineTranslator.h"

namespace vuna {

// One end of a line range: a line by its start and the start of the line after it.
struct LinePoint {
    std::int64_t position = -1;  // first byte of the line; -1 none
    std::int64_t next = -1;  // first byte of the following line; in an end point the range's exclusive end
    std::int64_t line = -1;  // -1 while not known
    std::uint64_t tag = 0;
};

struct LineRange {
    LinePoint start;
    LinePoint end;
    std::uint64_t tag = 0;  // of the temporary range: 0 select, 1 deselect
};

// A set of whole lines of one line file as ordered ranges, so that millions of consecutive lines
// cost one record. Positions are authoritative; line numbers that the owner could not give yet
// (-1) are filled in by Normalize / ResolveLines once it can. Not thread-safe: used by the thread
// that changes the selection.
//
// A pending temporary range (a drag) overlays the stored ranges in ContainsPosition until it is
// committed; the anchor is where a shift-extension starts.
class LineRangeSet {
public:
    static constexpr std::size_t kMinimumCapacity = 128;

    explicit LineRangeSet(LineTranslator* owner = nullptr) : m_owner(owner) {}
    void SetOwner(LineTranslator* owner) { m_owner = owner; }

    // Empties the stored ranges; the temporary range and the anchor stay.
    void Clear();
    // Makes this set a copy of other (ranges, temporary range, anchor); the owner stays. A copy of
    // an empty set holds no storage.
    void AssignLineSelection(const LineRangeSet& other);

    bool IsEmpty() const { return m_ranges.empty(); }
    std::size_t Count() const { return m_ranges.size(); }
    std::size_t Capacity() const { return m_capacity; }
    const std::vector<LineRange>& Ranges() const { return m_ranges; }
    // Room for count ranges: at least kMinimumCapacity, doubled until it fits.
    void Reserve(std::size_t count);

    // Index of the last range starting at or before position; -1 when there is none.
    std::int64_t FindRange(std::int64_t position) const;
    // Whether position lies in a range; the temporary range, when set and holding it, decides.
    bool ContainsPosition(std::int64_t position) const;
    // Whether a stored range spans line (the temporary range does not count).
    bool ContainsLine(std::int64_t line) const;

    // Adds (or with deselect removes) the lines from a to b, in either order. Adding replaces every
    // range that holds a's position, so that a new extension from one anchor replaces the last.
    void AddRange(LinePoint a, LinePoint b, bool deselect);
    // A click: with setAnchor the anchor becomes focus and remembers whether it was selected. With
    // extend, the lines from the stored anchor to focus get the anchor's state; without, the set
    // is cleared and the lines from anchor to focus are selected.
    void SelectRange(const LinePoint& focus, const LinePoint& anchor, bool extend, bool setAnchor);
    // The pending range of a drag over lines a to b; with dropOverlapped stored ranges it overlaps
    // are removed at once.
    void SetTemporary(std::int64_t a, std::int64_t b, bool select, bool dropOverlapped);
    // Applies the temporary range with its mode and unsets it.
    void CommitTemporary();
    bool HasTemporary() const { return m_temporary.start.position != -1 || m_temporary.end.position != -1; }
    const LineRange& Temporary() const { return m_temporary; }
    const LinePoint& Anchor() const { return m_anchor; }
    bool AnchorSelected() const { return m_anchorSelected; }

    // Bulk building: append any number of ranges, SortRanges, then Normalize once.
    void AppendRange(const LineRange& range);
    // By start position; ranges with equal starts keep no defined order.
    void SortRanges();
    // Merges overlapping and adjacent ranges (the ranges must be in start order) and fills in the
    // line numbers and positions the owner can give now.
    void Normalize();
    // Fills in unknown line numbers (and the positions that follow from them) where the owner
    // knows them now. An end line is the line of the byte before the range's exclusive end.
    void ResolveLines();

    // The point of line n: its start, the start of the line after it (its start when unknown).
    static LinePoint PointOfLine(LineTranslator& owner, std::int64_t n);

private:
    void ResolvePoint(LineRange& range);
    void Remove(std::size_t index) { m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Insert(std::size_t index, const LineRange& range);
    std::int64_t LineOf(std::int64_t position) const;

    LineTranslator* m_owner = nullptr;
    std::vector<LineRange> m_ranges;
    std::size_t m_capacity = 0;
    LineRange m_temporary;
    LinePoint m_anchor;
    bool m_anchorSelected = false;
};

}  // namespace vuna
