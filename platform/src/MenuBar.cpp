#include "platform/MenuBar.h"

#include "BarDrawing.h"
#include "MenuObject.h"
#include "platform/DeviceContext.h"
#include "platform/GdiConstants.h"
#include "platform/MenuConstants.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/OwnerDrawItem.h"
#include "platform/Painting.h"
#include "platform/Styles.h"
#include "platform/SysColor.h"

namespace plat {

namespace {

constexpr int32_t kItemPadding = 7;
constexpr int32_t kVerticalPadding = 3;

MenuBar::PopupTracker& Tracker() {
    static MenuBar::PopupTracker tracker;
    return tracker;
}

}  // namespace

void MenuBar::SetPopupTracker(PopupTracker tracker) {
    Tracker() = std::move(tracker);
}

Hwnd MenuBar::Create(Hwnd parent, int32_t id, uint32_t style) {
    const Rect client = GetClientRect(parent);
    return Window::Create(parent, {0, 0, client.right, IdealHeight()}, u"", style | WS_CHILD | WS_VISIBLE, 0,
                          id);
}

HMenu MenuBar::AttachMenu(HMenu menu) {
    const HMenu previous = m_menu;
    detail::RemoveMenuViewer(previous, GetHwnd());
    m_menu = menu;
    detail::AddMenuViewer(menu, GetHwnd());
    InvalidateRect(GetHwnd(), nullptr, true);
    return previous;
}

int32_t MenuBar::IdealHeight() const {
    return detail::BarTextHeight(GetHwnd()) + 2 * kVerticalPadding;
}

std::vector<Rect> MenuBar::Layout() {
    std::vector<Rect> rects;
    MenuObject* menu = detail::LiveMenu(m_menu);
    if (!menu) {
        return rects;
    }
    const int32_t height = GetClientRect(GetHwnd()).bottom;
    int32_t x = 0;
    for (const MenuItem& item : menu->items) {
        int32_t width = 0;
        if (item.flags & MF_OWNERDRAW) {
            MeasureItemStruct measure{ODT_MENU, 0, item.id, 0, uint32_t(height), item.data};
            SendMessage(GetParent(GetHwnd()), WM_MEASUREITEM, 0, reinterpret_cast<LParam>(&measure));
            width = int32_t(measure.itemWidth);
        } else if (!(item.flags & MF_SEPARATOR)) {
            // Measured as drawn: without the mnemonic marks.
            std::u16string shown;
            for (size_t i = 0; i < item.text.size(); ++i) {
                if (item.text[i] == u'&') {
                    if (i + 1 < item.text.size() && item.text[i + 1] == u'&') {
                        shown += u'&';
                        ++i;
                    }
                    continue;
                }
                shown += item.text[i];
            }
            width = detail::BarTextWidth(GetHwnd(), shown) + 2 * kItemPadding;
        }
        rects.push_back({x, 0, x + width, height});
        x += width;
    }
    return rects;
}

Rect MenuBar::GetItemRect(int32_t position) {
    const std::vector<Rect> rects = Layout();
    return position >= 0 && size_t(position) < rects.size() ? rects[size_t(position)] : Rect{};
}

int32_t MenuBar::HitTest(Point client) {
    const std::vector<Rect> rects = Layout();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(client)) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t MenuBar::IdealWidth() {
    const std::vector<Rect> rects = Layout();
    return rects.empty() ? 0 : rects.back().right;
}

void MenuBar::Paint() {
    PaintStruct ps;
    DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    detail::PrepareBarPaint(GetHwnd(), *dc, COLOR_MENUBAR);
    const std::vector<Rect> rects = Layout();
    MenuObject* menu = detail::LiveMenu(m_menu);
    for (size_t i = 0; menu && i < rects.size(); ++i) {
        const MenuItem& item = menu->items[i];
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (item.flags & MF_OWNERDRAW) {
            DrawItemStruct draw;
            draw.ctlType = ODT_MENU;
            draw.itemId = item.id;
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (grayed ? ODS_GRAYED : 0) | ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
            draw.menu = reinterpret_cast<uintptr_t>(m_menu);
            draw.hdc = dc;
            draw.rcItem = rects[i];
            draw.itemData = item.data;
            SendMessage(GetParent(GetHwnd()), WM_DRAWITEM, 0, reinterpret_cast<LParam>(&draw));
            continue;
        }
        if (item.flags & MF_SEPARATOR) {
            continue;
        }
        dc->SetTextColor(GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        Rect text = rects[i];
        dc->DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    EndPaint(GetHwnd(), &ps);
}

void MenuBar::Click(Point at) {
    MenuObject* menu = detail::LiveMenu(m_menu);
    const int32_t position = HitTest(at);
    if (!menu || position < 0) {
        return;
    }
    const MenuItem& item = menu->items[size_t(position)];
    if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) {
        return;
    }
    const Hwnd parent = GetParent(GetHwnd());
    if (item.popup) {
        const HMenu popup = item.popup;
        const Rect rect = GetItemRect(position);
        SendMessage(parent, WM_INITMENUPOPUP, reinterpret_cast<WParam>(popup), MakeLParam(position, 0));
        if (Tracker() && detail::LiveMenu(popup)) {
            Tracker()(popup, ClientToScreen(GetHwnd(), {rect.left, rect.bottom}), parent);
        }
    } else {
        SendMessage(parent, WM_COMMAND, MakeWParam(int32_t(item.id), 0), 0);
    }
}

bool MenuBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                   uint32_t mapId) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            Click(UnpackPoint(lParam));
            result = 0;
            return true;
        case WM_DESTROY:
            detail::RemoveMenuViewer(m_menu, hwnd);
            m_menu = nullptr;
            return false;
        default:
            return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace plat
