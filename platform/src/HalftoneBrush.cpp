#include "platform/drawing/HalftoneBrush.h"

#include <cstdint>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"

namespace plat {

HBrush HalftoneBrush::Create() {
    // One-bit rows are padded to 16 bits: alternating 0x5555 and 0xAAAA.
    uint8_t bits[16];
    for (int row = 0; row < 8; ++row) {
        bits[2 * row] = row % 2 == 0 ? 0x55 : 0xAA;
        bits[2 * row + 1] = row % 2 == 0 ? 0x55 : 0xAA;
    }
    HBitmap pattern = CreateBitmap(8, 8, 1, 1, bits);
    if (!pattern) {
        return {};
    }
    HBrush brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    return brush;
}

}  // namespace plat
