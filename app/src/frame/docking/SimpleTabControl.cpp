/*
 * Draws a strip of tabs and shows the active tab's window in the area beside it. Changes to the
 * list of tabs go through CalcLayout, which places tabs, bar and scroll buttons, and
 * PositionActiveWindow then fits the active window into the rest of the client area. Tab
 * rectangles are stored unscrolled, and GetScrolledRect applies the offset for painting and hit
 * tests. Window messages arrive in ProcessWindowMessage, while closing, dragging and tooltips are
 * passed on to the parent window as messages.
 */
#include "app/frame/docking/SimpleTabControl.h"

#include <algorithm>

#include "app/frame/docking/DockMessages.h"
#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"

namespace vuna {
namespace {

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

// Converts a size meant for 96 dpi to the screen's: 6 becomes 9 at 144 dpi.
int32_t Scaled(int32_t n) { return plat::MulDiv(n, Appearance().GetScreenDpi().horizontal, 96); }

ColorEntry& Theme(ThemeColors::Entry entry) { return Appearance().GetThemeColors()[size_t(entry)]; }

// A one-pixel line in the border colour from (x0, y) to (x1, y).
void HorizontalLine(plat::DeviceContext& dc, int32_t x0, int32_t x1, int32_t y) {
    dc.MoveToEx(x0, y, nullptr);
    dc.LineTo(x1, y);
}

}  // namespace

SimpleTabControl::SimpleTabControl(bool tabsAtBottom) : m_tabsAtBottom(tabsAtBottom) {}

SimpleTabControl::~SimpleTabControl() {
    // The tabs' windows belong to their owners: they outlive a strip that goes before them.
    for (const TabItem& tab : m_tabs) {
        // A window that has been given another parent is left alone. Hiding comes before the
        // change of parent, or the window would show up on the desktop.
        if (IsWindow() && plat::IsWindow(tab.window) && plat::GetParent(tab.window) == GetHwnd()) {
            plat::ShowWindow(tab.window, plat::SW_HIDE);
            plat::SetParent(tab.window, {});
        }
    }
}

plat::Hwnd SimpleTabControl::Create(plat::Hwnd parent, const plat::Rect& rect, uint32_t style) {
    return plat::Window::Create(parent, rect, {}, style);
}

const TabItem* SimpleTabControl::GetTab(int32_t index) const {
    return index >= 0 && index < GetTabCount() ? &m_tabs[size_t(index)] : nullptr;
}

// Adds the tab, makes its window a child of the strip and selects it. A position below 0 or past
// the end appends.
int32_t SimpleTabControl::InsertTab(std::u16string_view text, plat::Hwnd window,
                                    const std::vector<int32_t>& images, int32_t position, bool closable) {
    // m_active is an index, so it is cleared before the insertion shifts the tabs. SelectTab then
    // sees a change and shows the new tab even when it stands at the old active index.
    HideActive();
    if (position < 0 || position > GetTabCount()) {
        position = GetTabCount();
    }
    TabItem tab;
    tab.text = text;
    tab.images = images;
    tab.closable = closable;
    tab.window = window;
    m_tabs.insert(m_tabs.begin() + position, std::move(tab));
    if (window && IsWindow()) {
        plat::SetParent(window, GetHwnd());
    }
    UpdateMetrics(false);
    CalcLayout();
    PositionActiveWindow();
    InvalidateBar();
    SelectTab(position);
    return GetTabCount() - 1;
}

int32_t SimpleTabControl::AddTab(std::u16string_view text, plat::Hwnd window, int32_t image, int32_t position,
                                 bool closable) {
    std::vector<int32_t> images;
    // A negative image stands for a tab without an icon.
    if (image >= 0) {
        images.push_back(image);
    }
    return InsertTab(text, window, images, position, closable);
}

// Takes a tab out and selects its neighbour. With destroy the window is closed and destroyed;
// otherwise it is hidden and left without a parent, and the caller must find it a new one.
bool SimpleTabControl::RemoveTab(int32_t index, bool destroy) {
    if (index < 0 || index >= GetTabCount()) {
        return false;
    }
    HideActive();
    const plat::Hwnd window = m_tabs[size_t(index)].window;
    if (window) {
        plat::ShowWindow(window, plat::SW_HIDE);
        if (destroy) {
            plat::SendMessage(window, plat::WM_CLOSE);
            plat::DestroyWindow(window);
        } else {
            plat::SetParent(window, {});
        }
    }
    m_tabs.erase(m_tabs.begin() + index);
    // A hot index past the new end would point at no tab.
    if (m_hotClose >= GetTabCount()) {
        m_hotClose = -1;
    }
    CalcLayout();
    // The tab that moved into the gap is selected. If the last of three tabs goes, index 2 is no
    // longer below the count and 1 is taken; with no tabs left the result is -1.
    SelectTab(index < GetTabCount() ? index : GetTabCount() - 1);
    return true;
}

// Makes a tab active, shows its window and hides the old one; an index out of range selects none.
// The focus goes to the active window even when the index has not changed, which ActivateWindow in
// the dock frame undoes on request.
void SimpleTabControl::SelectTab(int32_t index) {
    if (index < -1 || index >= GetTabCount()) {
        index = -1;
    }
    if (index != m_active) {
        HideTip();
        if (const TabItem* old = GetTab(m_active); old && old->window) {
            plat::ShowWindow(old->window, plat::SW_HIDE);
        }
        InvalidateTab(m_active);
        InvalidateTab(index);
        m_active = index;
        if (const TabItem* tab = GetTab(index)) {
            EnsureVisible(index);
            // The window gets its size before it is shown, so it does not appear at its old place
            // first.
            PositionActiveWindow();
            // Reads the window's own style bit, which does not depend on whether the strip itself
            // is visible.
            if (tab->window && !(plat::GetWindowLong(tab->window, plat::GWL_STYLE) & plat::WS_VISIBLE)) {
                plat::ShowWindow(tab->window, plat::SW_SHOW);
            }
        }
    }
    if (const plat::Hwnd active = GetActiveWindow()) {
        plat::SetFocus(active);
    }
}

// Leaves the strip without an active tab while its list changes. InsertTab, RemoveTab and MoveTab
// finish with SelectTab, which shows a window again.
void SimpleTabControl::HideActive() {
    if (const TabItem* tab = GetTab(m_active); tab && tab->window) {
        plat::ShowWindow(tab->window, plat::SW_HIDE);
    }
    InvalidateTab(m_active);
    m_active = -1;
}

// The client area without the bar. The clamps keep it from turning inside out: in a client 10 high
// with a bar of 25 at the top, top becomes 10 and the height 0.
plat::Rect SimpleTabControl::GetWindowArea() const {
    plat::Rect area = IsWindow() ? plat::GetClientRect(GetHwnd()) : plat::Rect{};
    if (m_tabsAtBottom) {
        area.bottom = std::max(area.top, std::min(area.bottom, m_barRect.top));
    } else {
        area.top = std::min(area.bottom, std::max(area.top, m_barRect.bottom));
    }
    return area;
}

void SimpleTabControl::PositionActiveWindow() {
    const plat::Hwnd window = GetActiveWindow();
    if (!window) {
        return;
    }
    const plat::Rect area = GetWindowArea();
    // The window is moved without activating it or changing its order, since this also runs on a
    // plain resize, when the focus should stay where it is.
    plat::SetWindowPos(window, {}, area.left, area.top, area.Width(), area.Height(),
                       plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    plat::InvalidateRect(window, nullptr, true);
}

// Hidden tabs give the bar a height of 0 in CalcLayout, so the active window takes the whole
// client area.
void SimpleTabControl::ShowTabs(bool show) {
    if (show == m_showTabs) {
        return;
    }
    m_showTabs = show;
    UpdateMetrics(false);
    CalcLayout();
    PositionActiveWindow();
    EnsureVisible(m_active);
    InvalidateBar();
}

// Climbs from the window through its parents to the first one that is a tab's window, so a control
// inside a tab finds its tab. The climb ends at the strip, because its tabs' windows lie below it.
// Without a match the result is -1.
int32_t SimpleTabControl::FindTab(plat::Hwnd window) const {
    for (plat::Hwnd w = window; w; w = plat::GetParent(w)) {
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs[i].window == w) {
                return int32_t(i);
            }
        }
        if (w == GetHwnd()) {
            break;
        }
    }
    return -1;
}

