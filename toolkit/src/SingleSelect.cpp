#include "toolkit/SingleSelect.h"

#include "toolkit/TreeListControlCore.h"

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

}  // namespace vuna
