#pragma once

#include <cstdint>

namespace plat {

// A colour as 0x00BBGGRR, the layout stored settings and colour tables use.
using ColorRef = uint32_t;

constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;
constexpr ColorRef CLR_NONE = 0xFFFFFFFFu;
constexpr ColorRef CLR_DEFAULT = 0xFF000000u;

constexpr ColorRef RGB(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr uint8_t GetRValue(ColorRef c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GetGValue(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

}  // namespace plat