// A null window is refused first, because a tab may itself have no window and would match it.
bool SimpleTabControl::HoldsWindow(plat::Hwnd window) const {
    return window &&
           std::any_of(m_tabs.begin(), m_tabs.end(), [&](const TabItem& t) { return t.window == window; });
}

plat::Hwnd SimpleTabControl::GetActiveWindow() const {
    const TabItem* tab = GetTab(m_active);
    return tab ? tab->window : plat::Hwnd{};
}

// A tab stored from 120 to 200 is seen from 70 to 150 at an offset of 50. An index without a tab
// gives an empty rectangle, which InvalidateTab and CloseSquare rely on.
plat::Rect SimpleTabControl::GetScrolledRect(int32_t index) const {
    const TabItem* tab = GetTab(index);
    if (!tab) {
        return {};
    }
    plat::Rect r = tab->rect;
    r.Offset(-m_scrollOffset, 0);
    return r;
}

// The point is in client coordinates and is compared with the scrolled rectangles. A point beside
// the tabs gives -1.
int32_t SimpleTabControl::HitTest(plat::Point point) const {
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        if (GetScrolledRect(i).Contains(point)) {
            return i;
        }
    }
    return -1;
}

// The square is as wide as the tab is high and sits at its right end: a tab from 100 to 200 that
// is 20 high has it from 180 to 200.
plat::Rect SimpleTabControl::CloseSquare(int32_t index) const {
    const plat::Rect r = GetScrolledRect(index);
    if (r.IsEmpty()) {
        return {};
    }
    return {r.right - r.Height(), r.top, r.right, r.bottom};
}

bool SimpleTabControl::HitTestClose(plat::Point point, int32_t index) const {
    return CloseSquare(index).Contains(point);
}

// The order counts: the layout needs the metrics, and EnsureVisible needs the scroll limits that
// CalcLayout has just set.
void SimpleTabControl::Relayout() {
    UpdateMetrics(false);
    CalcLayout();
    PositionActiveWindow();
    EnsureVisible(m_active);
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, false);
    }
}

// Reads the sizes from the appearance settings once and keeps them. A change of theme or settings
// must pass force, or the old sizes stay.
void SimpleTabControl::UpdateMetrics(bool force) {
    if (m_metricsValid && !force) {
        return;
    }
    AppearanceManager& appearance = Appearance();
    m_multiRow = appearance.GetTabOption();
    m_margin = appearance.GetGap();
    m_imageGap = m_margin / 2;
    m_iconWidth = appearance.GetIconSizeValue();
    if (plat::HImageList* list = appearance.GetImageList()) {
        int32_t cx = 0, cy = 0;
        // The icon width of the image list, where it can be read, replaces the one from the
        // settings.
        if (plat::ImageList_GetIconSize(*list, &cx, &cy)) {
            m_iconWidth = cx;
        }
    }
    m_rowHeight = appearance.GetRowHeight();
    m_scrollButtonWidth = m_rowHeight / 2;
    m_metricsValid = true;
}

