#include "platform/DeviceContext.h"

#include <cstring>

#include "DeviceContextAccess.h"
#include "SurfaceAccess.h"
#include "platform/Codes.h"

namespace plat {

DeviceContext::DeviceContext(Surface& target) : m_impl(std::make_unique<Impl>()) {
    m_impl->surface = &target;
    const Size size = target.GetSize();
    m_impl->clip = QRegion(0, 0, size.cx, size.cy);
}

DeviceContext::~DeviceContext() = default;

Surface& DeviceContext::GetSurface() const {
    return *m_impl->surface;
}

Rect DeviceContext::GetClipBox() const {
    return FromQRect(m_impl->clip.boundingRect());
}

void DeviceContext::FillSolidRect(const Rect& rect, ColorRef color) {
    if (rect.IsEmpty()) {
        return;
    }
    QImage& image = SurfaceAccess::Image(*m_impl->surface);
    const QRgb value = ToQColor(color).rgb();
    const QRegion area = m_impl->clip.intersected(ToQRect(rect));
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + r.left(), line + r.left() + r.width(), value);
        }
    }
}

bool DeviceContext::BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, const DeviceContext& src, int32_t sx,
                           int32_t sy, uint32_t rop) {
    if (rop != SRCCOPY) {
        return false;
    }
    if (cx <= 0 || cy <= 0) {
        return true;
    }
    const QImage& from = SurfaceAccess::Image(*src.m_impl->surface);
    // Only source pixels that exist are copied; shift the part that does into place.
    const QRect source = QRect(sx, sy, cx, cy).intersected(from.rect());
    if (source.isEmpty()) {
        return true;
    }
    const int dx = x - sx;
    const int dy = y - sy;
    // A copy first, so that overlapping moves inside one surface read the old pixels.
    const QImage pixels = from.copy(source);
    QImage& image = SurfaceAccess::Image(*m_impl->surface);
    const QRegion area = m_impl->clip.intersected(source.translated(dx, dy));
    for (const QRect& r : area) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(row - dy - source.top()));
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
            std::memcpy(out + r.left(), in + (r.left() - dx - source.left()),
                        size_t(r.width()) * sizeof(QRgb));
        }
    }
    return true;
}

ColorRef DeviceContext::GetPixel(int32_t x, int32_t y) const {
    return m_impl->surface->GetPixel(x, y);
}

}  // namespace plat
