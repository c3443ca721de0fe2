#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

class DeviceContext;

// lParam of WM_MEASUREITEM: the owner fills in the item's size.
struct MeasureItemStruct {
    uint32_t ctlType = 0;
    uint32_t ctlId = 0;
    uint32_t itemId = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    uintptr_t itemData = 0;
};

// lParam of WM_DRAWITEM: the owner draws the item into rcItem of hdc.
struct DrawItemStruct {
    uint32_t ctlType = 0;
    uint32_t ctlId = 0;
    uint32_t itemId = 0;
    uint32_t itemAction = 0;
    uint32_t itemState = 0;
    // The window for a control; the menu (as an address) for a menu item.
    Hwnd hwndItem;
    uintptr_t menu = 0;
    DeviceContext* hdc = nullptr;
    Rect rcItem;
    uintptr_t itemData = 0;
};

}  // namespace plat
