/*
 * Gives the style bits that are ORed into the style word of a dialog or a control. Each prefix
 * belongs to one kind of control, so the same number means different things under different
 * prefixes. Within a prefix, some values are single flags and others are choices in a small field,
 * which must be masked and compared.
 */
#pragma once

#include <cstdint>

// Styles of dialogs and the native controls, with their customary values.
namespace plat {

constexpr uint32_t DS_SETFONT = 0x0040;
constexpr uint32_t DS_MODALFRAME = 0x0080;
constexpr uint32_t DS_CONTROL = 0x0400;
constexpr uint32_t DS_CENTER = 0x0800;

constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_CENTER = 0x0001;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_UPPERCASE = 0x0008;
constexpr uint32_t ES_LOWERCASE = 0x0010;
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t ES_NUMBER = 0x2000;

constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr uint32_t BS_CHECKBOX = 0x0002;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr uint32_t BS_RADIOBUTTON = 0x0004;
constexpr uint32_t BS_GROUPBOX = 0x0007;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
// The low four bits hold one button kind, not flags. Mask, then compare: 0x4003 & 0x000F gives
// 0x0003, BS_AUTOCHECKBOX; testing the BS_CHECKBOX bit alone would match it too.
constexpr uint32_t BS_TYPEMASK = 0x000F;
constexpr uint32_t BS_NOTIFY = 0x4000;

constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0001;
constexpr uint32_t SS_RIGHT = 0x0002;
constexpr uint32_t SS_TYPEMASK = 0x001F;
constexpr uint32_t SS_NOPREFIX = 0x0080;
constexpr uint32_t SS_NOTIFY = 0x0100;

constexpr uint32_t CBS_SIMPLE = 0x0001;
constexpr uint32_t CBS_DROPDOWN = 0x0002;
// Both low bits together, so a test for CBS_DROPDOWN alone also matches this.
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
constexpr uint32_t CBS_SORT = 0x0100;
constexpr uint32_t CBS_UPPERCASE = 0x2000;
constexpr uint32_t CBS_LOWERCASE = 0x4000;

constexpr uint32_t PBS_SMOOTH = 0x0001;
constexpr uint32_t PBS_VERTICAL = 0x0004;
constexpr uint32_t PBS_MARQUEE = 0x0008;

constexpr uint32_t DTS_UPDOWN = 0x0001;
constexpr uint32_t DTS_SHOWNONE = 0x0002;
constexpr uint32_t DTS_SHORTDATEFORMAT = 0x0000;
constexpr uint32_t DTS_LONGDATEFORMAT = 0x0004;
// Contains the DTS_UPDOWN bit: 0x0009 & 0x0001 is nonzero.
constexpr uint32_t DTS_TIMEFORMAT = 0x0009;

}  // namespace plat
