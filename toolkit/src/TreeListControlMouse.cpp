// The tree-list's mouse input: hit tests, presses and moves, scroll bars, wheel and timers.

#include <cmath>
#include <cstdlib>

#include "orvik/DebugMessenger.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {
namespace {

using Zone = TreeListScrollZone;

// GetKeyState returns a signed 16-bit value whose top bit means "down", so a held key reads as
// negative. The toggle state sits in the low bit and does not disturb the test.
bool KeyDown(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

// Compares enumerator values, so LineUp to VerticalThumb must stay consecutive with the thumb
// last. ScrollZoneAt and BeginThumbDrag loop over the same span.
bool IsVerticalZone(Zone zone) { return zone >= Zone::LineUp && zone <= Zone::VerticalThumb; }

bool IsHorizontalZone(Zone zone) { return zone >= Zone::LineLeft && zone <= Zone::HorizontalThumb; }

// d of travel mapped onto 0 .. range, halves away from zero. A thumb as long as its track has
// no travel: the position stays.
bool MapThumb(int64_t range, int32_t d, int32_t travel, int64_t& out) {
    if (travel <= 0) {
        return false;
    }
    // A pointer dragged past either end of the track is pinned to that end, so the result stays
    // between 0 and range.
    d = std::min(std::max(d, 0), travel);
    // With range 900, travel 200 and d 50 this gives 225. The product is formed in double, so long
    // lists cannot overflow it.
    out = std::llround(double(range) * double(d) / double(travel));
    return true;
}

// Puts a field back however the scope is left.
template <typename T>
class RestoreOnExit {
public:
    // m_saved is initialised from the field before the body overwrites it, so the destructor puts
    // back what the field held on entry. The field must outlive this object, which keeps a
    // reference to it.
    RestoreOnExit(T& field, T value) : m_field(field), m_saved(field) { m_field = value; }
    ~RestoreOnExit() { m_field = m_saved; }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    T& m_field;
    T m_saved;
};

}  // namespace

// The page zones are what the strip leaves between a button and the thumb, ending or starting one
// pixel away from the thumb. With the strip's top at 100, a button of 17 and the thumb's top at
// 150, PageUp runs from 117 to 149. When the thumb stands against a button the rectangle is empty
// or inverted and contains no point, so the zone cannot be hit.
plat::Rect TreeListControlCore::GetPaneScrollZoneRect(const TreeListPane& pane,
                                                      TreeListScrollZone zone) const {
    const int32_t button = m_layout.scrollBarSize;
    plat::Rect r = pane.scrollStrip;
    switch (zone) {
        case Zone::LineUp:
            return pane.upButtonRect;
        case Zone::LineDown:
            return pane.downButtonRect;
        case Zone::PageUp:
            r.top = pane.scrollStrip.top + button;
            r.bottom = pane.thumbRect.top - 1;
            return r;
        case Zone::PageDown:
            r.top = pane.thumbRect.bottom + 1;
            r.bottom = pane.scrollStrip.bottom - button;
            return r;
        case Zone::VerticalThumb:
            return pane.thumbRect;
        default:
            // Horizontal zones and None get an empty rectangle, so a caller that tests a point
            // against it simply finds no hit.
            return {};
    }
}

// The horizontal counterpart of GetPaneScrollZoneRect. It takes no pane because the layout holds a
// single horizontal bar. The buttons are cut from the bar's ends by scrollBarSize instead of being
// stored as rectangles of their own.
plat::Rect TreeListControlCore::GetHorizontalScrollZoneRect(TreeListScrollZone zone) const {
    const TreeListLayout& l = m_layout;
    const int32_t button = l.scrollBarSize;
    plat::Rect r = l.hScrollRect;
    switch (zone) {
        case Zone::LineLeft:
            r.right = r.left + button;
            return r;
        case Zone::LineRight:
            r.left = r.right - button;
            return r;
        case Zone::PageLeft:
            r.left += button;
            r.right = l.hThumbRect.left - 1;
            return r;
        case Zone::PageRight:
            r.left = l.hThumbRect.right + 1;
            r.right -= button;
            return r;
        case Zone::HorizontalThumb:
            return l.hThumbRect;
        default:
            return {};
    }
}

// The first zone that contains the point wins, with the horizontal bar asked before the panes. The
// answer does not say which pane was hit, which is why PressScrollBar settles the active pane
// before it calls this.
TreeListScrollZone TreeListControlCore::ScrollZoneAt(plat::Point point) const {
    for (int32_t z = int32_t(Zone::LineLeft); z <= int32_t(Zone::HorizontalThumb); ++z) {
        if (plat::PtInRect(GetHorizontalScrollZoneRect(Zone(z)), point)) {
            return Zone(z);
        }
    }
    for (const TreeListPane& pane : m_layout.panes) {
        for (int32_t z = int32_t(Zone::LineUp); z <= int32_t(Zone::VerticalThumb); ++z) {
            if (plat::PtInRect(GetPaneScrollZoneRect(pane, Zone(z)), point)) {
                return Zone(z);
            }
        }
    }
    return Zone::None;
}

// Reads where the pointer is now, not where it was when a message was posted. OnTimer needs this
// because a timer message carries no position.
plat::Point TreeListControlCore::CursorInClient() const {
    return plat::ScreenToClient(GetHwnd(), plat::GetCursorPos());
}

void TreeListControlCore::PressScrollBar(plat::Point point) {
    // A drag or repeat that is still open is closed first, before the new press takes the capture
    // and its fields.
    EndMouseTracking();
    if (!m_lockActivePane) {
        const int32_t pane = TreeListPaneFromPoint(m_layout, point);
        if (pane >= 0) {
            // The timer ticks work on activePane and not on the pressed point, so the pane has to
            // be chosen before the timer starts. With the pane locked, the choice stays as it is.
            m_layout.activePane = pane;
        }
    }
    const Zone zone = ScrollZoneAt(point);
    if (zone == Zone::None) {
        return;
    }
    if (zone == Zone::VerticalThumb || zone == Zone::HorizontalThumb) {
        BeginThumbDrag(point);
        return;
    }
    // The zone's number is at once the timer id, the mark that a repeat is running and what
    // OnTimer turns back into a zone. EndMouseTracking takes any value above 0 as a running timer
    // and kills it by that number.
    m_autoScrollTimer = int32_t(zone);
    m_autoScrollTicks = 0;
    // The capture brings the button's release to this window even when the pointer has left it;
    // without it the repeat could go on after the button is up.
    plat::SetCapture(GetHwnd());
    // Interval 0 runs at the layer's minimum; the first tick makes the first step.
    plat::SetTimer(GetHwnd(), uintptr_t(zone), 0);
}

// Sets up a drag in two values. m_thumbGrab[0] is the pointer position at which the thumb would
// stand at the start of its track, and m_thumbGrab[1] is how far the thumb can travel. m_thumbDrag
// then tells DragScrollThumb the axis, 0 for horizontal and 1 for vertical.
void TreeListControlCore::BeginThumbDrag(plat::Point point) {
    TreeListLayout& l = m_layout;
    if (l.hScrollVisible && plat::PtInRect(l.hScrollRect, point)) {
        plat::SetCapture(GetHwnd());
        m_thumbDrag = 0;
        // With the track starting at 17, the thumb at 57 and a press at 60, the stored value is
        // 20. A pointer at 60 then means an offset of 40, just where the thumb stands, so it does
        // not jump under the pointer.
        m_thumbGrab[0] = {l.hTrackRect.left - l.hThumbRect.left + point.x, 0};
        m_thumbGrab[1] = {l.hTrackRect.Width() - l.hThumbRect.Width(), 0};
    } else {
        int32_t found = -1;
        for (const TreeListPane& pane : l.panes) {
            for (int32_t z = int32_t(Zone::LineUp); z <= int32_t(Zone::VerticalThumb) && found < 0; ++z) {
                if (plat::PtInRect(GetPaneScrollZoneRect(pane, Zone(z)), point)) {
                    found = pane.index;
                }
            }
            if (found >= 0) {
                break;
            }
        }
        if (!m_lockActivePane) {
            l.activePane = found;
        }
        // Reached with -1 when the point lies in no pane's scroll zones. The active pane falls
        // back to the first one, and no capture is taken and no drag begun.
        if (l.activePane < 0 || size_t(l.activePane) >= l.panes.size()) {
            l.activePane = 0;
            return;
        }
        const TreeListPane& pane = l.panes[size_t(l.activePane)];
        plat::SetCapture(GetHwnd());
        m_thumbDrag = 1;
        m_thumbGrab[0] = {0, pane.trackRect.top - pane.thumbRect.top + point.y};
        m_thumbGrab[1] = {0, pane.trackRect.Height() - pane.thumbRect.Height()};
    }
    // Runs one drag step for the press itself, so the position settles at once on the one that the
    // thumb's present pixel stands for.
    DragScrollThumb(point);
}

// Turns the pointer's distance from the stored grab point into a scroll position. Every path
// returns true, also when there is nothing to drag, so the result does not tell whether anything
// moved.
bool TreeListControlCore::DragScrollThumb(plat::Point point) {
    TreeListLayout& l = m_layout;
    int64_t position = 0;
    if (m_thumbDrag == 0) {
        // The range is the column width that does not fit in the view. With 1200 pixels of
        // columns, a view of 800, a travel of 300 and an offset of 150, the new scroll offset is
        // 200.
        if (MapThumb(int64_t(l.columnsWidth) - l.innerRect.Width(), point.x - m_thumbGrab[0].x,
                     m_thumbGrab[1].x, position)) {
            SetHorizontalOffset(int32_t(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)));
        }
    } else if (m_thumbDrag == 1) {
        if (l.activePane < 0 || size_t(l.activePane) >= l.panes.size()) {
            return true;
        }
        const int64_t range = l.lineCount - l.panes[size_t(l.activePane)].visibleLines;
        if (MapThumb(range, point.y - m_thumbGrab[0].y, m_thumbGrab[1].y, position)) {
            SetTopLine(position, -1);
        }
    } else {
        return true;
    }
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, true);
        // Paints now instead of when the message queue runs empty; a steady stream of mouse moves
        // would otherwise hold the picture back behind the thumb.
        plat::UpdateWindow(GetHwnd());
    }
    return true;
}

