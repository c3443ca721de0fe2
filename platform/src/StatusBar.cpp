/*
 * Implements a status bar as a row of text panes, or as a single pane in simple mode. Messages
 * change the pane list or the mode and invalidate what they affect; Paint later draws from that
 * same state. PaneRect is the one place that turns stored right edges into rectangles, so
 * painting, invalidation and SB_GETRECT agree on where a pane lies.
 */
#include "platform/controls/StatusBar.h"

#include <algorithm>

#include "BarDrawing.h"
#include "platform/core/BarConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"

namespace plat {

namespace {

constexpr int32_t kPadding = 3;

std::u16string_view TextOf(LParam lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

// Measured with an empty handle, because Create needs the height before the bar's window exists. A
// text height of 15 gives 15 + 2 * 3 + 2 = 23.
int32_t StatusBar::DefaultHeight() { return detail::BarTextHeight(Hwnd()) + 2 * kPadding + 2; }

Hwnd StatusBar::Create(Hwnd parent, int32_t id, uint32_t style) {
    const Rect client = GetClientRect(parent);
    const int32_t height = DefaultHeight();
    // The bar spans the parent's client width and ends at its bottom edge: a client height of 200
    // and a bar height of 23 put the top at 177.
    return Window::Create(parent, {0, client.bottom - height, client.right, client.bottom}, u"",
                          style | WS_CHILD | WS_VISIBLE, 0, id);
}

// Each pane begins at the stored right edge of the one before it, and a negative right edge means
// the client's edge. With edges 100, 250 and -1 in a client 400 wide, the panes run 0 to 100, 100
// to 250 and 250 to 400. An index out of range gives an empty rectangle.
Rect StatusBar::PaneRect(size_t index) const {
    const Rect client = GetClientRect(GetHwnd());
    if (m_simple) {
        return index == 0 ? client : Rect{};
    }
    if (index >= m_panes.size()) {
        return {};
    }
    const int32_t left = index == 0 ? 0 : std::max(0, m_panes[index - 1].right);
    const int32_t right = m_panes[index].right < 0 ? client.right : m_panes[index].right;
    // An edge left of the pane's start gives zero width instead of an inverted rectangle: edges
    // 100 and 60 make the second pane run from 100 to 100.
    return {left, client.top, std::max(left, right), client.bottom};
}

void StatusBar::Paint() {
    PaintStruct ps;
    DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    detail::PrepareBarPaint(GetHwnd(), *dc, -1);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const size_t count = m_simple ? 1 : m_panes.size();
    for (size_t i = 0; i < count; ++i) {
        Rect pane = PaneRect(i);
        // Panes outside the area being painted are left alone, so that one pane's change costs
        // one pane's drawing.
        if (!pane.Intersects(ps.rcPaint)) {
            continue;
        }
        dc->FillSolidRect(pane, GetSysColor(COLOR_BTNFACE));
        if (!(m_panes[i].type & SBT_NOBORDERS)) {
            Rect edge = pane;
            edge.Inflate(-1, -1);
            dc->DrawEdge(&edge, (m_panes[i].type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        }
        Rect text = pane;
        text.Inflate(-kPadding, 0);
        dc->DrawText(m_panes[i].text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    EndPaint(GetHwnd(), &ps);
}

bool StatusBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                     uint32_t mapId) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            // The background counts as erased, since Paint fills each pane it draws.
            result = 1;
            return true;
        case SB_SETPARTS: {
            const auto* rights = reinterpret_cast<const int32_t*>(lParam);
            // The text messages carry the pane index in one byte, so 256 is the largest count
            // whose panes can all be reached.
            if (wParam == 0 || wParam > 256 || !rights) {
                result = 0;
                return true;
            }
            // Panes that remain keep their text and type; only their edges are replaced below.
            m_panes.resize(wParam);
            for (size_t i = 0; i < wParam; ++i) {
                m_panes[i].right = rights[i];
            }
            InvalidateRect(hwnd, nullptr, true);
            result = 1;
            return true;
        }
        case SB_GETPARTS: {
            auto* rights = reinterpret_cast<int32_t*>(lParam);
            // Copies no more than the caller's count or the pane count, whichever is smaller. The
            // result is the full pane count even for a null array, so a caller can ask for the
            // size first.
            for (size_t i = 0; rights && i < std::min<size_t>(wParam, m_panes.size()); ++i) {
                rights[i] = m_panes[i].right;
            }
            result = LResult(m_panes.size());
            return true;
        }
        case SB_SETTEXT: {
            // The low byte is the pane index and the next byte the drawing type: 0x0102 means pane
            // 2 with type 0x0100.
            const size_t index = wParam & 0xFF;
            if (index >= m_panes.size()) {
                result = 0;
                return true;
            }
            Pane& pane = m_panes[index];
            const std::u16string_view text = TextOf(lParam);
            const uint32_t type = uint32_t(wParam) & 0xFF00;
            // Setting the same text and type again costs no repaint.
            if (pane.text != text || pane.type != type) {
                pane.text = text;
                pane.type = type;
                const Rect rect = PaneRect(index);
                InvalidateRect(hwnd, &rect, false);
            }
            result = 1;
            return true;
        }
        case SB_GETTEXT:
        case SB_GETTEXTLENGTH: {
            const size_t index = wParam & 0xFF;
            if (index >= m_panes.size()) {
                result = 0;
                return true;
            }
            const Pane& pane = m_panes[index];
            // The caller's buffer must hold the text and its terminator; SB_GETTEXTLENGTH gives
            // the length to allow for.
            if (msg == SB_GETTEXT && lParam) {
                auto* out = reinterpret_cast<char16_t*>(lParam);
                std::copy(pane.text.begin(), pane.text.end(), out);
                out[pane.text.size()] = u'\0';
            }
            result = MakeLParam(int32_t(pane.text.size()), int32_t(pane.type));
            return true;
        }
        case SB_GETRECT: {
            const Rect rect = PaneRect(wParam);
            if (auto* out = reinterpret_cast<Rect*>(lParam)) {
                *out = rect;
            }
            result = rect.IsEmpty() ? 0 : 1;
            return true;
        }
        case SB_SIMPLE:
            m_simple = wParam != 0;
            // Switching the mode changes the whole layout, so the entire bar is redrawn.
            InvalidateRect(hwnd, nullptr, true);
            result = 0;
            return true;
        case SB_SETMINHEIGHT:
            m_minHeight = int32_t(wParam);
            result = 0;
            return true;
        default:
            return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace plat
