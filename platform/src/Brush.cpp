/*
 * Creates solid and pattern brushes as shared records in the Brushes() table and hands out handles
 * to them. The system colour brushes are made together on the first request and shared from then
 * on, so deleting one of them, or the stock brush, reports success and leaves it in place.
 */
#include "platform/drawing/Brush.h"

#include <array>

#include "GdiObjects.h"
#include "SurfaceAccess.h"
#include "platform/core/SysColor.h"

namespace plat {

HBrush CreateSolidBrush(ColorRef color) {
    auto data = std::make_shared<BrushData>();
    // Only the low 24 bits are kept: 0xFF123456 is stored as 0x00123456.
    data->color = color & 0x00FFFFFFu;
    return Brushes().Add(std::move(data));
}

HBrush CreatePatternBrush(HBitmap bitmap) {
    const auto source = Bitmaps().Find(bitmap);
    if (!source || source->surface.GetSize().cx <= 0 || source->surface.GetSize().cy <= 0) {
        return {};
    }
    auto data = std::make_shared<BrushData>();
    // The deep copy detaches the brush from the bitmap, which may be redrawn or deleted later.
    data->pattern = SurfaceAccess::Image(source->surface).copy();
    data->monochrome = source->monochrome;
    return Brushes().Add(std::move(data));
}

HBrush GetSysColorBrush(int32_t index) {
    static const std::array<HBrush, 31> brushes = [] {
        std::array<HBrush, 31> all;
        for (int32_t i = 0; i < int32_t(all.size()); ++i) {
            all[size_t(i)] = CreateSolidBrush(GetSysColor(i));
        }
        return all;
    }();
    return index >= 0 && index < int32_t(brushes.size()) ? brushes[size_t(index)] : HBrush{};
}

bool DeleteObject(HBrush brush) {
    if (brush == Stock().brush) {
        return true;
    }
    for (int32_t i = 0; i <= COLOR_MENUBAR; ++i) {
        if (brush == GetSysColorBrush(i)) {
            return true;
        }
    }
    return Brushes().Delete(brush);
}

}  // namespace plat
