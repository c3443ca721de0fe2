#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/MessageParams.h"
#include "toolkit/CachedArray.h"
#include "toolkit/SelectionBlock.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {

using SelectionBlocks = CachedArray<SelectionBlock, 128>;

// The moves of the selected lines one step up or down, each (from, to) in the order to apply
// them, and the lines selected afterwards in the order to select them.
struct SelectionMoves {
    std::vector<std::pair<int64_t, int64_t>> moves;
    std::vector<int64_t> selected;
};
// A block of selected lines packed against the edge stays; every other selected line moves one
// step past its neighbour, and none overtakes another. count is the number of lines.
SelectionMoves ComputeSelectionMoves(const std::vector<int64_t>& ascending, int64_t count, bool down);

// The id of "FileList::UpdateList", which the file list sends its parent after its selection
// changed; registered on the first call and kept for the process.
plat::MsgId FileListUpdateMessageId();

// The block operations behind the mixin. Blocks are sorted by first; once merged no two overlap
// or touch and none is marked empty, so a line lies in at most one block.

// The index of the block that holds line, found by binary search; the count when none does.
uint64_t FindSelectionBlock(const SelectionBlocks& blocks, int64_t line);
// Inserted before the first block that starts after it, which keeps the order; false when the
// array cannot grow (nothing changes then).
bool InsertSelectionBlock(SelectionBlocks& blocks, SelectionBlock block);
// Joins neighbours that overlap or touch and drops the blocks marked empty.
void MergeSelectionBlocks(SelectionBlocks& blocks);
// Takes the lines of range out of every block, splitting the one that holds the whole range; the
// blocks that fall empty are marked for the next merge.
void RemoveSelectionRange(SelectionBlocks& blocks, SelectionBlock range);
// Every line of every block, ascending.
std::vector<int64_t> SelectionBlockLines(const SelectionBlocks& blocks);
// Repaints the selected lines of range that some pane of control shows. The cost follows the
// rows shown, not the size of the blocks.
void InvalidateShownSelection(TreeListControlCore& control, const SelectionBlocks& blocks,
                              SelectionBlock range);

// The selection mixin of a list with a focus line, an anchor line and any number of selected
// lines kept as blocks. T derives from CTreeListView<T> and from this; the mixin reaches the
// control through T. After every change T hears of it: through NotifyListUpdated() when T has
// one, else through FocusChanged.
template <class T>
class FocusAndSelectionHandler : public SelectionBlocks {
public:
    // The click selection: plain selects only the line, extend (Shift) selects the lines from the
    // anchor to it when the anchor is selected and deselects them when not, toggle (Ctrl) flips
    // it. The anchor and the focus move to the line, and the focus is scrolled into view. The
    // second argument is not read.
    void SelectLine(int64_t line, int32_t, bool extend, bool toggle) {
        line = std::min(line, Control().Layout().lineCount - 1);
        if (line < 0) {
            return;
        }
        if (!extend && !toggle) {
            ClearSelection(true);
        }
        if (line == m_focusLine && !toggle) {
            return;
        }
        if (m_focusLine < 0) {
            Control().InvalidateLines(line, line);
        } else {
            Control().InvalidateLines(std::min(m_focusLine, line), std::max(m_focusLine, line));
        }
        if (extend) {
            const SelectionBlock range{std::min(m_anchorLine, line), std::max(m_anchorLine, line)};
            if (IsLineSelected(m_anchorLine)) {
                SelectBlock(range);
            } else {
                DeselectRange(range);
            }
            m_anchorLine = line;
            FocusLine(line);
        } else if (toggle) {
            m_anchorLine = line;
            if (IsLineSelected(line)) {
                DeselectRange({line, line});
            } else {
                SelectBlock({line, line});
            }
            FocusLine(m_count > 0 ? line : -1);
        } else {
            SelectBlock({line, line});
            m_anchorLine = line;
            FocusLine(m_count > 0 ? line : -1);
        }
        NotifySelectionChanged();
    }

    bool IsLineSelected(int64_t line) const { return FindSelectionBlock(*this, line) < m_count; }

    // With anything selected: the selected lines repainted (when redraw), the blocks freed, no
    // focus, the change notification, no anchor. With nothing selected nothing happens.
    void ClearSelection(bool redraw) {
        if (m_count == 0) {
            return;
        }
        if (redraw) {
            InvalidateShownSelection(Control(), *this, {0, INT64_MAX});
        }
        m_focusLine = -1;
        Clear();
        NotifySelectionChanged();
        m_anchorLine = -1;
    }

    void DeselectRange(SelectionBlock range) {
        InvalidateShownSelection(Control(), *this, range);
        RemoveSelectionRange(*this, range);
        MergeBlocks();
    }

    std::vector<int64_t> GetSelectedLines() const { return SelectionBlockLines(*this); }

    void MergeBlocks() { MergeSelectionBlocks(*this); }

    SelectionMoves MoveSelectionUp() const {
        return ComputeSelectionMoves(GetSelectedLines(), ControlConst().Layout().lineCount, false);
    }
    SelectionMoves MoveSelectionDown() const {
        return ComputeSelectionMoves(GetSelectedLines(), ControlConst().Layout().lineCount, true);
    }

protected:
    FocusAndSelectionHandler() = default;

    // -1: none.
    int64_t m_focusLine = -1;
    int64_t m_anchorLine = -1;

private:
    TreeListControlCore& Control() { return static_cast<T&>(*this); }
    const TreeListControlCore& ControlConst() const { return static_cast<const T&>(*this); }

    void SelectBlock(SelectionBlock block) {
        if (InsertSelectionBlock(*this, block)) {
            Control().InvalidateLines(block.first, block.last);
            MergeBlocks();
        }
    }

    // The least scroll of the active pane that shows the line.
    void FocusLine(int64_t line) {
        m_focusLine = line;
        if (line < 0) {
            return;
        }
        const TreeListLayout& layout = Control().Layout();
        if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) {
            return;
        }
        const TreeListPane& pane = layout.panes[size_t(layout.activePane)];
        if (line < pane.topLine) {
            Control().SetTopLine(line, -1);
        } else if (line >= pane.topLine + pane.visibleLines) {
            Control().SetTopLine(line - pane.visibleLines + 1, -1);
        }
    }

    void NotifySelectionChanged() {
        T& list = static_cast<T&>(*this);
        if constexpr (requires { list.NotifyListUpdated(); }) {
            list.NotifyListUpdated();
        } else {
            list.NotifyFocusChanged();
        }
    }
};

}  // namespace vuna