// Adds the icons with their gaps, the text, a margin at both ends and, for a closable tab, a
// square of the row's height. Two icons of 16 with a gap of 4, a text of 60, margins of 8 and a
// row of 24 give 40 + 60 + 16 + 24 = 140.
int32_t SimpleTabControl::TabWidth(plat::DeviceContext& dc, const TabItem& tab) const {
    plat::Size text{};
    if (!tab.text.empty()) {
        dc.GetTextExtentPoint32(tab.text, &text);
    }
    int32_t width = int32_t(tab.images.size()) * (m_iconWidth + m_imageGap) + text.cx + 2 * m_margin;
    if (tab.closable) {
        width += m_rowHeight;
    }
    return width;
}

// Drops tabs whose windows are gone, then sets the tab rectangles, the bar, the number of rows and
// the scroll limits. In multi-row mode tabs wrap into further rows; otherwise they run on past the
// right edge and are scrolled. Without a window there is nothing to measure and nothing changes.
void SimpleTabControl::CalcLayout() {
    if (!IsWindow()) {
        return;
    }
    const bool dropped = DropDeadTabs();
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    m_barRect = client;
    m_rows = 1;
    m_totalWidth = 0;
    int32_t x = 0;
    const int32_t h = m_showTabs ? m_rowHeight : 0;

    plat::DeviceContext* dc = plat::GetDC(GetHwnd());
    plat::HFont oldFont;
    plat::HFont* font = Appearance().GetDefaultFont();
    // The text is measured in the font that DrawTabs uses, or the widths would not fit. The old
    // font goes back before the context is released.
    if (dc && font) {
        oldFont = dc->SelectObject(*font);
    }
    for (TabItem& tab : m_tabs) {
        const int32_t width = dc ? TabWidth(*dc, tab) : 2 * m_margin;
        if (m_multiRow) {
            // Starts a new row before a tab that would pass the right edge. With a client 300
            // wide, a margin of 8 and tabs of 140, the first two end at 140 and 280, and the third
            // goes to 8 in the second row.
            if (x + width > client.right && x != m_margin && m_tabs.size() > 1) {
                x = m_margin;
                ++m_rows;
            }
            tab.rect = {x, (m_rows - 1) * h, x + width, m_rows * h};
            x += width;
        } else {
            m_barRect.bottom = m_rowHeight;
            tab.rect = {x, m_barRect.top, x + width, m_rowHeight};
            x += width;
            m_totalWidth += width;
        }
    }
    if (dc) {
        if (font) {
            dc->SelectObject(oldFont);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }

    // The tabs were laid out from the top, since the number of rows was not known yet, and are now
    // shifted down. Two rows of 24 in a client 400 high put the bar at 352.
    if (m_tabsAtBottom) {
        m_barRect.top = client.bottom - m_rows * h;
        m_barRect.bottom = client.bottom;
        for (TabItem& tab : m_tabs) {
            tab.rect.Offset(0, m_barRect.top);
        }
    } else {
        m_barRect.bottom = m_rows * h;
    }

    m_scrollButtons.clear();
    // Scroll buttons exist when a single row passes the right edge of a client that has a width.
    // Otherwise the empty scroll area tells EnsureVisible and DrawTabs that there is nothing to
    // scroll.
    if (!m_multiRow && x > client.right && client.Width() > 0) {
        m_scrollArea = m_barRect;
        // With a margin of 8 and buttons of 12 the area takes 24 + 24 = 48 at the right end of the
        // bar.
        m_scrollArea.left = m_barRect.right - 3 * m_margin - 2 * m_scrollButtonWidth;
        // The limit lets the last tab come clear of the buttons. Tabs of 500 in a bar of 300 give
        // 500 - 300 + 32 + 24 = 256, so the last tab ends at 244, left of the buttons at 252.
        m_maxScrollOffset =
            std::max(0, m_totalWidth - m_barRect.Width() + 4 * m_margin + 2 * m_scrollButtonWidth);
        const int32_t height = m_scrollArea.Height();
        // A quarter of the height stays free above and below: a bar of 24 gives buttons 12 high.
        const int32_t q = std::min(height / 2, height / 4);
        const int32_t middle = m_scrollArea.left + m_scrollArea.Width() / 2;
        m_scrollButtons.push_back(
            {{m_scrollArea.left, m_scrollArea.top + q, middle, m_scrollArea.bottom - q}, kScrollLeftButton});
        m_scrollButtons.push_back(
            {{middle, m_scrollArea.top + q, m_scrollArea.right, m_scrollArea.bottom - q},
             kScrollRightButton});
        // A wider client or fewer tabs can bring the limit below the present offset.
        m_scrollOffset = std::clamp(m_scrollOffset, 0, m_maxScrollOffset);
    } else {
        m_scrollArea = {};
        m_scrollOffset = 0;
        m_maxScrollOffset = 0;
    }
    InvalidateBar();
    // This comes last, when rectangles and scroll limits fit the remaining tabs again, because
    // SendMessage runs the parent's handler before it returns.
    if (dropped) {
        PositionActiveWindow();
        // The set of tabs changed behind the leaf's back.
        plat::SendMessage(plat::GetParent(GetHwnd()), DockUpdateOrderMessageId(), 0, 0);
    }
}

// Changes the scroll offset when the tab lies under the scroll buttons or is cut off at the left.
// A strip without scroll buttons needs nothing.
void SimpleTabControl::EnsureVisible(int32_t index) {
    const TabItem* tab = GetTab(index);
    if (!tab || m_scrollArea.IsEmpty()) {
        return;
    }
    const plat::Rect scrolled = GetScrolledRect(index);
    const int32_t a = m_scrollArea.left;
    int32_t offset = m_scrollOffset;
    if (scrolled.right > a) {
        // Brings the tab's right edge to the start of the scroll area. At an offset of 100, with
        // the edge seen at 290 and the area starting at 252, the new offset is 100 + 290 - 252 =
        // 138.
        offset = m_scrollOffset + scrolled.right - a;
        if (offset < tab->rect.Width()) {
            offset = tab->rect.left;
        }
    } else if (scrolled.left < 0) {
        // Leaves four margins free in front of the tab, so that the end of the tab before it can
        // be seen; the clamp below stops this at 0.
        offset = tab->rect.left - 4 * m_margin;
    }
    offset = std::clamp(offset, 0, m_maxScrollOffset);
    if (offset != m_scrollOffset) {
        m_scrollOffset = offset;
        InvalidateBar();
    }
}

// Goes back to the left edge of the tab that the offset cuts or whose right edge it touches. With
// tabs from 0 to 100 and from 100 to 220, an offset of 150 becomes 100, and 100 becomes 0.
void SimpleTabControl::ScrollLeft() {
    if (m_scrollOffset <= 0) {
        return;
    }
    int32_t offset = 0;
    for (const TabItem& tab : m_tabs) {
        if (tab.rect.left < m_scrollOffset && m_scrollOffset <= tab.rect.right) {
            offset = tab.rect.left;
            break;
        }
    }
    m_scrollOffset = std::max(offset, 0);
    InvalidateBar();
    // Paints at once instead of waiting for the message queue, so that a held button shows its
    // steps.
    if (IsWindow()) {
        plat::UpdateWindow(GetHwnd());
    }
}

// Moves on to the first tab that starts beyond the offset. Without one the total width is taken,
// which the clamp cuts down to the limit.
void SimpleTabControl::ScrollRight() {
    int32_t offset = m_totalWidth;
    for (const TabItem& tab : m_tabs) {
        if (tab.rect.left > m_scrollOffset) {
            offset = tab.rect.left;
            break;
        }
    }
    m_scrollOffset = std::clamp(offset, 0, m_maxScrollOffset);
    InvalidateBar();
    if (IsWindow()) {
        plat::UpdateWindow(GetHwnd());
    }
}

void SimpleTabControl::InvalidateTab(int32_t index) {
    if (!IsWindow()) {
        return;
    }
    plat::Rect r = GetScrolledRect(index);
    if (!r.IsEmpty()) {
        // One pixel more on each side, because DrawTabs draws a tab's frame a pixel beyond its
        // rectangle.
        r.Inflate(1, 1);
        plat::InvalidateRect(GetHwnd(), &r, false);
    }
}

void SimpleTabControl::InvalidateBar() {
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), &m_barRect, false);
    }
}