// Ends at most one drag per call, tested in a fixed order. True means that a column, divider or
// thumb drag was ended, and OnLButtonUp then sends no LeftUp. Ending a button or page repeat
// returns false, so that release is still reported as LeftUp.
bool TreeListControlCore::EndMouseTracking() {
    if (m_sizingColumn >= 0) {
        EndDrag();
        return true;
    }
    if (m_splitterDrag >= 0) {
        EndDrag();
        // A pane the drag left without height goes, one pane always stays.
        RemoveEmptyPanes();
        return true;
    }
    // The fields go first: releasing the capture reports its loss back to this window.
    if (m_thumbDrag == 0 || m_thumbDrag == 1) {
        // The wheel handler sets m_thumbDrag to 3 while it scrolls. That value is not ended here,
        // so a call made during a wheel step leaves the field alone.
        m_thumbDrag = -1;
        plat::ReleaseCapture();
        return true;
    }
    if (m_autoScrollTimer > 0) {
        const int32_t timer = m_autoScrollTimer;
        m_autoScrollTimer = 0;
        plat::KillTimer(GetHwnd(), uintptr_t(timer));
        plat::ReleaseCapture();
    }
    // Drops the pending press as well, since OnMouseMove could otherwise still turn it into a
    // DragStart after the button is up.
    m_pressEvent = TreeListEvent();
    return false;
}

