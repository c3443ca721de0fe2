/*
 * Lays out, paints and drives a horizontal bar of menu items in a child window. Layout computes
 * the item rectangles afresh from the live menu, and painting, hit testing and popup placement all
 * use it, so they agree. A click or key ends in Open, which runs the item's popup or sends
 * WM_COMMAND to the parent. Three indices, with -1 for none, choose the highlighted item: the open
 * popup's, then the keyboard's, then the mouse's. Keys come in through TranslateKey, whose result
 * says whether the key was used up.
 */
#include "platform/controls/MenuBar.h"

#include <utility>

#include "BarDrawing.h"
#include "MenuObject.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"

namespace plat {

namespace {

constexpr int32_t kItemPadding = 7;
constexpr int32_t kVerticalPadding = 3;

// One tracker is shared by all bars and built on first use, so other static initialisers may set
// it.
MenuBar::PopupTracker& Tracker() {
    static MenuBar::PopupTracker tracker;
    return tracker;
}

}  // namespace

// An empty tracker sends Open back to detail::TrackMenuPopup.
void MenuBar::SetPopupTracker(PopupTracker tracker) { Tracker() = std::move(tracker); }

// Placed along the top of the parent's client area, as wide as that area is at this moment.
Hwnd MenuBar::Create(Hwnd parent, int32_t id, uint32_t style) {
    const Rect client = GetClientRect(parent);
    return Window::Create(parent, {0, 0, client.right, IdealHeight()}, u"", style | WS_CHILD | WS_VISIBLE, 0,
                          id);
}

// The old registration goes before the new one is made, so attaching the same menu again leaves
// the bar registered. The previous menu is handed back, not destroyed.
HMenu MenuBar::AttachMenu(HMenu menu) {
    const HMenu previous = m_menu;
    detail::RemoveMenuViewer(previous, GetHwnd());
    m_menu = menu;
    detail::AddMenuViewer(menu, GetHwnd());
    InvalidateRect(GetHwnd(), nullptr, true);
    return previous;
}

// With a popup open on item 2 and the mouse over item 0, the answer is 2.
int32_t MenuBar::HotItem() const {
    if (m_tracked >= 0) return m_tracked;
    return m_hot >= 0 ? m_hot : m_mouseHot;
}

// A text height of 16 gives a bar of 22.
int32_t MenuBar::IdealHeight() const { return detail::BarTextHeight(GetHwnd()) + 2 * kVerticalPadding; }

// Gives one rectangle per item, separators included, so an index here is also the item's position
// in the menu. The list is empty without a live menu. Owner-drawn items make each call send
// messages to the parent.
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
            // The parent decides only the width; the bar's height goes in, and what comes back for
            // it is not read.
            MeasureItemStruct measure{ODT_MENU, 0, item.id, 0, uint32_t(height), item.data};
            SendMessage(GetParent(GetHwnd()), WM_MEASUREITEM, 0, reinterpret_cast<LParam>(&measure));
            width = int32_t(measure.itemWidth);
        } else if (!(item.flags & MF_SEPARATOR)) {
            // Measured as drawn: without the mnemonic marks.
            std::u16string shown;
            // A doubled mark stands for one real ampersand: "Save && E&xit" is measured as "Save &
            // Exit".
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
        // A plain separator has width 0 but keeps its entry: widths 40, 0 and 30 start at 0, 40
        // and 40.
        rects.push_back({x, 0, x + width, height});
        x += width;
    }
    return rects;
}

// A position outside the menu gives an empty rectangle.
Rect MenuBar::GetItemRect(int32_t position) {
    const std::vector<Rect> rects = Layout();
    return position >= 0 && size_t(position) < rects.size() ? rects[size_t(position)] : Rect{};
}

// Disabled items are hits too; Selectable sorts them out afterwards.
int32_t MenuBar::HitTest(Point client) {
    const std::vector<Rect> rects = Layout();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(client)) {
            return int32_t(i);
        }
    }
    return -1;
}