void SimpleTabControl::OnSize() {
    UpdateMetrics(false);
    CalcLayout();
    PositionActiveWindow();
    EnsureVisible(m_active);
    plat::InvalidateRect(GetHwnd(), nullptr, false);
}

// A request for WM_MOUSELEAVE is used up when that message comes, so m_tracking notes whether one
// is still out.
void SimpleTabControl::TrackLeave() {
    plat::TrackMouseEventInfo info;
    info.dwFlags = plat::TME_LEAVE;
    info.hwndTrack = GetHwnd();
    plat::TrackMouseEvent(info);
    m_tracking = true;
}

// The scroll buttons are tested first, since they lie over the tabs. Otherwise the press selects a
// tab and then either arms a drag or counts as a press on the close square, never both.
void SimpleTabControl::OnLeftButtonDown(plat::Point point) {
    m_dragArmed = false;
    m_closePressed = false;
    for (const ScrollButton& button : m_scrollButtons) {
        if (!button.rect.Contains(point)) {
            continue;
        }
        // A button that cannot scroll takes the press and does nothing.
        if (button.id == kScrollLeftButton && m_scrollOffset > 0) {
            plat::SetCapture(GetHwnd());
            ScrollLeft();
            // The step just made counts as the first. OnTimer scrolls again once the count has
            // reached kScrollRepeatTicks, which leaves a pause before the repeat.
            m_leftScrollCount = 1;
            plat::SetTimer(GetHwnd(), kScrollLeftTimer, kScrollPeriodMs);
        } else if (button.id == kScrollRightButton && m_scrollOffset < m_maxScrollOffset) {
            m_rightScrollCount = 1;
            plat::SetCapture(GetHwnd());
            ScrollRight();
            plat::SetTimer(GetHwnd(), kScrollRightTimer, kScrollPeriodMs);
        }
        return;
    }
    plat::SetCapture(GetHwnd());
    TrackLeave();
    // A press beside the tabs gives -1 and still arms a drag, which the dock frame takes as a drag
    // of the whole strip.
    m_pressedIndex = HitTest(point);
    m_pressPoint = point;
    if (m_pressedIndex >= 0) {
        SelectTab(m_pressedIndex);
        // Tested after SelectTab, which may have scrolled the tab to another place.
        m_closePressed = m_tabs[size_t(m_pressedIndex)].closable && HitTestClose(point, m_pressedIndex);
    }
    m_pressTime = plat::GetTickCount();
    m_dragArmed = !m_closePressed;
}

// A tab closes on release, and just when the mouse is still on the square that was pressed; moving
// off it first cancels the close. The other branches end a held scroll button or disarm a drag
// that has not begun.
void SimpleTabControl::OnLeftButtonUp(plat::Point point) {
    if (m_closePressed && HitTestClose(point, m_pressedIndex)) {
        m_closePressed = false;
        plat::ReleaseCapture();
        plat::KillTimer(GetHwnd(), kScrollLeftTimer);
        // The strip asks its parent to close the window and does not remove the tab here.
        plat::SendMessage(plat::GetParent(GetHwnd()), TabCloseItemMessageId(), 0,
                          m_tabs[size_t(m_pressedIndex)].window.ToLParam());
    } else if (m_leftScrollCount > 0) {
        m_leftScrollCount = 0;
        plat::ReleaseCapture();
        plat::KillTimer(GetHwnd(), kScrollLeftTimer);
    } else if (m_rightScrollCount > 0) {
        m_rightScrollCount = 0;
        plat::ReleaseCapture();
        plat::KillTimer(GetHwnd(), kScrollRightTimer);
    } else if (m_dragArmed) {
        m_dragArmed = false;
        plat::ReleaseCapture();
    }
    m_closePressed = false;
    // A release off the close square still ends the press.
    if (plat::GetCapture() == GetHwnd()) {
        plat::ReleaseCapture();
    }
}

