#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drawing/GdiHandle.h"

namespace plat {

class DeviceContext;

struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    // Bytes of one row as GetBitmapBits gives it.
    int32_t widthBytes = 0;
    uint16_t planes = 1;
    uint16_t bitsPixel = 0;
};

// bitsPixel 1 (most significant bit first; a 1 bit is white), 24 (blue, green, red bytes) or 32
// (0x00RRGGBB per pixel), every row padded to 16-bit words; bits may be null for a white bitmap.
HBitmap CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPixel, const void* bits);
// The pixel format of the context's surface; for a memory context, that of its selected bitmap.
HBitmap CreateCompatibleBitmap(const DeviceContext* dc, int32_t width, int32_t height);
bool DeleteObject(HBitmap bitmap);
bool GetObject(HBitmap bitmap, BitmapInfo* info);
// Copies up to size bytes of rows from the top; the number of bytes copied.
size_t GetBitmapBits(HBitmap bitmap, size_t size, void* bits);

}  // namespace plat
