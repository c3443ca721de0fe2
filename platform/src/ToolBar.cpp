/*
 * Implements a toolbar that lays out, paints and clicks its buttons itself and shows tooltips for
 * them. Button positions are not stored: ButtonRect adds up the widths each time, and painting,
 * hit testing and the rectangle queries rely on it. The parent takes part through messages: it can
 * alter the drawing, supplies tip texts and receives commands and drop-down requests. Tips follow
 * a small state machine in which TrackTip starts the wait, OnTipTimer shows or expires the tip,
 * and HideTip resets it.
 */
#include "platform/controls/ToolBar.h"

#include <algorithm>

#include "BarDrawing.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Codes.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/Notifications.h"
#include "platform/drawing/Brush.h"
#include "platform/core/ColorRef.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/core/ToolTipInfo.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Popup.h"
#include "platform/windows/TimerService.h"

namespace plat {

namespace {

constexpr int32_t kSeparatorWidth = 8;
constexpr int32_t kArrowWidth = 12;
constexpr int32_t kButtonPadding = 7;
constexpr int32_t kTextGap = 4;

// One timer id serves both the delay before a tip and the time it stays up; m_tipState tells
// OnTipTimer which of them has run out.
constexpr uintptr_t kTipTimer = 1;
constexpr uint32_t kTipInitialMs = 500;
// Moving on to the next button while a tip shows brings its tip almost at once.
constexpr uint32_t kTipReshowMs = 100;
constexpr uint32_t kTipAutoPopMs = 5000;
constexpr int32_t kTipPadding = 4;
// The tip stays clear of the pointer's arrow.
constexpr int32_t kPointerHeight = 20;

// The tip itself: a popup that never takes the focus, painted in the info colours.
class TipWindow : public Window {
public:
    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override {
        switch (msg) {
            case WM_PAINT: {
                PaintStruct ps;
                if (DeviceContext* dc = BeginPaint(hwnd, &ps)) {
                    detail::PrepareBarPaint(hwnd, *dc, COLOR_INFOBK);
                    Rect client = GetClientRect(hwnd);
                    dc->FrameRect(client, GetSysColorBrush(COLOR_WINDOWFRAME));
                    dc->SetTextColor(GetSysColor(COLOR_INFOTEXT));
                    Rect text{client.left + kTipPadding, client.top, client.right - kTipPadding,
                              client.bottom};
                    // The tip's text is the window's own text, so OnTipTimer changes it with
                    // SetWindowText and an invalidation.
                    dc->DrawText(GetWindowText(hwnd), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                    EndPaint(hwnd, &ps);
                }
                result = 0;
                return true;
            }
            case WM_ERASEBKGND:
                result = 1;
                return true;
            default:
                return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        }
    }
};

}  // namespace

Hwnd ToolBar::Create(Hwnd parent, const Rect& rect, int32_t id, uint32_t style) {
    return Window::Create(parent, rect, u"", style | WS_CHILD | WS_VISIBLE, 0, id);
}

// A whole-drop-down button has an arrow regardless of the extended style, a plain drop-down button
// only when that style asks for it. Width, painting and click handling share this answer, so the
// space reserved matches what is drawn.
bool ToolBar::HasArrow(const Button& button) const {
    return (button.info.fsStyle & BTNS_WHOLEDROPDOWN) ||
           ((button.info.fsStyle & BTNS_DROPDOWN) && (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS));
}

int32_t ToolBar::ButtonWidth(const Button& button) const {
    // Zero width lets the following buttons close up, and Paint skips the empty rectangle.
    if (button.info.fsState & TBSTATE_HIDDEN) {
        return 0;
    }
    if (button.info.fsStyle & BTNS_SEP) {
        return kSeparatorWidth;
    }
    int32_t cx = 16;
    int32_t cy = 15;
    ImageList_GetIconSize(m_images, &cx, &cy);
    // A button with an icon 16 wide, a shown text 30 wide and an arrow comes to 16 + 7 + 30 + 4 +
    // 12 = 69.
    int32_t width = button.info.iBitmap >= 0 ? cx + kButtonPadding : kButtonPadding;
    if (!button.text.empty() && (button.info.fsStyle & BTNS_SHOWTEXT)) {
        width += detail::BarTextWidth(GetHwnd(), button.text) + kTextGap;
    }
    return width + (HasArrow(button) ? kArrowWidth : 0);
}

int32_t ToolBar::IdealHeight() const {
    int32_t cx = 16;
    int32_t cy = 15;
    ImageList_GetIconSize(m_images, &cx, &cy);
    // The taller of icon and text decides: an icon height of 15 and a text height of 13 give 15 +
    // 7 = 22.
    return std::max(cy, detail::BarTextHeight(GetHwnd())) + kButtonPadding;
}

int32_t ToolBar::IdealWidth() const {
    int32_t width = 0;
    for (const Button& button : m_buttons) {
        width += ButtonWidth(button);
    }
    return width;
}

// The left edge is the sum of all widths before the button, so a change of one button's width
// moves every later one. The index must be below the button count.
Rect ToolBar::ButtonRect(size_t index) const {
    int32_t x = 0;
    for (size_t i = 0; i < index; ++i) {
        x += ButtonWidth(m_buttons[i]);
    }
    return {x, 0, x + ButtonWidth(m_buttons[index]), IdealHeight()};
}

int32_t ToolBar::IndexOf(int32_t command) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Separators are passed over, so a command id they carry cannot be addressed. If several
        // buttons share an id, the first one wins.
        if (m_buttons[i].info.idCommand == command && !(m_buttons[i].info.fsStyle & BTNS_SEP)) {
            return int32_t(i);
        }
    }
    return -1;
}