void SimpleTabControl::InvalidateCloseButton(int32_t index) {
    const plat::Rect square = CloseSquare(index);
    if (!square.IsEmpty() && IsWindow()) {
        plat::InvalidateRect(GetHwnd(), &square, false);
    }
}

// Starts an armed drag, notes the tab under the mouse for the tooltip and keeps the highlight of
// the close square up to date.
void SimpleTabControl::OnMouseMove(plat::Point point) {
    // Time decides, not distance: the first move after the button has been down longer than
    // kDragDelayMs starts the drag. OnMouseLeave starts it without the wait.
    if (m_dragArmed && plat::GetTickCount() - m_pressTime > kDragDelayMs) {
        StartDrag();
    }
    // Found anew on each move, so a mouse beside the tabs leaves ShowTip no window to look up.
    m_hoveredWindow = {};
    int32_t hot = -1;
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        const TabItem& tab = m_tabs[size_t(i)];
        if (!GetScrolledRect(i).Contains(point)) {
            if (!m_tracking) {
                TrackLeave();
            }
            continue;
        }
        // While a tip is pending, moves within the same tab do not restart the timer, or a slowly
        // moving mouse would put the tip off again and again.
        if (i != m_tipPending) {
            m_tipPending = i;
            plat::SetTimer(GetHwnd(), kTipTimer, kTipDelayMs);
        }
        m_hoveredWindow = tab.window;
        if (tab.closable && HitTestClose(point, i)) {
            if (!m_tracking) {
                TrackLeave();
            }
            hot = i;
        }
    }
    // Repaints the old and the new close square and not the whole bar. An index of -1 gives an
    // empty square, so neither call needs a test.
    if (hot != m_hotClose) {
        InvalidateCloseButton(m_hotClose);
        InvalidateCloseButton(hot);
        m_hotClose = hot;
        plat::UpdateWindow(GetHwnd());
    }
}

// Hands the drag over to the parent, where DockFrame::BeginTabDrag takes it up. The capture is
// given up first because the root frame takes it, and pending painting is finished because the
// drag begins with a snapshot of the windows.
void SimpleTabControl::StartDrag() {
    plat::ReleaseCapture();
    UpdateFocusLook();
    plat::UpdateWindow(GetHwnd());
    if (const plat::Hwnd active = GetActiveWindow()) {
        plat::UpdateWindow(active);
    }
    // Cleared before the notice is sent, so that a mouse message handled meanwhile does not start
    // the drag a second time.
    m_dragArmed = false;
    TabDragNotify notify;
    notify.header.hwndFrom = GetHwnd();
    notify.header.idFrom = uintptr_t(plat::GetDlgCtrlID(GetHwnd()));
    notify.header.code = kTabDragNotifyCode;
    notify.pressedIndex = m_pressedIndex;
    notify.x = m_pressPoint.x;
    notify.y = m_pressPoint.y;
    notify.strip = this;
    plat::SendRecord(plat::GetParent(GetHwnd()), plat::WM_NOTIFY, notify.header.idFrom, notify);
}

// A press that is still armed becomes a drag as soon as the mouse leaves the strip. The rest
// resets what hovering had set: the hot square, the pending tip and the used-up leave request.
void SimpleTabControl::OnMouseLeave() {
    if (m_dragArmed) {
        StartDrag();
    }
    if (m_hotClose != -1) {
        m_hotClose = -1;
        plat::InvalidateRect(GetHwnd(), nullptr, false);
    }
    plat::KillTimer(GetHwnd(), kTipTimer);
    m_tipPending = -1;
    m_tracking = false;
    HideTip();
}

// The index must belong to a tab; the callers check it with GetTab just before. The point is sent
// in screen coordinates, so the receiver need not know the strip's window.
void SimpleTabControl::SendPointMessage(plat::MsgId msg, plat::Point client, int32_t index) {
    TabPointRecord record{plat::ClientToScreen(GetHwnd(), client), m_tabs[size_t(index)].window};
    plat::SendRecord(plat::GetParent(GetHwnd()), msg, 0, record);
}

void SimpleTabControl::OnDoubleClick(plat::Point point) {
    const int32_t index = HitTest(point);
    if (index < 0) {
        return;
    }
    // The second of two quick clicks arrives as a double click and not as a button press, so the
    // close square has to be handled here too.
    if (m_tabs[size_t(index)].closable && HitTestClose(point, index)) {
        plat::SendMessage(plat::GetParent(GetHwnd()), TabCloseItemMessageId(), 0,
                          m_tabs[size_t(index)].window.ToLParam());
        return;
    }
    SelectTab(index);
    // SelectTab moves the focus, and handlers that run then may change the tabs, so the index is
    // checked again.
    if (GetTab(index)) {
        SendPointMessage(TabDblClkMessageId(), point, index);
    }
}

void SimpleTabControl::OnRightButtonDown(plat::Point point) {
    const int32_t index = HitTest(point);
    if (index < 0) {
        return;
    }
    SelectTab(index);
    if (GetTab(index)) {
        SendPointMessage(TabContextMenuMessageId(), point, index);
    }
}

void SimpleTabControl::OnTimer(uintptr_t id) {
    switch (id) {
        // The focus is polled, because a change of focus inside a tab's window sends no message to
        // the strip.
        case kFocusTimer:
            UpdateFocusLook();
            break;
        case kScrollLeftTimer:
            // The count grows by one with each tick, and the ticks before kScrollRepeatTicks pass
            // without scrolling.
            if (m_leftScrollCount >= kScrollRepeatTicks) {
                ScrollLeft();
            }
            ++m_leftScrollCount;
            break;
        case kScrollRightTimer:
            if (m_rightScrollCount >= kScrollRepeatTicks) {
                ScrollRight();
            }
            ++m_rightScrollCount;
            break;
        case kTipTimer:
            ShowTip();
            break;
        default:
            break;
    }
}

