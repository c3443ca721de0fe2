#include "views/IpColorPalette.h"

namespace vuna {

// The extended colour keywords of CSS3 in alphabetical order, as 0xRRGGBB, without the "grey"
// spellings and "cyan" (the value of "aqua"): one entry per index of the random colour picker.
const std::array<uint32_t, kIpPaletteSize> kIpColorPalette = {
    0xF0F8FF, 0xFAEBD7, 0x00FFFF,
    0x7FFFD4,  // aliceblue, antiquewhite, aqua, aquamarine
    0xF0FFFF, 0xF5F5DC, 0xFFE4C4,
    0x000000,  // azure, beige, bisque, black
    0xFFEBCD, 0x0000FF, 0x8A2BE2,
    0xA52A2A,  // blanchedalmond, blue, blueviolet, brown
    0xDEB887, 0x5F9EA0, 0x7FFF00,
    0xD2691E,  // burlywood, cadetblue, chartreuse, chocolate
    0xFF7F50, 0x6495ED, 0xFFF8DC,
    0xDC143C,  // coral, cornflowerblue, cornsilk, crimson
    0x00008B, 0x008B8B, 0xB8860B,
    0xA9A9A9,  // darkblue, darkcyan, darkgoldenrod, darkgray
    0x006400, 0xBDB76B, 0x8B008B,
    0x556B2F,  // darkgreen, darkkhaki, darkmagenta, darkolivegreen
    0xFF8C00, 0x9932CC, 0x8B0000,
    0xE9967A,  // darkorange, darkorchid, darkred, darksalmon
    0x8FBC8F, 0x483D8B, 0x2F4F4F,
    0x00CED1,  // darkseagreen, darkslateblue, darkslategray, darkturquoise
    0x9400D3, 0xFF1493, 0x00BFFF,
    0x696969,  // darkviolet, deeppink, deepskyblue, dimgray
    0x1E90FF, 0xB22222, 0xFFFAF0,
    0x228B22,  // dodgerblue, firebrick, floralwhite, forestgreen
    0xFF00FF, 0xDCDCDC, 0xF8F8FF,
    0xFFD700,  // fuchsia, gainsboro, ghostwhite, gold
    0xDAA520, 0x808080, 0x008000,
    0xADFF2F,  // goldenrod, gray, green, greenyellow
    0xF0FFF0, 0xFF69B4, 0xCD5C5C,
    0x4B0082,  // honeydew, hotpink, indianred, indigo
    0xFFFFF0, 0xF0E68C, 0xE6E6FA,
    0xFFF0F5,  // ivory, khaki, lavender, lavenderblush
    0x7CFC00, 0xFFFACD, 0xADD8E6,
    0xF08080,  // lawngreen, lemonchiffon, lightblue, lightcoral
    0xE0FFFF, 0xFAFAD2, 0xD3D3D3,
    0x90EE90,  // lightcyan, lightgoldenrodyellow, lightgray, lightgreen
    0xFFB6C1, 0xFFA07A, 0x20B2AA,
    0x87CEFA,  // lightpink, lightsalmon, lightseagreen, lightskyblue
    0x778899, 0xB0C4DE, 0xFFFFE0,
    0x00FF00,  // lightslategray, lightsteelblue, lightyellow, lime
    0x32CD32, 0xFAF0E6, 0xFF00FF,
    0x800000,  // limegreen, linen, magenta, maroon
    0x66CDAA, 0x0000CD, 0xBA55D3,
    0x9370DB,  // mediumaquamarine, mediumblue, mediumorchid, mediumpurple
    0x3CB371, 0x7B68EE, 0x00FA9A,
    0x48D1CC,  // mediumseagreen, mediumslateblue, mediumspringgreen, mediumturquoise
    0xC71585, 0x191970, 0xF5FFFA,
    0xFFE4E1,  // mediumvioletred, midnightblue, mintcream, mistyrose
    0xFFE4B5, 0xFFDEAD, 0x000080,
    0xFDF5E6,  // moccasin, navajowhite, navy, oldlace
    0x808000, 0x6B8E23, 0xFFA500,
    0xFF4500,  // olive, olivedrab, orange, orangered
    0xDA70D6, 0xEEE8AA, 0x98FB98,
    0xAFEEEE,  // orchid, palegoldenrod, palegreen, paleturquoise
    0xDB7093, 0xFFEFD5, 0xFFDAB9,
    0xCD853F,  // palevioletred, papayawhip, peachpuff, peru
    0xFFC0CB, 0xDDA0DD, 0xB0E0E6,
    0x800080,  // pink, plum, powderblue, purple
    0xFF0000, 0xBC8F8F, 0x4169E1,
    0x8B4513,  // red, rosybrown, royalblue, saddlebrown
    0xFA8072, 0xF4A460, 0x2E8B57,
    0xFFF5EE,  // salmon, sandybrown, seagreen, seashell
    0xA0522D, 0xC0C0C0, 0x87CEEB,
    0x6A5ACD,  // sienna, silver, skyblue, slateblue
    0x708090, 0xFFFAFA, 0x00FF7F,
    0x4682B4,  // slategray, snow, springgreen, steelblue
    0xD2B48C, 0x008080, 0xD8BFD8,
    0xFF6347,  // tan, teal, thistle, tomato
    0x40E0D0, 0xEE82EE, 0xF5DEB3,
    0xFFFFFF,                      // turquoise, violet, wheat, white
    0xF5F5F5, 0xFFFF00, 0x9ACD32,  // whitesmoke, yellow, yellowgreen
};

}  // namespace vuna