void TreeListControlCore::RepeatScrollStep(TreeListScrollZone zone) {
    TreeListLayout& l = m_layout;
    const bool page = zone == Zone::PageLeft || zone == Zone::PageRight;
    // The first tick steps at once, then the hold waits before it repeats: ticks 1 to 20 do
    // nothing, or ticks 1 and 2 for PageLeft and PageRight. After that each tick makes a step.
    const bool step = m_autoScrollTicks == 0 || m_autoScrollTicks >= (page ? 3 : 21);
    if (step) {
        const bool vertical = IsVerticalZone(zone);
        // Stays null for horizontal zones and for an active pane index outside the list. The
        // vertical cases test it and then do nothing.
        const TreeListPane* pane = vertical && l.activePane >= 0 && size_t(l.activePane) < l.panes.size()
                                       ? &l.panes[size_t(l.activePane)]
                                       : nullptr;
        // The keys multiply: Shift gives 10 lines, Shift with Ctrl 100 and all three keys 1000.
        // Only LineUp and LineDown use the number; the page and horizontal steps have fixed sizes.
        int64_t lines = 1;
        if (KeyDown(plat::VK_SHIFT)) {
            lines = 10;
        }
        if (KeyDown(plat::VK_CONTROL)) {
            lines *= 10;
        }
        if (IsAltKeyDown()) {
            lines *= 10;
        }
        switch (zone) {
            case Zone::LineUp:
                if (pane) SetTopLine(pane->topLine - lines, -1);
                break;
            case Zone::LineDown:
                if (pane) SetTopLine(pane->topLine + lines, -1);
                break;
            case Zone::PageUp:
                if (pane) SetTopLine(pane->topLine - pane->visibleLines, -1);
                break;
            case Zone::PageDown:
                if (pane) SetTopLine(pane->topLine + pane->visibleLines, -1);
                break;
            case Zone::LineLeft:
                SetHorizontalOffset(l.hScrollPos - l.scrollBarSize);
                break;
            case Zone::LineRight:
                SetHorizontalOffset(l.hScrollPos + l.scrollBarSize);
                break;
            case Zone::PageLeft:
                SetHorizontalOffset(l.hScrollPos - l.innerRect.Width());
                break;
            case Zone::PageRight:
                SetHorizontalOffset(l.hScrollPos + l.innerRect.Width());
                break;
            default:
                break;
        }
    }
    // Skipped ticks count too, otherwise the wait would never end. OnTimer calls this method only
    // while the pointer is in the zone, so time spent outside does not shorten the wait.
    ++m_autoScrollTicks;
    UpdateHorizontalScroll(true);
}