// Clearing the text also makes the next ShowTip show the tip again, even for the same tab at the
// same place.
void SimpleTabControl::HideTip() {
    m_tipText.clear();
    if (m_tip.IsWindow()) {
        m_tip.Hide();
    }
}

// Stops its timer first, so the tip is asked for once per wait. The tab is looked up by its window
// and not by an index, because tabs may have moved since the mouse passed over it.
void SimpleTabControl::ShowTip() {
    plat::KillTimer(GetHwnd(), kTipTimer);
    m_tipPending = -1;
    int32_t index = -1;
    for (int32_t i = 0; i < GetTabCount() && m_hoveredWindow; ++i) {
        if (m_tabs[size_t(i)].window == m_hoveredWindow) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        HideTip();
        m_tracking = false;
        return;
    }
    const plat::Rect r = GetScrolledRect(index);
    const plat::Point point = plat::ClientToScreen(GetHwnd(), {(r.left + r.right) / 2, r.bottom});
    // The receiver fills the text; it never writes into a buffer of a fixed size.
    std::u16string text;
    // SendMessage returns after the parent has handled the message, so the pointer to the local
    // text stays valid for as long as the receiver uses it. A text left empty means no tip.
    plat::SendMessage(plat::GetParent(GetHwnd()), TabTooltipMessageId(),
                      plat::PackPointer<plat::WParam>(&text), m_hoveredWindow.ToLParam());
    if (text.empty()) {
        HideTip();
    } else if (text != m_tipText || point != m_tipPoint) {
        // The tip window is made again if it has gone since WM_CREATE.
        if (!m_tip.IsWindow()) {
            m_tip.Create(GetHwnd());
        }
        m_tipText = text;
        m_tipTitle = u"File information";
        m_tipPoint = point;
        const int32_t image = Appearance().GetImageIndex(kTipIcon);
        if (m_tip.Show(point, true, GetHwnd(), m_tipText, m_tipTitle, image, CTitleTip::kRectangle)) {
            TrackLeave();
        } else {
            HideTip();
        }
    }
    // Makes the next mouse move ask for WM_MOUSELEAVE again.
    m_tracking = false;
}

// The tab looks focused when the focus is on its window or on something inside it. Just the
// changes matter: both repaint the tab, but the parent hears of a gained focus and not of a lost
// one.
void SimpleTabControl::UpdateFocusLook() {
    const plat::Hwnd active = GetActiveWindow();
    const plat::Hwnd focus = plat::GetFocus();
    const bool inside = active && focus && (focus == active || plat::IsChild(active, focus));
    if (inside && !m_focusedLook) {
        m_focusedLook = true;
        InvalidateTab(m_active);
        plat::SendMessage(plat::GetParent(GetHwnd()), UpdateChildFocusMessageId(), 0, active.ToLParam());
    } else if (!inside && m_focusedLook) {
        m_focusedLook = false;
        InvalidateTab(m_active);
    }
}

// The target is the place the tab has afterwards: moving 0 to 2 in A B C D gives B C A D. A target
// out of range means the last place, while an invalid source changes nothing.
void SimpleTabControl::MoveTab(int32_t from, int32_t to) {
    if (from < 0 || from >= GetTabCount()) {
        return;
    }
    if (to < 0 || to >= GetTabCount()) {
        to = GetTabCount() - 1;
    }
    if (from == to) {
        return;
    }
    // As in InsertTab, m_active is cleared while the indexes shift, so that SelectTab sees a
    // change.
    HideActive();
    TabItem tab = std::move(m_tabs[size_t(from)]);
    m_tabs.erase(m_tabs.begin() + from);
    m_tabs.insert(m_tabs.begin() + to, std::move(tab));
    CalcLayout();
    SelectTab(to);
}

// Trades a tab of this strip for one of another. An index past the end means this strip's last
// tab, but otherIndex must exist, or nothing happens.
void SimpleTabControl::SwapTab(int32_t index, SimpleTabControl* other, int32_t otherIndex) {
    if (index < 0 || m_tabs.empty() || !other || otherIndex < 0 || otherIndex >= other->GetTabCount()) {
        return;
    }
    index = std::min(index, GetTabCount() - 1);
    if (other == this) {
        if (index != otherIndex) {
            std::swap(m_tabs[size_t(index)], m_tabs[size_t(otherIndex)]);
            CalcLayout();
            PositionActiveWindow();
        }
        return;
    }
    std::swap(m_tabs[size_t(index)], other->m_tabs[size_t(otherIndex)]);
    for (SimpleTabControl* strip : {this, other}) {
        const int32_t at = strip == this ? index : otherIndex;
        const plat::Hwnd window = strip->m_tabs[size_t(at)].window;
        if (window && strip->IsWindow()) {
            plat::SetParent(window, strip->GetHwnd());
            // The active indexes of both strips stay as they are, so a window that arrives at an
            // active place is shown and one that arrives elsewhere is hidden.
            plat::ShowWindow(window, at == strip->m_active ? plat::SW_SHOW : plat::SW_HIDE);
        }
    }
    for (SimpleTabControl* strip : {this, other}) {
        strip->CalcLayout();
        strip->PositionActiveWindow();
    }
}

