// Pointer drags of the log view that the template's generic ones do not cover as the view wants
// them: the scroll thumbs, the pane dividers and the column borders, and the pointer moves of a
// drag towards the drop-target selector.
#include <algorithm>
#include <cmath>

#include "platform/core/Messages.h"
#include "platform/core/MessageParams.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CLargeFileView.h"

namespace vuna {

namespace {

// Both halves are read as signed 16-bit values, because a captured pointer can be left of or above
// the client area: 0xFFFB is -5, not 65531.
plat::Point PointOf(plat::LParam lParam) {
    return {int16_t(uint32_t(lParam) & 0xFFFF), int16_t((uint32_t(lParam) >> 16) & 0xFFFF)};
}

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

bool CLargeFileView::ThumbDragTopLine(int64_t lineCount, int64_t visibleRows, int32_t y, int32_t trackTop,
                                      int32_t trackLength, int64_t& topLine) {
    if (trackLength <= 0) {
        return false;
    }
    const int32_t d = std::min(std::max(y - trackTop, 0), trackLength);
    topLine = std::llround(double(lineCount - visibleRows) * double(d) / double(trackLength));
    return true;
}

bool CLargeFileView::ThumbDragOffset(int32_t contentWidth, int32_t clientWidth, int32_t x, int32_t trackLeft,
                                     int32_t trackWidth, int32_t& offset) {
    if (trackWidth <= 0) {
        return false;
    }
    const int32_t d = std::min(std::max(x - trackLeft, 0), trackWidth);
    // The difference is taken in double, where it cannot overflow, and clamped before the
    // conversion, since converting a double outside the range of int32_t is undefined.
    const double value = std::round(double(contentWidth - clientWidth) * double(d) / double(trackWidth));
    offset = int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
    return true;
}

bool CLargeFileView::DividerDragRows(int32_t distance, int32_t rowHeight, int32_t& rows) {
    if (rowHeight <= 0) {
        return false;
    }
    // Rounds to the nearest row: with rows of 20, a distance of 29 gives 1 and 30 gives 2.
    // Distances above the pane's top end at 0, which is a valid result and leaves the pane without
    // height.
    rows = std::max((distance + rowHeight / 2) / rowHeight, 0);
    return true;
}

int32_t CLargeFileView::ColumnBorderWidth(int32_t horizontalOffset, int32_t x, int32_t columnLeft) {
    // Adding the scroll offset turns the pointer into a position in the unscrolled columns: offset
    // 100, x 50 and a column starting at 120 give a width of 30. The sum is made in 64 bits, and a
    // pointer left of the column gives 0.
    return int32_t(std::max<int64_t>(int64_t(horizontalOffset) + x - columnLeft, 0));
}

// Tells which drag of this hook runs: 1 for a scroll thumb, 2 for a pane divider, 3 for a column
// border, 0 for none. The three fields hold -1 when idle, since 0 is a valid value for each of
// them.
int32_t CLargeFileView::PointerDragKind() const {
    if (m_thumbDrag == 0 || m_thumbDrag == 1) return 1;
    if (m_splitterDrag >= 0) return 2;
    if (m_sizingColumn >= 0) return 3;
    return 0;
}

// ---- message hook -------------------------------------------------------------------------------

bool CLargeFileView::HandlePointerDrag(plat::MsgId msg, plat::WParam, plat::LParam lParam,
                                       plat::LResult& result) {
    switch (msg) {
        case plat::WM_LBUTTONDOWN: {
            const plat::Point point = PointOf(lParam);
            // A press during a running drag must not start a second one, as the drags share the
            // capture and the move handling.
            if (m_textDragActive || m_targetDragActive || m_rangeDragActive || PointerDragKind() != 0) {
                return false;
            }
            const bool onHeader = plat::PtInRect(m_layout.headerRect, point);
            const int32_t border = onHeader ? ColumnDividerAt(point) : -1;
            // On the header only column borders count, so scroll zones are not looked up there and
            // cannot compete with a border.
            const TreeListScrollZone zone = onHeader ? TreeListScrollZone::None : ScrollZoneAt(point);
            const bool onThumb =
                zone == TreeListScrollZone::VerticalThumb || zone == TreeListScrollZone::HorizontalThumb;
            // The divider comes last: the point must be outside the header, the thumbs, the split
            // box and every pane.
            const bool onDivider = !onHeader && !onThumb && !IsOnSplitBox(point) &&
                                   TreeListPaneFromPoint(m_layout, point) < 0 && IsOnPaneDivider(point);
            if (border < 0 && !onThumb && !onDivider) {
                return false;
            }
            HideCellTip();
            if (m_focusOnClick) {
                plat::SetFocus(GetHwnd());
            }
            if (border >= 0) {
                plat::SetCursor(plat::LoadCursor(plat::IDC_SIZEWE));
                plat::SetCapture(GetHwnd());
                m_sizingColumn = border;
                // The left edge of the dragged column in unscrolled coordinates, from which
                // ColumnBorderWidth measures. It stays fixed during the drag, as only the width of
                // this column changes.
                m_sizingOffset = TreeListColumnsWidth(m_layout, border);
                // The value -1 makes the next MoveColumnBorder pass its start flag to
                // ResizeDraggedColumn.
                m_dragStartWidth = -1;
                // The border jumps to the pointer at once.
                MoveColumnBorder(point);
            } else if (onThumb) {
                BeginViewThumbDrag(point);
            } else {
                ActivatePaneAt(point);
                plat::SetCursor(plat::LoadCursor(plat::IDC_SIZENS));
                plat::SetCapture(GetHwnd());
                m_splitterDrag = PaneDividerAt(point);
                MovePaneDivider(point);
            }
            result = 0;
            return true;
        }
        case plat::WM_MOUSEMOVE: {
            const plat::Point point = PointOf(lParam);
            // The drag towards the selector is asked first. It is not one of the kinds of
            // PointerDragKind, so its release is not handled here. The selector is a window of its
            // own, hence the screen coordinates.
            if (m_targetDragActive) {
                TrackDropTarget(plat::ClientToScreen(GetHwnd(), point));
            } else if (m_sizingColumn >= 0) {
                MoveColumnBorder(point);
            } else if (m_splitterDrag >= 0) {
                MovePaneDivider(point);
            } else if (m_thumbDrag == 0 || m_thumbDrag == 1) {
                MoveViewThumb(point);
            } else {
                return false;
            }
            result = 0;
            return true;
        }
        case plat::WM_LBUTTONUP:
            if (PointerDragKind() == 0) {
                return false;
            }
            EndPointerDrag();
            result = 0;
            return true;
        case plat::WM_CAPTURECHANGED:
            // A drag that still runs when the capture goes ends here; anything else is the
            // template's and then the list events'.
            if (plat::Hwnd::FromParam(uintptr_t(lParam)) == GetHwnd() || !EndPointerDrag()) {
                return false;
            }
            result = 0;
            return true;
        default:
            return false;
    }
}

// ---- thumbs ---------------------------------------------------------------------------------------

bool CLargeFileView::BeginViewThumbDrag(plat::Point point) {
    TreeListLayout& l = m_layout;
    if (l.hScrollVisible && plat::PtInRect(l.hThumbRect, point)) {
        plat::SetCapture(GetHwnd());
        m_thumbDrag = 0;
    } else {
        int32_t found = -1;
        for (const TreeListPane& pane : l.panes) {
            // Walks the zone values from LineUp to VerticalThumb, so these have to stay
            // consecutive in the enumeration. A press in any of them finds the pane.
            for (int32_t z = int32_t(TreeListScrollZone::LineUp);
                 z <= int32_t(TreeListScrollZone::VerticalThumb) && found < 0; ++z) {
                if (plat::PtInRect(GetPaneScrollZoneRect(pane, TreeListScrollZone(z)), point)) {
                    found = pane.index;
                }
            }
            if (found >= 0) break;
        }
        // With the active pane locked, the pane found is ignored and the drag scrolls the one that
        // was already active.
        if (!m_lockActivePane) {
            l.activePane = found;
        }
        // Without a valid pane no capture is taken and m_thumbDrag stays idle, so later moves are
        // not treated as a drag.
        if (l.activePane < 0 || size_t(l.activePane) >= l.panes.size()) {
            l.activePane = 0;
            return false;
        }
        plat::SetCapture(GetHwnd());
        m_thumbDrag = 1;
    }
    MoveViewThumb(point);
    return true;
}

// Computes the position anew from the pointer on each move, so no rounding error adds up over a
// long drag. Without a usable track the scroll position stays where it is.
void CLargeFileView::MoveViewThumb(plat::Point point) {
    TreeListLayout& l = m_layout;
    if (m_thumbDrag == 0) {
        int32_t offset = 0;
        if (ThumbDragOffset(l.columnsWidth, l.innerRect.Width(), point.x, l.hTrackRect.left,
                            l.hTrackRect.Width(), offset)) {
            SetHorizontalOffset(offset);
        }
    } else if (m_thumbDrag == 1 && l.activePane >= 0 && size_t(l.activePane) < l.panes.size()) {
        const TreeListPane& pane = l.panes[size_t(l.activePane)];
        int64_t top = 0;
        if (ThumbDragTopLine(l.lineCount, pane.visibleLines, point.y, pane.trackRect.top,
                             pane.trackRect.Height(), top)) {
            SetTopLine(top, l.activePane);
        }
    } else {
        return;
    }
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, true);
        // Paints now instead of waiting for the queue to run empty, so that the rows keep up with
        // the pointer.
        plat::UpdateWindow(GetHwnd());
    }
}