// Scroll zones and the hover timer share one set of timer ids. Hover is handled first, then ids
// that are not a repeating zone are passed on. The thumbs do not repeat, because they are dragged
// and have no timer.
void TreeListControlCore::OnTimer(uintptr_t id) {
    const plat::Point point = CursorInClient();
    const Zone zone = Zone(int32_t(id));
    const bool repeatZone = (IsVerticalZone(zone) && zone != Zone::VerticalThumb) ||
                            (IsHorizontalZone(zone) && zone != Zone::HorizontalThumb);
    if (id == kHoverTimer) {
        const int64_t line = LineAt(point);
        const int32_t column = ColumnAt(point);
        // The event goes out only if the pointer is still on the cell that OnMouseMove recorded
        // when it set the timer.
        if (line == m_hoverLine && column == m_hoverColumn && m_hoverColumn >= 0 && m_hoverLine >= 0) {
            DispatchContextEvent(TreeListEventKind::HoverTimeout, point);
            // A tip the list class showed for this cell stays while the pointer is inside it.
            if (m_titleTipShown) {
                m_titleTipLine = LineAt(point);
                m_titleTipColumn = ColumnAt(point);
            }
        }
        // Windows timers repeat until they are killed, so this makes the hover timer fire once for
        // each time it is set.
        plat::KillTimer(GetHwnd(), id);
        SetMsgHandled(false);
        return;
    }
    if (!repeatZone) {
        SetMsgHandled(false);
        return;
    }
    // Stays empty when the active pane index is not valid. The point test below then fails and the
    // tick does nothing.
    plat::Rect rect;
    if (IsVerticalZone(zone)) {
        if (m_layout.activePane >= 0 && size_t(m_layout.activePane) < m_layout.panes.size()) {
            rect = GetPaneScrollZoneRect(m_layout.panes[size_t(m_layout.activePane)], zone);
        }
    } else {
        rect = GetHorizontalScrollZoneRect(zone);
    }
    // Outside its zone a hold ticks on without stepping or counting.
    if (!plat::PtInRect(rect, point)) {
        return;
    }
    RepeatScrollStep(zone);
}

