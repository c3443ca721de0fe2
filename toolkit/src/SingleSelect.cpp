/*
 * Moves the one selected line of a list and keeps it in view. Clicks and navigation keys are
 * turned into a target line, which SelectSingleLine clamps, stores through the caller's reference,
 * repaints and scrolls to before it notifies the control. The selection belongs to the caller, and
 * -1 stands for none.
 */
#include "toolkit/SingleSelect.h"

#include <algorithm>

#include "platform/core/Keys.h"
#include "toolkit/TreeListControlCore.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {

void SelectSingleLine(TreeListControlCore& control, int64_t& selected, int64_t line) {
    // Compared before clamping: a request past the end repaints and notifies even when it lands
    // on the line already selected.
    if (line == selected) {
        return;
    }
    const TreeListLayout& layout = control.Layout();
    const int64_t count = layout.lineCount;
    if (count <= 0) {
        line = -1;
    } else if (line < 0) {
        line = 0;
    } else if (line >= count) {
        line = count - 1;
    }
    // The old line is invalidated before selected is overwritten, as its number is lost
    // afterwards.
    if (selected >= 0) {
        control.InvalidateLine(selected, -1);
    }
    selected = line;
    const int32_t active = layout.activePane;
    if (line >= 0) {
        control.InvalidateLine(line, -1);
        if (active >= 0 && size_t(active) < layout.panes.size()) {
            const TreeListPane& pane = layout.panes[size_t(active)];
            if (line < pane.topLine) {
                control.SetTopLine(line, pane.index);
            } else if (line >= pane.topLine + pane.visibleLines) {
                control.SetTopLine(line - pane.visibleLines + 1, pane.index);
            }
        }
    }
    control.NotifyFocusChanged();
}

bool MoveSingleSelectionByEvent(TreeListControlCore& control, int64_t& selected, const TreeListEvent& event) {
    if (event.alt) {
        return false;
    }
    const TreeListLayout& layout = control.Layout();
    const int64_t count = layout.lineCount;
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
        case TreeListEventKind::DoubleClick:
        case TreeListEventKind::EditRequest:
            if (event.line >= 0 && event.line < count) {
                SelectSingleLine(control, selected, event.line);
            }
            // False even after a selection, so that the caller can go on handling the click.
            return false;
        case TreeListEventKind::KeyDown:
            break;
        default:
            return false;
    }
    int64_t page = 1;
    const int32_t active = layout.activePane;
    if (active >= 0 && size_t(active) < layout.panes.size()) {
        // At least one line, so that paging still moves in a pane too low to show a whole line.
        page = std::max<int64_t>(layout.panes[size_t(active)].visibleLines, 1);
    }
    int64_t target = 0;
    switch (uint32_t(event.value)) {
        case plat::VK_PRIOR:
            target = selected - page;
            break;
        case plat::VK_NEXT:
            target = selected + page;
            break;
        case plat::VK_END:
            target = count - 1;
            break;
        case plat::VK_HOME:
            target = 0;
            break;
        case plat::VK_UP:
            target = selected - 1;
            break;
        case plat::VK_DOWN:
            target = selected + 1;
            break;
        default:
            return false;
    }
    SelectSingleLine(control, selected, target);
    return true;
}

}  // namespace vuna
