#include "toolkit/UserToolbar.h"

#include <algorithm>
#include <cmath>

#include "orvik/DebugMessenger.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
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
#include "platform/drawing/Pen.h"
#include "platform/windows/StringTable.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListEditNotify.h"

namespace vuna {
namespace {

// A pen or brush of our own, selected for the scope and deleted after.
class ScopedLinePen {
public:
    ScopedLinePen(plat::DeviceContext& dc, int32_t width, plat::ColorRef color)
        : m_dc(dc),
          m_pen(plat::CreatePen(plat::PS_SOLID, width, color)),
          m_previous(dc.SelectObject(m_pen)) {}
    ~ScopedLinePen() {
        m_dc.SelectObject(m_previous);
        plat::DeleteObject(m_pen);
    }
    ScopedLinePen(const ScopedLinePen&) = delete;
    ScopedLinePen& operator=(const ScopedLinePen&) = delete;

private:
    plat::DeviceContext& m_dc;
    plat::HPen m_pen;
    plat::HPen m_previous;
};

void FrameWithColour(plat::DeviceContext& dc, const plat::Rect& rect, plat::ColorRef color) {
    const plat::HBrush brush = plat::CreateSolidBrush(color);
    dc.FrameRect(rect, brush);
    plat::DeleteObject(brush);
}

void VerticalLine(plat::DeviceContext& dc, int32_t x, int32_t top, int32_t bottom) {
    dc.MoveToEx(x, top, nullptr);
    dc.LineTo(x, bottom);
}

// The first line of a tooltip text, at most kMaxTipLength characters.
std::u16string FirstLine(std::u16string text) {
    const size_t end = std::min(text.find_first_of(u"\r\n"), UserToolbar::kMaxTipLength);
    if (end < text.size()) text.resize(end);
    return text;
}

void Trace(const char16_t* text) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.isActive() && log.getLevel() > 2) log.writeMessage(Orvik::eLevelDebug, text);
}

int32_t ScaledPixel() {
    return std::max(1, plat::MulDiv(1, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96));
}

}  // namespace

plat::ColorRef AddColourComponents(plat::ColorRef colour, int32_t dr, int32_t dg, int32_t db) {
    int32_t r = plat::GetRValue(colour) + dr;
    int32_t g = plat::GetGValue(colour) + dg;
    int32_t b = plat::GetBValue(colour) + db;
    const int32_t largest = std::max({r, g, b});
    if (largest > 255) {
        const double scale = 255.0 / largest;
        r = int32_t(std::lround(r * scale));
        g = int32_t(std::lround(g * scale));
        b = int32_t(std::lround(b * scale));
    }
    const auto channel = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
    return plat::RGB(channel(r), channel(g), channel(b));
}

plat::MsgId UserToolbar::ClickMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UserToolbar::ToolbarClick");
    return id;
}

plat::MsgId UserToolbar::UpdateMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UserToolbar::ToolbarUpdate");
    return id;
}

UserToolbar::UserToolbar(int32_t borderLines, int32_t layoutMode)
    : m_borderLines(borderLines), m_layoutMode(layoutMode) {}

