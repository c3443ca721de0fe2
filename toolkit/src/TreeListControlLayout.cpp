// The geometry of the tree-list: metrics, scroll-bar decision, panes, scroll positions and the
// line-buffer pool.
#include <algorithm>
#include <climits>

#include "platform/Bitmap.h"
#include "platform/Codes.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "platform/LogFont.h"
#include "platform/MulDiv.h"
#include "platform/Painting.h"
#include "platform/Styles.h"
#include "platform/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {

namespace {

// What decides whether the whole window is repainted after a layout.
struct Geometry {
    plat::Rect innerRect, clientRect, hScrollRect, headerRect, vScrollRect;
    bool headerVisible, splitEnabled, vScrollVisible, hScrollVisible;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

Geometry TakeGeometry(const TreeListLayout& l) {
    return {l.innerRect,     l.clientRect,   l.hScrollRect,    l.headerRect,    l.vScrollRect,
            l.headerVisible, l.splitEnabled, l.vScrollVisible, l.hScrollVisible};
}

void CountRows(TreeListPane& pane, int32_t lineHeight) {
    const int32_t h = pane.rect.Height();
    pane.visibleLines = h / lineHeight;
    pane.visibleLinesPartial = (h + lineHeight - 1) / lineHeight;
}

bool Shows(const TreeListPane& pane, int64_t line) {
    return pane.topLine <= line && line < pane.topLine + pane.visibleLinesPartial;
}

}  // namespace

void TreeListControlCore::InitializeMetrics() {
    if (!m_metricsValid) {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        const ScreenDpi& dpi = appearance.GetScreenDpi();
        m_layout.cellInset = plat::MulDiv(6, dpi.horizontal, 96);
        m_layout.lineHeight = appearance.GetMetrics().lineHeight;
        m_layout.headerHeight = appearance.GetMetrics().lineHeight;
        plat::LogFont logFont;
        if (m_font && *m_font && plat::GetObject(*m_font, &logFont)) {
            m_layout.fontHeight =
                plat::MulDiv(-plat::MulDiv(logFont.height, dpi.vertical, 72), 96, dpi.vertical);
            const int32_t spacing = plat::MulDiv(m_layout.lineSpacing, dpi.vertical, 96);
            m_layout.lineHeight = m_layout.fontHeight + spacing;
            m_layout.textOffset = std::max(spacing / 2, 0);
        }
        // A cell-height font makes fontHeight negative; the layout divides by the row height.
        m_layout.lineHeight = std::max(m_layout.lineHeight, 1);
        m_layout.headerHeight = std::max(m_layout.headerHeight, 0);
        if (!m_imageList) {
            m_imageList = appearance.GetImageList();
            m_iconSize = {};
            if (m_imageList && *m_imageList) {
                plat::ImageList_GetIconSize(*m_imageList, &m_iconSize.cx, &m_iconSize.cy);
            }
        }
        m_layout.themeIconSize = appearance.GetIconSize();
        m_metricsValid = true;
    }
    UpdateLayout(-1, false);
}

void TreeListControlCore::UpdateLayout(int64_t lineCount, bool followEnd) {
    TreeListLayout& l = m_layout;
    if (!IsWindow()) {
        // Nothing to lay out yet: the window's creation does it.
        if (lineCount != -1) {
            l.lineCount = std::max<int64_t>(lineCount, 0);
        }
        return;
    }
    ++m_layoutDepth;
    const Geometry previous = TakeGeometry(l);
    const int64_t oldCount = l.lineCount;
    if (lineCount != -1) {
        l.lineCount = std::max<int64_t>(lineCount, 0);
    }
    l.lineHeight = std::max(l.lineHeight, 1);
    for (TreeListPane& pane : l.panes) {
        pane.layout = &l;
    }
    if (followEnd) {
        MarkPanesAtEnd();
    }
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_memDC && IsWindow()) {
        plat::DeviceContext* dc = plat::GetDC(hwnd);
        m_memDC = plat::CreateCompatibleDC(dc);
        plat::ReleaseDC(hwnd, dc);
    }
    if (IsWindow()) {
        const plat::Rect window = plat::GetWindowRect(hwnd);
        l.clientRect = {0, 0, window.Width(), window.Height()};
        const uint32_t style = uint32_t(plat::GetWindowLong(hwnd, plat::GWL_STYLE));
        l.hasBorder = (style & plat::WS_BORDER) != 0;
        l.borderWidth = l.hasBorder ? 1 : 0;
    }
    const int32_t bx = std::min(l.borderWidth, l.clientRect.Width() / 2);
    const int32_t by = std::min(l.borderWidth, l.clientRect.Height() / 2);
    l.innerRect = {l.clientRect.left + bx, l.clientRect.top + by, l.clientRect.right - bx,
                   l.clientRect.bottom - by};

