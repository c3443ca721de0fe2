#pragma once

#include <cstdint>

// Notification codes of WM_COMMAND (high word of wParam) and WM_NOTIFY (NotifyHeader::code).
namespace plat {

// Common WM_NOTIFY codes.
constexpr int32_t NM_FIRST = 0;
constexpr int32_t NM_OUTOFMEMORY = -1;
constexpr int32_t NM_CLICK = -2;
constexpr int32_t NM_DBLCLK = -3;
constexpr int32_t NM_RETURN = -4;
constexpr int32_t NM_RCLICK = -5;
constexpr int32_t NM_RDBLCLK = -6;
constexpr int32_t NM_SETFOCUS = -7;
constexpr int32_t NM_KILLFOCUS = -8;
constexpr int32_t NM_CUSTOMDRAW = -12;

// Tool tips (lParam NmTtDispInfo, ToolTipInfo.h).
constexpr int32_t TTN_GETDISPINFO = -530;

// Button.
constexpr uint16_t BN_CLICKED = 0;
constexpr uint16_t BN_DOUBLECLICKED = 5;

// Edit control.
constexpr uint16_t EN_SETFOCUS = 0x0100;
constexpr uint16_t EN_KILLFOCUS = 0x0200;
constexpr uint16_t EN_CHANGE = 0x0300;
constexpr uint16_t EN_UPDATE = 0x0400;
constexpr uint16_t EN_MAXTEXT = 0x0501;

// Combo box.
constexpr uint16_t CBN_SELCHANGE = 1;
constexpr uint16_t CBN_DBLCLK = 2;
constexpr uint16_t CBN_SETFOCUS = 3;
constexpr uint16_t CBN_KILLFOCUS = 4;
constexpr uint16_t CBN_EDITCHANGE = 5;
constexpr uint16_t CBN_EDITUPDATE = 6;
constexpr uint16_t CBN_DROPDOWN = 7;
constexpr uint16_t CBN_CLOSEUP = 8;
constexpr uint16_t CBN_SELENDOK = 9;
constexpr uint16_t CBN_SELENDCANCEL = 10;

}  // namespace plat