UserToolbar::~UserToolbar() {
    CloseAll();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::Hwnd UserToolbar::Create(plat::Hwnd parent, const plat::Rect& rect, int32_t id) {
    return Window::Create(parent, rect, {},
                          plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN | plat::WS_CLIPSIBLINGS,
                          0, id);
}

void UserToolbar::AddButton(int32_t command, int32_t image) {
    ToolbarItem item;
    item.command = command;
    item.kind = eToolbarItem_Icon;
    item.image =
        image == -1 ? AppearanceManager::GetInstance().GetCommandImageIndex(uint32_t(command)) : image;
    m_items.push_back(std::move(item));
}

void UserToolbar::AddTextButton(int32_t command, std::u16string_view text, uint32_t state) {
    ToolbarItem item;
    item.command = command;
    item.kind = eToolbarItem_Text;
    item.image = AppearanceManager::GetInstance().GetCommandImageIndex(uint32_t(command));
    item.text = text;
    item.state = state;
    m_items.push_back(std::move(item));
}

void UserToolbar::AddItem(int32_t command, ToolbarItemKind kind, std::u16string_view text) {
    ToolbarItem item;
    item.command = command;
    item.kind = kind;
    item.image = AppearanceManager::GetInstance().GetCommandImageIndex(uint32_t(command));
    item.text = text;
    m_items.push_back(std::move(item));
}

void UserToolbar::AddButtons(const std::vector<int32_t>& commands) {
    for (const int32_t command : commands) AddTextButton(command, {}, 0);
    UpdateLayout();
}

void UserToolbar::AddSeparator() {
    ToolbarItem item;
    item.kind = eToolbarItem_Separator;
    m_items.push_back(std::move(item));
}

void UserToolbar::RemoveAllButtons() {
    UpdateMetrics();
    m_items.clear();
    m_commandMap.clear();
    m_hotIndex = -1;
    m_hotOnArrow = false;
    m_popupIndex = -1;
    if (IsWindow()) plat::InvalidateRect(GetHwnd(), nullptr, false);
}

ToolbarItem* UserToolbar::FindItem(int32_t command) {
    const auto it = m_commandMap.find(command);
    if (it != m_commandMap.end() && size_t(it->second) < m_items.size() &&
        m_items[size_t(it->second)].command == command)
        return &m_items[size_t(it->second)];
    for (ToolbarItem& item : m_items) {
        if (item.command == command && item.kind != eToolbarItem_Separator) return &item;
    }
    return nullptr;
}

void UserToolbar::EnableButton(int32_t command, bool enable) {
    for (ToolbarItem& item : m_items) {
        if (item.command != command) continue;
        if (enable)
            item.state &= ~uint32_t(eToolbarState_Disabled);
        else
            item.state |= eToolbarState_Disabled;
    }
}

void UserToolbar::SetButtonState(int32_t command, bool checked, bool enabled, bool relayout,
                                 const char16_t* text, int32_t image) {
    ToolbarItem* item = FindItem(command);
    if (!item) return;
    const uint32_t before = item->state;
    item->state &= ~uint32_t(eToolbarState_Checked | eToolbarState_Disabled);
    if (checked) item->state |= eToolbarState_Checked;
    if (!enabled) item->state |= eToolbarState_Disabled;
    if (item->state != before) InvalidateItem(item->index, 0);
    if (image != 0) item->image = image;
    if (relayout && text && item->text != text) {
        item->text = text;
        UpdateLayout();
    }
}

void UserToolbar::SetChecked(int32_t command, bool checked, bool exclusive) {
    if (exclusive) {
        for (ToolbarItem& item : m_items) {
            if (item.state & eToolbarState_Checked) {
                item.state &= ~uint32_t(eToolbarState_Checked);
                if (IsWindow()) plat::InvalidateRect(GetHwnd(), nullptr, false);
            }
        }
    }
    ToolbarItem* item = FindItem(command);
    if (!item) return;
    const uint32_t before = item->state;
    if (checked)
        item->state |= eToolbarState_Checked;
    else
        item->state &= ~uint32_t(eToolbarState_Checked);
    if (item->state != before) InvalidateItem(item->index, 0);
}

std::vector<int32_t> UserToolbar::GetCommandIds() const {
    std::vector<int32_t> ids;
    ids.reserve(m_items.size());
    for (const ToolbarItem& item : m_items) ids.push_back(item.command);
    return ids;
}

void UserToolbar::UpdateMetrics() {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_imageList = appearance.GetImageList();
    m_disabledImageList = appearance.GetDisabledImageList();
    m_gap2 = 2 * appearance.GetGap();
    m_iconSize = appearance.GetIconSize();
}

void UserToolbar::UpdateLayout() {
    if (!m_imageList) UpdateMetrics();
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Rect client = plat::GetClientRect(hwnd);
    const int32_t iconW = m_iconSize.cx;
    const int32_t iconH = m_iconSize.cy;
    const int32_t iconTop = (client.Height() - iconH) / 2;
    int32_t x = m_gap2;
    m_commandMap.clear();

    plat::DeviceContext* dc = plat::GetDC(hwnd);
    plat::HFont previousFont;
    if (dc) {
        if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
            previousFont = dc->SelectObject(*font);
    }
    const auto textWidth = [&](const std::u16string& text) {
        plat::Size size{0, 0};
        if (dc && !text.empty()) dc->GetTextExtentPoint32(text, &size);
        return size.cx;
    };

    if (m_layoutMode == kLayoutEqual) {
        const int32_t x0 = m_gap2 / 3;
        const int32_t count = int32_t(m_items.size());
        const int32_t w = count ? int32_t(std::lround(double(client.Width() - 2 * x0) / count)) : 0;
        x = x0;
        for (int32_t i = 0; i < count; ++i) {
            ToolbarItem& item = m_items[size_t(i)];
            item.index = i;
            m_commandMap[item.command] = i;
            item.rect = {x, iconTop, x + w, iconTop + iconH};
            x += w;
        }
    } else {
        for (size_t i = 0; i < m_items.size(); ++i) {
            ToolbarItem& item = m_items[i];
            item.index = int32_t(i);
            m_commandMap[item.command] = int32_t(i);
            plat::Rect& r = item.rect;
            switch (item.kind) {
                case eToolbarItem_Icon:
                    r = {x, iconTop, x + iconW, iconTop + iconH};
                    x = r.right + m_gap2;
                    break;
                case eToolbarItem_IconArrow:
                    r = {x, iconTop, x + 2 * iconW, iconTop + iconH};
                    x = r.right + m_gap2;
                    break;
                case eToolbarItem_Arrow:
                    r = {x, 0, x + iconW, client.bottom};
                    x = r.right + m_gap2 / 2;
                    break;
                case eToolbarItem_InputField: {
                    if (i > 0 && m_items[i - 1].kind == eToolbarItem_InputField) x -= m_gap2;
                    r = {i == 0 ? 0 : x, 0, x + 5 * m_gap2, client.bottom};
                    if (item.image >= 0) r.right += iconW + m_gap2;
                    r.right += textWidth(item.text);
                    x = r.right + m_gap2;
                    break;
                }
                case eToolbarItem_Text:
                case eToolbarItem_Progress:
                    r = {x, 0, x + m_gap2 / 2 + textWidth(item.text), client.bottom};
                    if (item.image >= 0) r.right += iconW + m_gap2;
                    x = r.right + m_gap2 / 2;
                    break;
                case eToolbarItem_Separator:
                    r = {x, iconTop, x, client.bottom - iconTop};
                    x += m_gap2;
                    break;
            }
        }
    }
    if (dc) {
        if (previousFont) dc->SelectObject(previousFont);
        plat::ReleaseDC(hwnd, dc);
    }
    if (IsWindow()) plat::InvalidateRect(hwnd, nullptr, false);
}

plat::Rect UserToolbar::ArrowRect(const ToolbarItem& item) const {
    const plat::Rect& r = item.rect;
    switch (item.kind) {
        case eToolbarItem_IconArrow:
            return {r.left + m_iconSize.cx, r.top, r.right, r.bottom};
        case eToolbarItem_InputField:
            return {r.right - m_iconSize.cx, r.top, r.right, r.bottom};
        default:
            return {};
    }
}

int32_t UserToolbar::HitTest(plat::Point point, bool* onArrow) {
    *onArrow = false;
    for (const ToolbarItem& item : m_items) {
        if (!item.rect.Contains(point)) continue;
        if (item.kind == eToolbarItem_Separator) return -1;
        m_lastHitPoint = point;
        const plat::Rect arrow = ArrowRect(item);
        *onArrow = !arrow.IsEmpty() && arrow.Contains(point);
        return item.index;
    }
    return -1;
}

void UserToolbar::InvalidateItem(int32_t index, int32_t grow) {
    if (!IsWindow() || index < 0 || size_t(index) >= m_items.size()) return;
    plat::Rect r = m_items[size_t(index)].rect;
    r.Inflate(grow, grow);
    plat::InvalidateRect(GetHwnd(), &r, false);
}

void UserToolbar::Paint(plat::DeviceContext& dc, const plat::Rect& client) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ThemeColors& colors = appearance.GetThemeColors();
    const plat::ColorRef back = colors[ThemeColors::barBack].GetColor();
    const plat::ColorRef text = colors[ThemeColors::barText].GetColor();
    const plat::ColorRef hotFill = ShadeColor(back, 25);
    const plat::ColorRef checkedFill = ShadeColor(back, 50);
    const plat::ColorRef lineColor = ShadeColor(back, 40);
    const int32_t px = ScaledPixel();

    dc.FillRect(client, colors[ThemeColors::barBack].GetBrush());
    plat::HFont previousFont;
    if (plat::HFont* font = appearance.GetDefaultFont()) previousFont = dc.SelectObject(*font);
    if (m_layoutMode == kLayoutEqual) FrameWithColour(dc, client, lineColor);

    for (const ToolbarItem& item : m_items) {
        dc.SetTextColor(text);
        dc.SetBkColor(back);
        plat::ColorRef itemBack = back;
        const bool hot = item.index == m_hotIndex;
        const bool checked = (item.state & eToolbarState_Checked) != 0;
        if (!(item.state & eToolbarState_Disabled) && item.kind != eToolbarItem_Separator &&
            (hot || checked)) {
            itemBack = hot && checked ? checkedFill : hotFill;
            plat::Rect fill = item.rect;
            if (hot && m_hotOnArrow && !ArrowRect(item).IsEmpty()) fill = ArrowRect(item);
            if (m_layoutMode == kLayoutEqual)
                fill.Inflate(-px, px);
            else
                fill.Inflate(px, px);
            dc.FillSolidRect(fill, itemBack);
            dc.SetBkColor(itemBack);
        }
        PaintItem(dc, item, itemBack);
    }

    {
        ScopedLinePen pen(dc, px, lineColor);
        const int32_t lines = (px + 1) / 2;
        const auto separatorAt = [&](const plat::Rect& r) {
            for (int32_t k = 0; k < lines; ++k) VerticalLine(dc, r.right + k, r.top, r.bottom);
        };
        for (size_t i = 0; i < m_items.size(); ++i) {
            const ToolbarItem& item = m_items[i];
            if (item.kind == eToolbarItem_Separator ||
                (m_layoutMode == kLayoutEqual && i + 1 < m_items.size()))
                separatorAt(item.rect);
            if (item.kind == eToolbarItem_InputField) {
                VerticalLine(dc, item.rect.left, item.rect.top, item.rect.bottom);
                VerticalLine(dc, item.rect.right - 1, item.rect.top, item.rect.bottom);
            }
        }
    }

    if (m_frame) FrameWithColour(dc, client, checkedFill);
    if (m_borderLines) {
        ScopedLinePen pen(dc, px, lineColor);
        if (m_borderLines & kBorderTop) {
            dc.MoveToEx(0, 0, nullptr);
            dc.LineTo(client.right, 0);
        }
        if (m_borderLines & kBorderBottom) {
            dc.MoveToEx(0, client.bottom - 1, nullptr);
            dc.LineTo(client.right, client.bottom - 1);
        }
        if (m_borderLines & kBorderLeft) VerticalLine(dc, 0, 0, client.bottom);
        if (m_borderLines & kBorderRight) VerticalLine(dc, client.right - 1, 0, client.bottom);
    }
    if (previousFont) dc.SelectObject(previousFont);
}