    const int32_t oldWidth = l.columnsWidth;
    if (TreeListHasStretchColumn(l)) {
        TreeListFitColumns(l);
    } else {
        l.columnsWidth = TreeListColumnsWidth(l, INT_MAX);
    }
    if (l.columnsWidth != oldWidth) {
        m_columnsChanged = true;
    }
    l.columnsWidthSum = TreeListColumnsWidth(l, INT_MAX);
    if (m_columnsChanged) {
        InvalidateAll();
    }

    plat::Rect below = l.innerRect;
    if (l.headerVisible) {
        const plat::Rect header{l.innerRect.left, l.innerRect.top,
                                std::max(l.columnsWidth, l.clientRect.Width()),
                                l.innerRect.top + l.headerHeight};
        below.top += l.headerHeight;
        if (header != l.headerRect) {
            l.headerRect = header;
            BitmapHasSize(m_headerBitmap, header.Width(), header.Height());
        }
        l.columnsRect = l.headerRect;
    } else {
        l.headerRect = {0, 0, l.innerRect.right, 0};
        l.columnsRect = {};
    }
    l.listRect = below;
    l.innerRect = LayoutScrollBars(below);
    LayoutPanes(l.innerRect);
    UpdateHorizontalScroll(false);
    if (followEnd) {
        FollowEndInMarkedPanes();
    }
    if (UpdateHorizontalScroll(true)) {
        InvalidateAll();
        if (IsWindow()) {
            plat::RedrawWindow(hwnd, &l.clientRect, plat::RDW_INVALIDATE);
        }
    }
    UpdatePaintResources();
    --m_layoutDepth;
    if (!IsWindow()) {
        return;
    }
    if (TakeGeometry(l) != previous) {
        plat::InvalidateRect(hwnd, nullptr, true);
        return;
    }
    if (l.lineCount > oldCount) {
        InvalidateLines(oldCount, l.lineCount);
    } else if (l.lineCount < oldCount) {
        for (const TreeListPane& pane : l.panes) {
            if (pane.visibleLinesPartial <= l.lineCount) {
                continue;
            }
            const int64_t y = (l.lineCount - pane.topLine) * l.lineHeight;
            if (y < pane.clipRect.Height()) {
                const plat::Rect r{pane.rect.left, pane.rect.top + int32_t(y), pane.rect.right,
                                   pane.clipRect.bottom};
                plat::InvalidateRect(hwnd, &r, true);
            }
        }
    }
}

namespace {

struct BarDecision {
    bool vertical = false;
    bool horizontal = false;
    int32_t right = 0;
    int32_t bottom = 0;
};

BarDecision DecideBars(const TreeListLayout& l, const plat::Rect& area) {
    const int32_t t = TreeListScrollBarThickness(l);
    const bool many = l.panes.size() > 1;
    const int64_t content = int64_t(l.lineHeight) * l.lineCount;
    const bool stretch = TreeListHasStretchColumn(l);
    BarDecision d;
    d.vertical = many || area.Height() < content;
    d.right = area.right - (d.vertical ? t : 0);
    d.horizontal = !stretch && d.right - area.left < l.columnsWidth;
    d.bottom = area.bottom - (d.horizontal ? t : 0);
    if (!d.vertical) {
        d.vertical = many || area.Height() - (d.horizontal ? t : 0) < content;
        if (d.vertical) {
            d.right -= t;
        }
    }
    if (!d.horizontal) {
        d.horizontal = !stretch && d.right - area.left < l.columnsWidth;
        if (d.horizontal) {
            d.bottom -= t;
        }
    }
    return d;
}

}  // namespace