// Removes the tabs whose windows no longer exist; a tab that has no window stays. CalcLayout uses
// the result to decide whether to place the active window anew and tell the parent.
bool SimpleTabControl::DropDeadTabs() {
    // Read before tabs are erased, while m_active still fits the list.
    const plat::Hwnd active = GetActiveWindow();
    const int32_t oldActive = m_active;
    const size_t before = m_tabs.size();
    std::erase_if(m_tabs, [](const TabItem& tab) { return tab.window && !plat::IsWindow(tab.window); });
    if (m_tabs.size() == before) {
        return false;
    }
    // After the removal an old index may name another tab, so the indexes for hovering are
    // dropped.
    m_hotClose = -1;
    m_tipPending = -1;
    m_active = -1;
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        // The active tab is found again by its window: if tab 0 goes while 2 is active, the active
        // index becomes 1.
        if (active && m_tabs[size_t(i)].window == active) {
            m_active = i;
        }
    }
    if (m_active < 0 && oldActive >= 0 && !m_tabs.empty()) {
        // The active tab's window died: its neighbour takes its place, without taking the focus.
        m_active = std::min(oldActive, GetTabCount() - 1);
        if (const plat::Hwnd next = GetActiveWindow()) {
            plat::ShowWindow(next, plat::SW_SHOWNA);
        }
    }
    return true;
}

// Lets a window set the text and icons of its own tab; lParam carries that window. True means that
// the message is dealt with, even when no tab matches.
bool SimpleTabControl::HandleTabMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                        plat::LResult& result) {
    const plat::Hwnd from = plat::Hwnd::FromParam(uintptr_t(lParam));
    if (msg == TabSetTextMessageId()) {
        result = 0;
        const auto* text = plat::UnpackPointer<const char16_t>(wParam);
        const int32_t index = FindTab(from);
        // A new text means measuring and placing the tabs again, so an unchanged one is skipped.
        if (text && index >= 0 && m_tabs[size_t(index)].text != text) {
            m_tabs[size_t(index)].text = text;
            Relayout();
        }
        return true;
    }
    if (msg == TabSetImageMessageId()) {
        result = 0;
        // The two halves of wParam are signed 16-bit numbers: a low half of 0xFFFF is read as -1,
        // which asks for the removal of an icon.
        const int32_t image = int16_t(uint16_t(uint32_t(wParam) & 0xFFFFu));
        const int32_t slot = int16_t(uint16_t((uint32_t(wParam) >> 16) & 0xFFFFu));
        const int32_t index = FindTab(from);
        if (index < 0) {
            return true;
        }
        std::vector<int32_t>& images = m_tabs[size_t(index)].images;
        const int32_t count = int32_t(images.size());
        if (image < 0) {
            if (count > slot && count > 0) {
                images.pop_back();
                Relayout();
            }
        } else if (slot >= count) {
            // A slot past the end appends, so no gap arises. The tab grows and needs a new layout,
            // whereas a replaced icon keeps the width and needs just a repaint.
            images.push_back(image);
            Relayout();
        } else if (slot >= 0 && images[size_t(slot)] != image) {
            images[size_t(slot)] = image;
            InvalidateTab(index);
        }
        return true;
    }
    if (msg == TabGetImageCountMessageId()) {
        result = 0;
        for (const TabItem& tab : m_tabs) {
            // The window must be the tab's own, without the climb that FindTab makes. An unknown
            // window gives 0.
            if (from && tab.window == from) {
                result = plat::LResult(tab.images.size());
                break;
            }
        }
        return true;
    }
    return false;
}

bool SimpleTabControl::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    // Registered messages have ids from 0xC000 up, so ordinary window messages skip the
    // comparisons.
    if (msg >= 0xC000 && HandleTabMessage(msg, wParam, lParam, result)) {
        return true;
    }
    switch (msg) {
        case plat::WM_CREATE:
            UpdateMetrics(true);
            plat::ShowWindow(hwnd, plat::SW_SHOW);
            plat::SetTimer(hwnd, kFocusTimer, kFocusPeriodMs);
            m_tip.Create(hwnd);
            result = 0;
            return true;
        case plat::WM_DESTROY:
            if (m_tip.IsWindow()) {
                plat::DestroyWindow(m_tip.GetHwnd());
            }
            // The strip has acted but reports the message as not handled, so that it is passed on.
            return false;
        case plat::WM_SIZE:
            OnSize();
            result = 0;
            return true;
        case plat::WM_THEMECHANGED:
        case plat::WM_SETTINGCHANGE:
            // OnSize by itself would keep the old sizes, since it does not force UpdateMetrics.
            UpdateMetrics(true);
            OnSize();
            result = 0;
            return true;
        case plat::WM_ERASEBKGND:
            // Reports the background as erased, because DoPaint fills the whole client area
            // itself; erasing first would flicker.
            result = 1;
            return true;
        case plat::WM_PAINT: {
            plat::PaintStruct ps;
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                DoPaint(*dc);
                plat::EndPaint(hwnd, &ps);
            }
            result = 0;
            return true;
        }
        case plat::WM_TIMER:
            OnTimer(uintptr_t(wParam));
            result = 0;
            return true;
        case plat::WM_LBUTTONDOWN:
            OnLeftButtonDown(plat::UnpackPoint(lParam));
            result = 0;
            return true;
        case plat::WM_LBUTTONUP:
            OnLeftButtonUp(plat::UnpackPoint(lParam));
            result = 0;
            return true;
        case plat::WM_MOUSEMOVE:
            OnMouseMove(plat::UnpackPoint(lParam));
            result = 0;
            return true;
        case plat::WM_MOUSELEAVE:
            OnMouseLeave();
            result = 0;
            return true;
        case plat::WM_LBUTTONDBLCLK:
            OnDoubleClick(plat::UnpackPoint(lParam));
            result = 0;
            return true;
        case plat::WM_RBUTTONDOWN:
            OnRightButtonDown(plat::UnpackPoint(lParam));
            result = 0;
            return true;
        case plat::WM_HSCROLL:
        case plat::WM_VSCROLL:
            HideTip();
            return false;
        default:
            return false;
    }
}

