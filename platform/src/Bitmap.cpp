/*
 * Creates bitmaps and converts between packed pixel rows of 1, 24 or 32 bits and the 32-bit image
 * that holds the pixels of every bitmap. CreateBitmap unpacks the caller's rows and GetBitmapBits
 * packs them again; both take the row length from RowBytes, so their layouts agree. The requested
 * depth is stored beside the surface because the image itself no longer shows it.
 */
#include "platform/drawing/Bitmap.h"

#include <cstring>

#include "DeviceContextAccess.h"
#include "GdiObjects.h"
#include "SurfaceAccess.h"

namespace plat {

namespace {

// Rows of every format are padded to 16-bit words.
int32_t RowBytes(int32_t width, uint32_t bitsPixel) {
    // Rounds the bits up to whole words: 10 pixels at 1 bit give 25 / 16 * 2 = 2 bytes, 3 pixels
    // at 24 bits give 87 / 16 * 2 = 10. The product is taken in 64 bits so that a large width does
    // not overflow it.
    return int32_t((int64_t(width) * bitsPixel + 15) / 16 * 2);
}

}  // namespace

HBitmap CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32)) {
        return {};
    }
    auto data = std::make_shared<BitmapData>();
    data->surface = Surface({width, height}, RGB(255, 255, 255));
    data->monochrome = bitsPixel == 1;
    data->bitsPixel = uint16_t(bitsPixel);
    if (bits) {
        QImage& image = SurfaceAccess::Image(data->surface);
        const auto* in = static_cast<const uint8_t*>(bits);
        const size_t rowBytes = size_t(RowBytes(width, bitsPixel));
        for (int32_t y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const uint8_t* row = in + size_t(y) * rowBytes;
            for (int32_t x = 0; x < width; ++x) {
                if (bitsPixel == 1) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    const bool white = (row[x / 8] >> (7 - x % 8)) & 1;
                    out[x] = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else if (bitsPixel == 24) {
                    const uint8_t* p = row + size_t(x) * 3;  // blue, green, red
                    out[x] = qRgb(p[2], p[1], p[0]);
                } else {
                    uint32_t value = 0;
                    // Copied rather than read through a pointer, since the caller's rows need not
                    // be aligned to 4 bytes.
                    std::memcpy(&value, row + size_t(x) * 4, 4);
                    // The top byte of the input is ignored and the pixel stored as opaque.
                    out[x] = 0xFF000000u | (value & 0x00FFFFFFu);
                }
            }
        }
    }
    return Bitmaps().Add(std::move(data));
}

// A monochrome context gives a 1-bit bitmap; any other, or null, gives 32 bits.
HBitmap CreateCompatibleBitmap(const DeviceContext* dc, int32_t width, int32_t height) {
    const bool mono = dc && DeviceContextAccess::IsMonochrome(*dc);
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

bool DeleteObject(HBitmap bitmap) {
    // The stock bitmap is shared, so deleting it reports success and leaves it in place.
    if (bitmap == Stock().bitmap) {
        return true;
    }
    return Bitmaps().Delete(bitmap);
}

bool GetObject(HBitmap bitmap, BitmapInfo* info) {
    const auto data = Bitmaps().Find(bitmap);
    if (!data || !info) {
        return false;
    }
    const Size size = data->surface.GetSize();
    info->width = size.cx;
    info->height = size.cy;
    info->planes = 1;
    info->bitsPixel = data->bitsPixel;
    info->widthBytes = RowBytes(size.cx, data->bitsPixel);
    return true;
}

// Stops at size bytes even inside a row and returns the bytes written: a 3 x 2 bitmap at 24 bits
// has 10-byte rows, so size 15 gets one row and half of the next.
size_t GetBitmapBits(HBitmap bitmap, size_t size, void* bits) {
    BitmapInfo info;
    const auto data = Bitmaps().Find(bitmap);
    if (!data || !bits || !GetObject(bitmap, &info)) {
        return 0;
    }
    const QImage& image = SurfaceAccess::Image(data->surface);
    auto* out = static_cast<uint8_t*>(bits);
    const size_t rowBytes = size_t(info.widthBytes);
    size_t written = 0;
    std::vector<uint8_t> row(rowBytes);
    for (int32_t y = 0; y < info.height && written < size; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The buffer is reused for each row. Clearing it keeps the padding zero and drops old
        // 1-bit pixels, which are only ever OR-ed in.
        std::fill(row.begin(), row.end(), uint8_t(0));
        for (int32_t x = 0; x < info.width; ++x) {
            if (info.bitsPixel == 1) {
                if (qRed(in[x]) >= 128) {
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                }
            } else if (info.bitsPixel == 24) {
                row[size_t(x) * 3] = uint8_t(qBlue(in[x]));
                row[size_t(x) * 3 + 1] = uint8_t(qGreen(in[x]));
                row[size_t(x) * 3 + 2] = uint8_t(qRed(in[x]));
            } else {
                const uint32_t value = in[x] & 0x00FFFFFFu;
                std::memcpy(&row[size_t(x) * 4], &value, 4);
            }
        }
        const size_t n = std::min(rowBytes, size - written);
        std::memcpy(out + written, row.data(), n);
        written += n;
    }
    return written;
}

}  // namespace plat
