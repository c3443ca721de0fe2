#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "toolkit/TreeListEvent.h"

namespace vuna {

class CSettingsList;

// The preferences list's context menu: popup kSettingsListMenu of the context menus.
constexpr int32_t kSettingsListMenu = 8;

constexpr uint32_t ID_RESET_ALL_COLORS = 33074;
constexpr uint32_t ID_EXCHANGE_ALL_COLORS = 33075;
constexpr uint32_t ID_DUPLICATE_ENTRY = 33111;
constexpr uint32_t ID_SETTINGS_HIDDEN_1 = 33113;
constexpr uint32_t ID_SETTINGS_HIDDEN_2 = 33114;
constexpr uint32_t ID_SETTINGS_HIDDEN_3 = 33171;
constexpr uint32_t ID_REGISTER_CONFIG_MASTER = 33249;
constexpr uint32_t ID_CREATE_SLAVE_ID = 33250;

// The text of the shared macros' code file a new master gets (written with CR LF).
extern const char16_t* const kSharedCodeTemplate;

// Shows the list's context menu at the event's point and carries out the choice; always true.
bool OnSettingsListCommand(CSettingsList& list, TreeListEvent& event);
// Carries out one command of the menu for the row of the first selected line.
void RunSettingsListCommand(CSettingsList& list, uint32_t command);
// A new Slave ID: two new GUIDs, 64 upper-case hexadecimal digits.
std::u16string CreateSlaveId();

}  // namespace vuna