plat::LResult TreeListControlCore::OnMouseWheel(plat::MsgId, plat::WParam wParam, plat::LParam,
                                                bool& handled) {
    const bool shift = KeyDown(plat::VK_SHIFT);
    const bool ctrl = KeyDown(plat::VK_CONTROL);
    // Ctrl alone is left to other handlers. Below this point Ctrl can therefore be down only
    // together with Shift.
    if (ctrl && !shift) {
        handled = false;
        return 0;
    }
    // An open edit window is closed before the rows move beneath it. SendMessage returns only
    // after the edit has dealt with the close.
    if (m_edit.IsWindow()) {
        plat::SendMessage(m_edit.GetHwnd(), plat::WM_CLOSE);
    }
    const plat::Point point = CursorInClient();
    const TreeListPane* pane = nullptr;
    // The wheel scrolls the pane under the pointer, which need not be the active one.
    for (const TreeListPane& p : m_layout.panes) {
        if (plat::PtInRect(p.rect, point)) {
            pane = &p;
            break;
        }
    }
    // The high word has to be read as signed: 0xFF88 must become -120, not 65416.
    const int32_t delta = int16_t(plat::HiWord(uintptr_t(wParam)));
    if (pane && pane->index >= 0 && delta != 0) {
        int64_t lines = 0;
        // A full notch of 120 gives 120 / 40 = 3 lines, or 15 with Alt. Shift multiplies by half
        // the visible lines, so 20 visible lines give 30 per notch, and 150 when Ctrl is held as
        // well.
        if (std::abs(delta) >= 120) {
            const bool alt = IsAltKeyDown();
            const int64_t f = shift ? pane->visibleLines / 2 : 1;
            const int64_t m = ctrl ? (alt ? 25 : 5) : (alt ? 5 : 1);
            lines = int64_t(delta / 40) * f * m;
        } else {
            // Small deltas, as fine wheels and touch pads send them, grow with their square.
            const int32_t acc = m_wheelRemainder + delta * (std::abs(delta) / 2 + 1);
            // A delta of 1 gives 1 * (0 + 1) = 1, which is less than a line's worth of 2 and is
            // kept; a second one makes 2 and moves one line. A delta of 4 gives 4 * 3 = 12 and
            // moves six lines.
            m_wheelRemainder = acc;
            if (std::abs(acc) < 2) {
                return 0;
            }
            lines = acc / 2;
            m_wheelRemainder = 0;
            Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
            if (log.getLevel() > 2) {
                log.writeMessage(u"delta = %d -> %d", delta, int32_t(lines));
            }
        }
        // A positive delta moves towards the start of the list, hence the minus. Top and index are
        // copied out first, so nothing reads the pane pointer once SetTopLine has run.
        const int64_t top = pane->topLine - lines;
        const int32_t index = pane->index;
        // While the value is 3, DragScrollThumb does nothing and EndMouseTracking sees no thumb
        // drag. The former value returns at the end of this block, even if SetTopLine throws.
        RestoreOnExit<int32_t> wheelStep(m_thumbDrag, 3);
        SetTopLine(top, index);
    }
    if (IsWindow()) {
        plat::UpdateWindow(GetHwnd());
    }
    return 0;
}

// Hit tests -------------------------------------------------------------------------------------

int32_t TreeListControlCore::ColumnAt(plat::Point point) const {
    const auto& columns = m_layout.columns;
    if (columns.empty()) {
        return -1;
    }
    int64_t left = -int64_t(m_layout.hScrollPos);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (left <= point.x && point.x < left + columns[i].width) {
            return int32_t(i);
        }
        left += columns[i].width;
    }
    return int32_t(columns.size()) - 1;
}

// The left edge is the total width of the columns before this one, less the scroll offset. An
// index outside the list gives a rectangle of no width.
plat::Rect TreeListControlCore::HeaderCellRect(int32_t column) const {
    plat::Rect r = m_layout.columnsRect;
    r.left += TreeListColumnsWidth(m_layout, column) - m_layout.hScrollPos;
    r.right = r.left + (column >= 0 && size_t(column) < m_layout.columns.size()
                            ? m_layout.columns[size_t(column)].width
                            : 0);
    return r;
}

