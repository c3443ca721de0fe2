#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/windows/MenuHandle.h"
#include "platform/core/Msg.h"
#include "platform/windows/Window.h"

namespace plat {

// The frame's menu bar: a child window that shows the top-level items of a menu and draws again
// whenever the menu is edited. The parent may draw the items through NM_CUSTOMDRAW (CustomDraw.h;
// dwItemSpec the item's position, CDIS_HOT for the hot item, CDIS_SELECTED while its popup is open).
// Owner-drawn items (MF_OWNERDRAW) are measured and drawn by the parent through WM_MEASUREITEM and
// WM_DRAWITEM. A click on a command item sends WM_COMMAND to the parent; a click on a popup sends
// WM_INITMENUPOPUP, after which popup tracking shows it (the installed tracker, else TrackPopupMenu of
// MenuPopup.h).
class MenuBar : public Window {
public:
    // Shows a popup below its item and sends the chosen command to the owner; popup tracking
    // installs it (TrackPopupMenu). screen is the item's bottom-left corner.
    using PopupTracker = std::function<void(HMenu popup, Point screen, Hwnd owner)>;
    static void SetPopupTracker(PopupTracker tracker);

    Hwnd Create(Hwnd parent, int32_t id, uint32_t style = 0);

    // The menu stays the caller's; returns the one shown before.
    HMenu AttachMenu(HMenu menu);
    HMenu GetMenu() const { return m_menu; }

    // Client coordinates; empty for no such item.
    Rect GetItemRect(int32_t position);
    // -1 outside the items.
    int32_t HitTest(Point client);
    int32_t IdealHeight() const;
    int32_t IdealWidth();

    // Keyboard access, for the frame's message filter after its accelerators: Alt pressed and
    // released alone, or F10, selects the bar; Alt+letter, or a letter while the bar is selected,
    // opens the item with that "&" mnemonic; Left and Right move, Enter, Up and Down open, Esc
    // leaves. True when the key was taken; while the bar is selected it takes every key.
    bool TranslateKey(const Msg& msg);
    // The selected item while the bar has the keyboard, -1 otherwise.
    int32_t GetHotItem() const { return m_hot; }
    // The item shown hot: the one whose popup is open, else the keyboard's, else the one under the
    // mouse; -1 for none.
    int32_t HotItem() const;
    // Whether a popup of the bar is open.
    bool IsTrackingPopup() const { return m_tracking; }

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

private:
    std::vector<Rect> Layout();
    void Paint();
    void Click(Point at);
    void Open(int32_t position);
    bool Selectable(int32_t position);
    int32_t NextSelectable(int32_t from, int32_t step);
    int32_t MnemonicItem(uint32_t vk);
    void SetHot(int32_t position);

    HMenu m_menu = nullptr;
    int32_t m_hot = -1;
    bool m_altAlone = false;  // Alt is down and no other key came since
    int32_t m_mouseHot = -1;
    int32_t m_tracked = -1;
    bool m_tracking = false;
};

}  // namespace plat