plat::Rect TreeListControlCore::LayoutScrollBars(const plat::Rect& area) {
    TreeListLayout& l = m_layout;
    const int32_t t = TreeListScrollBarThickness(l);
    l.hScrollDirty = true;
    const BarDecision d = DecideBars(l, area);
    l.vScrollVisible = d.vertical;
    l.hScrollVisible = d.horizontal;
    l.vScrollRect = d.vertical ? plat::Rect{d.right, area.top, d.right + t, d.bottom} : plat::Rect{};
    l.hScrollStrip = d.horizontal ? plat::Rect{area.left, d.bottom, d.right, d.bottom + t} : plat::Rect{};
    if (TreeListHasStretchColumn(l)) {
        TreeListFitColumns(l);
    }
    const int32_t w = l.innerRect.Width();
    if (l.hScrollPos + w > l.columnsWidth) {
        l.hScrollPos = std::max(l.columnsWidth - w, 0);
    }
    l.visibleWidth = w;
    return {area.left, area.top, d.right, d.bottom};
}

bool TreeListControlCore::ScrollBarsWouldChange(const plat::Rect& area) const {
    const BarDecision d = DecideBars(m_layout, area);
    return d.vertical != m_layout.vScrollVisible || d.horizontal != m_layout.hScrollVisible;
}

plat::Rect TreeListControlCore::LayoutPanes(const plat::Rect& area) {
    TreeListLayout& l = m_layout;
    const int32_t lh = l.lineHeight;
    const int32_t gap = plat::MulDiv(4, AppearanceManager::GetInstance().GetScreenDpi().vertical, 96);
    int32_t y = area.top;
    for (size_t i = 0; i < l.panes.size(); ++i) {
        TreeListPane& pane = l.panes[i];
        pane.index = int32_t(i);
        pane.layout = &l;
        pane.rect = {area.left, y, area.right, y + pane.visibleLines * lh};
        y += pane.rect.Height() + gap;
        CountRows(pane, lh);
    }
    auto extendLast = [&] {
        TreeListPane& last = l.panes.back();
        last.rect.bottom = area.bottom;
        CountRows(last, lh);
    };
    extendLast();
    while (l.panes.size() > 1 && l.panes.back().visibleLines <= 0 && m_splitterDrag < 0) {
        l.panes.pop_back();
        if (IsWindow()) {
            plat::InvalidateRect(GetHwnd(), nullptr, true);
        }
        l.activePane = std::min(l.activePane, int32_t(l.panes.size()) - 1);
        extendLast();
        if (IsWindow()) {
            plat::InvalidateRect(GetHwnd(), nullptr, true);
        }
    }
    for (TreeListPane& pane : l.panes) {
        if (pane.topLine + pane.visibleLines > l.lineCount) {
            pane.topLine = std::max<int64_t>(l.lineCount - pane.visibleLines, 0);
        }
        pane.clipRect = pane.rect;
        TreeListLayoutPaneScrollBar(pane);
    }
    return area;
}

