#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drawing/GdiHandle.h"
#include "platform/windows/MenuHandle.h"
#include "platform/windows/MenuTable.h"

namespace plat {

// Menus as lists of items that the menu bar and popup tracking show; a menu bar showing a menu
// draws again after each edit. Items are addressed by
// position (MF_BYPOSITION) or by command id (MF_BYCOMMAND, which also searches the popups, depth
// first). With MF_POPUP the id argument is the popup's HMenu, which then belongs to this menu.
HMenu CreateMenu();
HMenu CreatePopupMenu();
// Destroys the popups the menu holds as well.
bool DestroyMenu(HMenu menu);
bool IsMenu(HMenu menu);

// The menu of a table (see MenuTable); null for a table that does not close all its popups.
HMenu LoadMenu(MenuTable table);
// Tables compiled in under a resource id, for LoadMenu(id).
void RegisterMenuTable(uint32_t resourceId, MenuTable table);
HMenu LoadMenu(uint32_t resourceId);

// position -1 (as unsigned) or past the end appends.
bool InsertMenu(HMenu menu, uint32_t position, uint32_t flags, uintptr_t idOrPopup, std::u16string_view text);
bool AppendMenu(HMenu menu, uint32_t flags, uintptr_t idOrPopup, std::u16string_view text);
// Replaces the item's flags, id and text; a popup it held and no longer holds is destroyed.
bool ModifyMenu(HMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, std::u16string_view text);
// DeleteMenu destroys the item's popup; RemoveMenu gives it back to the caller.
bool DeleteMenu(HMenu menu, uint32_t item, uint32_t flags);
bool RemoveMenu(HMenu menu, uint32_t item, uint32_t flags);

// Previous MF_GRAYED / MF_DISABLED state, or kNoMenuItem.
uint32_t EnableMenuItem(HMenu menu, uint32_t item, uint32_t flags);
// Previous MF_CHECKED state, or kNoMenuItem.
uint32_t CheckMenuItem(HMenu menu, uint32_t item, uint32_t flags);
// The item's flags; for a popup the item count in the high byte's place as usual. kNoMenuItem
// when there is no such item.
uint32_t GetMenuState(HMenu menu, uint32_t item, uint32_t flags);

int32_t GetMenuItemCount(HMenu menu);
// -1 for a popup or no item.
uint32_t GetMenuItemID(HMenu menu, int32_t position);
HMenu GetSubMenu(HMenu menu, int32_t position);
std::u16string GetMenuString(HMenu menu, uint32_t item, uint32_t flags);

// The value WM_MEASUREITEM and WM_DRAWITEM carry for an owner-drawn item.
bool SetMenuItemData(HMenu menu, uint32_t item, uint32_t flags, uintptr_t data);
uintptr_t GetMenuItemData(HMenu menu, uint32_t item, uint32_t flags);

// SetMenuInfo and GetMenuInfo; fMask says which fields count (MIM_BACKGROUND: the brush the shown
// popup is painted with, null for the default; MIM_APPLYTOSUBMENUS on set: its popups get it too).
// The menu does not own the brush.
struct MenuInfo {
    uint32_t fMask = 0;
    HBrush hbrBack;
};
bool SetMenuInfo(HMenu menu, const MenuInfo& info);
bool GetMenuInfo(HMenu menu, MenuInfo* info);

}  // namespace plat
