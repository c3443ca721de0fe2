#pragma once

#include <cstdint>

// Menu item flags and owner-draw codes with their customary values; menu tables store them.
namespace plat {

constexpr uint32_t MF_BYCOMMAND = 0x00000000;
constexpr uint32_t MF_BYPOSITION = 0x00000400;

constexpr uint32_t MF_STRING = 0x00000000;
constexpr uint32_t MF_ENABLED = 0x00000000;
constexpr uint32_t MF_UNCHECKED = 0x00000000;
constexpr uint32_t MF_GRAYED = 0x00000001;
constexpr uint32_t MF_DISABLED = 0x00000002;
constexpr uint32_t MF_CHECKED = 0x00000008;
constexpr uint32_t MF_POPUP = 0x00000010;
constexpr uint32_t MF_HILITE = 0x00000080;
// In a menu table: the last item of its popup.
constexpr uint32_t MF_END = 0x00000080;
constexpr uint32_t MF_OWNERDRAW = 0x00000100;
constexpr uint32_t MF_SEPARATOR = 0x00000800;
constexpr uint32_t MF_DEFAULT = 0x00001000;

// What GetMenuState and friends give for an item that does not exist.
constexpr uint32_t kNoMenuItem = 0xFFFFFFFF;

// SetMenuInfo.
constexpr uint32_t MIM_BACKGROUND = 0x00000002;
constexpr uint32_t MIM_APPLYTOSUBMENUS = 0x80000000;

// WM_MEASUREITEM and WM_DRAWITEM.
constexpr uint32_t ODT_MENU = 1;
constexpr uint32_t ODA_DRAWENTIRE = 0x0001;
constexpr uint32_t ODA_SELECT = 0x0002;
constexpr uint32_t ODS_SELECTED = 0x0001;
constexpr uint32_t ODS_GRAYED = 0x0002;
constexpr uint32_t ODS_DISABLED = 0x0004;
constexpr uint32_t ODS_CHECKED = 0x0008;

}  // namespace plat