void UserToolbar::PaintItem(plat::DeviceContext& dc, const ToolbarItem& item, plat::ColorRef itemBack) {
    const plat::ColorRef back =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::barBack].GetColor();
    const bool disabled = (item.state & eToolbarState_Disabled) != 0;
    const bool hot = item.index == m_hotIndex;
    const plat::ColorRef arrowColour = [&](bool hotArrow) {
        if (disabled) return ShadeColor(back, 25);
        return hotArrow ? plat::ColorRef(0xFFFF00) : ShadeColor(back, 70);
    }(item.kind == eToolbarItem_IconArrow ? hot && m_hotOnArrow : hot);
    const plat::Rect& r = item.rect;
    const int32_t iconW = m_iconSize.cx;
    const int32_t iconH = m_iconSize.cy;
    const int32_t arrowSize = iconW / 2;
    plat::HImageList* list = disabled ? m_disabledImageList : m_imageList;
    const auto drawImage = [&](int32_t x, int32_t y) {
        if (list && item.image >= 0)
            plat::ImageList_Draw(*list, item.image, &dc, x, y, plat::ILD_TRANSPARENT);
    };
    const int32_t imageTop = r.top + (r.Height() - iconH) / 2;

    switch (item.kind) {
        case eToolbarItem_Icon:
            drawImage(r.left, r.top);
            break;
        case eToolbarItem_IconArrow:
            drawImage(r.left, r.top);
            DrawTriangleArrow(r.left + iconW + iconW / 4, (r.top + r.bottom) / 2 - arrowSize / 4, arrowSize,
                              arrowColour, dc, false);
            break;
        case eToolbarItem_Arrow:
            DrawTriangleArrowInRect({r.right - iconW, r.top, r.right, r.bottom}, arrowSize, arrowColour, dc,
                                    false);
            break;
        case eToolbarItem_InputField: {
            int32_t textLeft = r.left + m_gap2;
            if (item.image >= 0) {
                drawImage(r.left + m_gap2, imageTop);
                textLeft += iconW + m_gap2;
            }
            const plat::Rect arrow{r.right - m_gap2 / 2 - iconW, r.top, r.right - m_gap2 / 2, r.bottom};
            DrawTriangleArrowInRect(arrow, arrowSize, arrowColour, dc, false);
            plat::Rect textRect{textLeft, r.top, arrow.left, r.bottom};
            dc.DrawText(item.text, &textRect, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
            break;
        }
        case eToolbarItem_Text:
        case eToolbarItem_Progress: {
            const bool progress = item.kind == eToolbarItem_Progress && item.percent >= 1;
            if (progress) {
                if (item.state & eToolbarState_Failed) {
                    dc.FillSolidRect(r, AddColourComponents(itemBack, 70, 0, 0));
                } else if (item.percent != 100) {
                    const int32_t percent = std::min<int32_t>(item.percent, 100);
                    const int32_t width = int32_t(std::lround(r.Width() * percent / 100.0));
                    dc.FillSolidRect({r.left, r.top, r.left + width, r.bottom},
                                     AddColourComponents(itemBack, 0, 70, 0));
                }
            }
            plat::Rect textRect = r;
            if (item.image >= 0) {
                if (item.text.empty()) {
                    drawImage(r.left + (r.Width() - iconW) / 2, imageTop);
                } else {
                    drawImage(r.left + m_gap2 / 2, imageTop);
                    textRect.left += iconW + m_gap2;
                }
            }
            if (!item.text.empty()) {
                // Over a bar the text lets the tint show through.
                const int32_t previous = progress ? dc.SetBkMode(plat::TRANSPARENT) : dc.GetBkMode();
                dc.DrawText(item.text, &textRect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
                dc.SetBkMode(previous);
            }
            break;
        }
        case eToolbarItem_Separator:
            break;
    }
}

void UserToolbar::OnMouseMove(plat::Point point) {
    const plat::Hwnd hwnd = GetHwnd();
    bool onArrow = false;
    const int32_t hit = HitTest(point, &onArrow);
    if (hit != m_hotIndex || onArrow != m_hotOnArrow) {
        const int32_t old = m_hotIndex;
        const bool itemChanged = hit != m_hotIndex;
        m_hotIndex = hit;
        m_hotOnArrow = onArrow;
        InvalidateItem(old, m_gap2);
        InvalidateItem(hit, m_gap2);
        plat::UpdateWindow(hwnd);
        if (itemChanged && m_tipShown) {
            HideTitleTip();
            m_tipShown = false;
        }
    }
    if (!m_tracking) {
        plat::TrackMouseEventInfo info;
        info.dwFlags = plat::TME_LEAVE;
        info.hwndTrack = hwnd;
        m_tracking = plat::TrackMouseEvent(info);
    }
    if (m_hotIndex >= 0) plat::SetTimer(hwnd, kTipTimer, kTipDelayMs);
}

void UserToolbar::OnMouseLeave() {
    const int32_t old = m_hotIndex;
    m_hotIndex = -1;
    m_hotOnArrow = false;
    InvalidateItem(old, m_gap2);
    plat::KillTimer(GetHwnd(), kTipTimer);
    if (m_tipShown) {
        HideTitleTip();
        m_tipShown = false;
    }
    m_tracking = false;
}

void UserToolbar::OnTipTimer() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::KillTimer(hwnd, kTipTimer);
    if (m_hotIndex < 0 || size_t(m_hotIndex) >= m_items.size()) return;
    const ToolbarItem& item = m_items[size_t(m_hotIndex)];
    const std::u16string text =
        item.tooltip.empty()
            ? FirstLine(item.command > 0 ? plat::LoadString(uint32_t(item.command)) : std::u16string())
            : item.tooltip;
    if (text.empty()) return;
    const plat::Point at{m_lastHitPoint.x, item.rect.bottom};
    if (ShowTitleTip(&at, false, hwnd, text, u"", -1, CTitleTip::kRectangle)) m_tipShown = true;
}

