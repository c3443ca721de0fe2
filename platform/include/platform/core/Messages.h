/*
 * Names the messages that windows receive, by the id in Msg::message. What the two parameters hold
 * depends on the id, and the helpers of MessageParams.h pack and unpack them: words, points or
 * addresses of records. Ids are grouped in ranges, some with first and last markers for filtering,
 * so an id's place in the numbering matters as well as its being unique. Private and registered
 * ids start above the system ones.
 */
#pragma once

#include "platform/core/MessageParams.h"

// Window message ids with their customary numbers: tests, traces and stored settings compare them.
namespace plat {

constexpr MsgId WM_NULL = 0x0000;
constexpr MsgId WM_CREATE = 0x0001;
constexpr MsgId WM_DESTROY = 0x0002;
constexpr MsgId WM_MOVE = 0x0003;
constexpr MsgId WM_SIZE = 0x0005;
constexpr MsgId WM_ACTIVATE = 0x0006;
// A handle in a parameter has its generation in the upper 32 bits. Read the whole parameter with
// Hwnd::FromParam; cutting it to 32 bits leaves just the slot.
constexpr MsgId WM_SETFOCUS = 0x0007;
constexpr MsgId WM_KILLFOCUS = 0x0008;
constexpr MsgId WM_ENABLE = 0x000A;
constexpr MsgId WM_SETREDRAW = 0x000B;
constexpr MsgId WM_SETTEXT = 0x000C;
constexpr MsgId WM_GETTEXT = 0x000D;
constexpr MsgId WM_GETTEXTLENGTH = 0x000E;
constexpr MsgId WM_PAINT = 0x000F;
constexpr MsgId WM_CLOSE = 0x0010;
constexpr MsgId WM_QUIT = 0x0012;
constexpr MsgId WM_ERASEBKGND = 0x0014;
constexpr MsgId WM_SHOWWINDOW = 0x0018;
constexpr MsgId WM_SETTINGCHANGE = 0x001A;
constexpr MsgId WM_ACTIVATEAPP = 0x001C;
constexpr MsgId WM_SETCURSOR = 0x0020;
constexpr MsgId WM_MOUSEACTIVATE = 0x0021;
// The lParam is the address of a MinMaxInfo that the receiver changes in place, so this must be
// sent, not posted with a local record.
constexpr MsgId WM_GETMINMAXINFO = 0x0024;
constexpr MsgId WM_DRAWITEM = 0x002B;
constexpr MsgId WM_MEASUREITEM = 0x002C;
constexpr MsgId WM_DELETEITEM = 0x002D;
constexpr MsgId WM_VKEYTOITEM = 0x002E;
constexpr MsgId WM_CHARTOITEM = 0x002F;
constexpr MsgId WM_SETFONT = 0x0030;
constexpr MsgId WM_GETFONT = 0x0031;
constexpr MsgId WM_COMPAREITEM = 0x0039;
constexpr MsgId WM_WINDOWPOSCHANGING = 0x0046;
constexpr MsgId WM_WINDOWPOSCHANGED = 0x0047;
constexpr MsgId WM_COPYDATA = 0x004A;
// Read the lParam as a NotifyHeader first and check its code. Only then is it known which larger
// record, such as CustomDrawRecord, the address may be read as.
constexpr MsgId WM_NOTIFY = 0x004E;
constexpr MsgId WM_HELP = 0x0053;
constexpr MsgId WM_CONTEXTMENU = 0x007B;
constexpr MsgId WM_GETICON = 0x007F;
constexpr MsgId WM_SETICON = 0x0080;
// wParam of WM_SETICON and WM_GETICON.
constexpr WParam ICON_SMALL = 0;
constexpr WParam ICON_BIG = 1;
constexpr MsgId WM_NCCREATE = 0x0081;
constexpr MsgId WM_NCDESTROY = 0x0082;
constexpr MsgId WM_NCCALCSIZE = 0x0083;
constexpr MsgId WM_NCHITTEST = 0x0084;
constexpr MsgId WM_NCPAINT = 0x0085;
constexpr MsgId WM_NCACTIVATE = 0x0086;
constexpr MsgId WM_GETDLGCODE = 0x0087;
// Mouse messages over the non-client part (frame, caption): wParam is the WM_NCHITTEST code, lParam
// the screen point.
constexpr MsgId WM_NCMOUSEMOVE = 0x00A0;
// The button ids here lie 0x0160 below their client-area twins: 0x00A1 + 0x0160 = 0x0201,
// WM_LBUTTONDOWN. The parameters differ, so a handler cannot be shared without converting them:
// the wParam here has no MK_ bits.
constexpr MsgId WM_NCLBUTTONDOWN = 0x00A1;
constexpr MsgId WM_NCLBUTTONUP = 0x00A2;
constexpr MsgId WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr MsgId WM_NCRBUTTONDOWN = 0x00A4;
constexpr MsgId WM_NCRBUTTONUP = 0x00A5;
constexpr MsgId WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr MsgId WM_NCMBUTTONDOWN = 0x00A7;
constexpr MsgId WM_NCMBUTTONUP = 0x00A8;
constexpr MsgId WM_NCMBUTTONDBLCLK = 0x00A9;
// Marks the start of the keyboard range and equals WM_KEYDOWN, so a switch cannot have a case for
// both.
constexpr MsgId WM_KEYFIRST = 0x0100;
constexpr MsgId WM_KEYDOWN = 0x0100;
constexpr MsgId WM_KEYUP = 0x0101;
constexpr MsgId WM_CHAR = 0x0102;
constexpr MsgId WM_SYSKEYDOWN = 0x0104;
constexpr MsgId WM_SYSKEYUP = 0x0105;
constexpr MsgId WM_SYSCHAR = 0x0106;
constexpr MsgId WM_KEYLAST = 0x0109;
constexpr MsgId WM_INITDIALOG = 0x0110;
// The high word of wParam is the notification code, the low word the id. MakeWParam(100,
// EN_CHANGE) is 0x03000064, and HiWord gives back 0x0300. Codes repeat between control kinds, so
// the id is needed to read them.
constexpr MsgId WM_COMMAND = 0x0111;
constexpr MsgId WM_SYSCOMMAND = 0x0112;
constexpr MsgId WM_TIMER = 0x0113;
constexpr MsgId WM_HSCROLL = 0x0114;
constexpr MsgId WM_VSCROLL = 0x0115;
constexpr MsgId WM_INITMENUPOPUP = 0x0117;
constexpr MsgId WM_MENUSELECT = 0x011F;
constexpr MsgId WM_ENTERIDLE = 0x0121;
constexpr MsgId WM_CTLCOLORMSGBOX = 0x0132;
constexpr MsgId WM_CTLCOLOREDIT = 0x0133;
constexpr MsgId WM_CTLCOLORLISTBOX = 0x0134;
constexpr MsgId WM_CTLCOLORBTN = 0x0135;
constexpr MsgId WM_CTLCOLORDLG = 0x0136;
constexpr MsgId WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr MsgId WM_CTLCOLORSTATIC = 0x0138;
constexpr MsgId WM_MOUSEFIRST = 0x0200;
constexpr MsgId WM_MOUSEMOVE = 0x0200;
constexpr MsgId WM_LBUTTONDOWN = 0x0201;
constexpr MsgId WM_LBUTTONUP = 0x0202;
constexpr MsgId WM_LBUTTONDBLCLK = 0x0203;
constexpr MsgId WM_RBUTTONDOWN = 0x0204;
constexpr MsgId WM_RBUTTONUP = 0x0205;
constexpr MsgId WM_RBUTTONDBLCLK = 0x0206;
constexpr MsgId WM_MBUTTONDOWN = 0x0207;
constexpr MsgId WM_MBUTTONUP = 0x0208;
constexpr MsgId WM_MBUTTONDBLCLK = 0x0209;
constexpr MsgId WM_MOUSEWHEEL = 0x020A;
constexpr MsgId WM_MOUSEHWHEEL = 0x020E;
// Inclusive end of the client mouse range. WM_MOUSELEAVE and the WM_NC mouse messages lie outside
// it, so a filter on this range does not take them.
constexpr MsgId WM_MOUSELAST = 0x020E;
constexpr MsgId WM_PARENTNOTIFY = 0x0210;
constexpr MsgId WM_CAPTURECHANGED = 0x0215;
constexpr MsgId WM_DROPFILES = 0x0233;
constexpr MsgId WM_TOUCH = 0x0240;
constexpr MsgId WM_MOUSELEAVE = 0x02A3;
constexpr MsgId WM_DPICHANGED = 0x02E0;
constexpr MsgId WM_CUT = 0x0300;
constexpr MsgId WM_COPY = 0x0301;
constexpr MsgId WM_PASTE = 0x0302;
constexpr MsgId WM_CLEAR = 0x0303;
constexpr MsgId WM_UNDO = 0x0304;
constexpr MsgId WM_THEMECHANGED = 0x031A;
constexpr MsgId WM_USER = 0x0400;
constexpr MsgId WM_APP = 0x8000;

// Frame services: settings of the desktop that changed.
constexpr MsgId WM_SYSCOLORCHANGE = 0x0015;
constexpr MsgId WM_DISPLAYCHANGE = 0x007E;

// Registered "Class::Event" messages take ids from this range.
constexpr MsgId kFirstRegisteredMessage = 0xC000;
// Inclusive, so the range has 0xFFFF - 0xC000 + 1 = 16384 ids.
constexpr MsgId kLastRegisteredMessage = 0xFFFF;

}  // namespace plat