int32_t TreeListControlCore::ColumnDividerAt(plat::Point point) const {
    // Not scaled: the grip is as wide at every DPI.
    constexpr int32_t kGrip = 8;
    // Two candidates are kept because edges can coincide. At or right of an edge the last matching
    // column wins, left of it the first. With widths 100 and 0, x = 103 picks the zero-width
    // column, so it can be pulled open again, while x = 97 picks the column of 100.
    int32_t right = -1;
    int32_t left = -1;
    int64_t edge = -int64_t(m_layout.hScrollPos);
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        edge += m_layout.columns[i].width;
        if (edge - kGrip < point.x && point.x < edge + kGrip) {
            if (point.x >= edge) {
                right = int32_t(i);
            } else if (left < 0) {
                left = int32_t(i);
            }
        }
    }
    return right >= 0 ? right : left;
}

int32_t TreeListControlCore::PaneAt(plat::Point point) const {
    for (const TreeListPane& pane : m_layout.panes) {
        if (plat::PtInRect(pane.rect, point)) {
            return pane.index;
        }
    }
    return -1;
}

int64_t TreeListControlCore::LineAt(plat::Point point) const {
    const int32_t pane = m_lockActivePane ? m_layout.activePane : PaneAt(point);
    if (pane < 0 || size_t(pane) >= m_layout.panes.size() || m_layout.lineHeight <= 0) {
        return -1;
    }
    const TreeListPane& p = m_layout.panes[size_t(pane)];
    return p.topLine + (point.y - p.rect.top) / m_layout.lineHeight;
}

bool TreeListControlCore::IsOnCheckBox(plat::Point point) {
    const int32_t column = ColumnAt(point);
    const int64_t line = LineAt(point);
    if (line < 0 || line >= m_layout.lineCount || column < 0) {
        return false;
    }
    TreeListCellInfo cell;
    if (!CallGetCellInfo(line, column, ColumnIdOf(column), cell) || cell.kind != eCellKind_CheckBox) {
        return false;
    }
    const int32_t left = TreeListColumnsWidth(m_layout, column) - m_layout.hScrollPos;
    // The sensitive part is the icon with one inset on each side, starting at the cell's left
    // edge: an icon of 16 and an inset of 4 make 24 pixels.
    return point.x >= left && point.x < left + m_iconSize.cx + 2 * m_layout.cellInset;
}

void TreeListControlCore::HitTest(plat::Point point, TreeListHitInfo& hit) const {
    // The reset matters for the icon slots, which are filled in below only when the point is
    // really inside the cell.
    hit = TreeListHitInfo();
    hit.clientPoint = point;
    hit.screenPoint = plat::ClientToScreen(GetHwnd(), point);
    hit.window = GetHwnd();
    hit.line = LineAt(point);
    hit.column = ColumnAt(point);
    hit.columnId = ColumnIdOf(hit.column);
    hit.pane = PaneAt(point);
    if (hit.column >= 0) {
        const plat::Rect cell = HeaderCellRect(hit.column);
        const int32_t w = m_iconSize.cx + m_layout.cellInset;
        if (cell.left <= point.x && point.x < cell.right && cell.top < cell.bottom && w > 0) {
            // Counts icon slots inward from the cell's right inset. With the right edge at 200, an
            // inset of 4 and slots of 20, x = 190 is slot 0 and x = 170 is slot 1. The test on w
            // above keeps the division valid.
            hit.iconFromRight = (cell.right - m_layout.cellInset - point.x) / w;
            hit.iconFromLeft = (point.x - cell.left) / w;
        }
    }
}

void TreeListControlCore::ActivatePaneAt(plat::Point point) {
    if (m_lockActivePane) {
        return;
    }
    const int32_t pane = PaneAt(point);
    if (pane >= 0) {
        m_layout.activePane = pane;
    }
}

// Left button -----------------------------------------------------------------------------------

