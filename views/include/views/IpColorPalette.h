#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vuna {

constexpr std::size_t kIpPaletteSize = 139;
// The named colours that IP addresses are mixed from, as 0xRRGGBB.
extern const std::array<uint32_t, kIpPaletteSize> kIpColorPalette;

}  // namespace vuna