void UserToolbar::FillClickInfo(ToolbarClickInfo& info, int32_t index, bool onArrow,
                                plat::Point point) const {
    const plat::Hwnd hwnd = GetHwnd();
    info.window = hwnd;
    info.point = point;
    info.screenPoint = plat::ClientToScreen(hwnd, point);
    info.windowRect = plat::GetWindowRect(hwnd);
    info.index = index;
    info.onArrow = onArrow;
    if (index >= 0) {
        info.item = const_cast<ToolbarItem*>(&m_items[size_t(index)]);
        info.popupPoint = {m_items[size_t(index)].rect.left + info.windowRect.left, info.windowRect.bottom};
    }
}

plat::LResult UserToolbar::SendClick(plat::WParam command, ToolbarClickInfo& info) {
    return plat::SendRecord(m_notifyWindow, ClickMessage(), command, info);
}

void UserToolbar::OnButtonDown(plat::Point point) {
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Hwnd remembered = plat::GetFocus();
    plat::SetFocus(hwnd);
    bool keepFocus = false;
    const uint32_t now = plat::GetTickCount();
    // Differences, not values, so that the guard holds across the wrap of the 32-bit tick.
    const bool repeated = m_haveLastClick && uint32_t(now - m_lastClickTick) < kRepeatGuardMs;
    if (!repeated) {
        m_haveLastClick = false;
        m_lastClickTick = 0;
        bool onArrow = false;
        const int32_t index = HitTest(point, &onArrow);
        if (index < 0) {
            ToolbarClickInfo info;
            info.reason = ToolbarClickInfo::kEmptyClick;
            FillClickInfo(info, -1, false, point);
            SendClick(0, info);
        } else if (!(m_items[size_t(index)].state & eToolbarState_Pressed)) {
            ToolbarClickInfo info;
            info.reason = ToolbarClickInfo::kItemClick;
            FillClickInfo(info, index, onArrow, point);
            const int32_t command = m_items[size_t(index)].command;
            const ToolbarItemKind kind = m_items[size_t(index)].kind;
            const bool pressed = onArrow || kind == eToolbarItem_InputField || kind == eToolbarItem_Arrow;
            const auto repaintArrow = [&] {
                plat::Rect part = ArrowRect(m_items[size_t(index)]);
                if (part.IsEmpty()) part = m_items[size_t(index)].rect;
                plat::InvalidateRect(hwnd, &part, false);
                plat::UpdateWindow(hwnd);
            };
            if (pressed) {
                m_items[size_t(index)].state |= eToolbarState_Pressed;
                repaintArrow();
            }
            SendClick(plat::WParam(uint32_t(command)), info);
            m_lastClickTick = plat::GetTickCount();
            m_haveLastClick = true;
            // The receiver may have changed the items while it handled the click.
            const bool sameItem = plat::IsWindow(hwnd) && size_t(index) < m_items.size() &&
                                  m_items[size_t(index)].command == command;
            if (sameItem) {
                if (pressed) {
                    m_items[size_t(index)].state &= ~uint32_t(eToolbarState_Pressed);
                    repaintArrow();
                }
                if (info.action == ToolbarClickInfo::kPopupList) {
                    ShowPopupList(index, info);
                } else if (info.action == ToolbarClickInfo::kInputField) {
                    if (!info.entries.empty()) ShowPopupList(index, info);
                    OpenInputField(index, info);
                    // After an input field the focus stays in it.
                    keepFocus = true;
                }
            }
        }
    }
    if (!keepFocus && plat::IsWindow(remembered)) plat::SetFocus(remembered);
}

