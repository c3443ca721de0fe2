#include "toolkit/TreeListLayout.h"

#include <algorithm>

#include "platform/core/MulDiv.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

TreeListLayout& InitTreeListLayout(TreeListLayout& layout) {
    const int32_t dpi = AppearanceManager::GetInstance().GetScreenDpi().horizontal;
    layout = TreeListLayout();
    layout.cellInset = plat::MulDiv(6, dpi, 96);
    layout.scrollBarSize = plat::MulDiv(16, dpi, 96);
    layout.splitBoxHeight = layout.splitEnabled ? plat::MulDiv(9, dpi, 96) : 0;
    return layout;
}

void DestroyTreeListLayout(TreeListLayout& layout) {
    layout.columns.clear();
    layout.columns.shrink_to_fit();
    layout.panes.clear();
    layout.panes.shrink_to_fit();
}

int32_t TreeListColumnsWidth(const TreeListLayout& layout, int32_t index) {
    const size_t end = std::min(size_t(std::max(index, 0)), layout.columns.size());
    int32_t x = 0;
    for (size_t i = 0; i < end; ++i) {
        x += layout.columns[i].width;
    }
    return x;
}

plat::Rect TreeListColumnSpanRect(const TreeListLayout& layout, int32_t first, int32_t count, bool scrolled) {
    plat::Rect r{TreeListColumnsWidth(layout, first), 0, TreeListColumnsWidth(layout, first + count),
                 layout.lineHeight};
    if (scrolled) {
        r.Offset(-layout.hScrollPos, 0);
    }
    return r;
}

bool TreeListHasStretchColumn(const TreeListLayout& layout) {
    return std::any_of(layout.columns.begin(), layout.columns.end(),
                       [](const TreeListColumn& c) { return c.stretch != 0; });
}

int32_t TreeListScrollBarThickness(const TreeListLayout& layout) {
    return layout.scrollBarSize * layout.scrollBarScale / 10;
}

void TreeListFitColumns(TreeListLayout& layout) {
    const int32_t bar = layout.vScrollVisible ? TreeListScrollBarThickness(layout) : 0;
    layout.columnsWidth = layout.innerRect.Width() - bar;
    int32_t remaining = layout.columnsWidth;
    int32_t stretching = 0;
    for (const TreeListColumn& c : layout.columns) {
        if (c.stretch) {
            ++stretching;
        } else {
            remaining -= c.width;
        }
    }
    if (stretching == 0) {
        return;
    }
    const int32_t share = remaining / stretching;
    for (TreeListColumn& c : layout.columns) {
        if (c.stretch) {
            c.width = share;
        }
    }
}

void TreeListLayoutPaneScrollBar(TreeListPane& pane) {
    if (!pane.layout) {
        return;
    }
    const TreeListLayout& layout = *pane.layout;
    const int64_t lines = layout.lineCount;
    const int64_t visible = pane.visibleLines;
    const int64_t maxTop = lines - visible;
    if (std::min(maxTop, pane.topLine) < 0) {
        pane.topLine = 0;
    } else if (maxTop < pane.topLine) {
        pane.topLine = maxTop;
    }

    const int32_t thickness = layout.vScrollVisible ? TreeListScrollBarThickness(layout) : 0;
    const int32_t offset = layout.splitEnabled ? layout.splitBoxHeight : 0;
    const plat::Rect& r = pane.rect;
    plat::Rect bar{r.right, r.top, r.right + thickness, r.bottom};
    pane.splitBoxRect = bar;
    pane.splitBoxRect.bottom = r.top + offset;
    bar.top = r.top + offset;
    pane.scrollStrip = bar;

    const int32_t button = layout.scrollBarSize;
    pane.downButtonRect = bar;
    pane.downButtonRect.top = bar.bottom - button;
    pane.upButtonRect = bar;
    pane.upButtonRect.bottom = bar.top + button;
    pane.trackRect = bar;
    pane.trackRect.top = bar.top + button;
    pane.trackRect.bottom = bar.bottom - button;
    pane.thumbRect = pane.trackRect;
    if (lines <= visible) {
        return;
    }

    const int32_t track = pane.trackRect.Height();
    const double ratio = double(visible) / double(lines);
    int32_t length = int32_t(ratio * track);
    if (button > length) {
        pane.thumbProportional = false;
        length = button;
        pane.thumbTravel = int32_t((ratio + 1.0) * (track - button));
    } else {
        pane.thumbProportional = true;
        pane.thumbTravel = track;
    }
    pane.thumbRect.top =
        pane.trackRect.top + int32_t(double(track - length) * double(pane.topLine) / double(maxTop));
    pane.thumbRect.bottom = pane.thumbRect.top + length;
}

int32_t TreeListPaneFromPoint(const TreeListLayout& layout, plat::Point point) {
    if (layout.hScrollVisible && plat::PtInRect(layout.hScrollRect, point)) {
        return layout.activePane;
    }
    for (const TreeListPane& pane : layout.panes) {
        if (plat::PtInRect(pane.scrollStrip, point)) {
            return pane.index;
        }
    }
    return -1;
}

}  // namespace vuna