bool TreeListControlCore::UpdateHorizontalScroll(bool check) {
    TreeListLayout& l = m_layout;
    if (check && m_layoutDepth < 2 && ScrollBarsWouldChange(l.listRect)) {
        UpdateLayout(-1, false);
        return true;
    }
    struct Bars {
        plat::Rect strip, thumb;
    };
    std::vector<Bars> before;
    before.reserve(l.panes.size());
    for (const TreeListPane& pane : l.panes) {
        before.push_back({pane.scrollStrip, pane.thumbRect});
    }
    const plat::Rect oldHScroll = l.hScrollRect;
    const int32_t t = TreeListScrollBarThickness(l);
    const int32_t button = l.scrollBarSize;
    if (l.hScrollVisible) {
        l.hScrollRect = {l.listRect.left, l.listRect.bottom - button,
                         l.listRect.right - (l.vScrollVisible ? t : 0), l.listRect.bottom};
        const int32_t inset = std::min(l.hScrollRect.Width() / 2, button);
        l.hTrackRect = l.hScrollRect;
        l.hTrackRect.left += inset;
        l.hTrackRect.right -= inset;
    }
    if (l.vScrollVisible) {
        for (TreeListPane& pane : l.panes) {
            TreeListLayoutPaneScrollBar(pane);
        }
    } else if (l.hScrollVisible) {
        for (TreeListPane& pane : l.panes) {
            pane.scrollStrip = pane.trackRect = pane.thumbRect = {};
            pane.upButtonRect = pane.downButtonRect = pane.splitBoxRect = {};
        }
    } else if (!l.panes.empty()) {
        l.panes.front().scrollStrip = {};
    }
    if (l.hScrollVisible) {
        l.hScrollStrip = l.hScrollRect;
        l.hScrollStrip.right = l.clientRect.right;
        const int32_t rowWidth = l.innerRect.Width();
        const int32_t track = l.hTrackRect.Width();
        const double ratio = l.columnsWidth > 0 ? std::min(1.0, double(rowWidth) / l.columnsWidth) : 1.0;
        const int32_t length = std::max(button, int32_t(track * ratio));
        l.hThumbRect = {l.hScrollRect.left + button, l.hScrollRect.top, l.hScrollRect.left + button + length,
                        l.hScrollRect.bottom};
        const int32_t range = l.columnsWidth - rowWidth;
        if (range > 0) {
            l.hThumbRect.Offset(int32_t(int64_t(track - length) * l.hScrollPos / range), 0);
        }
    }
    bool changed = before.size() != l.panes.size();
    for (size_t i = 0; !changed && i < l.panes.size(); ++i) {
        changed = l.panes[i].scrollStrip != before[i].strip;
    }
    const plat::Hwnd hwnd = GetHwnd();
    const bool window = IsWindow();
    if (!m_scrollMarkers.empty() && window) {
        plat::InvalidateRect(hwnd, &l.vScrollRect, true);
    }
    if (changed || l.hScrollRect != oldHScroll) {
        return true;
    }
    for (size_t i = 0; i < l.panes.size() && window; ++i) {
        const plat::Rect& now = l.panes[i].thumbRect;
        const plat::Rect& old = before[i].thumb;
        if (now == old) {
            continue;
        }
        const plat::Rect r = old.IsEmpty() ? now : now.IsEmpty() ? old : plat::Rect::Union(now, old);
        plat::InvalidateRect(hwnd, &r, true);
    }
    return false;
}

void TreeListControlCore::RemoveEmptyPanes() {
    TreeListLayout& l = m_layout;
    bool removed = false;
    for (size_t i = l.panes.size(); i-- > 0;) {
        if (l.panes.size() > 1 && l.panes[i].rect.Height() <= 0) {
            l.panes.erase(l.panes.begin() + std::ptrdiff_t(i));
            removed = true;
            if (IsWindow()) {
                plat::InvalidateRect(GetHwnd(), nullptr, true);
            }
            l.activePane = std::min(l.activePane, int32_t(l.panes.size()) - 1);
        }
    }
    if (removed) {
        l.activePane = std::min(l.activePane, int32_t(l.panes.size()) - 1);
        UpdateLayout(-1, false);
    }
}

plat::Rect TreeListControlCore::GetLineRect(int64_t line, int32_t pane) const {
    const TreeListLayout& l = m_layout;
    if (pane < 0) {
        pane = l.activePane;
    }
    pane = std::clamp(pane, 0, int32_t(l.panes.size()) - 1);
    const TreeListPane& p = l.panes[size_t(pane)];
    // 64 bits: a list of more than 2^31 lines still gets its rows' rectangles right.
    const int64_t top = int64_t(p.rect.top) + (line - p.topLine) * l.lineHeight;
    const int32_t y = int32_t(std::clamp<int64_t>(top, INT_MIN / 2, INT_MAX / 2));
    return {0, y, l.innerRect.Width(), y + l.lineHeight};
}

