#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/MenuHandle.h"
#include "platform/Window.h"

namespace plat {

// The frame's menu bar: a child window that shows the top-level items of a menu and draws again
// whenever the menu is edited. Owner-drawn items (MF_OWNERDRAW) are measured and drawn by the
// parent through WM_MEASUREITEM and WM_DRAWITEM. A click on a command item sends WM_COMMAND to the
// parent; a click on a popup sends WM_INITMENUPOPUP, after which popup tracking shows it.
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

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

private:
    std::vector<Rect> Layout();
    void Paint();
    void Click(Point at);

    HMenu m_menu = nullptr;
};

}  // namespace plat