void TreeListControlCore::OnLButtonDown(uint32_t, plat::Point point) {
    // The tests below run from the most special target to the plain cell, and the first that takes
    // the press ends the method. Their order decides who gets a point that two of them claim.
    HideCellTip();
    // Has to come before PressCellGlyph, which measures the row from the active pane.
    ActivatePaneAt(point);
    if (m_focusOnClick) {
        plat::SetFocus(GetHwnd());
    }
    // If the list class declines the edit request, the press carries on as an ordinary one.
    if (IsOnCheckBox(point) && DispatchContextEvent(TreeListEventKind::EditRequest, point)) {
        return;
    }
    if (plat::PtInRect(m_layout.headerRect, point)) {
        const int32_t divider = ColumnDividerAt(point);
        // A header press away from the dividers starts nothing. The click is reported by
        // OnLButtonUp.
        if (divider >= 0) {
            BeginColumnResize(point, divider);
        }
        return;
    }
    if (IsOnSplitBox(point)) {
        const int32_t pane = PaneIndexAtY(point);
        if (pane >= 0) {
            BeginSplit(point, pane);
            return;
        }
    }
    if (TreeListPaneFromPoint(m_layout, point) >= 0) {
        PressScrollBar(point);
        return;
    }
    if (IsOnPaneDivider(point)) {
        BeginDividerDrag(point);
        return;
    }
    // Cleared before the glyph test, so that a press on an expander or image leaves nothing behind
    // that a later move could turn into a drag.
    m_pressEvent = TreeListEvent();
    const int32_t column = ColumnAt(point);
    const int64_t line = LineAt(point);
    if (!m_ignoreItemGlyphs && line >= 0 && line < m_layout.lineCount &&
        PressCellGlyph(point, line, column)) {
        return;
    }
    TreeListHitInfo hit;
    HitTest(point, hit);
    TreeListEvent press;
    MakeTreeListContextEvent(press, TreeListEventKind::LeftDown, hit);
    // The pending press is the event as made, before the list class sees it.
    m_pressEvent = press;
    SetMsgHandled(DispatchEvent(press));
}

// Returns true once a glyph was hit, whatever the list class answers; the answer only sets whether
// the message counts as handled. The caller must have checked the line against lineCount.
bool TreeListControlCore::PressCellGlyph(plat::Point point, int64_t line, int32_t column) {
    const TreeListLayout& l = m_layout;
    if (column < 0 || size_t(column) >= l.columns.size() || l.activePane < 0 ||
        size_t(l.activePane) >= l.panes.size()) {
        return false;
    }
    TreeListCellInfo cell = TreeListCellInfo::HitTestDefaults(l.columns[size_t(column)].format);
    if (!CallGetCellInfo(line, column, ColumnIdOf(column), cell)) {
        return false;
    }
    // Measured as the cell is drawn: after the horizontal scroll, the indent and, in the first
    // column, the expander box or its place.
    const TreeListPane& pane = l.panes[size_t(l.activePane)];
    const int32_t pad = l.cellInset;
    const int32_t top = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight;
    int32_t x = pane.rect.left - l.hScrollPos + TreeListColumnsWidth(l, column);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (column == 0) {
        // Each indent level is three insets wide. With an inset of 4 and an indent of 2, the
        // expander's square starts 4 + 24 = 28 pixels into the column.
        x += pad + (cell.indent > 0 ? cell.indent * 3 * pad : 0);
        plat::Rect box;
        GetExpanderRect(box, appearance, {x, top, x + l.lineHeight, top + l.lineHeight});
        if (cell.hasChildren || cell.showExpander) {
            // A little larger than drawn, so that a press just beside the box still opens it.
            const int32_t grow = plat::MulDiv(3, appearance.GetScreenDpi().horizontal, 96);
            plat::Rect target = box;
            target.left -= grow;
            target.top -= grow;
            target.right += grow;
            target.bottom += grow;
            if (plat::PtInRect(target, point)) {
                SetMsgHandled(DispatchContextEvent(TreeListEventKind::ExpanderClick, point));
                return true;
            }
        }
        // A cell with only showMarker set keeps the box's place free, although a press there does
        // not count as an expander click.
        if (cell.hasChildren || cell.showExpander || cell.showMarker) {
            x += box.Width() + pad;
        }
    }
    const int32_t imageCount = cell.images ? cell.imageCount : 0;
    const int32_t slotWidth = m_iconSize.cx + pad;
    // The test point.x >= x is needed because integer division truncates towards zero: a point 5
    // pixels left of the first image would otherwise count as slot 0. Two images in slots of 20
    // cover offsets 0 to 39.
    if (imageCount >= 1 && !cell.imagesAfterText && slotWidth > 0 && point.x >= x &&
        (point.x - x) / slotWidth < imageCount) {
        SetMsgHandled(DispatchContextEvent(TreeListEventKind::ImageClick, point));
        return true;
    }
    return false;
}

