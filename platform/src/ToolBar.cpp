#include "platform/controls/ToolBar.h"

#include <algorithm>

#include "BarDrawing.h"
#include "platform/core/BarConstants.h"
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

namespace plat {

namespace {

constexpr int32_t kSeparatorWidth = 8;
constexpr int32_t kArrowWidth = 12;
constexpr int32_t kButtonPadding = 7;
constexpr int32_t kTextGap = 4;

}  // namespace

Hwnd ToolBar::Create(Hwnd parent, const Rect& rect, int32_t id, uint32_t style) {
    return Window::Create(parent, rect, u"", style | WS_CHILD | WS_VISIBLE, 0, id);
}

bool ToolBar::HasArrow(const Button& button) const {
    return (button.info.fsStyle & BTNS_WHOLEDROPDOWN) ||
           ((button.info.fsStyle & BTNS_DROPDOWN) && (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS));
}

int32_t ToolBar::ButtonWidth(const Button& button) const {
    if (button.info.fsState & TBSTATE_HIDDEN) {
        return 0;
    }
    if (button.info.fsStyle & BTNS_SEP) {
        return kSeparatorWidth;
    }
    int32_t cx = 16;
    int32_t cy = 15;
    ImageList_GetIconSize(m_images, &cx, &cy);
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
    return std::max(cy, detail::BarTextHeight(GetHwnd())) + kButtonPadding;
}

int32_t ToolBar::IdealWidth() const {
    int32_t width = 0;
    for (const Button& button : m_buttons) {
        width += ButtonWidth(button);
    }
    return width;
}

Rect ToolBar::ButtonRect(size_t index) const {
    int32_t x = 0;
    for (size_t i = 0; i < index; ++i) {
        x += ButtonWidth(m_buttons[i]);
    }
    return {x, 0, x + ButtonWidth(m_buttons[index]), IdealHeight()};
}

int32_t ToolBar::IndexOf(int32_t command) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].info.idCommand == command && !(m_buttons[i].info.fsStyle & BTNS_SEP)) {
            return int32_t(i);
        }
    }
    return -1;
}

void ToolBar::RedrawButton(size_t index) {
    const Rect rect = ButtonRect(index);
    InvalidateRect(GetHwnd(), &rect, true);
}

void ToolBar::Paint() {
    PaintStruct ps;
    DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    detail::PrepareBarPaint(GetHwnd(), *dc, COLOR_BTNFACE);
    int32_t cx = 16;
    int32_t cy = 15;
    ImageList_GetIconSize(m_images, &cx, &cy);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        const Rect rect = ButtonRect(i);
        if (rect.IsEmpty() || !rect.Intersects(ps.rcPaint)) {
            continue;
        }
        const uint8_t state = button.info.fsState;
        if (button.info.fsStyle & BTNS_SEP) {
            Rect line{rect.left + rect.Width() / 2 - 1, rect.top + 2, rect.left + rect.Width() / 2 + 1,
                      rect.bottom - 2};
            dc->DrawEdge(&line, EDGE_ETCHED, BF_LEFT);
            continue;
        }
        if (state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) {
            Rect edge = rect;
            dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
        }
        const bool enabled = (state & TBSTATE_ENABLED) != 0;
        const int32_t shift = (state & TBSTATE_PRESSED) ? 1 : 0;
        int32_t x = rect.left + kButtonPadding / 2 + shift;
        if (button.info.iBitmap >= 0) {
            ImageList_Draw(m_images, button.info.iBitmap, dc, x, rect.top + (rect.Height() - cy) / 2 + shift,
                           enabled ? ILD_TRANSPARENT : ILD_BLEND50);
            x += cx + kTextGap;
        }
        if (!button.text.empty() && (button.info.fsStyle & BTNS_SHOWTEXT)) {
            dc->SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            Rect text{x, rect.top, rect.right - (HasArrow(button) ? kArrowWidth : 0), rect.bottom};
            dc->DrawText(button.text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (HasArrow(button)) {
            const int32_t ax = rect.right - kArrowWidth / 2 - 3;
            const int32_t ay = rect.top + rect.Height() / 2 - 1;
            const Point arrow[] = {{ax, ay}, {ax + 5, ay}, {ax + 2, ay + 3}};
            HBrush brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
            dc->SelectObject(brush);
            dc->Polygon(arrow, 3);
        }
    }
    EndPaint(GetHwnd(), &ps);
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
        const bool onArrow = (button.info.fsStyle & BTNS_WHOLEDROPDOWN) ||
                             ((button.info.fsStyle & BTNS_DROPDOWN) &&
                              (!HasArrow(button) || at.x >= rect.right - kArrowWidth));
        if (onArrow) {
            NmToolBar nm;
            nm.hdr = {GetHwnd(), uintptr_t(GetDlgCtrlID(GetHwnd())), TBN_DROPDOWN};
            nm.iItem = button.info.idCommand;
            nm.rcButton = rect;
            SendMessage(parent, WM_NOTIFY, WParam(nm.hdr.idFrom), reinterpret_cast<LParam>(&nm));
            return;
        }
        if (button.info.fsStyle & BTNS_CHECK) {
            button.info.fsState ^= TBSTATE_CHECKED;
            RedrawButton(i);
        }
        SendMessage(parent, WM_COMMAND, MakeWParam(button.info.idCommand, 0), GetHwnd().ToLParam());
        return;
    }
}

bool ToolBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                   uint32_t mapId) {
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
        case TB_BUTTONSTRUCTSIZE:
        case TB_AUTOSIZE:
        case TB_SETBUTTONSIZE:
            result = 0;
            return true;
        case TB_SETIMAGELIST:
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
                button.info.iString = nullptr;
                m_buttons.push_back(std::move(button));
            }
            InvalidateRect(hwnd, nullptr, true);
            result = buttons ? 1 : 0;
            return true;
        }
        case TB_DELETEBUTTON:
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
                InvalidateRect(hwnd, nullptr, true);
            }
            result = index >= 0 ? 1 : 0;
            return true;
        }
        case TB_GETITEMRECT:
        case TB_GETRECT: {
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
            if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
                std::copy(text.begin(), text.end(), out);
                out[text.size()] = u'\0';
            }
            result = LResult(text.size());
            return true;
        }
        default:
            return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace plat