void TreeListControlCore::MarkPanesAtEnd() {
    const int64_t last = std::max<int64_t>(m_layout.lineCount - 1, 0);
    for (TreeListPane& pane : m_layout.panes) {
        pane.atEnd = Shows(pane, last);
    }
}

void TreeListControlCore::FollowEndInMarkedPanes() {
    for (size_t i = 0; i < m_layout.panes.size(); ++i) {
        if (m_layout.panes[i].atEnd) {
            SetTopLine(m_layout.lineCount - m_layout.panes[i].visibleLines, int32_t(i));
        }
    }
}

// Scroll positions --------------------------------------------------------------------------------

void TreeListControlCore::SetTopLine(int64_t line, int32_t pane) {
    TreeListLayout& l = m_layout;
    if (pane < 0) {
        pane = l.activePane;
    }
    if (pane < 0 || size_t(pane) >= l.panes.size()) {
        return;
    }
    TreeListPane& p = l.panes[size_t(pane)];
    const int64_t max = l.lineCount - p.visibleLines;
    const int64_t top = line <= 0 || max <= 0 ? 0 : std::min(line, max);
    if (top == p.topLine) {
        return;
    }
    p.topLine = top;
    const int32_t index = p.index;
    UpdateHorizontalScroll(true);
    if (IsWindow() && size_t(pane) < l.panes.size()) {
        plat::InvalidateRect(GetHwnd(), &l.panes[size_t(pane)].rect, true);
    }
    TreeListEvent event;
    event.kind = TreeListEventKind::TopLineChanged;
    event.line = top;
    event.pane = index;
    event.tracking = event.tracking2 = m_autoScrollTimer > 0 || m_thumbDrag >= 0;
    DispatchEvent(event);
}

void TreeListControlCore::SetHorizontalOffset(int32_t offset) {
    TreeListLayout& l = m_layout;
    l.hScrollDirty = true;
    const int32_t max = l.columnsWidth - l.innerRect.Width();
    int32_t pos = std::min(std::max(offset, 0), max);
    if (pos < 0) {
        pos = 0;
    }
    if (pos == l.hScrollPos) {
        return;
    }
    l.hScrollPos = pos;
    UpdateHorizontalScroll(true);
    if (IsWindow()) {
        for (const plat::Rect* r : {&l.innerRect, &l.hScrollRect, &l.headerRect}) {
            plat::InvalidateRect(GetHwnd(), r, true);
        }
    }
    m_lineBuffers.clear();
    for (PaintBuffer* b = m_bufferTail; b; b = b->next) {
        ResetPaintBufferCache(*b);
    }
    InvalidateAll();
}

void TreeListControlCore::SetLineCount(int64_t count) {
    if (count == m_layout.lineCount) {
        return;
    }
    for (TreeListPane& pane : m_layout.panes) {
        pane.atEnd = pane.followEnd;
    }
    UpdateLayout(count, false);
    for (size_t i = 0; i < m_layout.panes.size(); ++i) {
        if (m_layout.panes[i].atEnd) {
            SetTopLine(m_layout.lineCount - m_layout.panes[i].visibleLines, int32_t(i));
        }
    }
}

void TreeListControlCore::EnsureLineVisible(int64_t line, int32_t pane) {
    if (m_layout.panes.empty()) {
        return;
    }
    pane = pane < 0 ? m_layout.activePane : std::min(pane, int32_t(m_layout.panes.size()) - 1);
    if (pane < 0 || size_t(pane) >= m_layout.panes.size()) {
        return;
    }
    const TreeListPane& p = m_layout.panes[size_t(pane)];
    if (line < p.topLine) {
        SetTopLine(line, p.index);
    } else if (line >= p.topLine + p.visibleLines) {
        SetTopLine(line - p.visibleLines + 1, p.index);
    }
}

// Columns -----------------------------------------------------------------------------------------