void SimpleTabControl::DoPaint(plat::DeviceContext& dc) {
    // The layer keeps every window's picture and shows it whole once painting ends, so the
    // strip draws straight into its own surface: that is already the double buffer.
    dc.FillRect(plat::GetClientRect(GetHwnd()), Theme(ThemeColors::tabStripBack).GetBrush());
    DrawTabs(dc);
}

// Later drawing covers earlier drawing, so the order counts: the bar and its lines, the active
// tab's background, then frames, icons and texts, and last the scroll area over the tabs that run
// beneath it. Both ways out put the old pen and font back.
void SimpleTabControl::DrawTabs(plat::DeviceContext& dc) {
    ColorEntry& border = Theme(ThemeColors::frameLine);
    const plat::ColorRef text = Theme(ThemeColors::tabText).GetColor();
    const plat::ColorRef focusedText = Theme(ThemeColors::tabFocusedText).GetColor();
    plat::HFont* font = Appearance().GetDefaultFont();
    const plat::HFont oldFont = font ? dc.SelectObject(*font) : plat::HFont{};
    const plat::HPen oldPen = dc.SelectObject(border.GetPen());
    dc.FillRect(m_barRect, Theme(ThemeColors::tabStripBack).GetBrush());
    // Hidden tabs leave an empty bar, and there is nothing more to draw.
    if (m_barRect.IsEmpty()) {
        dc.SelectObject(oldPen);
        if (font) dc.SelectObject(oldFont);
        return;
    }

    // Lines across the bar: its edge towards the window, and one between rows.
    if (m_tabsAtBottom) {
        HorizontalLine(dc, m_barRect.left, m_barRect.right, m_barRect.top);
    }
    HorizontalLine(dc, m_barRect.left, m_barRect.right, m_barRect.bottom - 1);
    for (int32_t i = 1; i < m_rows; ++i) {
        HorizontalLine(dc, m_barRect.left, m_barRect.right, m_barRect.top + i * m_rowHeight);
    }

    if (m_active >= 0) {
        plat::Rect r = GetScrolledRect(m_active);
        r.bottom += 1;
        dc.FillRect(
            r, Theme(m_focusedLook ? ThemeColors::tabFocusedBack : ThemeColors::tabActiveBack).GetBrush());
    }

    plat::HImageList* images = Appearance().GetImageList();
    dc.SetBkMode(plat::TRANSPARENT);
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        const TabItem& tab = m_tabs[size_t(i)];
        const plat::Rect r = GetScrolledRect(i);
        plat::Rect frame = r;
        frame.right += 1;
        frame.bottom += 1;
        dc.FrameRect(frame, border.GetBrush());
        const bool activeFocused = i == m_active && m_focusedLook;
        int32_t left = r.left + m_margin;
        for (const int32_t image : tab.images) {
            if (images) {
                plat::ImageList_DrawEx(*images, image, &dc, left, r.top + (r.Height() - m_iconWidth) / 2,
                                       m_iconWidth, m_iconWidth, plat::CLR_NONE, plat::CLR_NONE,
                                       plat::ILD_TRANSPARENT);
            }
            // The place moves on even without an image list, so the text starts where TabWidth
            // reserved room for it.
            left += m_iconWidth + m_imageGap;
        }
        plat::Rect textRect{left, r.top + 1, r.right, r.bottom + 1};
        if (tab.closable) {
            const plat::Rect square = CloseSquare(i);
            // The cross is centred in its square. With a row of 24, scroll buttons of 12 and 96
            // dpi, side is 12 - 6 = 6, which leaves 9 on each side.
            const int32_t side = std::max(0, m_scrollButtonWidth - Scaled(6));
            const plat::Rect cross =
                plat::Rect::FromSize(square.left + (square.Width() - side) / 2,
                                     square.top + (square.Height() - side) / 2, side, side);
            const plat::ColorRef color =
                i == m_hotClose ? plat::RGB(255, 0, 0) : (activeFocused ? focusedText : text);
            DrawCross(dc, cross, color);
            textRect.right = r.right - m_imageGap - m_iconWidth;
        }
        dc.SetTextColor(activeFocused ? focusedText : text);
        dc.DrawText(tab.text, &textRect,
                    plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }

    if (!m_scrollArea.IsEmpty()) {
        plat::Rect area = m_scrollArea;
        // Limited to half the height, so that the area cannot turn inside out in a low bar.
        const int32_t inset = std::min(area.Height() / 2, Scaled(2));
        area.top += inset;
        area.bottom -= inset;
        dc.FillRect(area, Theme(ThemeColors::tabStripBack).GetBrush());
        dc.MoveToEx(m_scrollArea.left, m_barRect.top, nullptr);
        dc.LineTo(m_scrollArea.left, m_barRect.bottom);
        DrawScrollArrows(dc);
    }

    HorizontalLine(dc, m_barRect.left, m_barRect.right, m_barRect.top);
    dc.FrameRect(m_barRect, border.GetBrush());
    dc.SelectObject(oldPen);
    if (font) {
        dc.SelectObject(oldFont);
    }
}

// Puts the arrow's pen and brush into the context for the calls below and the old ones back
// afterwards, as DrawTabs goes on drawing with its own pen.
void SimpleTabControl::DrawScrollArrows(plat::DeviceContext& dc) {
    ColorEntry& arrow = Theme(ThemeColors::scrollArrow);
    const plat::HPen oldPen = dc.SelectObject(arrow.GetPen());
    const plat::HBrush oldBrush = dc.SelectObject(arrow.GetBrush());
    for (const ScrollButton& button : m_scrollButtons) {
        const bool left = button.id == kScrollLeftButton;
        // The same limits as in OnLeftButtonDown, so a button looks enabled exactly when a press
        // on it would scroll.
        const bool enabled = left ? m_scrollOffset > 0 : m_scrollOffset < m_maxScrollOffset;
        Appearance().DrawScrollButton(button.rect, dc, left, enabled, false, false);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

}  // namespace vuna
