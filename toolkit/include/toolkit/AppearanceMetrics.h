#pragma once

#include <cstdint>

#include "platform/core/Rect.h"
#include "platform/core/TextMetric.h"

namespace vuna {

// The size metrics every window takes from the appearance manager: distances at the screen DPI
// and sizes that follow the default and menu font.
struct AppearanceMetrics {
    int32_t spacing10 = 0;
    int32_t averageCharWidth = 0;
    int32_t paddingX = 0;
    int32_t paddingInner = 0;
    int32_t paddingY = 0;
    int32_t rowHeight = 0;
    int32_t textHeight = 0;
    int32_t lineHeight = 0;
    int32_t originX = 0;
    int32_t textTop = 0;
    int32_t textBaseline = 0;
    int32_t spacing4 = 0;
    int32_t lineWidth = 0;
    int32_t onePixel = 0;
    int32_t glyphSize = 0;
    int32_t halfGlyphSize = 0;
    // The expander box of a tree row, in row coordinates.
    plat::Rect expanderRect;
    int32_t iconSize = 16;
    int32_t menuIconSize = 16;
    int32_t gap = 0;
    int32_t checkSize = 0;
    int32_t checkInnerSize = 0;

    // From the default font's metrics T and the menu font's M at the horizontal DPI.
    static AppearanceMetrics Compute(const plat::TextMetric& t, const plat::TextMetric& m, int32_t dpi);
    // The icon size (16, 20, 24, 32 or 48) that suits a font of that height.
    static int32_t IconSizeFor(int32_t textHeight);
};

}  // namespace vuna
