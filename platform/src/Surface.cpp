/*
 * Wraps a QImage as an off-screen pixel surface that can be copied, resized and read pixel by
 * pixel. The image lives in Impl, which other drawing code reaches through SurfaceAccess.
 */
#include "platform/drawing/Surface.h"

#include <QPainter>
#include <algorithm>

#include "SurfaceAccess.h"

namespace plat {

namespace {

QImage MakeImage(Size size, ColorRef fill) {
    // Negative dimensions become 0, which yields a null image.
    QImage image(std::max(size.cx, 0), std::max(size.cy, 0), QImage::Format_RGB32);
    image.fill(ToQColor(fill));
    return image;
}

}  // namespace

Surface::Surface() : m_impl(std::make_unique<Impl>()) {}

Surface::Surface(Size size, ColorRef fill) : m_impl(std::make_unique<Impl>()) {
    m_impl->image = MakeImage(size, fill);
}

Surface::~Surface() = default;

Surface::Surface(const Surface& other) : m_impl(std::make_unique<Impl>(*other.m_impl)) {}

Surface& Surface::operator=(const Surface& other) {
    *m_impl = *other.m_impl;
    return *this;
}

Size Surface::GetSize() const { return {m_impl->image.width(), m_impl->image.height()}; }

void Surface::Resize(Size size, ColorRef fill) {
    if (size == GetSize()) {
        return;
    }
    // Old pixels stay at the top left, and fill shows only where the new image reaches beyond the
    // old one. Copying is skipped for a null image, which QPainter cannot paint on.
    QImage next = MakeImage(size, fill);
    if (!m_impl->image.isNull() && !next.isNull()) {
        QPainter painter(&next);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_impl->image);
    }
    m_impl->image = std::move(next);
}

ColorRef Surface::GetPixel(int32_t x, int32_t y) const {
    const QImage& image = m_impl->image;
    // On an empty surface every point is outside.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return CLR_INVALID;
    }
    const QRgb p = image.pixel(x, y);
    return RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

}  // namespace plat