void TreeListControlCore::SetColumnWidth(int32_t column, int32_t width) {
    auto& columns = m_layout.columns;
    if (column < 0 || size_t(column) >= columns.size()) {
        return;
    }
    const bool stretchBefore = std::any_of(columns.begin(), columns.begin() + column + 1,
                                           [](const TreeListColumn& c) { return c.stretch != 0; });
    if (stretchBefore && size_t(column) + 1 < columns.size()) {
        TreeListColumn& next = columns[size_t(column) + 1];
        int32_t d = width - columns[size_t(column)].width;
        if (d > 0) {
            d = std::min(d, next.width);
        }
        next.width -= d;
        columns[size_t(column)].width += d;
    } else {
        columns[size_t(column)].width = width;
    }
    ColumnWidthsChanged();
}

void TreeListControlCore::ColumnWidthsChanged() {
    const int32_t old = m_layout.columnsWidth;
    if (TreeListHasStretchColumn(m_layout)) {
        TreeListFitColumns(m_layout);
    } else {
        m_layout.columnsWidth = TreeListColumnsWidth(m_layout, INT_MAX);
    }
    if (m_layout.columnsWidth != old) {
        m_columnsChanged = true;
    }
    UpdateLayout(-1, false);
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), &m_layout.headerRect, true);
    }
}

// The line-buffer pool ----------------------------------------------------------------------------

bool TreeListControlCore::PaintBuffersValid() const {
    const int32_t height = m_layout.innerRect.Height();
    const uint64_t needed = height > 0 ? uint64_t(height / m_layout.lineHeight + 1) : 0;
    if (m_bufferCount != needed || needed == 0 || !m_bufferHead) {
        return false;
    }
    const PaintBuffer& head = *m_bufferHead;
    if (head.width != m_layout.visibleWidth || head.height != m_layout.lineHeight) {
        return false;
    }
    // A buffer gets its bitmap at its first render; until then its size fields speak for it.
    plat::BitmapInfo info;
    return !head.bitmap ||
           (plat::GetObject(head.bitmap, &info) && info.width == head.width && info.height == head.height);
}

void TreeListControlCore::UpdatePaintBuffers() {
    if (PaintBuffersValid()) {
        return;
    }
    const int32_t height = m_layout.innerRect.Height();
    const uint64_t needed = height > 0 ? uint64_t(height / m_layout.lineHeight + 1) : 0;
    auto unmap = [&](PaintBuffer* b) {
        const auto it = m_lineBuffers.find(b->line);
        if (it != m_lineBuffers.end() && it->second == b) {
            m_lineBuffers.erase(it);
        }
    };
    while (m_bufferCount > needed && m_bufferTail) {
        PaintBuffer* b = m_bufferTail;
        unmap(b);
        m_bufferTail = b->next;
        if (m_bufferTail) {
            m_bufferTail->previous = nullptr;
        } else {
            m_bufferHead = nullptr;
        }
        --m_bufferCount;
        ReleasePaintBuffer(*b);
        delete b;
    }
    while (m_bufferCount < needed) {
        auto* b = new PaintBuffer;
        InitPaintBuffer(*b, GetHwnd(), m_layout.visibleWidth, m_layout.lineHeight);
        InvalidatePaintBuffer(*b, true);
        b->next = m_bufferTail;
        if (m_bufferTail) {
            m_bufferTail->previous = b;
        } else {
            m_bufferHead = b;
        }
        m_bufferTail = b;
        ++m_bufferCount;
    }
    for (PaintBuffer* b = m_bufferHead; b; b = b->previous) {
        const bool shown = std::any_of(m_layout.panes.begin(), m_layout.panes.end(),
                                       [&](const TreeListPane& p) { return Shows(p, b->line); });
        bool keep = false;
        if (!shown) {
            unmap(b);
        } else {
            keep = m_lineBuffers.count(b->line) != 0;
        }
        ResizePaintBuffer(*b, m_layout.visibleWidth, m_layout.lineHeight, keep);
    }
}

}  // namespace vuna
