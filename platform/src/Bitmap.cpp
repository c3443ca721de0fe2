#include "platform/Bitmap.h"

#include <cstring>

#include "DeviceContextAccess.h"
#include "GdiObjects.h"
#include "SurfaceAccess.h"

namespace plat {

namespace {

int32_t MonoRowBytes(int32_t width) {
    return (width + 15) / 16 * 2;
}

}  // namespace

HBitmap CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || (bitsPixel != 1 && bitsPixel != 32)) {
        return {};
    }
    auto data = std::make_shared<BitmapData>();
    data->surface = Surface({width, height}, RGB(255, 255, 255));
    data->monochrome = bitsPixel == 1;
    if (bits) {
        QImage& image = SurfaceAccess::Image(data->surface);
        const auto* in = static_cast<const uint8_t*>(bits);
        for (int32_t y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (data->monochrome) {
                const uint8_t* row = in + size_t(y) * size_t(MonoRowBytes(width));
                for (int32_t x = 0; x < width; ++x) {
                    const bool white = (row[x / 8] >> (7 - x % 8)) & 1;
                    out[x] = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                }
            } else {
                const auto* row = reinterpret_cast<const uint32_t*>(in + size_t(y) * size_t(width) * 4);
                for (int32_t x = 0; x < width; ++x) {
                    out[x] = 0xFF000000u | (row[x] & 0x00FFFFFFu);
                }
            }
        }
    }
    return Bitmaps().Add(std::move(data));
}

HBitmap CreateCompatibleBitmap(const DeviceContext* dc, int32_t width, int32_t height) {
    const bool mono = dc && DeviceContextAccess::IsMonochrome(*dc);
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

bool DeleteObject(HBitmap bitmap) {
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
    info->bitsPixel = data->monochrome ? 1 : 32;
    info->widthBytes = data->monochrome ? MonoRowBytes(size.cx) : size.cx * 4;
    return true;
}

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
        std::fill(row.begin(), row.end(), uint8_t(0));
        for (int32_t x = 0; x < info.width; ++x) {
            if (data->monochrome) {
                if (qRed(in[x]) >= 128) {
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                }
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
