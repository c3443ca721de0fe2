/*
 * Turns clicks and key presses on a list into edits of a sorted vector of line ranges. The two
 * event entry points funnel into AddRange and RemoveRange, which end in Normalise whenever the
 * stored ranges may need joining. The range edits do not repaint, so their callers invalidate the
 * list themselves, and scrolling goes through the active pane of the layout. The anchor and
 * extension state carries over from one event to the next, so a shift-click depends on what came
 * before it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Keys.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {

// A selection of whole lines for a tree-list pane, kept apart from the list's own current line.
// T is the list class (a CTreeListControl<T> as well); the handler reaches its layout, repaints
// and scrolling through it. Ranges are inclusive, ordered by their first line and merged with any
// neighbour they overlap or touch. User-interface thread only.
template <class T>
class TreeListSelectionHandler {
public:
    struct Range {
        int64_t first = 0;
        int64_t last = 0;
        bool operator==(const Range&) const = default;
    };

    // A click on line; true.
    bool SelectLine(int64_t line, bool shift, bool ctrl) {
        Owner().InvalidateAll();
        if (shift) {
            // The copy matters in the branch that adds before it removes: AddRange on an empty
            // selection moves m_anchor to the higher end, and both steps must start from the same
            // line.
            const int64_t anchor = m_anchor;
            if (m_extending) {
                if (IsSelected(anchor)) {
                    RemoveRange(anchor, m_extensionEnd);
                    AddRange(anchor, line);
                } else {
                    AddRange(anchor, m_extensionEnd);
                    RemoveRange(anchor, line);
                }
            } else if (IsSelected(anchor)) {
                AddRange(anchor, line);
            } else {
                // An unselected anchor, as left by a ctrl-click that deselects its line, turns the
                // shift-click into a removal of the range.
                RemoveRange(anchor, line);
            }
            m_extensionEnd = line;
        } else if (ctrl) {
            if (IsSelected(line)) {
                RemoveRange(line, line);
            } else {
                AddRange(line, line);
            }
            m_anchor = line;
        } else {
            // ClearRanges is enough here, since the whole list was already invalidated at the top.
            ClearRanges();
            AddRange(line, line);
            Owner().InvalidateLine(line, -1);
            ScrollIntoView(line);
            m_anchor = line;
        }
        // Only directly following shift-clicks adjust the same extension; a plain click or
        // ctrl-click ends it.
        m_extending = shift;
        m_changed = false;
        return true;
    }

    // A key press; false leaves the key to the list's own handling.
    bool HandleKey(uint32_t key, bool shift, bool ctrl) {
        const bool handled = RunKey(key, shift, ctrl);
        m_changed = false;
        return handled;
    }

    void AddRange(int64_t a, int64_t b) {
        const int64_t lo = std::min(a, b), hi = std::max(a, b);
        const bool wasEmpty = m_ranges.empty();
        m_changed = true;
        auto containing = std::find_if(m_ranges.begin(), m_ranges.end(),
                                       [lo](const Range& r) { return r.first <= lo && lo <= r.last; });
        if (containing != m_ranges.end()) {
            if (containing->last < hi) {
                containing->last = hi;
                Normalise();
            }
        } else {
            auto place =
                std::find_if(m_ranges.begin(), m_ranges.end(), [lo](const Range& r) { return r.first > lo; });
            m_ranges.insert(place, Range{lo, hi});
            Normalise();
        }
        if (wasEmpty) {
            // SelectOnly relies on this to set the anchor: it clears first, so the line it adds
            // becomes the anchor.
            m_anchor = hi;
        }
    }

    // Removing 4-6 from 2-9 leaves 2-3 and 7-9. The gap is at least one line wide, so Normalise
    // does not rejoin the pieces. A range lying wholly inside the removed lines matches no branch
    // and is dropped.
    void RemoveRange(int64_t a, int64_t b) {
        if (m_ranges.empty()) {
            return;
        }
        m_changed = true;
        const int64_t lo = std::min(a, b), hi = std::max(a, b);
        std::vector<Range> kept;
        // Stored ranges are disjoint, so at most one can be split in two, which adds one entry.
        kept.reserve(m_ranges.size() + 1);
        for (const Range& r : m_ranges) {
            if (r.last < lo || r.first > hi) {
                kept.push_back(r);
            } else if (r.first < lo && r.last > hi) {
                kept.push_back({r.first, lo - 1});
                kept.push_back({hi + 1, r.last});
            } else if (r.first < lo) {
                kept.push_back({r.first, lo - 1});
            } else if (r.last > hi) {
                kept.push_back({hi + 1, r.last});
            }
        }
        m_ranges = std::move(kept);
        Normalise();
    }

    // Leaves the anchor as it is; the Escape key resets that separately.
    void Clear() {
        if (m_ranges.empty()) {
            return;
        }
        m_ranges.clear();
        Owner().InvalidateAll();
        m_changed = true;
    }

    bool IsSelected(int64_t line) const {
        return std::any_of(m_ranges.begin(), m_ranges.end(),
                           [line](const Range& r) { return r.first <= line && line <= r.last; });
    }
    // Something is selected: the first range starts at a real line.
    bool HasSelection() const { return !m_ranges.empty() && m_ranges.front().first >= 0; }

    // Every selected line, ranges in ascending order; reversed on request.
    std::vector<int64_t> GetSelectedLines(bool reverse) const {
        // Holds one element per selected line, so selecting all of a very long list makes a vector
        // of that length; Ranges gives the same selection compactly.
        std::vector<int64_t> lines;
        for (const Range& r : m_ranges) {
            for (int64_t line = r.first; line <= r.last; ++line) {
                lines.push_back(line);
            }
        }
        if (reverse) {
            std::reverse(lines.begin(), lines.end());
        }
        return lines;
    }

    const std::vector<Range>& Ranges() const { return m_ranges; }
    int64_t Anchor() const { return m_anchor; }
    bool Changed() const { return m_changed; }

protected:
    TreeListSelectionHandler() = default;

private:
    // Valid only when T derives from this handler of T; the protected constructor keeps the class
    // usable as a base only.
    T& Owner() { return static_cast<T&>(*this); }
    const TreeListLayout& ListLayout() { return Owner().Layout(); }
    int64_t LineCount() { return ListLayout().lineCount; }
    int32_t ActivePane() {
        const TreeListLayout& layout = ListLayout();
        // Checked before the clamp, whose upper bound would otherwise be -1, below its lower
        // bound.
        if (layout.panes.empty()) {
            return -1;
        }
        return std::clamp<int32_t>(layout.activePane, 0, int32_t(layout.panes.size()) - 1);
    }
    int64_t PageSize() {
        const int32_t pane = ActivePane();
        // At least 1, so that the page keys still move when the pane shows no full line.
        return pane < 0 ? 1 : std::max<int64_t>(ListLayout().panes[size_t(pane)].visibleLines, 1);
    }
    int64_t FirstSelected() const { return m_ranges.empty() ? -1 : m_ranges.front().first; }
    int64_t LastSelected() const { return m_ranges.empty() ? -1 : m_ranges.back().last; }

    void ClearRanges() {
        if (!m_ranges.empty()) {
            m_ranges.clear();
            m_changed = true;
        }
    }

    void ScrollIntoView(int64_t line) {
        const int32_t pane = ActivePane();
        if (pane < 0) {
            return;
        }
        const TreeListPane& p = ListLayout().panes[size_t(pane)];
        if (line < p.topLine) {
            Owner().SetTopLine(line, pane);
        } else if (line >= p.topLine + p.visibleLines) {
            Owner().SetTopLine(line - p.visibleLines + 1, pane);
        }
    }

    void SelectOnly(int64_t line) {
        Clear();
        AddRange(line, line);
        // Clear repaints only when something was selected, so the new line needs its own repaint.
        Owner().InvalidateAll();
        ScrollIntoView(line);
    }

    bool RunKey(uint32_t key, bool shift, bool ctrl) {
        const int64_t count = LineCount();
        switch (key) {
            case plat::VK_ESCAPE:
                Clear();
                m_extending = false;
                m_anchor = 0;
                return true;
            case plat::VK_PRIOR:
            case plat::VK_NEXT:
            case plat::VK_END:
            case plat::VK_HOME:
                // An empty list has no line to select: a line -1 would be read later.
                if (count <= 0) {
                    return true;
                }
                break;
            default:
                break;
        }
        switch (key) {
            case plat::VK_PRIOR:
                SelectOnly(FirstSelected() < 0 ? 0 : std::max<int64_t>(0, FirstSelected() - PageSize()));
                return true;
            case plat::VK_NEXT:
                SelectOnly(std::min(FirstSelected() + PageSize(), count - 1));
                return true;
            case plat::VK_END:
                // Without ctrl the key counts as handled but changes nothing.
                if (ctrl) {
                    if (shift) {
                        AddRange(m_anchor, count - 1);
                        m_anchor = count - 1;
                        m_extending = false;
                        Owner().InvalidateAll();
                    } else {
                        SelectOnly(count - 1);
                    }
                    ScrollIntoView(count - 1);
                }
                return true;
            case plat::VK_HOME:
                if (ctrl) {
                    if (shift) {
                        AddRange(m_anchor, 0);
                        m_anchor = 0;
                        m_extending = false;
                        Owner().InvalidateAll();
                    } else {
                        SelectOnly(0);
                    }
                    ScrollIntoView(0);
                }
                return true;
            case plat::VK_UP:
                if (FirstSelected() - 1 >= 0) {
                    SelectOnly(FirstSelected() - 1);
                    return true;
                }
                return false;
            case plat::VK_DOWN:
                if (LastSelected() + 1 < count) {
                    SelectOnly(LastSelected() + 1);
                    return true;
                }
                return false;
            case 'A':
                if (!ctrl) {
                    return false;
                }
                Clear();
                // Nothing to store for an empty list, so that no range below line 0 exists.
                if (count > 0) {
                    AddRange(0, count - 1);
                }
                Owner().InvalidateAll();
                return true;
            default:
                return false;
        }
    }

    // Ranges sorted by first line, overlapping or touching ones merged.
    void Normalise() {
        // This pass does not sort: it needs ranges already ordered by first line, which AddRange
        // keeps by its choice of insertion place and RemoveRange by copying in order.
        std::vector<Range> merged;
        merged.reserve(m_ranges.size());
        for (const Range& r : m_ranges) {
            // The + 1 joins ranges that merely touch, so 3-4 and 5-6 become 3-6.
            if (!merged.empty() && r.first <= merged.back().last + 1 && r.last + 1 >= merged.back().first) {
                merged.back().first = std::min(merged.back().first, r.first);
                merged.back().last = std::max(merged.back().last, r.last);
            } else {
                merged.push_back(r);
            }
        }
        m_ranges = std::move(merged);
    }

    std::vector<Range> m_ranges;
    int64_t m_anchor = 0;
    // The far end of the latest shift-click, read only while m_extending is set.
    int64_t m_extensionEnd = 0;
    bool m_extending = false;
    // Set by range edits, even ones that alter no line, and reset as SelectLine and HandleKey
    // finish; list methods called during those two can still see it set.
    bool m_changed = false;
};

}  // namespace vuna
