#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Hwnd.h"
#include "platform/windows/MenuHandle.h"
#include "platform/windows/PopupMenu.h"
#include "platform/core/Rect.h"

namespace plat {

// Shows a popup of a menu model (LoadMenu, CreatePopupMenu) at a screen point, built afresh from
// the model each time it or one of its sub-menus opens, right after WM_INITMENUPOPUP (wParam the
// menu, lParam its position in the parent) lets the owner set the items' state. Disabled items
// and the items of disabled sub-menus cannot be chosen; checked items show their mark. With
// TPM_RETURNCMD returns the chosen command, 0 when the menu was dismissed; otherwise posts
// WM_COMMAND with the command to the owner and returns whether one was chosen. TPM_NONOTIFY sends
// no WM_INITMENUPOPUP.
uint32_t TrackPopupMenu(HMenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner);

// Tests script the choice instead of showing the menu: the chooser gets the popup and the point
// and answers a command (0 dismisses). Every sub-menu on the way to the chosen item gets its
// WM_INITMENUPOPUP before the choice counts, as if the user had opened it. An empty function
// shows menus again. Returns the previous chooser.
using MenuPopupChooser = std::function<uint32_t(HMenu popup, Point at)>;
MenuPopupChooser SetMenuPopupChooser(MenuPopupChooser chooser);

}  // namespace plat
