#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/windows/MenuHandle.h"

namespace plat {

struct MenuItem {
    uint32_t flags = 0;  // MF_* state and kind, without MF_BYPOSITION
    uint32_t id = 0;
    std::u16string text;
    HMenu popup = nullptr;
    uintptr_t data = 0;
};

struct MenuObject {
    bool isPopup = false;
    std::vector<MenuItem> items;
    // Windows that show the menu and draw again when it changes.
    std::vector<Hwnd> viewers;
    // What its popup is painted with (SetMenuInfo); null for the style's own.
    HBrush background;
};

namespace detail {

// Null for a handle that is no live menu.
MenuObject* LiveMenu(HMenu menu);
void AddMenuViewer(HMenu menu, Hwnd viewer);
void RemoveMenuViewer(HMenu menu, Hwnd viewer);
// TrackPopupMenu for a popup whose own WM_INITMENUPOPUP the caller has sent already.
uint32_t TrackMenuPopup(HMenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner, bool notifyTop);

}  // namespace detail

}  // namespace plat
