#pragma once

#include "platform/core/MessageParams.h"

// Messages of dialogs and the native controls, with their customary numbers.
namespace plat {

constexpr MsgId WM_NEXTDLGCTL = 0x0028;
constexpr MsgId DM_GETDEFID = 0x0400;
constexpr MsgId DM_SETDEFID = 0x0401;
// High word of the DM_GETDEFID answer when there is a default button.
constexpr uint16_t DC_HASDEFID = 0x534B;

// Edit control.
constexpr MsgId EM_GETSEL = 0x00B0;
constexpr MsgId EM_SETSEL = 0x00B1;
constexpr MsgId EM_GETRECT = 0x00B2;
constexpr MsgId EM_SETRECT = 0x00B3;
constexpr MsgId EM_SETRECTNP = 0x00B4;
constexpr MsgId EM_SCROLLCARET = 0x00B7;
constexpr MsgId EM_GETMODIFY = 0x00B8;
constexpr MsgId EM_SETMODIFY = 0x00B9;
constexpr MsgId EM_GETLINECOUNT = 0x00BA;
constexpr MsgId EM_REPLACESEL = 0x00C2;
constexpr MsgId EM_LIMITTEXT = 0x00C5;
constexpr MsgId EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr MsgId EM_SETREADONLY = 0x00CF;

// Button.
constexpr MsgId BM_GETCHECK = 0x00F0;
constexpr MsgId BM_SETCHECK = 0x00F1;
constexpr MsgId BM_CLICK = 0x00F5;
constexpr WParam BST_UNCHECKED = 0;
constexpr WParam BST_CHECKED = 1;

// Combo box.
constexpr MsgId CB_GETEDITSEL = 0x0140;
constexpr MsgId CB_LIMITTEXT = 0x0141;
constexpr MsgId CB_SETEDITSEL = 0x0142;
constexpr MsgId CB_ADDSTRING = 0x0143;
constexpr MsgId CB_DELETESTRING = 0x0144;
constexpr MsgId CB_GETCOUNT = 0x0146;
constexpr MsgId CB_GETCURSEL = 0x0147;
constexpr MsgId CB_GETLBTEXT = 0x0148;
constexpr MsgId CB_GETLBTEXTLEN = 0x0149;
constexpr MsgId CB_INSERTSTRING = 0x014A;
constexpr MsgId CB_RESETCONTENT = 0x014B;
constexpr MsgId CB_FINDSTRING = 0x014C;
constexpr MsgId CB_SELECTSTRING = 0x014D;
constexpr MsgId CB_SETCURSEL = 0x014E;
constexpr MsgId CB_SHOWDROPDOWN = 0x014F;
constexpr MsgId CB_GETITEMDATA = 0x0150;
constexpr MsgId CB_SETITEMDATA = 0x0151;
constexpr MsgId CB_SETITEMHEIGHT = 0x0153;
constexpr MsgId CB_GETITEMHEIGHT = 0x0154;
constexpr MsgId CB_GETDROPPEDSTATE = 0x0157;
constexpr MsgId CB_FINDSTRINGEXACT = 0x0158;
constexpr MsgId CB_GETDROPPEDWIDTH = 0x015F;
constexpr MsgId CB_SETDROPPEDWIDTH = 0x0160;
constexpr LResult CB_ERR = -1;

// Progress bar.
constexpr MsgId PBM_SETRANGE = 0x0401;
constexpr MsgId PBM_SETPOS = 0x0402;
constexpr MsgId PBM_DELTAPOS = 0x0403;
constexpr MsgId PBM_SETSTEP = 0x0404;
constexpr MsgId PBM_STEPIT = 0x0405;
constexpr MsgId PBM_SETRANGE32 = 0x0406;
constexpr MsgId PBM_GETRANGE = 0x0407;
constexpr MsgId PBM_GETPOS = 0x0408;
constexpr MsgId PBM_SETMARQUEE = 0x040A;

// Date-time picker.
constexpr MsgId DTM_GETSYSTEMTIME = 0x1001;
constexpr MsgId DTM_SETSYSTEMTIME = 0x1002;
// wParam GDTR_MIN | GDTR_MAX, lParam two SystemTime: the earliest and the latest value.
constexpr MsgId DTM_SETRANGE = 0x1004;
constexpr MsgId DTM_GETMONTHCAL = 0x1008;
// The font of the drop-down calendar (wParam the font, lParam redraw).
constexpr MsgId DTM_SETMCFONT = 0x1009;
constexpr MsgId DTM_SETFORMAT = 0x1032;
// wParam of DTM_SETSYSTEMTIME, answer of DTM_GETSYSTEMTIME.
constexpr int32_t GDT_ERROR = -1;
constexpr int32_t GDT_VALID = 0;
constexpr int32_t GDT_NONE = 1;
// Which ends of DTM_SETRANGE apply.
constexpr uint32_t GDTR_MIN = 1;
constexpr uint32_t GDTR_MAX = 2;

}  // namespace plat
