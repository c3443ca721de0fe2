/*
 * Arranges bands, each with an optional gripper, a text and a child window, in rows across the
 * parent's width and derives the bar's height from them. Messages edit the band list and then run
 * Layout, which computes the rectangles, places the children, resizes the bar and tells the parent
 * when the height has changed. Paint draws from the rectangles of the last Layout, so a changed
 * band needs a Layout before it is drawn correctly. The bar's own resizing comes back as WM_SIZE,
 * and a flag keeps that from starting a second Layout.
 */
#include "platform/controls/ReBar.h"

#include <algorithm>

#include "BarDrawing.h"
#include "platform/core/BarConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/core/WindowPos.h"

namespace plat {

namespace {

constexpr int32_t kGripperWidth = 8;
constexpr int32_t kBandBorder = 2;
constexpr int32_t kTextGap = 4;

}  // namespace

Hwnd ReBar::Create(Hwnd parent, int32_t id, uint32_t style) {
    const Rect client = GetClientRect(parent);
    // The bar starts with no height; Layout sets it from the bands.
    return Window::Create(parent, {0, 0, client.right, 0}, u"", style | WS_CHILD | WS_VISIBLE, 0, id);
}

// The room left of the child window: 8 with a gripper or 2 without, plus the text and a gap of 4.
// A text 30 wide behind a gripper gives 8 + 30 + 4 = 42.
int32_t ReBar::HeaderWidth(const Band& band) const {
    int32_t width = (band.info.fStyle & RBBS_NOGRIPPER) ? kBandBorder : kGripperWidth;
    if (!band.text.empty()) {
        width += detail::BarTextWidth(GetHwnd(), band.text) + kTextGap;
    }
    return width;
}

void ReBar::Layout() {
    const Hwnd hwnd = GetHwnd();
    // The bar spans its parent's width, whatever it was given.
    const Rect client{0, 0, GetClientRect(GetParent(hwnd)).right, 0};
    // Resetting the list first gives hidden bands an empty rectangle, which Paint skips, and keeps
    // it as long as m_bands.
    m_bandRects.assign(m_bands.size(), Rect{});
    int32_t top = 0;
    int32_t rows = 0;
    size_t i = 0;
    while (i < m_bands.size()) {
        // One row: from i up to the next visible band with a break.
        size_t end = i;
        int32_t rowHeight = 0;
        bool first = true;
        for (; end < m_bands.size(); ++end) {
            const Band& band = m_bands[end];
            // A hidden band adds no height and starts no row, even if it carries a break.
            if (band.info.fStyle & RBBS_HIDDEN) {
                continue;
            }
            // The first visible band of a row ignores its own break. Otherwise a band that ended
            // the previous row would end its own at once, and the outer loop would not advance.
            if (!first && (band.info.fStyle & RBBS_BREAK)) {
                break;
            }
            first = false;
            // The tallest band sets the row height: a child minimum of 22 gives 22 + 2 * 2 = 26.
            rowHeight = std::max(rowHeight, band.info.cyMinChild + 2 * kBandBorder);
        }
        if (first) {
            break;
        }
        int32_t x = 0;
        // The last visible band must be known before placing starts, because it alone is stretched
        // to the right edge.
        size_t last = end;
        for (size_t k = i; k < end; ++k) {
            if (!(m_bands[k].info.fStyle & RBBS_HIDDEN)) {
                last = k;
            }
        }
        for (size_t k = i; k < end; ++k) {
            Band& band = m_bands[k];
            if (band.info.fStyle & RBBS_HIDDEN) {
                ShowWindow(band.info.hwndChild, SW_HIDE);
                continue;
            }
            // The requested width gives way to the minimum: with a header of 8 and a child minimum
            // of 60, cx 50 becomes 68 while cx 100 stays 100.
            const int32_t width = std::max(band.info.cx, HeaderWidth(band) + band.info.cxMinChild);
            // In a bar 300 wide, a last band at x 100 with width 80 is stretched to end at 300. At
            // x 260 it ends at 340: a row that is too wide is not shrunk.
            const int32_t right = k == last ? std::max(client.right, x + width) : x + width;
            m_bandRects[k] = {x, top, right, top + rowHeight};
            if (band.info.hwndChild) {
                // The child gets what the header and borders leave. The width is held at 0 or
                // more, and the height is that of the row, not the child's own minimum.
                const int32_t childLeft = x + HeaderWidth(band);
                SetWindowPos(band.info.hwndChild, Hwnd(), childLeft, top + kBandBorder,
                             std::max(0, right - childLeft - kBandBorder), rowHeight - 2 * kBandBorder,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            }
            x = right;
        }
        top += rowHeight;
        ++rows;
        i = end;
    }
    m_rows = rows;
    // Compared before m_height is overwritten, so the parent hears of real height changes only.
    const bool heightChanged = top != m_height;
    m_height = top;
    const Rect own = GetClientRect(hwnd);
    if (own.right != client.right || own.bottom != m_height) {
        const Rect rect = GetWindowRect(hwnd);
        // GetWindowRect answers in screen coordinates but a child is placed in its parent's, so
        // the conversion keeps the bar where it is.
        const Point origin = ScreenToClient(GetParent(hwnd), rect.TopLeft());
        // SetWindowPos can send WM_SIZE before it returns; the flag makes that handler skip Layout
        // while this one is still running.
        m_laying = true;
        SetWindowPos(hwnd, Hwnd(), origin.x, origin.y, client.right, m_height, SWP_NOZORDER | SWP_NOACTIVATE);
        m_laying = false;
    }
    if (heightChanged) {
        // Sent after the resize, so the parent's handler can already ask for the new height. The
        // header may live on the stack because SendMessage returns only once the message is
        // handled.
        NotifyHeader nm{hwnd, uintptr_t(GetDlgCtrlID(hwnd)), RBN_HEIGHTCHANGE};
        SendMessage(GetParent(hwnd), WM_NOTIFY, WParam(nm.idFrom), reinterpret_cast<LParam>(&nm));
    }
    InvalidateRect(hwnd, nullptr, true);
}

void ReBar::Paint() {
    PaintStruct ps;
    DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    detail::PrepareBarPaint(GetHwnd(), *dc, COLOR_BTNFACE);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_bands.size(); ++i) {
        // Both lists share one index, since messages that add or remove a band run Layout before
        // they return.
        const Rect band = m_bandRects[i];
        if (band.IsEmpty()) {
            continue;
        }
        Rect edge = band;
        dc->DrawEdge(&edge, EDGE_ETCHED, BF_RECT);
        int32_t x = band.left + kBandBorder;
        if (!(m_bands[i].info.fStyle & RBBS_NOGRIPPER)) {
            Rect grip{band.left + 2, band.top + 3, band.left + 5, band.bottom - 3};
            dc->DrawEdge(&grip, BDR_RAISEDINNER, BF_RECT);
            // The text clears the full gripper width of 8, although the grip itself is only 3
            // wide.
            x = band.left + kGripperWidth;
        }
        if (!m_bands[i].text.empty()) {
            Rect text{x, band.top, band.right, band.bottom};
            dc->DrawText(m_bands[i].text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    EndPaint(GetHwnd(), &ps);
}

bool ReBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                 uint32_t mapId) {
    // Copies only the fields named in the mask, so a caller can change one property and leave the
    // rest uninitialised. The text is copied into the band's own string, so the caller's buffer
    // need not outlive the message.
    const auto apply = [](Band& band, const ReBarBandInfo& info) {
        const uint32_t mask = info.fMask;
        if (mask & RBBIM_STYLE) {
            band.info.fStyle = info.fStyle;
        }
        if (mask & RBBIM_TEXT) {
            band.text = info.lpText ? info.lpText : u"";
        }
        if (mask & RBBIM_CHILD) {
            band.info.hwndChild = info.hwndChild;
        }
        if (mask & RBBIM_CHILDSIZE) {
            band.info.cxMinChild = info.cxMinChild;
            band.info.cyMinChild = info.cyMinChild;
        }
        if (mask & RBBIM_SIZE) {
            band.info.cx = info.cx;
        }
        if (mask & RBBIM_ID) {
            band.info.wID = info.wID;
        }
        if (mask & RBBIM_LPARAM) {
            band.info.lParam = info.lParam;
        }
    };
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            // A nonzero answer says that the background is dealt with; the drawing is left to
            // Paint.
            result = 1;
            return true;
        case WM_SIZE:
            // The frame's layout sizes the bar; it answers with its own height and the parent's width.
            if (!m_laying) {
                Layout();
            }
            // Reported as not handled even after a Layout, so that further handling of WM_SIZE
            // still takes place.
            return false;
        case RB_SETBARINFO:
            result = 1;
            return true;
        case RB_INSERTBAND: {
            const auto* info = reinterpret_cast<const ReBarBandInfo*>(lParam);
            if (!info) {
                result = 0;
                return true;
            }
            Band band;
            apply(band, *info);
            // An index of -1 or one past the count appends: with 3 bands, both -1 and 7 insert at
            // 3.
            const size_t at = (intptr_t(wParam) < 0 || wParam > m_bands.size()) ? m_bands.size() : wParam;
            m_bands.insert(m_bands.begin() + ptrdiff_t(at), std::move(band));
            Layout();
            result = 1;
            return true;
        }
        case RB_SETBANDINFO:
        case RB_GETBANDINFO: {
            auto* info = reinterpret_cast<ReBarBandInfo*>(lParam);
            if (!info || wParam >= m_bands.size()) {
                result = 0;
                return true;
            }
            if (msg == RB_SETBANDINFO) {
                apply(m_bands[wParam], *info);
                Layout();
            } else {
                // The whole record is copied back whatever the mask says, and only the caller's
                // mask is restored. The text pointer leads into the band's own string, so it holds
                // only until that text or the band list changes.
                const uint32_t mask = info->fMask;
                *info = m_bands[wParam].info;
                info->fMask = mask;
                info->lpText = m_bands[wParam].text.c_str();
            }
            result = 1;
            return true;
        }
        case RB_DELETEBAND:
            if (wParam < m_bands.size()) {
                m_bands.erase(m_bands.begin() + ptrdiff_t(wParam));
                Layout();
                result = 1;
            } else {
                result = 0;
            }
            return true;
        case RB_SHOWBAND:
            if (wParam < m_bands.size()) {
                uint32_t& style = m_bands[wParam].info.fStyle;
                style = lParam ? (style & ~RBBS_HIDDEN) : (style | RBBS_HIDDEN);
                if (lParam) {
                    ShowWindow(m_bands[wParam].info.hwndChild, SW_SHOW);
                }
                Layout();
                result = 1;
            } else {
                result = 0;
            }
            return true;
        case RB_GETBANDCOUNT:
            result = LResult(m_bands.size());
            return true;
        case RB_GETRECT: {
            auto* rect = reinterpret_cast<Rect*>(lParam);
            // A hidden band still succeeds and gives an empty rectangle; a missing target or an
            // index out of range gives 0.
            result = rect && wParam < m_bandRects.size();
            if (result) *rect = m_bandRects[wParam];
            return true;
        }
        case RB_GETROWCOUNT:
            result = m_rows;
            return true;
        case RB_GETBARHEIGHT:
            result = m_height;
            return true;
        case RB_IDTOINDEX: {
            // The first band with the id wins, and -1 means none. Inserting or deleting bands
            // shifts the indexes, so a result should not be kept across such changes.
            result = -1;
            for (size_t i = 0; i < m_bands.size(); ++i) {
                if (m_bands[i].info.wID == wParam) {
                    result = LResult(i);
                    break;
                }
            }
            return true;
        }
        default:
            return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace plat
