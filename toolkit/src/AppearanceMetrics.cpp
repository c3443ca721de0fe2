#include "toolkit/AppearanceMetrics.h"

#include "platform/core/MulDiv.h"

namespace vuna {

int32_t AppearanceMetrics::IconSizeFor(int32_t textHeight) {
    int32_t size = 16;
    for (const int32_t step : {20, 24, 32, 48}) {
        if (textHeight > step) size = step;
    }
    return size;
}

AppearanceMetrics AppearanceMetrics::Compute(const plat::TextMetric& t, const plat::TextMetric& m,
                                             int32_t dpi) {
    const auto s = [dpi](int32_t n) { return plat::MulDiv(n, dpi, 96); };
    AppearanceMetrics r;
    r.spacing10 = s(10);
    r.averageCharWidth = t.aveCharWidth;
    r.paddingX = r.paddingInner = r.paddingY = s(2);
    r.rowHeight = t.height + 2 * r.paddingY + s(2) + s(2);
    r.textHeight = t.height;
    r.lineHeight = t.height + s(4);
    r.originX = 0;
    r.textTop = r.paddingX + 1 + s(1);
    r.textBaseline = t.ascent + r.textTop;
    r.spacing4 = s(4);
    r.lineWidth = s(1) < 2 ? s(1) : 2;
    r.onePixel = s(1);
    r.glyphSize = (3 * t.ascent) / 4;
    r.halfGlyphSize = r.glyphSize / 2;
    int32_t side = t.ascent - r.paddingX - 1;
    if (side % 2 == 0) --side;
    const int32_t top = (r.rowHeight - side) / 2;
    r.expanderRect = {0, top, side, top + side};
    r.iconSize = IconSizeFor(t.height);
    r.menuIconSize = IconSizeFor(m.height);
    r.gap = s(3);
    if (t.height <= 8) {
        r.checkSize = 4;
    } else {
        r.checkSize = 8;
        while (r.checkSize + 4 < t.height) r.checkSize += 4;
    }
    r.checkInnerSize = r.checkSize - s(2);
    return r;
}

}  // namespace vuna
