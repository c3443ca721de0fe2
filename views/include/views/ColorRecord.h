#pragma once

#include "platform/core/ColorRef.h"

class CIVunaColoring;

namespace vuna {

// The colour values of a view, read from the Coloring settings of the appearance.
struct ColorRecord {
    plat::ColorRef standardBg = 0xFFFFFF, standardFg = 0;
    plat::ColorRef selectedBg = 0xFFE8CC, selectedFg = 0;
    plat::ColorRef findMatchBg = 0xFFE090, findMatchFg = 0;
    plat::ColorRef lineExactBg = 0xE8FFE8, lineExactFg = 0;
    plat::ColorRef lineUnknownBg = 0xE8E8E8, lineUnknownFg = 0x404040;
    plat::ColorRef quickHighlightBg = 0xD8FF, quickHighlightFg = 0;
    plat::ColorRef deltaTimeBg = 0xE8E8E8, deltaTimeFg = 0;
    plat::ColorRef focusLineBg = 0xFF90, focusLineFg = 0;
    plat::ColorRef findMatchMarkup = 0xFF;
    plat::ColorRef bookmarkMarkup = 0xFF0000;
    plat::ColorRef outputWarningBg = 0xFFFFFF, outputWarningFg = 0x3AA9FF;
    plat::ColorRef outputErrorBg = 0xFFFFFF, outputErrorFg = 0xFF;
    plat::ColorRef outputGoodBg = 0xFFFFFF, outputGoodFg = 0xB000;
};

// Copies the colour values of the settings into the record; an empty wrapper leaves it alone.
// The wrapper is released by its owner when it goes out of scope.
void ReadColoring(ColorRecord& record, const CIVunaColoring& coloring);

}  // namespace vuna
