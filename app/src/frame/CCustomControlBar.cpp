#include "app/frame/CCustomControlBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "orvik/TextConvert.h"
#include "platform/BarConstants.h"
#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Codes.h"
#include "platform/DeviceContext.h"
#include "platform/GdiConstants.h"
#include "platform/ImageList.h"
#include "platform/MessageParams.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/MulDiv.h"
#include "platform/NotifyHeader.h"
#include "platform/Notifications.h"
#include "platform/Painting.h"
#include "platform/Styles.h"
#include "platform/WindowPlacement.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

namespace {

constexpr uint32_t kTextFormat =
    plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX | plat::DT_END_ELLIPSIS;

// A decimal number at the start of text, 0 when there is none (as the C library reads it).
int32_t ReadNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > int64_t(UINT32_MAX)) break;
    }
    return int32_t(uint32_t(negative ? -value : value));
}

std::u16string Percent(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d%%", value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

struct Hls {
    double h, l, s;  // each 0..255
};

Hls ToHls(plat::ColorRef c) {
    const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        if (mx == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    return {h * 255, l * 255, s * 255};
}

double HueToRgb(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

plat::ColorRef FromHls(Hls hls) {
    const double h = hls.h / 255, l = hls.l / 255, s = hls.s / 255;
    double r = l, g = l, b = l;
    if (s > 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = HueToRgb(p, q, h + 1.0 / 3);
        g = HueToRgb(p, q, h);
        b = HueToRgb(p, q, h - 1.0 / 3);
    }
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return plat::ColorRef(byte(r) | byte(g) << 8 | byte(b) << 16);
}

ThemeColors& Theme() { return AppearanceManager::GetInstance().GetThemeColors(); }

}  // namespace

PaneItem CCustomControlBar::ParsePaneItem(std::u16string_view part) {
    PaneItem text{PaneItem::kDefaultColour, std::u16string(part), -1, PaneItem::kText};
    const size_t colon = part.find(u':');
    if (colon != 1) return text;
    const std::u16string_view rest = part.substr(2);
    switch (part[0]) {
        case u'C': {
            plat::ColorRef colour = plat::ColorRef(uint32_t(ReadNumber(rest)));
            if (!rest.empty() && rest[0] == u'E') colour = 0xC0C0FF;
            if (!rest.empty() && rest[0] == u'W') colour = 0x00FFFF;
            return {colour, {}, 0, PaneItem::kColour};
        }
        case u'I':
            return {0, {}, ReadNumber(rest), PaneItem::kImage};
        case u'P': {
            const size_t second = rest.find(u':');
            if (second == std::u16string_view::npos) return text;
            return {PaneItem::kDefaultColour, std::u16string(rest.substr(second + 1)),
                    ReadNumber(rest.substr(0, second)), PaneItem::kProgress};
        }
        default:
            return text;
    }
}

std::vector<PaneItem> CCustomControlBar::SplitPaneItems(std::u16string_view text) {
    std::vector<PaneItem> items;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find(u'|', start);
        items.push_back(
            ParsePaneItem(text.substr(start, bar == std::u16string_view::npos ? bar : bar - start)));
        if (bar == std::u16string_view::npos) break;
        start = bar + 1;
    }
    return items;
}

void CCustomControlBar::SetPanes(std::vector<int32_t> ids, std::vector<int32_t> widths) {
    m_paneIds = std::move(ids);
    m_paneWidths = std::move(widths);
    m_paneWidths.resize(m_paneIds.size(), 0);
    m_paneEdges.assign(m_paneIds.size(), 0);
    m_paneRects.assign(m_paneIds.size(), plat::Rect{});
}

int32_t CCustomControlBar::PaneIndexFromId(int32_t id) const {
    const auto it = std::find(m_paneIds.begin(), m_paneIds.end(), id);
    return it == m_paneIds.end() ? -1 : int32_t(it - m_paneIds.begin());
}

std::u16string CCustomControlBar::GetPaneTextById(int32_t id) const {
    return PaneTextAt(PaneIndexFromId(id));
}

std::u16string CCustomControlBar::PaneTextAt(int32_t index) const {
    if (index < 0 || !IsWindow()) return {};
    const plat::LResult length =
        plat::SendMessage(GetHwnd(), plat::SB_GETTEXTLENGTH, plat::WParam(index), 0) & 0xFFFF;
    std::u16string text(size_t(length) + 1, u'\0');
    plat::SendMessage(GetHwnd(), plat::SB_GETTEXT, plat::WParam(index), plat::PackPointer(text.data()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

int32_t CCustomControlBar::Scaled(int32_t pixels) const {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ScreenDpi& dpi = appearance.GetScreenDpi();
    EnsureScreenDpi(dpi);
    return plat::MulDiv(pixels, dpi.horizontal, 96);
}

plat::ColorRef CCustomControlBar::GripShadowColour(plat::ColorRef base) {
    Hls hls = ToHls(base);
    hls.l = double(int32_t(std::lround(hls.l)) * 50 / 100);
    const int32_t s = int32_t(std::lround(hls.s));
    hls.s = double(s + (255 - s) * 50 / 100);
    plat::ColorRef shadow = FromHls(hls);
    const uint32_t r = base & 0xFF, g = (base >> 8) & 0xFF, b = (base >> 16) & 0xFF;
    if (r == g && g == b) {
        const uint32_t mean = ((shadow & 0xFF) + ((shadow >> 8) & 0xFF) + ((shadow >> 16) & 0xFF)) / 3;
        shadow = plat::ColorRef(mean | mean << 8 | mean << 16);
    }
    return shadow;
}

bool CCustomControlBar::DrawPaneItem(plat::DeviceContext& dc, plat::Rect& remaining, const PaneItem& item,
                                     bool firstPane) {
    dc.SetTextColor(Theme()[ThemeColors::barText].GetColor());
    const int32_t gap = Scaled(4);
    switch (item.kind) {
        case PaneItem::kText: {
            if (item.text.empty()) return false;
            if (firstPane) {
                plat::Rect box = remaining;
                box.left += gap / 2;
                dc.DrawText(item.text, &box, kTextFormat);
                remaining.right = remaining.left;
            } else {
                plat::Size extent;
                dc.GetTextExtentPoint32(item.text, &extent);
                plat::Rect box = remaining;
                box.left = std::max(remaining.left, remaining.right - extent.cx - gap);
                dc.DrawText(item.text, &box, kTextFormat | plat::DT_CENTER);
                remaining.right = box.left;
            }
            return true;
        }
        case PaneItem::kImage: {
            if (item.value < 0) return false;
            int32_t cx = 0, cy = 0;
            if (m_imageList) plat::ImageList_GetIconSize(m_imageList, &cx, &cy);
            if (m_imageList)
                plat::ImageList_Draw(m_imageList, item.value, &dc, remaining.right - gap - cx,
                                     remaining.top + (remaining.Height() - cy) / 2, plat::ILD_TRANSPARENT);
            remaining.right -= cx + 2 * gap;
            return true;
        }
        case PaneItem::kColour:
            m_itemColour = item.colour;
            return true;
        case PaneItem::kProgress: {
            const int32_t percent = item.value < 0 ? 100 : std::min(item.value, 100);
            const std::u16string text = item.text.empty() ? Percent(percent) : item.text;
            plat::Size extent;
            dc.GetTextExtentPoint32(
                item.text.empty() ? std::u16string_view(u"100%") : std::u16string_view(text), &extent);
            plat::Rect room = remaining;
            room.left = remaining.right - extent.cx - 8 * gap;
            plat::Rect box = room;
            box.Inflate(-Scaled(2), -Scaled(2));
            dc.FrameRect(box, Theme()[ThemeColors::frameLine].GetBrush());
            plat::Rect inside = box;
            inside.Inflate(-1, -1);
            dc.FillRect(inside, Theme()[ThemeColors::barBack].GetBrush());
            plat::Rect done = inside;
            done.right = inside.left + plat::MulDiv(inside.Width(), percent, 100);
            if (done.right > done.left) dc.FillSolidRect(done, m_itemColour);
            const int32_t oldMode = dc.SetBkMode(plat::TRANSPARENT);
            const plat::ColorRef oldText = dc.SetTextColor(Theme()[ThemeColors::progressText].GetColor());
            dc.DrawText(text, &box,
                        plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CENTER | plat::DT_NOPREFIX);
            dc.SetTextColor(oldText);
            dc.SetBkMode(oldMode);
            remaining.right = room.left;
            return true;
        }
        default:
            return true;
    }
}

void CCustomControlBar::DrawPanes(plat::DeviceContext& dc) {
    ThemeColors& theme = Theme();
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    dc.FillRect(client, theme[ThemeColors::barBack].GetBrush());
    dc.SetBkColor(theme[ThemeColors::barBack].GetColor());
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont()) dc.SelectObject(*font);
    dc.SelectObject(theme[ThemeColors::paneSeparator].GetPen());

    plat::WindowPlacement placement;
    const plat::Hwnd parent = plat::GetParent(GetHwnd());
    const bool maximised = parent && plat::GetWindowPlacement(parent, &placement) &&
                           placement.showCmd == uint32_t(plat::SW_SHOWMAXIMIZED);
    if (!maximised) {
        const plat::HBrush shadow =
            plat::CreateSolidBrush(GripShadowColour(theme[ThemeColors::barBack].GetColor()));
        const plat::HBrush light = plat::CreateSolidBrush(0xFFFFFF);
        for (int32_t diagonal = 0; diagonal <= 3; ++diagonal) {
            for (int32_t b = 0; b <= diagonal; ++b) {
                const int32_t a = diagonal - b;
                const plat::Rect dot{client.right - 2 - 4 * a, client.bottom - 2 - 4 * b,
                                     client.right - 4 * a, client.bottom - 4 * b};
                dc.FillRect(dot, light);
                dc.FillRect({dot.left - 1, dot.top - 1, dot.right - 1, dot.bottom - 1}, shadow);
            }
        }
        plat::DeleteObject(shadow);
        plat::DeleteObject(light);
    }

    int32_t x = client.right - client.Height() + Scaled(4);
    plat::Rect remaining = client;
    remaining.right = x;
    ++m_paintCount;

    const std::u16string pane0 = GetPaneTextById(0);
    if (GetPaneTextById(1) == pane0) {
        DrawPaneItem(dc, remaining, PaneItem{PaneItem::kDefaultColour, pane0, -1, PaneItem::kText}, true);
        return;
    }
    const int32_t count = int32_t(m_paneIds.size());
    m_paneEdges.resize(size_t(count));
    m_paneRects.assign(size_t(count), client);
    bool drew = true;
    for (int32_t i = count - 1; i >= 0; --i) {
        m_paneEdges[size_t(i)] = x;
        if (drew) {
            dc.MoveToEx(x - 1, 2, nullptr);
            dc.LineTo(x - 1, client.bottom - 2);
            x -= 2;
            remaining.right = x;
        }
        drew = false;
        m_paneRects[size_t(i)].left = m_paneRects[size_t(i)].right = x;
        const std::u16string text = GetPaneTextById(i);
        const auto found = m_displayModes.find(i);
        const int32_t mode = found == m_displayModes.end() ? kModeText : found->second;
        if (mode == 0 || mode == 1) {
            drew = DrawPaneItem(dc, remaining, PaneItem{PaneItem::kDefaultColour, text, -1, PaneItem::kText},
                                i == 0);
        } else if (mode == kModeItems) {
            const std::vector<PaneItem> items = SplitPaneItems(text);
            m_itemColour = PaneItem::kDefaultColour;
            for (const PaneItem& item : items)
                if (item.kind == PaneItem::kColour) m_itemColour = item.colour;
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (DrawPaneItem(dc, remaining, *it, i == 0)) drew = true;
        } else {
            continue;
        }
        x = remaining.right;
        if (drew) m_paneRects[size_t(i)].left = x;
    }
}

int32_t CCustomControlBar::HitTestPane(int32_t x) const {
    for (size_t i = 0; i < m_paneRects.size(); ++i)
        if (m_paneRects[i].left < m_paneRects[i].right && x >= m_paneRects[i].left &&
            x < m_paneRects[i].right)
            return int32_t(i);
    return -1;
}

void CCustomControlBar::OnDoubleClick(int32_t x) {
    const int32_t hit = HitTestPane(x);
    if (hit < 0) return;
    const int32_t id = m_paneIds[size_t(hit)];
    plat::NotifyHeader header;
    header.hwndFrom = GetHwnd();
    header.idFrom = uintptr_t(plat::GetDlgCtrlID(GetHwnd()));
    header.code = plat::NM_DBLCLK;
    plat::SendMessage(plat::GetParent(GetHwnd()), plat::WM_NOTIFY, plat::WParam(id),
                      plat::PackPointer(&header));
}

void CCustomControlBar::OnPaneWidths() {
    const int32_t count = int32_t(m_paneIds.size());
    if (count < 2) return;
    std::vector<int32_t> edges(size_t(count), 0);
    plat::SendMessage(GetHwnd(), plat::SB_GETPARTS, plat::WParam(count), plat::PackPointer(edges.data()));
    // From the right: the last pane ends at the bar's edge, each one before it where the next begins.
    int32_t right = plat::GetClientRect(GetHwnd()).right;
    for (int32_t i = count - 1; i >= 1; --i) {
        edges[size_t(i)] = i == count - 1 ? -1 : right;
        right -= m_paneWidths[size_t(i)];
    }
    edges[0] = std::max(0, right);
    plat::SendMessage(GetHwnd(), plat::SB_SETPARTS, plat::WParam(count), plat::PackPointer(edges.data()));
    plat::InvalidateRect(GetHwnd(), nullptr, false);
}

void CCustomControlBar::PaintBuffered() {
    plat::PaintStruct ps;
    plat::DeviceContext* target = plat::BeginPaint(GetHwnd(), &ps);
    if (!target) return;
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    plat::DeviceContext* memory = plat::CreateCompatibleDC(target);
    const plat::HBitmap bitmap = memory ? plat::CreateCompatibleBitmap(target, std::max(1, client.Width()),
                                                                       std::max(1, client.Height()))
                                        : plat::HBitmap();
    if (memory && bitmap) {
        const plat::HBitmap old = memory->SelectObject(bitmap);
        memory->SetDrawLog(target->GetDrawLog());
        DrawPanes(*memory);
        target->BitBlt(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.Width(), ps.rcPaint.Height(), memory,
                       ps.rcPaint.left, ps.rcPaint.top, plat::SRCCOPY);
        memory->SetDrawLog(nullptr);
        memory->SelectObject(old);
    } else {
        DrawPanes(*target);
    }
    if (bitmap) plat::DeleteObject(bitmap);
    if (memory) plat::DeleteDC(memory);
    plat::EndPaint(GetHwnd(), &ps);
}

bool CCustomControlBar::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                             plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    switch (msg) {
        case plat::WM_PAINT:
            PaintBuffered();
            result = 0;
            return true;
        case plat::WM_ERASEBKGND:
            result = 1;
            return true;
        case plat::WM_SIZE:
            if (wParam == plat::SIZE_RESTORED && plat::LoWord(uintptr_t(lParam)) != 0) OnPaneWidths();
            break;
        case plat::WM_LBUTTONDBLCLK:
            OnDoubleClick(plat::GetXLParam(lParam));
            result = 0;
            return true;
        case plat::SB_SETTEXT:
            if (PaneTextAt(int32_t(wParam & 0xFF)) !=
                std::u16string_view(lParam ? reinterpret_cast<const char16_t*>(lParam) : u""))
                m_textChanged = true;
            break;
        default:
            break;
    }
    return plat::StatusBar::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
