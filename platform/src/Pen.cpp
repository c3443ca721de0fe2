/*
 * Keeps solid and null pens as records in the Pens() table; other styles give an empty handle, and
 * the stock pen survives DeleteObject.
 */
#include "platform/drawing/Pen.h"

#include "GdiObjects.h"

namespace plat {

HPen CreatePen(int32_t style, int32_t width, ColorRef color) {
    if (style != PS_SOLID && style != PS_NULL) {
        return {};
    }
    auto data = std::make_shared<PenData>();
    data->style = style;
    // Zero and negative widths become 1.
    data->width = std::max(width, 1);
    data->color = color & 0x00FFFFFFu;
    return Pens().Add(std::move(data));
}

bool DeleteObject(HPen pen) {
    if (pen == Stock().pen) {
        return true;
    }
    return Pens().Delete(pen);
}

}  // namespace plat
