/*
 * Numbers the parts of the desktop whose colours drawing code asks for, and declares the lookup
 * from such an index to a colour. The constants are indexes, not colours, so they must go through
 * GetSysColor before they reach a drawing call.
 */
#pragma once

#include <cstdint>

#include "platform/core/ColorRef.h"

namespace plat {

// Zero is a real index, so it cannot stand for "no colour" in a variable that holds one.
constexpr int32_t COLOR_SCROLLBAR = 0;
constexpr int32_t COLOR_BACKGROUND = 1;
constexpr int32_t COLOR_ACTIVECAPTION = 2;
constexpr int32_t COLOR_INACTIVECAPTION = 3;
constexpr int32_t COLOR_MENU = 4;
constexpr int32_t COLOR_WINDOW = 5;
constexpr int32_t COLOR_WINDOWFRAME = 6;
constexpr int32_t COLOR_MENUTEXT = 7;
constexpr int32_t COLOR_WINDOWTEXT = 8;
constexpr int32_t COLOR_CAPTIONTEXT = 9;
constexpr int32_t COLOR_ACTIVEBORDER = 10;
constexpr int32_t COLOR_INACTIVEBORDER = 11;
constexpr int32_t COLOR_APPWORKSPACE = 12;
constexpr int32_t COLOR_HIGHLIGHT = 13;
constexpr int32_t COLOR_HIGHLIGHTTEXT = 14;
constexpr int32_t COLOR_BTNFACE = 15;
constexpr int32_t COLOR_BTNSHADOW = 16;
constexpr int32_t COLOR_GRAYTEXT = 17;
constexpr int32_t COLOR_BTNTEXT = 18;
constexpr int32_t COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
constexpr int32_t COLOR_3DDKSHADOW = 21;
constexpr int32_t COLOR_3DLIGHT = 22;
constexpr int32_t COLOR_INFOTEXT = 23;
constexpr int32_t COLOR_INFOBK = 24;
// The numbering skips 25, so code that walks the indexes must not expect a name for each.
constexpr int32_t COLOR_HOTLIGHT = 26;
constexpr int32_t COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int32_t COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int32_t COLOR_MENUHILIGHT = 29;
constexpr int32_t COLOR_MENUBAR = 30;
// Second names for the same indexes; a switch cannot list both names of a pair.
constexpr int32_t COLOR_3DFACE = COLOR_BTNFACE;
constexpr int32_t COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int32_t COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;

// The colours of a light desktop scheme, the same on every machine so that pictures do not depend
// on the desktop; 0 for an index outside the table.
ColorRef GetSysColor(int32_t index);

}  // namespace plat