// Enough only while the button's width stays the same; changes that move other buttons must
// invalidate the whole bar.
void ToolBar::RedrawButton(size_t index) {
    const Rect rect = ButtonRect(index);
    InvalidateRect(GetHwnd(), &rect, true);
}

// Runs the custom-draw exchange with the parent around the bar's own drawing. The parent is asked
// once for the whole bar and, if it wants that, once for each button drawn that is not a
// separator. Its answers can suppress the drawing, replace the colours or drop the edges.
void ToolBar::Paint() {
    PaintStruct ps;
    DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    detail::PrepareBarPaint(GetHwnd(), *dc, COLOR_BTNFACE);
    const Hwnd parent = GetParent(GetHwnd());
    NmTbCustomDraw custom;
    custom.nmcd.hdr = {GetHwnd(), uintptr_t(GetDlgCtrlID(GetHwnd())), NM_CUSTOMDRAW};
    custom.nmcd.dwDrawStage = CDDS_PREPAINT;
    custom.nmcd.hdc = dc;
    custom.nmcd.rc = GetClientRect(GetHwnd());
    // The one structure is reused for all notifications: the code below fills it before each call,
    // and the parent may write colours back into it.
    const auto notify = [&] {
        return SendMessage(parent, WM_NOTIFY, WParam(custom.nmcd.hdr.idFrom),
                           reinterpret_cast<LParam>(&custom));
    };
    const LResult answer = parent ? notify() : CDRF_DODEFAULT;
    if (answer & CDRF_SKIPDEFAULT) {
        // The early exit still has to close the paint begun above.
        EndPaint(GetHwnd(), &ps);
        return;
    }
    int32_t cx = 16;
    int32_t cy = 15;
    ImageList_GetIconSize(m_images, &cx, &cy);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        const Rect rect = ButtonRect(i);
        // Skipping comes before the item notification, so the parent is not asked about hidden
        // buttons or those outside the painted area.
        if (rect.IsEmpty() || !rect.Intersects(ps.rcPaint)) {
            continue;
        }
        const uint8_t state = button.info.fsState;
        const bool enabled = (state & TBSTATE_ENABLED) != 0;
        ColorRef textColor = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        LResult itemAnswer = CDRF_DODEFAULT;
        if ((answer & CDRF_NOTIFYITEMDRAW) && !(button.info.fsStyle & BTNS_SEP)) {
            custom.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            custom.nmcd.rc = rect;
            custom.nmcd.dwItemSpec = uintptr_t(button.info.idCommand);
            // A pressed button is reported to the parent as selected.
            custom.nmcd.uItemState = (enabled ? 0 : CDIS_DISABLED) |
                                     ((state & TBSTATE_CHECKED) ? CDIS_CHECKED : 0) |
                                     ((state & TBSTATE_PRESSED) ? CDIS_SELECTED : 0);
            custom.nmcd.lItemlParam = LParam(button.info.dwData);
            custom.clrText = textColor;
            custom.clrBtnFace = GetSysColor(COLOR_BTNFACE);
            itemAnswer = notify();
            if (itemAnswer & CDRF_SKIPDEFAULT) {
                continue;
            }
            // Colours the parent wrote count only with this flag; without it the system colours
            // stay in use.
            if (itemAnswer & TBCDRF_USECDCOLORS) {
                dc->FillSolidRect(rect, custom.clrBtnFace);
                textColor = custom.clrText;
            }
        }
        if (button.info.fsStyle & BTNS_SEP) {
            // A strip 2 wide in the middle of the separator: with a width of 8 starting at 100, it
            // runs from 103 to 105.
            Rect line{rect.left + rect.Width() / 2 - 1, rect.top + 2, rect.left + rect.Width() / 2 + 1,
                      rect.bottom - 2};
            dc->DrawEdge(&line, EDGE_ETCHED, BF_LEFT);
            continue;
        }
        if ((state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) && !(itemAnswer & TBCDRF_NOEDGES)) {
            Rect edge = rect;
            dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
        }
        // Icon and text move one pixel right and down while pressed; the arrow stays in place.
        const int32_t shift = (state & TBSTATE_PRESSED) ? 1 : 0;
        int32_t x = rect.left + kButtonPadding / 2 + shift;
        if (button.info.iBitmap >= 0) {
            // The icon is centred vertically: 15 high in a button of 22 gives an offset of (22 -
            // 15) / 2 = 3.
            ImageList_Draw(m_images, button.info.iBitmap, dc, x, rect.top + (rect.Height() - cy) / 2 + shift,
                           enabled ? ILD_TRANSPARENT : ILD_BLEND50);
            x += cx + kTextGap;
        }
        if (!button.text.empty() && (button.info.fsStyle & BTNS_SHOWTEXT)) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(textColor);
            // The text stops short of the arrow, so a long one does not run under it.
            Rect text{x, rect.top, rect.right - (HasArrow(button) ? kArrowWidth : 0), rect.bottom};
            dc->DrawText(button.text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (HasArrow(button)) {
            const int32_t ax = rect.right - kArrowWidth / 2 - 3;
            const int32_t ay = rect.top + rect.Height() / 2 - 1;
            // A triangle pointing down. For a right edge of 100 and a height of 22 from 0, its
            // corners are (91, 10), (96, 10) and (93, 13).
            const Point arrow[] = {{ax, ay}, {ax + 5, ay}, {ax + 2, ay + 3}};
            // The arrow in the text's colour; a brush of a colour the parent chose lives for this
            // button only.
            HBrush own = (itemAnswer & TBCDRF_USECDCOLORS) ? CreateSolidBrush(textColor) : HBrush();
            const HBrush previous =
                dc->SelectObject(own ? own : GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            dc->Polygon(arrow, 3);
            // The old brush goes back first, because a brush must not be deleted while it is
            // selected.
            dc->SelectObject(previous);
            if (own) DeleteObject(own);
        }
    }
    EndPaint(GetHwnd(), &ps);
}

// Disabled buttons count here, so they can show tips too; Click makes its own check for the
// enabled state.
int32_t ToolBar::ButtonAt(Point at) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (!(m_buttons[i].info.fsStyle & BTNS_SEP) && ButtonRect(i).Contains(at)) {
            return int32_t(i);
        }
    }
    return -1;
}