// ---- pane dividers --------------------------------------------------------------------------------

void CLargeFileView::MovePaneDivider(plat::Point point) {
    TreeListLayout& l = m_layout;
    const int32_t k = m_splitterDrag;
    if (k < 0 || size_t(k) >= l.panes.size()) {
        return;
    }
    TreeListPane& pane = l.panes[size_t(k)];
    m_splitterDragPos = point.y - pane.rect.top;
    // Has to come before the heights change, because afterwards it can no longer be told which
    // panes were showing the end. FollowEndInMarkedPanes uses the marks once the layout is up to
    // date.
    MarkPanesAtEnd();
    int32_t rows = 0;
    // Most small moves stay within the same row and end here without a new layout or repaint.
    if (!DividerDragRows(m_splitterDragPos, l.lineHeight, rows) || rows == pane.visibleLines) {
        return;
    }
    const int32_t old = pane.visibleLines;
    pane.visibleLines = rows;
    if (size_t(k) + 1 < l.panes.size()) {
        // Keeps the sum of both panes the same: growing from 10 rows to 14 takes a pane of 8 down
        // to 4.
        l.panes[size_t(k) + 1].visibleLines += old - rows;
    }
    UpdateLayout(-1, false);
    FollowEndInMarkedPanes();
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &l.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
}