void UserToolbar::OnDoubleClick(plat::Point point) {
    bool onArrow = false;
    const int32_t index = HitTest(point, &onArrow);
    ToolbarClickInfo info;
    info.doubleClick = true;
    FillClickInfo(info, index, onArrow, point);
    if (index < 0) {
        info.reason = ToolbarClickInfo::kEmptyDoubleClick;
        SendClick(0, info);
    } else {
        info.reason = ToolbarClickInfo::kItemDoubleClick;
        SendClick(plat::WParam(uint32_t(m_items[size_t(index)].command)), info);
    }
}

plat::Rect UserToolbar::ItemScreenRect(int32_t index) const {
    const plat::Hwnd hwnd = GetHwnd();
    if (!plat::IsWindow(hwnd) || index < 0 || size_t(index) >= m_items.size()) return {};
    const plat::Rect& r = m_items[size_t(index)].rect;
    const plat::Point a = plat::ClientToScreen(hwnd, r.TopLeft());
    const plat::Point b = plat::ClientToScreen(hwnd, {r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

void UserToolbar::OpenInputField(int32_t index, const ToolbarClickInfo& info) {
    const plat::Hwnd hwnd = GetHwnd();
    m_popupIndex = index;
    ShowEditField(m_edit, ItemScreenRect(index), info.text, hwnd);
    if (!m_edit.IsWindow()) return;
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(m_edit.GetHwnd(), plat::WM_SETFONT, font->ToWParam(), 1);
    plat::SetFocus(m_edit.GetHwnd());
}

void UserToolbar::ShowPopupList(int32_t index, const ToolbarClickInfo& info) {
    m_popupIndex = index;
    std::vector<SuggestItem> entries = info.entries;
    bool showImages = false;
    if (info.choice >= 0) {
        for (size_t k = 0; k < entries.size(); ++k)
            entries[k].image = int32_t(k) == info.choice ? kCheckMarkIcon : -1;
        showImages = true;
    } else {
        showImages =
            std::any_of(entries.begin(), entries.end(), [](const SuggestItem& e) { return e.image >= 0; });
    }
    m_choicePending = true;
    m_suggest.Show(ItemScreenRect(index), kMaxPopupEntries, entries, GetHwnd(), true, showImages);
}

void UserToolbar::ClosePopupList() {
    m_choicePending = false;
    // Without the focus change of SuggestControl::Close: the focus may have gone elsewhere.
    if (m_suggest.IsWindow()) plat::SendMessage(m_suggest.GetHwnd(), plat::WM_CLOSE);
}

void UserToolbar::CloseInputField() {
    Trace(u"Closing ...");
    if (m_edit.IsWindow()) {
        Trace(u"Is a window  ...");
        plat::SendMessage(m_edit.GetHwnd(), plat::WM_CLOSE);
        Trace(u"back to related ...");
    }
}

void UserToolbar::CloseAll() {
    m_popupIndex = -1;
    CloseInputField();
    ClosePopupList();
}

bool UserToolbar::OnNotify(const plat::NotifyHeader& header) {
    // The popup list; a window that is gone is the popup that closed while it reported.
    if (header.code == 0 && (header.hwndFrom == m_suggest.GetHwnd() || !plat::IsWindow(header.hwndFrom))) {
        const auto& notify = reinterpret_cast<const SuggestNotify&>(header);
        const int32_t index = m_popupIndex;
        if (notify.action != SuggestNotify::kChosen || !m_choicePending || index < 0 ||
            size_t(index) >= m_items.size())
            return true;
        m_choicePending = false;
        // An input field opened with the list still belongs to the item.
        if (!m_edit.IsWindow()) m_popupIndex = -1;
        ToolbarClickInfo info;
        info.reason = ToolbarClickInfo::kPopupChoice;
        info.text = notify.text ? notify.text : u"";
        info.choice = int32_t(notify.index);
        FillClickInfo(info, index, false, m_items[size_t(index)].rect.TopLeft());
        SendClick(0, info);
        m_suggest.Close();
        return true;
    }
    if (m_edit.IsWindow() && header.hwndFrom == m_edit.GetHwnd() &&
        header.code == TreeListEditNotify::kEditEnd) {
        const auto& end = reinterpret_cast<const TreeListEditNotify&>(header);
        const int32_t index = m_popupIndex;
        if (end.endKey == 13 && index >= 0 && size_t(index) < m_items.size()) {
            ToolbarClickInfo info;
            info.reason = ToolbarClickInfo::kInputEnter;
            info.text = end.text ? end.text : u"";
            const plat::Point at = m_items[size_t(index)].rect.TopLeft();
            FillClickInfo(info, index, false, at);
            SendClick(0, info);
        }
        // However the field ends, it goes with its suggestions, so that the next one opens afresh
        // with the receiver's text.
        CloseAll();
        return true;
    }
    return false;
}

bool UserToolbar::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (ProcessCtlColor(msg, wParam, lParam, result, mapId)) return true;
    if (mapId != 0) return false;
    result = 0;
    if (msg == UpdateMessage()) {
        UpdateMetrics();
        UpdateLayout();
        plat::InvalidateRect(hwnd, nullptr, false);
        return true;
    }
    switch (msg) {
        case plat::WM_CREATE:
            UpdateMetrics();
            return true;
        case plat::WM_SIZE:
            UpdateLayout();
            return true;
        case plat::WM_DPICHANGED:
            UpdateMetrics();
            UpdateLayout();
            return true;
        case plat::WM_ERASEBKGND:
            result = 1;
            return true;
        case plat::WM_PAINT: {
            plat::PaintStruct ps;
            plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps);
            if (!dc) return true;
            const plat::Rect client = plat::GetClientRect(hwnd);
            plat::DeviceContext* memory = plat::CreateCompatibleDC(dc);
            const plat::HBitmap bitmap =
                plat::CreateCompatibleBitmap(dc, std::max(1, client.Width()), std::max(1, client.Height()));
            if (memory && bitmap) {
                const plat::HBitmap previous = memory->SelectObject(bitmap);
                Paint(*memory, client);
                dc->BitBlt(0, 0, client.Width(), client.Height(), *memory, 0, 0, plat::SRCCOPY);
                memory->SelectObject(previous);
            } else {
                // No memory for the buffer: paint straight on the window rather than not at all.
                Paint(*dc, client);
            }
            if (bitmap) plat::DeleteObject(bitmap);
            if (memory) plat::DeleteDC(memory);
            plat::EndPaint(hwnd, &ps);
            return true;
        }
        case plat::WM_CLOSE:
            CloseAll();
            return true;
        case plat::WM_NOTIFY:
            if (lParam && OnNotify(*plat::UnpackPointer<const plat::NotifyHeader>(lParam))) return true;
            return false;
        case plat::WM_MOUSEMOVE:
            OnMouseMove(plat::UnpackPoint(lParam));
            return true;
        case plat::WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case plat::WM_TIMER:
            if (wParam == kTipTimer) {
                OnTipTimer();
                return true;
            }
            return false;
        case plat::WM_LBUTTONDOWN:
        case plat::WM_RBUTTONDOWN:
            OnButtonDown(plat::UnpackPoint(lParam));
            return true;
        case plat::WM_LBUTTONDBLCLK:
            OnDoubleClick(plat::UnpackPoint(lParam));
            return true;
        case kMsgEnable:
            for (ToolbarItem& item : m_items) {
                if (item.command != int32_t(wParam)) continue;
                const uint32_t before = item.state;
                if (lParam)
                    item.state &= ~uint32_t(eToolbarState_Disabled);
                else
                    item.state |= eToolbarState_Disabled;
                if (item.state != before) InvalidateItem(item.index, 10);
            }
            result = 0;
            return true;
        case kMsgCheck:
            if (ToolbarItem* item = FindItem(int32_t(wParam))) {
                const uint32_t before = item->state;
                if (lParam)
                    item->state |= eToolbarState_Checked;
                else
                    item->state &= ~uint32_t(eToolbarState_Checked);
                if (item->state != before) InvalidateItem(item->index, 0);
            }
            result = 0;
            return true;
        case kMsgGetHeight:
            result = 0;
            if (wParam && lParam) {
                plat::UnpackPointer<plat::Size>(lParam)->cy = m_iconSize.cy + 2 * m_gap2;
                result = 1;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace vuna