void TreeListControlCore::OnLButtonUp(uint32_t, plat::Point point) {
    HideCellTip();
    if (!EndMouseTracking()) {
        DispatchContextEvent(TreeListEventKind::LeftUp, point);
        if (ColumnAt(point) >= 0) {
            const int32_t pane = m_lockActivePane ? m_layout.activePane : PaneAt(point);
            // True when the point is over no row, either because it is in no pane or because a
            // locked pane gives a negative line. A release there inside the columns' rectangle is
            // a header click.
            const bool noLine =
                pane < 0 || size_t(pane) >= m_layout.panes.size() ||
                m_layout.panes[size_t(pane)].topLine +
                        (point.y - m_layout.panes[size_t(pane)].rect.top) / std::max(m_layout.lineHeight, 1) <
                    0;
            if (noLine && plat::PtInRect(m_layout.columnsRect, point)) {
                DispatchContextEvent(TreeListEventKind::HeaderClick, point);
            }
        }
    }
    // Sent after every release, also one that ended a drag, unlike LeftUp.
    DispatchContextEvent(TreeListEventKind::MouseReleased, point);
}

void TreeListControlCore::OnMouseMove(uint32_t, plat::Point point) {
    // Running drags come first and return, so a drag changes no hover state and sends no
    // MouseHover.
    if (m_sizingColumn >= 0) {
        DragColumnDivider(point);
        return;
    }
    if (m_splitterDrag >= 0) {
        DragPaneDivider(point);
        return;
    }
    // The thumb test keeps the cursor from changing when a thumb drag passes over a split box.
    if (m_thumbDrag < 0 && IsOnSplitBox(point) && PaneIndexAtY(point) >= 0) {
        plat::SetCursor(plat::LoadCursor(plat::IDC_SIZENS));
        return;
    }
    if (m_thumbDrag >= 0) {
        DragScrollThumb(point);
        return;
    }
    if (m_pressEvent.line >= 0 && (std::abs(point.x - m_pressEvent.clientPoint.x) >= 5 ||
                                   std::abs(point.y - m_pressEvent.clientPoint.y) >= 5)) {
        // The pending press is cleared before the dispatch, so moves that arrive while the drag is
        // being handled cannot start it twice. The event keeps the position of the press, not that
        // of this move.
        TreeListEvent drag = m_pressEvent;
        drag.kind = TreeListEventKind::DragStart;
        m_pressEvent = TreeListEvent();
        DispatchEvent(drag);
    }
    if (IsOnPaneDivider(point)) {
        plat::SetCursor(plat::LoadCursor(plat::IDC_SIZENS));
        return;
    }
    if (plat::PtInRect(m_layout.headerRect, point)) {
        HideCellTip();
        if (ColumnDividerAt(point) >= 0) {
            plat::SetCursor(plat::LoadCursor(plat::IDC_SIZEWE));
        }
        return;
    }
    const int64_t line = LineAt(point);
    const int32_t column = ColumnAt(point);
    // OnTimer compares these fields with the cell under the pointer when the delay is over.
    m_mousePoint = point;
    m_hoverColumn = column;
    m_hoverLine = line;
    if (column >= 0 && line >= 0) {
        // Setting a timer under an id in use restarts it, so each move puts the event off until
        // the pointer has rested for the full delay.
        plat::SetTimer(GetHwnd(), kHoverTimer, kHoverDelayMs);
    }
    if (m_titleTipShown && (column != m_titleTipColumn || line != m_titleTipLine)) {
        HideCellTip();
    }
    DispatchContextEvent(TreeListEventKind::MouseHover, point);
}

}  // namespace vuna
