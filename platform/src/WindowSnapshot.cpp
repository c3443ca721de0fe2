#include "platform/windows/WindowSnapshot.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "GdiObjects.h"
#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/drawing/Bitmap.h"

namespace plat {

namespace {

void Compose(QPainter& painter, Hwnd hwnd, QPoint origin) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    if (!st) {
        return;
    }
    painter.drawImage(origin, SurfaceAccess::Image(st->surface));
    for (Hwnd child : st->children) {
        WindowState* cs = WindowManager::Instance().State(child);
        if (cs && IsWindowVisible(child)) {
            Compose(painter, child, origin + QPoint(cs->rect.left, cs->rect.top));
        }
    }
}

}  // namespace

HBitmap WindowSnapshot::Take(Hwnd hwnd) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    if (!st) {
        return {};
    }
    const Size size = st->surface.GetSize();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Compose(painter, hwnd, {0, 0});
    }
    std::vector<uint32_t> bits(size_t(size.cx) * size_t(size.cy));
    for (int32_t y = 0; y < size.cy; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int32_t x = 0; x < size.cx; ++x) {
            bits[size_t(y) * size_t(size.cx) + size_t(x)] = row[x] & 0x00FFFFFFu;
        }
    }
    return CreateBitmap(size.cx, size.cy, 1, 32, bits.data());
}

bool WindowSnapshot::SaveBmp(HBitmap bitmap, std::u16string_view path) {
    const std::shared_ptr<BitmapData> data = Bitmaps().Find(bitmap);
    if (!data || path.empty()) {
        return false;
    }
    const QImage& image = SurfaceAccess::Image(data->surface);
    const QString file = QString::fromUtf16(path.data(), qsizetype(path.size()));
    return image.convertToFormat(data->monochrome ? QImage::Format_Mono : QImage::Format_RGB32)
        .save(file, "BMP");
}

}  // namespace plat