std::u16string ToolBar::TipText() const {
    return m_tipState == TipState::Shown && m_tip && IsWindowVisible(m_tip->GetHwnd())
               ? GetWindowText(m_tip->GetHwnd())
               : std::u16string();
}

void ToolBar::TrackTip(Point at) {
    if (!(GetWindowLong(GetHwnd(), GWL_STYLE) & TBSTYLE_TOOLTIPS)) {
        return;
    }
    const int32_t button = ButtonAt(at);
    // Stored even when the button is unchanged, so the tip appears at the pointer's latest
    // position and not where it entered the button.
    m_tipAt = at;
    if (button == m_tipButton) {
        return;
    }
    // Read before HideTip, which resets the state and would lose the reason for the short delay.
    const bool wasShown = m_tipState == TipState::Shown;
    HideTip(false);
    m_tipButton = button;
    if (button < 0) {
        return;
    }
    // The tip goes when the mouse leaves the bar.
    TrackMouseEvent({TME_LEAVE, GetHwnd()});
    m_tipState = TipState::Waiting;
    SetTimer(GetHwnd(), kTipTimer, wasShown ? kTipReshowMs : kTipInitialMs);
}

// Handles both ends of a tip's life: from Waiting it asks the parent for the text and shows the
// tip, from Shown it takes the tip down.
void ToolBar::OnTipTimer() {
    // Timers repeat until killed, and each wait here should end only once.
    KillTimer(GetHwnd(), kTipTimer);
    if (m_tipState == TipState::Shown) {
        HideTip(true);
        return;
    }
    // Buttons may have been deleted during the wait, so the stored index is checked again.
    if (m_tipState != TipState::Waiting || m_tipButton < 0 || size_t(m_tipButton) >= m_buttons.size()) {
        return;
    }
    // Set before the parent is asked, so that each early return below leaves this button without a
    // tip until the mouse has been elsewhere. Only a tip that really appears moves on to Shown.
    m_tipState = TipState::Done;
    // Kept apart from m_tipButton, which a handler may change during the notification. If the tip
    // is cancelled meanwhile, m_tipButton is -1, and its cast to size_t cannot equal this index.
    const size_t index = size_t(m_tipButton);
    NmTtDispInfo info;
    // The header carries the button's command id, while wParam below carries the bar's control id.
    info.hdr = {GetHwnd(), uintptr_t(m_buttons[index].info.idCommand), TTN_GETDISPINFO};
    SendMessage(GetParent(GetHwnd()), WM_NOTIFY, WParam(GetDlgCtrlID(GetHwnd())),
                reinterpret_cast<LParam>(&info));
    // The owner may have changed the buttons or gone meanwhile.
    if (info.text.empty() || !IsWindow() || size_t(m_tipButton) != index || index >= m_buttons.size()) {
        return;
    }
    if (!m_tip) {
        // Made for the first tip and reused for later ones.
        m_tip = std::make_unique<TipWindow>();
    }
    // Owned by the bar's top-level window, as every popup is.
    Hwnd owner = GetHwnd();
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) {
        owner = GetParent(owner);
    }
    // The window starts at 1 by 1, since its real size depends on the text set below.
    if (!m_tip->IsWindow() &&
        !m_tip->Create(owner, {0, 0, 1, 1}, u"", WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) {
        return;
    }
    const Hwnd tip = m_tip->GetHwnd();
    SetWindowText(tip, info.text);
    const Rect button = ButtonRect(index);
    // The tip goes below the button or the pointer, whichever reaches lower. With the button's
    // bottom at 22 and the pointer at y 10, that is max(22, 30) + 2 = 32.
    const Point place =
        ClientToScreen(GetHwnd(), {m_tipAt.x, std::max(button.bottom, m_tipAt.y + kPointerHeight) + 2});
    SetWindowPos(tip, {}, place.x, place.y, detail::BarTextWidth(tip, info.text) + 2 * kTipPadding + 2,
                 detail::BarTextHeight(tip) + kTipPadding, SWP_NOACTIVATE | SWP_NOZORDER);
    if (!Popup::ShowNoActivate(tip, place)) {
        return;
    }
    InvalidateRect(tip, nullptr, true);
    m_tipState = TipState::Shown;
    // The same timer now counts the time the tip stays up.
    SetTimer(GetHwnd(), kTipTimer, kTipAutoPopMs);
}