// ---- column borders -------------------------------------------------------------------------------

void CLargeFileView::MoveColumnBorder(plat::Point point) {
    if (m_sizingColumn < 0) {
        return;
    }
    // The old mark goes before the rows are repainted, or it would be inverted twice.
    if (!m_sizingBarRect.IsEmpty()) {
        InvertSizingBar();
        m_sizingBarRect = {};
    }
    plat::SetCursor(plat::LoadCursor(plat::IDC_SIZEWE));
    const bool start = m_dragStartWidth < 0;
    ResizeDraggedColumn(m_sizingColumn, ColumnBorderWidth(m_layout.hScrollPos, point.x, m_sizingOffset),
                        start);
    UpdateLayout(-1, false);
    InvalidateAll();
    if (IsWindow()) {
        // The rows are painted before the new bar is inverted onto them. A paint still pending
        // would otherwise wipe the bar, and the next inversion would draw it instead of removing
        // it.
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
    // Keeps the bar from going left of the column's own edge, where the width has already stopped
    // at 0.
    const int32_t x = std::max(point.x, m_sizingOffset - m_layout.hScrollPos);
    // Half the width of the bar, scaled to the screen: 2 at 96 dpi, for a bar 4 pixels wide, and 3
    // at 144 dpi.
    const int32_t d = plat::MulDiv(2, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
    // From the column titles down to the end of the rows.
    const int32_t top = m_layout.headerRect.top;
    const int32_t bottom = std::max(m_layout.listRect.bottom, m_layout.headerRect.bottom);
    m_sizingBarRect = {x - d, top, x + d, bottom};
    InvertSizingBar();
}

// ---- end ------------------------------------------------------------------------------------------

bool CLargeFileView::EndPointerDrag() {
    if (m_sizingColumn >= 0) {
        EndViewDrag();
        return true;
    }
    if (m_splitterDrag >= 0) {
        EndViewDrag();
        // A pane the drag left without height goes; one pane always stays.
        RemoveEmptyPanes();
        return true;
    }
    if (m_thumbDrag == 0 || m_thumbDrag == 1) {
        // The field goes first: releasing the capture reports its loss back to this window.
        m_thumbDrag = -1;
        if (plat::GetCapture() == GetHwnd()) {
            plat::ReleaseCapture();
        }
        return true;
    }
    return false;
}

// Ends a column or divider drag. The three fields are reset before the capture is released,
// because the release sends WM_CAPTURECHANGED back into HandlePointerDrag, which must then find no
// drag to end.
void CLargeFileView::EndViewDrag() {
    // Remembered now, as m_sizingColumn is cleared next. Only a column drag reports a changed
    // layout at the end.
    const bool resized = m_sizingColumn >= 0;
    m_sizingOffset = -1;
    m_sizingColumn = -1;
    m_splitterDrag = -1;
    if (IsWindow() && plat::GetCapture() == GetHwnd()) {
        plat::ReleaseCapture();
    }
    if (!m_sizingBarRect.IsEmpty()) {
        // Inverting the same rectangle a second time takes the bar off the screen again.
        InvertSizingBar();
    }
    m_sizingBarRect = {};
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
    if (resized) {
        NotifyLayoutChanged();
    }
    m_pressEvent = TreeListEvent();
}

}  // namespace vuna
