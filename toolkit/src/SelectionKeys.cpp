/*
 * Turns a navigation key into a requested line, counted from the selected line or taken from the
 * list's ends.
 */
#include "SelectionKeys.h"

#include "platform/core/Keys.h"

namespace vuna {

std::optional<int64_t> NavigationTarget(uint32_t key, int64_t selected, const TreeListLayout& layout) {
    // Stays 0 without a valid active pane, so Page Up and Page Down then return the selected line
    // itself.
    int64_t page = 0;
    if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size()) {
        page = layout.panes[size_t(layout.activePane)].visibleLines;
    }
    switch (key) {
        case plat::VK_PRIOR:
            return selected - page;
        case plat::VK_NEXT:
            return selected + page;
        case plat::VK_END:
            return layout.lineCount - 1;
        case plat::VK_HOME:
            return 0;
        case plat::VK_UP:
            return selected - 1;
        case plat::VK_DOWN:
            return selected + 1;
        default:
            return std::nullopt;
    }
}

}  // namespace vuna