// With true, m_tipButton is kept and TrackTip returns early while the pointer stays on that
// button. With false it is forgotten, so coming back to the button starts a new wait.
void ToolBar::HideTip(bool untilNextButton) {
    KillTimer(GetHwnd(), kTipTimer);
    if (m_tip && m_tip->IsWindow()) {
        ShowWindow(m_tip->GetHwnd(), SW_HIDE);
    }
    if (untilNextButton) {
        // The same button shows no tip again until the mouse has been elsewhere.
        m_tipState = TipState::Done;
    } else {
        m_tipState = TipState::None;
        m_tipButton = -1;
    }
}

void ToolBar::Click(Point at) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button& button = m_buttons[i];
        const Rect rect = ButtonRect(i);
        if (!rect.Contains(at) || (button.info.fsStyle & BTNS_SEP) ||
            !(button.info.fsState & TBSTATE_ENABLED)) {
            continue;
        }
        const Hwnd parent = GetParent(GetHwnd());
        // A drop-down button without a drawn arrow opens its menu from anywhere. With an arrow
        // only the last 12 pixels do so: in a button from 0 to 51 that means x from 39 on.
        const bool onArrow = (button.info.fsStyle & BTNS_WHOLEDROPDOWN) ||
                             ((button.info.fsStyle & BTNS_DROPDOWN) &&
                              (!HasArrow(button) || at.x >= rect.right - kArrowWidth));
        if (onArrow) {
            NmToolBar nm;
            nm.hdr = {GetHwnd(), uintptr_t(GetDlgCtrlID(GetHwnd())), TBN_DROPDOWN};
            nm.iItem = button.info.idCommand;
            nm.rcButton = rect;
            SendMessage(parent, WM_NOTIFY, WParam(nm.hdr.idFrom), reinterpret_cast<LParam>(&nm));
            // Nothing touches the button after the notification, since the handler may have
            // changed the list that holds it.
            return;
        }
        if (button.info.fsStyle & BTNS_CHECK) {
            // Toggled before the command is sent, so a handler that asks for the checked state
            // gets the new one.
            button.info.fsState ^= TBSTATE_CHECKED;
            RedrawButton(i);
        }
        SendMessage(parent, WM_COMMAND, MakeWParam(button.info.idCommand, 0), GetHwnd().ToLParam());
        return;
    }
}

