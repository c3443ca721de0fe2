#pragma once

#include <cstdint>

#include "platform/core/ColorRef.h"

namespace vuna {

// A light colour (R + G + B above 150) darkened by percent %, a dark one lightened toward white;
// each channel rounded to the nearest integer and kept within 0..255.
plat::ColorRef ShadeColor(plat::ColorRef color, int32_t percent);
// Every channel moved percent % of the way to 255, rounded, capped at 255.
plat::ColorRef LightenColor(plat::ColorRef color, int32_t percent);
// The colour with its lightness (hue-lightness-saturation) raised by percent % of the distance to
// white, hue and saturation kept.
plat::ColorRef RaiseLightness(plat::ColorRef color, double percent);

}  // namespace vuna
