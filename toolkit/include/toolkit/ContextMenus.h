#pragma once

#include <cstdint>

#include "platform/core/Rect.h"

namespace vuna {

// The menu of the program's context menus: one popup whose popups the lists and views show.
constexpr uint32_t kContextMenusResource = 129;
// Positions of the popups inside it.
constexpr int32_t kMacroContextMenu = 3;

// Command ids of the macro list's menu.
constexpr uint32_t kMacroMenuExecute = 33000;
constexpr uint32_t kMacroMenuAssignKey = 33001;
constexpr uint32_t kMacroMenuEdit = 33002;

// Registers the compiled-in table under kContextMenusResource unless a table is registered there
// already (the program may register a fuller one first).
void RegisterContextMenus();

// A point on no monitor keeps its y but comes into the nearest work area horizontally.
plat::Point FitMenuPointToMonitor(plat::Point point);

}  // namespace vuna