bool ToolBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                   uint32_t mapId) {
    // Shared by the messages that switch one state bit of the button with the command id in
    // wParam. The result is 0 for an unknown id and 1 otherwise, even if nothing changed; the
    // returned true only marks the message as handled.
    const auto setState = [&](uint8_t bit, bool on) {
        const int32_t index = IndexOf(int32_t(wParam));
        if (index < 0) {
            result = 0;
            return true;
        }
        uint8_t& state = m_buttons[size_t(index)].info.fsState;
        const uint8_t before = state;
        state = on ? uint8_t(state | bit) : uint8_t(state & ~bit);
        if (state != before) {
            if (bit == TBSTATE_HIDDEN) {
                // Hiding or showing a button shifts all later ones, so redrawing its own rectangle
                // is not enough.
                InvalidateRect(hwnd, nullptr, true);
            } else {
                RedrawButton(size_t(index));
            }
        }
        result = 1;
        return true;
    };
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_LBUTTONUP:
            Click(UnpackPoint(lParam));
            result = 0;
            return true;
        case WM_MOUSEMOVE:
            TrackTip(UnpackPoint(lParam));
            // Mouse messages that only affect the tip go on to the base class.
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            HideTip(true);
            break;
        case WM_MOUSELEAVE:
            HideTip(false);
            break;
        case WM_TIMER:
            if (wParam == kTipTimer) {
                OnTipTimer();
                result = 0;
                return true;
            }
            break;
        case WM_DESTROY:
            if (m_tip && m_tip->IsWindow()) {
                // The tip is owned by the top-level window and not by the bar, so it would not go
                // away with the bar by itself.
                DestroyWindow(m_tip->GetHwnd());
            }
            break;
        case TB_BUTTONSTRUCTSIZE:
        case TB_AUTOSIZE:
        case TB_SETBUTTONSIZE:
            // Accepted without effect, because sizes are computed from the buttons' contents.
            result = 0;
            return true;
        case TB_SETIMAGELIST:
            // The previous list is handed back to the caller and not deleted here.
            result = LResult(m_images.Value());
            m_images = HImageList::FromValue(uintptr_t(lParam));
            InvalidateRect(hwnd, nullptr, true);
            return true;
        case TB_SETEXTENDEDSTYLE:
            result = LResult(m_extendedStyle);
            m_extendedStyle = uint32_t(lParam);
            InvalidateRect(hwnd, nullptr, true);
            return true;
        case TB_ADDBUTTONS: {
            const auto* buttons = reinterpret_cast<const TbButton*>(lParam);
            for (size_t i = 0; buttons && i < wParam; ++i) {
                Button button{buttons[i],
                              buttons[i].iString ? std::u16string(buttons[i].iString) : std::u16string()};
                // The text has been copied above, so no pointer into the caller's memory is kept.
                button.info.iString = nullptr;
                m_buttons.push_back(std::move(button));
            }
            InvalidateRect(hwnd, nullptr, true);
            result = buttons ? 1 : 0;
            return true;
        }
        case TB_DELETEBUTTON:
            // wParam is a position here, not a command id as in the state messages.
            if (wParam < m_buttons.size()) {
                m_buttons.erase(m_buttons.begin() + ptrdiff_t(wParam));
                InvalidateRect(hwnd, nullptr, true);
                result = 1;
            } else {
                result = 0;
            }
            return true;
        case TB_BUTTONCOUNT:
            result = LResult(m_buttons.size());
            return true;
        case TB_COMMANDTOINDEX:
            result = IndexOf(int32_t(wParam));
            return true;
        case TB_ENABLEBUTTON:
            return setState(TBSTATE_ENABLED, LoWord(uintptr_t(lParam)) != 0);
        case TB_CHECKBUTTON:
            return setState(TBSTATE_CHECKED, LoWord(uintptr_t(lParam)) != 0);
        case TB_PRESSBUTTON:
            return setState(TBSTATE_PRESSED, LoWord(uintptr_t(lParam)) != 0);
        case TB_HIDEBUTTON:
            return setState(TBSTATE_HIDDEN, LoWord(uintptr_t(lParam)) != 0);
        case TB_ISBUTTONENABLED:
        case TB_ISBUTTONCHECKED:
        case TB_GETSTATE: {
            const int32_t index = IndexOf(int32_t(wParam));
            const uint8_t state = index < 0 ? 0 : m_buttons[size_t(index)].info.fsState;
            if (msg == TB_GETSTATE) {
                // For an unknown command TB_GETSTATE gives -1, while the two yes-or-no queries
                // give 0.
                result = index < 0 ? -1 : state;
            } else {
                result = (state & (msg == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : TBSTATE_CHECKED)) ? 1 : 0;
            }
            return true;
        }
        case TB_SETSTATE: {
            const int32_t index = IndexOf(int32_t(wParam));
            if (index >= 0) {
                m_buttons[size_t(index)].info.fsState = uint8_t(LoWord(uintptr_t(lParam)));
                // The new state may change the hidden bit and with it the layout, hence the full
                // redraw.
                InvalidateRect(hwnd, nullptr, true);
            }
            result = index >= 0 ? 1 : 0;
            return true;
        }
        case TB_GETITEMRECT:
        case TB_GETRECT: {
            // TB_GETRECT names the button by command id, TB_GETITEMRECT by position.
            const int32_t index = msg == TB_GETRECT ? IndexOf(int32_t(wParam)) : int32_t(wParam);
            const bool ok = index >= 0 && size_t(index) < m_buttons.size();
            if (auto* out = reinterpret_cast<Rect*>(lParam); out && ok) {
                *out = ButtonRect(size_t(index));
            }
            result = ok ? 1 : 0;
            return true;
        }
        case TB_GETBUTTONTEXT: {
            const int32_t index = IndexOf(int32_t(wParam));
            if (index < 0) {
                result = -1;
                return true;
            }
            const std::u16string& text = m_buttons[size_t(index)].text;
            // A null buffer just asks for the length; otherwise the buffer must have room for the
            // text and its terminator.
            if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
                std::copy(text.begin(), text.end(), out);
                out[text.size()] = u'\0';
            }
            result = LResult(text.size());
            return true;
        }
        default:
            break;
    }
    return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace plat
