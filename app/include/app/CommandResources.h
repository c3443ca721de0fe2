#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/windows/AcceleratorTable.h"
#include "platform/windows/MenuTable.h"

namespace vuna {

// The menus and the accelerator table of the main frame, under the ids the window layer loads
// them by.
constexpr uint32_t kMainMenuId = 128;      // the menu bar
constexpr uint32_t kContextMenusId = 129;  // one popup "ContextMenus" holding the named context menus
constexpr uint32_t kChoiceMenuId = 10344;  // the popup "Context" that a choice fills at run time
constexpr uint32_t kMainAcceleratorsId = 128;

// The output panes' context menu: its place among the context menus and its items.
constexpr int32_t kOutputViewContextMenu = 6;
constexpr uint32_t kOutputMenuClear = 33050;
constexpr uint32_t kOutputMenuCopySelection = 33051;
constexpr uint32_t kOutputMenuCopySelectionContent = 33052;
constexpr uint32_t kOutputMenuCopy = 33053;
constexpr uint32_t kOutputMenuSave = 33054;
constexpr uint32_t kOutputMenuSaveSelection = 33056;

plat::MenuTable MainMenuTable();
plat::MenuTable ContextMenusTable();
plat::MenuTable ChoiceMenuTable();
std::span<const plat::Accel> MainAccelerators();

// Registers the three menus and the accelerator table with the window layer; idempotent.
void RegisterCommandResources();

// The key text a menu shows for a shortcut: "Ctrl+Alt+Shift+F3", "Ctrl+Num +", "Esc".
std::u16string MenuKeyText(const plat::Accel& accel);

}  // namespace vuna
