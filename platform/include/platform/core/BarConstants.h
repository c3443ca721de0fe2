/*
 * Gives parents and their bars the numbers they talk with: requests go to a bar as offsets from
 * WM_USER, and notifications come back as negative codes. The offsets are private to each kind of
 * bar and overlap, so a message has a meaning only together with the window it is sent to. WM_USER
 * + 4, for example, is TB_HIDEBUTTON, RB_SETBARINFO or SB_SETPARTS.
 */
#pragma once

#include <cstdint>

#include "platform/core/Messages.h"

// Messages, styles and notification codes of the tool bar, rebar and status bar, with their
// customary values.
namespace plat {

// Tool bar.
constexpr MsgId TB_ENABLEBUTTON = WM_USER + 1;
constexpr MsgId TB_CHECKBUTTON = WM_USER + 2;
constexpr MsgId TB_PRESSBUTTON = WM_USER + 3;
constexpr MsgId TB_HIDEBUTTON = WM_USER + 4;
constexpr MsgId TB_ISBUTTONENABLED = WM_USER + 9;
constexpr MsgId TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr MsgId TB_SETSTATE = WM_USER + 17;
constexpr MsgId TB_GETSTATE = WM_USER + 18;
constexpr MsgId TB_DELETEBUTTON = WM_USER + 22;
constexpr MsgId TB_BUTTONCOUNT = WM_USER + 24;
constexpr MsgId TB_COMMANDTOINDEX = WM_USER + 25;
constexpr MsgId TB_GETITEMRECT = WM_USER + 29;
constexpr MsgId TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr MsgId TB_SETBUTTONSIZE = WM_USER + 31;
constexpr MsgId TB_AUTOSIZE = WM_USER + 33;
constexpr MsgId TB_SETIMAGELIST = WM_USER + 48;
constexpr MsgId TB_GETRECT = WM_USER + 51;
constexpr MsgId TB_ADDBUTTONS = WM_USER + 68;
constexpr MsgId TB_GETBUTTONTEXT = WM_USER + 75;
constexpr MsgId TB_SETEXTENDEDSTYLE = WM_USER + 84;

constexpr uint8_t TBSTATE_CHECKED = 0x01;
constexpr uint8_t TBSTATE_PRESSED = 0x02;
// Enabled is a bit that has to be set: the default fsState of 0 in TbButton lacks it, while 0x05
// is enabled and checked.
constexpr uint8_t TBSTATE_ENABLED = 0x04;
constexpr uint8_t TBSTATE_HIDDEN = 0x08;

// Zero, so it is the absence of the other style bits and cannot be tested with a bitwise and.
constexpr uint8_t BTNS_BUTTON = 0x00;
constexpr uint8_t BTNS_SEP = 0x01;
constexpr uint8_t BTNS_CHECK = 0x02;
constexpr uint8_t BTNS_DROPDOWN = 0x08;
constexpr uint8_t BTNS_AUTOSIZE = 0x10;
constexpr uint8_t BTNS_SHOWTEXT = 0x40;
constexpr uint8_t BTNS_WHOLEDROPDOWN = 0x80;

// The buttons ask their owner for tips (TTN_GETDISPINFO) while the mouse rests on them.
constexpr uint32_t TBSTYLE_TOOLTIPS = 0x0100;
constexpr uint32_t TBSTYLE_FLAT = 0x0800;
constexpr uint32_t TBSTYLE_LIST = 0x1000;
// A bit of the extended style that TB_SETEXTENDEDSTYLE sets, kept apart from the window style bits
// above.
constexpr uint32_t TBSTYLE_EX_DRAWDDARROWS = 0x0001;

constexpr int32_t TBN_FIRST = -700;
// Comes to -710.
constexpr int32_t TBN_DROPDOWN = TBN_FIRST - 10;

// Rebar.
constexpr MsgId RB_DELETEBAND = WM_USER + 2;
constexpr MsgId RB_SETBARINFO = WM_USER + 4;
// lParam a Rect: the band's rectangle in the rebar's client area.
constexpr MsgId RB_GETRECT = WM_USER + 9;
constexpr MsgId RB_INSERTBAND = WM_USER + 10;
constexpr MsgId RB_SETBANDINFO = WM_USER + 11;
constexpr MsgId RB_GETBANDCOUNT = WM_USER + 12;
constexpr MsgId RB_GETROWCOUNT = WM_USER + 13;
constexpr MsgId RB_IDTOINDEX = WM_USER + 16;
constexpr MsgId RB_GETBARHEIGHT = WM_USER + 27;
constexpr MsgId RB_GETBANDINFO = WM_USER + 28;
constexpr MsgId RB_SHOWBAND = WM_USER + 35;

// Bits of ReBarBandInfo::fMask; RBBIM_TEXT | RBBIM_ID (0x0104) makes only lpText and wID count.
constexpr uint32_t RBBIM_STYLE = 0x0001;
constexpr uint32_t RBBIM_TEXT = 0x0004;
constexpr uint32_t RBBIM_CHILD = 0x0010;
constexpr uint32_t RBBIM_CHILDSIZE = 0x0020;
constexpr uint32_t RBBIM_SIZE = 0x0040;
constexpr uint32_t RBBIM_ID = 0x0100;
constexpr uint32_t RBBIM_LPARAM = 0x0400;

constexpr uint32_t RBBS_BREAK = 0x0001;
constexpr uint32_t RBBS_FIXEDSIZE = 0x0002;
constexpr uint32_t RBBS_HIDDEN = 0x0008;
constexpr uint32_t RBBS_NOGRIPPER = 0x0100;

constexpr int32_t RBN_HEIGHTCHANGE = -831;

// Status bar.
constexpr MsgId SB_SETPARTS = WM_USER + 4;
// The SB_ names in Codes.h are scroll-bar request codes carried in wParam, not messages like
// these.
constexpr MsgId SB_GETPARTS = WM_USER + 6;
constexpr MsgId SB_SETMINHEIGHT = WM_USER + 8;
constexpr MsgId SB_SIMPLE = WM_USER + 9;
constexpr MsgId SB_GETRECT = WM_USER + 10;
constexpr MsgId SB_SETTEXT = WM_USER + 11;
constexpr MsgId SB_GETTEXTLENGTH = WM_USER + 12;
constexpr MsgId SB_GETTEXT = WM_USER + 13;

// Drawing types start above the low byte because SB_SETTEXT combines them with the pane index:
// pane 2 with SBT_POPOUT is 0x0202.
constexpr uint32_t SBT_NOBORDERS = 0x0100;
constexpr uint32_t SBT_POPOUT = 0x0200;
// Equals SBT_NOBORDERS but belongs to the window style, so the two never share a word.
constexpr uint32_t SBARS_SIZEGRIP = 0x0100;

// Messages a parent sends back to the control that notified it (ReflectNotification).
constexpr MsgId OCM_BASE = WM_USER + 0x1C00;
// Adding the original message number keeps reflected messages distinct from one another and from
// the bars' own requests.
constexpr MsgId OCM_COMMAND = OCM_BASE + WM_COMMAND;
constexpr MsgId OCM_DRAWITEM = OCM_BASE + WM_DRAWITEM;
constexpr MsgId OCM_MEASUREITEM = OCM_BASE + WM_MEASUREITEM;
constexpr MsgId OCM_NOTIFY = OCM_BASE + WM_NOTIFY;

}  // namespace plat