// Items lie edge to edge from 0, so the last right edge is the total width.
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
    const Hwnd parent = GetParent(GetHwnd());
    // The parent may draw the items itself: NM_CUSTOMDRAW before painting, and per item when it
    // asks for CDRF_NOTIFYITEMDRAW; CDRF_SKIPDEFAULT leaves out the bar's own drawing.
    CustomDrawRecord custom;
    custom.hdr = {GetHwnd(), uintptr_t(GetDlgCtrlID(GetHwnd())), NM_CUSTOMDRAW};
    custom.dwDrawStage = CDDS_PREPAINT;
    custom.hdc = dc;
    custom.rc = GetClientRect(GetHwnd());
    const LResult answer =
        SendMessage(parent, WM_NOTIFY, WParam(custom.hdr.idFrom), reinterpret_cast<LParam>(&custom));
    for (size_t i = 0; menu && i < rects.size(); ++i) {
        const MenuItem& item = menu->items[i];
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        const bool hot = int32_t(i) == HotItem();
        // Owner-drawn items reach the parent through WM_DRAWITEM below, so they are not offered
        // here as well.
        if ((answer & CDRF_NOTIFYITEMDRAW) && !(item.flags & (MF_OWNERDRAW | MF_SEPARATOR))) {
            custom.dwDrawStage = CDDS_ITEMPREPAINT;
            custom.rc = rects[i];
            custom.dwItemSpec = i;
            // While a popup is open HotItem gives the tracked item, so CDIS_SELECTED marks that
            // one alone.
            custom.uItemState = (hot ? CDIS_HOT : 0) | (grayed ? CDIS_GRAYED | CDIS_DISABLED : 0) |
                                ((hot && m_tracking) ? CDIS_SELECTED : 0);
            custom.lItemlParam = LParam(item.id);
            if (SendMessage(parent, WM_NOTIFY, WParam(custom.hdr.idFrom), reinterpret_cast<LParam>(&custom)) &
                CDRF_SKIPDEFAULT)
                continue;
        }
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
        if (hot) dc->FillRect(rects[i], GetSysColorBrush(COLOR_HIGHLIGHT));
        // Set for each item, because the context keeps the colour of the item before. Hot is
        // tested first and wins over grayed.
        dc->SetTextColor(GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        Rect text = rects[i];
        dc->DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    EndPaint(GetHwnd(), &ps);
}

// A miss gives -1, which Selectable refuses.
void MenuBar::Click(Point at) {
    const int32_t position = HitTest(at);
    if (Selectable(position)) Open(position);
}

// The range check that Open relies on, since Open indexes the items without one.
bool MenuBar::Selectable(int32_t position) {
    MenuObject* menu = detail::LiveMenu(m_menu);
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return false;
    return !(menu->items[size_t(position)].flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// The position must have passed Selectable. For a popup, the call returns only after the tracker
// does.
void MenuBar::Open(int32_t position) {
    MenuObject* menu = detail::LiveMenu(m_menu);
    if (!menu) return;
    const MenuItem& item = menu->items[size_t(position)];
    const Hwnd parent = GetParent(GetHwnd());
    if (item.popup) {
        // The handle is copied out because the parent may change the items while it handles the
        // messages below, leaving the reference dangling.
        const HMenu popup = item.popup;
        const Rect rect = GetItemRect(position);
        const Point below = ClientToScreen(GetHwnd(), {rect.left, rect.bottom});
        // Lets the parent fill the popup before it shows. The parent may also destroy it, hence
        // the second LiveMenu test.
        SendMessage(parent, WM_INITMENUPOPUP, reinterpret_cast<WParam>(popup), MakeLParam(position, 0));
        if (!detail::LiveMenu(popup)) return;
        // The item shows pressed while its popup is open.
        m_tracking = true;
        m_tracked = position;
        InvalidateRect(GetHwnd(), nullptr, true);
        // Paints now, so the pressed look is there before the popup takes over.
        UpdateWindow(GetHwnd());
        if (Tracker()) {
            Tracker()(popup, below, parent);
        } else {
            // The last argument is false because WM_INITMENUPOPUP for this popup went out above;
            // its sub-menus still send their own.
            detail::TrackMenuPopup(popup, 0, below.x, below.y, parent, false);
        }
        m_tracking = false;
        m_tracked = -1;
        // Messages were handled while the popup was open, so the window may be gone.
        if (IsWindow()) InvalidateRect(GetHwnd(), nullptr, true);
    } else {
        SendMessage(parent, WM_COMMAND, MakeWParam(int32_t(item.id), 0), 0);
    }
}

// Wraps at both ends. With 4 items, -1 and step 1 starts at 0, while 0 and step -1 starts at 3;
// count is added because the remainder of a negative number is negative. The last try is the
// starting item itself, so a lone selectable item stays chosen.
int32_t MenuBar::NextSelectable(int32_t from, int32_t step) {
    MenuObject* menu = detail::LiveMenu(m_menu);
    const int32_t count = menu ? int32_t(menu->items.size()) : 0;
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t at = ((from + step * n) % count + count) % count;
        if (Selectable(at)) return at;
    }
    return -1;
}

// Letter and digit key codes equal their upper-case ASCII characters, so they compare directly
// with the marked letter. In "Save && E&xit" the pair is skipped and X matches. Only an item's
// first mark counts, and an unselectable match lets a later item answer.
int32_t MenuBar::MnemonicItem(uint32_t vk) {
    MenuObject* menu = detail::LiveMenu(m_menu);
    if (!menu || !((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return -1;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const std::u16string& text = menu->items[i].text;
        for (size_t c = 0; c + 1 < text.size(); ++c) {
            if (text[c] != u'&') continue;
            if (text[c + 1] == u'&') {
                ++c;
                continue;
            }
            char16_t letter = text[c + 1];
            if (letter >= u'a' && letter <= u'z') letter = char16_t(letter - u'a' + u'A');
            if (letter == char16_t(vk) && Selectable(int32_t(i))) return int32_t(i);
            break;
        }
    }
    return -1;
}

void MenuBar::SetHot(int32_t position) {
    if (position == m_hot) return;
    m_hot = position;
    InvalidateRect(GetHwnd(), nullptr, true);
}

// True means the key is used up. An m_hot of 0 or more means that the bar has the keyboard.
bool MenuBar::TranslateKey(const Msg& msg) {
    const uint32_t vk = uint32_t(msg.wParam);
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!detail::LiveMenu(m_menu) || !IsWindowVisible(GetHwnd())) {
        SetHot(-1);
        return false;
    }
    if (vk == VK_MENU) {
        if (down) {
            // Another key going down clears this, so only Alt pressed and released by itself
            // toggles the bar; Alt+F does not.
            m_altAlone = true;
            return m_hot >= 0;
        }
        if (up && std::exchange(m_altAlone, false)) {
            SetHot(m_hot >= 0 ? -1 : NextSelectable(-1, 1));
            return true;
        }
        return m_hot >= 0;
    }
    if (down) m_altAlone = false;
    if (down && vk == VK_F10) {
        SetHot(m_hot >= 0 ? -1 : NextSelectable(-1, 1));
        return true;
    }
    if (m_hot < 0) {
        // Alt+letter opens its popup straight away; other keys belong to the window.
        if (msg.message != WM_SYSKEYDOWN) return false;
        const int32_t item = MnemonicItem(vk);
        if (item < 0) return false;
        // Hot only while the item runs; afterwards keys belong to the window again.
        SetHot(item);
        Open(item);
        SetHot(-1);
        return true;
    }
    if (!down) return true;  // key-ups and characters of the selected bar go nowhere else
    int32_t open = -1;
    switch (vk) {
        case VK_LEFT:
            SetHot(NextSelectable(m_hot, -1));
            break;
        case VK_RIGHT:
            SetHot(NextSelectable(m_hot, 1));
            break;
        case VK_ESCAPE:
            SetHot(-1);
            break;
        case VK_RETURN:
        case VK_UP:
        case VK_DOWN:
            // For an item without a popup, these keys send its command.
            open = m_hot;
            break;
        default:
            // A key that matches no item is still swallowed, and the selection stays.
            open = MnemonicItem(vk);
            break;
    }
    if (open >= 0) {
        SetHot(open);
        Open(open);
        SetHot(-1);
    }
    return true;
}

bool MenuBar::ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                   uint32_t mapId) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            // Claims the erase as done, so the old picture stays until Paint draws.
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            Click(UnpackPoint(lParam));
            result = 0;
            return true;
        case WM_MOUSEMOVE: {
            const int32_t under = HitTest(UnpackPoint(lParam));
            if (under != m_mouseHot) {
                // One request yields one WM_MOUSELEAVE, so it is made again whenever the mouse
                // comes onto an item from none.
                if (m_mouseHot < 0) TrackMouseEvent({TME_LEAVE, hwnd});
                m_mouseHot = under;
                InvalidateRect(hwnd, nullptr, true);
            }
            result = 0;
            return true;
        }
        case WM_MOUSELEAVE:
            if (m_mouseHot >= 0) {
                m_mouseHot = -1;
                InvalidateRect(hwnd, nullptr, true);
            }
            result = 0;
            return true;
        case WM_DESTROY:
            // Takes the dying window off the menu's viewer list; the menu itself lives on.
            // Returning false leaves the message open to further handling.
            detail::RemoveMenuViewer(m_menu, hwnd);
            m_menu = nullptr;
            m_hot = -1;
            return false;
        default:
            return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace plat
