// The tree-list's column and pane drags, the pane hit tests they start from, and the cell tip.

#include <algorithm>

#include "platform/Capture.h"
#include "platform/Cursor.h"
#include "platform/MulDiv.h"
#include "platform/Painting.h"
#include "platform/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {
namespace {

void ShowSizeCursor(uint32_t id) { plat::SetCursor(plat::LoadCursor(id)); }

}  // namespace

// Hit tests of the panes -----------------------------------------------------------------------

int32_t TreeListControlCore::PaneDividerAt(plat::Point point) const {
    const TreeListLayout& l = m_layout;
    const int32_t lh = l.lineHeight;
    for (size_t i = 0; i + 1 < l.panes.size(); ++i) {
        plat::Rect band = l.panes[i].rect;
        band.top = band.bottom - lh / 5;
        band.bottom = band.top + (2 * lh) / 5;
        if (plat::PtInRect(band, point)) {
            return int32_t(i);
        }
    }
    return -1;
}

bool TreeListControlCore::IsOnPaneDivider(plat::Point point) const { return PaneDividerAt(point) >= 0; }

bool TreeListControlCore::IsOnSplitBox(plat::Point point) const {
    const TreeListLayout& l = m_layout;
    if (!l.splitEnabled || l.activePane < 0 || size_t(l.activePane) >= l.panes.size()) {
        return false;
    }
    const plat::Rect& strip = l.panes[size_t(l.activePane)].scrollStrip;
    if (strip.IsEmpty() || point.x < strip.left) {
        return false;
    }
    return std::any_of(l.panes.begin(), l.panes.end(), [&](const TreeListPane& pane) {
        return pane.rect.top <= point.y && point.y < pane.rect.top + l.splitBoxHeight;
    });
}

int32_t TreeListControlCore::PaneIndexAtY(plat::Point point) const {
    const auto& panes = m_layout.panes;
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].rect.top <= point.y && point.y <= panes[i].rect.bottom) {
            return int32_t(i);
        }
    }
    return -1;
}

// Column resize ------------------------------------------------------------------------------------

void TreeListControlCore::BeginColumnResize(plat::Point point, int32_t column) {
    ShowSizeCursor(plat::IDC_SIZEWE);
    plat::SetCapture(GetHwnd());
    m_sizingColumn = column;
    m_sizingOffset = TreeListColumnsWidth(m_layout, column);
    // The column's right edge jumps to the pointer at once.
    DragColumnDivider(point, true);
}

bool TreeListControlCore::DragColumnDivider(plat::Point point, bool start) {
    if (m_sizingColumn < 0) {
        return false;
    }
    if (!m_sizingBarRect.IsEmpty()) {
        InvertSizingBar();
    }
    ShowSizeCursor(plat::IDC_SIZEWE);
    const int32_t width = std::max(m_layout.hScrollPos + point.x - m_sizingOffset, 0);
    if (m_hooks.resizeColumn) {
        m_hooks.resizeColumn(*this, m_sizingColumn, width, start);
    } else {
        SetColumnWidth(m_sizingColumn, width);
    }
    UpdateLayout(-1, false);
    InvalidateAll();
    // The rows are repainted before the bar goes over them, or the paint would wipe it out.
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
    const int32_t x = std::max(point.x, m_sizingOffset - m_layout.hScrollPos);
    const int32_t d = plat::MulDiv(2, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
    m_sizingBarRect = {x - d, 0, x + d, m_layout.headerRect.Height()};
    InvertSizingBar();
    return true;
}

// Split and pane divider -----------------------------------------------------------------------------

void TreeListControlCore::BeginSplit(plat::Point point, int32_t pane) {
    ShowSizeCursor(plat::IDC_SIZENS);
    plat::SetCapture(GetHwnd());
    m_splitterDrag = pane;
    // The new pane lies above the divider; the pane split from moves one position on, below it.
    TreeListPane added;
    added.layout = &m_layout;
    m_layout.panes.insert(m_layout.panes.begin() + std::ptrdiff_t(pane), std::move(added));
    UpdateLayout(-1, false);
    DragPaneDivider(point);
}

void TreeListControlCore::BeginDividerDrag(plat::Point point) {
    ShowSizeCursor(plat::IDC_SIZENS);
    plat::SetCapture(GetHwnd());
    m_splitterDrag = PaneDividerAt(point);
    DragPaneDivider(point);
}

bool TreeListControlCore::DragPaneDivider(plat::Point point) {
    TreeListLayout& l = m_layout;
    const int32_t k = m_splitterDrag;
    if (k < 0 || size_t(k) >= l.panes.size() || l.lineHeight <= 0) {
        return true;
    }
    TreeListPane& pane = l.panes[size_t(k)];
    const int32_t offset = point.y - pane.rect.top;
    m_splitterDragPos = offset;
    // The nearest whole line; half a line counts up.
    const int32_t lines = std::max((offset + l.lineHeight / 2) / l.lineHeight, 0);
    MarkPanesAtEnd();
    if (lines == pane.visibleLines) {
        return true;
    }
    const int32_t old = pane.visibleLines;
    pane.visibleLines = lines;
    if (size_t(k) + 1 < l.panes.size()) {
        l.panes[size_t(k) + 1].visibleLines += old - lines;
    }
    UpdateLayout(-1, false);
    FollowEndInMarkedPanes();
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &l.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
    return true;
}

// End of a drag -------------------------------------------------------------------------------------

void TreeListControlCore::EndDrag() {
    // The fields go first: releasing the capture reports its loss back to this window, and that
    // report ends a drag that is still running.
    const bool resized = m_sizingColumn >= 0;
    m_sizingOffset = -1;
    m_sizingColumn = -1;
    m_splitterDrag = -1;
    // A capture another window took meanwhile stays with it.
    if (IsWindow() && plat::GetCapture() == GetHwnd()) {
        plat::ReleaseCapture();
    }
    if (!m_sizingBarRect.IsEmpty()) {
        InvertSizingBar();
    }
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
    m_sizingBarRect = {};
    if (resized) {
        NotifyLayoutChanged();
    }
    m_pressEvent = TreeListEvent();
}

// Cell tip ------------------------------------------------------------------------------------------

void TreeListControlCore::ShowCellTip(bool show, std::u16string_view title, std::u16string_view text,
                                      plat::Point point, int32_t icon, bool pointIsScreen) {
    if (show) {
        ShowTitleTip(&point, pointIsScreen, GetHwnd(), text, title, icon, 1);
    } else {
        HideTitleTip();
    }
    m_titleTipShown = show;
}

}  // namespace vuna
