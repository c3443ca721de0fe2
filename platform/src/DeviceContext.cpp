/*
 * Draws in the manner of Win32 GDI into the 32-bit pixels of a surface. A context keeps the
 * selected font, brush, pen and clip together with colours and an origin; a drawing call shifts
 * its logical coordinates by that origin, records itself in the draw log if one is set, and
 * changes pixels inside both the clip area and the image. Fills, lines and copies write the pixels
 * directly, while text goes through a QPainter. Memory contexts start on a stock bitmap and change
 * their surface when another bitmap is selected.
 */
#include "platform/drawing/DeviceContext.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <vector>

#include "ControlText.h"
#include "DeviceContextAccess.h"
#include "SurfaceAccess.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dpi.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/SysColor.h"

namespace plat {

namespace {

// The rectangles of a clip area, tested pixel by pixel while lines are drawn.
class PixelClip {
public:
    explicit PixelClip(const QRegion& area)
        : m_bounds(area.boundingRect()), m_rects(area.begin(), area.end()) {}
    bool Contains(int x, int y) const {
        if (!m_bounds.contains(x, y)) {
            return false;
        }
        for (const QRect& r : m_rects) {
            if (r.contains(x, y)) {
                return true;
            }
        }
        return false;
    }

private:
    QRect m_bounds;
    std::vector<QRect> m_rects;
};

QRgb PatternPixel(const BrushData& brush, int x, int y, ColorRef text, ColorRef bk) {
    if (brush.pattern.isNull()) {
        return ToQRgb(brush.color);
    }
    const int w = brush.pattern.width();
    const int h = brush.pattern.height();
    // Adding w before the second remainder brings negative coordinates into range: x = -1 with w =
    // 8 gives -1, then 7. The pattern is counted from the device origin, so fills next to each
    // other continue it without a seam.
    const QRgb p = brush.pattern.pixel(((x % w) + w) % w, ((y % h) + h) % h);
    if (brush.monochrome) {
        // Bright pixels of a monochrome pattern take the background colour and dark ones the text
        // colour, so the colours set at the time of the fill decide.
        return ToQRgb(qRed(p) >= 128 ? bk : text);
    }
    return p | 0xFF000000u;
}

Rect ToRect(const QRect& r) { return FromQRect(r); }

}  // namespace

// Pixel work shared by the operations; areas are in device coordinates.
struct DcPixels {
    static QImage& Image(DcImpl& s) { return SurfaceAccess::Image(*s.surface); }

    static void Fill(DcImpl& s, const QRegion& area, const BrushData& brush, uint32_t rop = PATCOPY) {
        // A null brush paints nothing, but DSTINVERT, BLACKNESS and WHITENESS do not use the brush
        // and go ahead.
        if (brush.null && (rop == PATCOPY || rop == PATINVERT)) {
            return;
        }
        QImage& image = Image(s);
        // The cut with the image rectangle keeps the row pointers below inside the pixel data,
        // whatever the clip area says.
        const QRegion cut = area.intersected(s.Area()).intersected(image.rect());
        const bool solid = brush.pattern.isNull();
        const QRgb solidValue = ToQRgb(brush.color);
        for (const QRect& r : cut) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                if (solid && rop == PATCOPY) {
                    std::fill(line + r.left(), line + r.left() + r.width(), solidValue);
                    continue;
                }
                for (int x = r.left(); x <= r.right(); ++x) {
                    switch (rop) {
                        case PATCOPY:
                            line[x] = solid ? solidValue : PatternPixel(brush, x, y, s.textColor, s.bkColor);
                            break;
                        case PATINVERT:
                            // XOR on the colour bits with alpha put back to opaque: white
                            // 0xFFFFFFFF with brush value 0xFF0000FF gives 0xFFFFFF00. Doing it
                            // twice restores the colour.
                            line[x] =
                                0xFF000000u |
                                ((line[x] ^
                                  (solid ? solidValue : PatternPixel(brush, x, y, s.textColor, s.bkColor))) &
                                 0x00FFFFFFu);
                            break;
                        case DSTINVERT:
                            line[x] = 0xFF000000u | (~line[x] & 0x00FFFFFFu);
                            break;
                        case BLACKNESS:
                            line[x] = qRgb(0, 0, 0);
                            break;
                        case WHITENESS:
                            line[x] = qRgb(255, 255, 255);
                            break;
                        default:
                            break;
                    }
                }
            }
        }
    }

    static void FillColor(DcImpl& s, const QRegion& area, ColorRef color) {
        BrushData brush;
        brush.color = color;
        Fill(s, area, brush);
    }

    // What a run of lines needs: the clip area and the pen.
    struct LinePen {
        // Collects the clip rectangles once for a whole run of lines. It refers to the image of
        // the surface selected now, so it must not be kept across a change of surface.
        explicit LinePen(DcImpl& s)
            : image(Image(s)),
              clip(s.Area().intersected(image.rect())),
              value(s.pen ? ToQRgb(s.pen->color) : 0),
              width(s.pen ? s.pen->width : 1),
              visible(s.pen && s.pen->style != PS_NULL) {}
        QImage& image;
        PixelClip clip;
        QRgb value;
        int width;
        bool visible;
    };

    // Bresenham from a to b, b left out; pens wider than a pixel put a square on each point.
    static void Line(LinePen& pen, QPoint a, QPoint b) {
        if (!pen.visible) {
            return;
        }
        const int w = pen.width;
        auto plot = [&](int px, int py) {
            // The square leans right and down for even widths: w = 3 covers -1 to +1, w = 2 covers
            // 0 to +1. A width of 0 still gives one pixel.
            for (int y = py - (w - 1) / 2; y <= py + w / 2; ++y) {
                for (int x = px - (w - 1) / 2; x <= px + w / 2; ++x) {
                    if (pen.clip.Contains(x, y)) {
                        reinterpret_cast<QRgb*>(pen.image.scanLine(y))[x] = pen.value;
                    }
                }
            }
        };
        int x = a.x();
        int y = a.y();
        const int dx = std::abs(b.x() - x);
        // dy is kept negative, so err weighs both axes in one number. From (0,0) to (3,1), dx is
        // 3, dy is -1 and err starts at 2; the points plotted are (0,0), (1,0) and (2,1).
        const int dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1;
        const int sy = y < b.y() ? 1 : -1;
        int err = dx + dy;
        // Equal ends plot nothing. Since b is left out, joined segments do not plot the shared
        // point twice.
        while (x != b.x() || y != b.y()) {
            plot(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    // Records hold device coordinates and are made before clipping, so they show what was asked
    // for even where no pixel changes. CLR_INVALID stands where there is no single colour, as for
    // a pattern brush.
    static void Log(DcImpl& s, DrawKind kind, const Rect& rect, ColorRef color, ColorRef bk = CLR_INVALID,
                    uint32_t flags = 0, std::u16string text = {}) {
        if (s.log) {
            s.log->Add(DrawRecord{kind, rect, std::move(text), color, bk, flags});
        }
    }

    static ColorRef BrushColor(const BrushData& brush) {
        return brush.pattern.isNull() ? brush.color : CLR_INVALID;
    }

    static QRect Device(const DcImpl& s, const Rect& r) {
        return QRect(r.left + s.origin.x, r.top + s.origin.y, r.Width(), r.Height());
    }
    static QPoint Device(const DcImpl& s, int32_t x, int32_t y) {
        return QPoint(x + s.origin.x, y + s.origin.y);
    }
};

// The surface is borrowed and has to outlive the context. Font, brush and pen start as stock
// objects, and selecting an unknown handle keeps the old one, which lets methods such as LineTo
// and DrawText use them without a null test.
DeviceContext::DeviceContext(Surface& target) : m_impl(std::make_unique<Impl>()) {
    m_impl->surface = &target;
    const Size size = target.GetSize();
    m_impl->clip = QRegion(0, 0, size.cx, size.cy);
    const StockObjects& stock = Stock();
    m_impl->fontHandle = stock.font;
    m_impl->font = Fonts().Find(stock.font);
    m_impl->brushHandle = stock.brush;
    m_impl->brush = Brushes().Find(stock.brush);
    m_impl->penHandle = stock.pen;
    m_impl->pen = Pens().Find(stock.pen);
}

DeviceContext::~DeviceContext() = default;

Surface& DeviceContext::GetSurface() const { return *m_impl->surface; }

Rect DeviceContext::GetClipBox() const {
    Rect box = FromQRect(m_impl->Area().boundingRect());
    if (box.IsEmpty()) {
        return {};
    }
    box.Offset(-m_impl->origin.x, -m_impl->origin.y);
    return box;
}

HFont DeviceContext::SelectObject(HFont font) {
    // An unknown handle changes nothing and returns an empty handle. Otherwise handle and data
    // change together, so that GetCurrentFont names the font the text is drawn with. The brush and
    // pen versions keep the same rule.
    auto data = Fonts().Find(font);
    if (!data) {
        return {};
    }
    m_impl->font = std::move(data);
    return std::exchange(m_impl->fontHandle, font);
}

HBrush DeviceContext::SelectObject(HBrush brush) {
    auto data = Brushes().Find(brush);
    if (!data) {
        return {};
    }
    m_impl->brush = std::move(data);
    return std::exchange(m_impl->brushHandle, brush);
}

HPen DeviceContext::SelectObject(HPen pen) {
    auto data = Pens().Find(pen);
    if (!data) {
        return {};
    }
    m_impl->pen = std::move(data);
    return std::exchange(m_impl->penHandle, pen);
}

HBitmap DeviceContext::SelectObject(HBitmap bitmap) {
    auto data = Bitmaps().Find(bitmap);
    // A bitmap can be selected into a memory context alone; a context made on a given surface
    // keeps it.
    if (!data || !m_impl->memory) {
        return {};
    }
    // surface points into the bitmap data, which m_impl->bitmap holds from here on. Surface and
    // size have to be read before data is moved away.
    m_impl->surface = &data->surface;
    const Size size = data->surface.GetSize();
    // The clip becomes the whole bitmap, while a region set by SelectClipRgn stays selected.
    m_impl->clip = QRegion(0, 0, size.cx, size.cy);
    m_impl->bitmap = std::move(data);
    return std::exchange(m_impl->bitmapHandle, bitmap);
}

HFont DeviceContext::GetCurrentFont() const { return m_impl->fontHandle; }

int32_t DeviceContext::SelectClipRgn(HRgn rgn) {
    if (!rgn) {
        m_impl->clipRgn.reset();
        return SIMPLEREGION;
    }
    const auto data = Regions().Find(rgn);
    if (!data) {
        return RGN_ERROR;
    }
    // The region is copied, so later changes to rgn do not move the clip. The answer describes the
    // clip area that results, not rgn by itself.
    m_impl->clipRgn = data->region;
    const QRegion area = m_impl->Area();
    return area.isEmpty() ? NULLREGION : area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) {
    // Keeps 24 bits and drops the top byte, so 0x02112233 is stored as 0x00112233.
    return std::exchange(m_impl->textColor, color & 0x00FFFFFFu);
}
ColorRef DeviceContext::GetTextColor() const { return m_impl->textColor; }
ColorRef DeviceContext::SetBkColor(ColorRef color) {
    return std::exchange(m_impl->bkColor, color & 0x00FFFFFFu);
}
ColorRef DeviceContext::GetBkColor() const { return m_impl->bkColor; }
int32_t DeviceContext::SetBkMode(int32_t mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) {
        return 0;
    }
    return std::exchange(m_impl->bkMode, mode);
}
int32_t DeviceContext::GetBkMode() const { return m_impl->bkMode; }
uint32_t DeviceContext::SetTextAlign(uint32_t align) { return std::exchange(m_impl->textAlign, align); }
uint32_t DeviceContext::GetTextAlign() const { return m_impl->textAlign; }

bool DeviceContext::SetViewportOrgEx(int32_t x, int32_t y, Point* previous) {
    if (previous) {
        *previous = m_impl->origin;
    }
    m_impl->origin = {x, y};
    return true;
}

Point DeviceContext::GetViewportOrg() const { return m_impl->origin; }

int32_t DeviceContext::GetDeviceCaps(int32_t index) const {
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return GetScreenDpi();
        case BITSPIXEL:
            return DeviceContextAccess::IsMonochrome(*this) ? 1 : 32;
        case HORZRES:
            return m_impl->surface->GetSize().cx;
        case VERTRES:
            return m_impl->surface->GetSize().cy;
        default:
            return 0;
    }
}

void DeviceContext::FillSolidRect(const Rect& rect, ColorRef color) {
    DcPixels::Log(*m_impl, DrawKind::FillRect, ToRect(DcPixels::Device(*m_impl, rect)), color);
    if (!rect.IsEmpty()) {
        DcPixels::FillColor(*m_impl, DcPixels::Device(*m_impl, rect), color);
    }
}

void DeviceContext::FillTranslucentRect(const Rect& rect, uint32_t argb) {
    const QRect device = DcPixels::Device(*m_impl, rect);
    DcPixels::Log(*m_impl, DrawKind::FillRect, ToRect(device),
                  RGB(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)));
    if (rect.IsEmpty()) return;
    QImage& image = DcPixels::Image(*m_impl);
    const QRegion cut = QRegion(device).intersected(m_impl->Area()).intersected(image.rect());
    const uint32_t alpha = argb >> 24;
    const auto mix = [alpha](uint32_t under, uint32_t over) {
        // Integer blend per channel: 255 over 0 with alpha 128 gives (0 * 127 + 255 * 128) / 255 =
        // 128; alpha 0 keeps the pixel's colour and 255 replaces it.
        return (under * (255 - alpha) + over * alpha) / 255;
    };
    for (const QRect& r : cut) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = line[x];
                line[x] = qRgb(int(mix(uint32_t(qRed(p)), (argb >> 16) & 0xFF)),
                               int(mix(uint32_t(qGreen(p)), (argb >> 8) & 0xFF)),
                               int(mix(uint32_t(qBlue(p)), argb & 0xFF)));
            }
        }
    }
}

void DeviceContext::FrameWideRect(const Rect& rect, int32_t width, ColorRef color) {
    if (rect.IsEmpty() || width <= 0) return;
    // A width beyond the rectangle's own size is cut down, so the stripes stay inside it. For 100
    // x 50 and width 4, top and bottom are 100 x 4 and the sides 4 x 42 between them; the log
    // shows four fills.
    const int32_t w = std::min({width, rect.Width(), rect.Height()});
    FillSolidRect({rect.left, rect.top, rect.right, rect.top + w}, color);
    FillSolidRect({rect.left, rect.bottom - w, rect.right, rect.bottom}, color);
    FillSolidRect({rect.left, rect.top + w, rect.left + w, rect.bottom - w}, color);
    FillSolidRect({rect.right - w, rect.top + w, rect.right, rect.bottom - w}, color);
}

void DeviceContext::FillRect(const Rect& rect, HBrush brush) {
    const auto data = Brushes().Find(brush);
    if (!data) {
        return;
    }
    DcPixels::Log(*m_impl, DrawKind::FillRect, ToRect(DcPixels::Device(*m_impl, rect)),
                  DcPixels::BrushColor(*data));
    if (!rect.IsEmpty()) {
        DcPixels::Fill(*m_impl, DcPixels::Device(*m_impl, rect), *data);
    }
}

void DeviceContext::FrameRect(const Rect& rect, HBrush brush) {
    const auto data = Brushes().Find(brush);
    if (!data) {
        return;
    }
    DcPixels::Log(*m_impl, DrawKind::FrameRect, ToRect(DcPixels::Device(*m_impl, rect)),
                  DcPixels::BrushColor(*data));
    if (rect.IsEmpty()) {
        return;
    }
    const QRect r = DcPixels::Device(*m_impl, rect);
    QRegion border(r);
    // What remains is the one-pixel rim. A rectangle two pixels wide or high has no inside to take
    // away and is painted whole.
    border -= r.adjusted(1, 1, -1, -1);
    DcPixels::Fill(*m_impl, border, *data);
}

void DeviceContext::FillRgn(HRgn rgn, HBrush brush) {
    const auto region = Regions().Find(rgn);
    const auto data = Brushes().Find(brush);
    if (!region || !data) {
        return;
    }
    const QRegion area = region->region.translated(m_impl->origin.x, m_impl->origin.y);
    DcPixels::Log(*m_impl, DrawKind::FillRgn, ToRect(area.boundingRect()), DcPixels::BrushColor(*data));
    DcPixels::Fill(*m_impl, area, *data);
}

void DeviceContext::FrameRgn(HRgn rgn, HBrush brush, int32_t width, int32_t height) {
    const auto region = Regions().Find(rgn);
    const auto data = Brushes().Find(brush);
    if (!region || !data || width < 1 || height < 1) {
        return;
    }
    const QRegion area = region->region.translated(m_impl->origin.x, m_impl->origin.y);
    // What stays when the region is shrunk by the border on every side.
    const QRegion inner = area.intersected(area.translated(width, 0))
                              .intersected(area.translated(-width, 0))
                              .intersected(area.translated(0, height))
                              .intersected(area.translated(0, -height));
    DcPixels::Log(*m_impl, DrawKind::FrameRgn, ToRect(area.boundingRect()), DcPixels::BrushColor(*data));
    // For a 10 x 10 square with width 2 and height 1 the inner part is 6 x 8, so the frame is two
    // pixels wide at the sides and one at top and bottom.
    DcPixels::Fill(*m_impl, area.subtracted(inner), *data);
}

bool DeviceContext::PatBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop) {
    if (rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS) {
        return false;
    }
    // Negative extents count from the other edge.
    Rect rect{std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx), std::max(y, y + cy)};
    // x = 10 with cx = -4 covers 6 to 10. The operation code travels in the flags of the log
    // record.
    const QRect area = DcPixels::Device(*m_impl, rect);
    const BrushData& brush = *m_impl->brush;
    DcPixels::Log(*m_impl, DrawKind::PatBlt, ToRect(area), DcPixels::BrushColor(brush), m_impl->bkColor, rop);
    if (!rect.IsEmpty()) {
        DcPixels::Fill(*m_impl, area, brush, rop);
    }
    return true;
}

bool DeviceContext::BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, const DeviceContext* src, int32_t sx,
                           int32_t sy, uint32_t rop) {
    if (rop != SRCCOPY && rop != SRCINVERT) {
        // The other codes need no source; PatBlt carries out those it knows and returns false for
        // the rest.
        return PatBlt(x, y, cx, cy, rop);
    }
    if (!src) {
        return false;
    }
    const QPoint to = DcPixels::Device(*m_impl, x, y);
    const QPoint from = DcPixels::Device(*src->m_impl, sx, sy);
    DcPixels::Log(*m_impl, DrawKind::BitBlt, Rect::FromSize(to.x(), to.y(), cx, cy), CLR_INVALID, CLR_INVALID,
                  rop);
    if (cx <= 0 || cy <= 0) {
        return true;
    }
    const QImage& fromImage = SurfaceAccess::Image(*src->m_impl->surface);
    // Only source pixels that exist are copied; shift the part that does into place.
    const QRect source = QRect(from.x(), from.y(), cx, cy).intersected(fromImage.rect());
    if (source.isEmpty()) {
        return true;
    }
    // The shift is taken from the unclipped positions. Copying 10 pixels from x = -2 to x = 5
    // leaves source pixels 0 to 7, and dx = 7 puts them at 7 to 14.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // A copy first, so that overlapping moves inside one surface read the old pixels; another
    // surface is read in place.
    const bool sameSurface = src->m_impl->surface == m_impl->surface;
    const QImage pixels = sameSurface ? fromImage.copy(source) : QImage();
    const QImage& read = sameSurface ? pixels : fromImage;
    // The copied piece starts at its own (0,0), so its place in the surface has to be taken off
    // when rows and columns are looked up.
    const QPoint readOrigin = sameSurface ? source.topLeft() : QPoint(0, 0);
    // A monochrome source turns into the destination's text (0) and background (1) colours.
    const bool mono = DeviceContextAccess::IsMonochrome(*src) && !DeviceContextAccess::IsMonochrome(*this);
    const QRgb zero = ToQRgb(m_impl->textColor);
    const QRgb one = ToQRgb(m_impl->bkColor);
    QImage& image = DcPixels::Image(*m_impl);
    const QRegion area = m_impl->Area().intersected(image.rect()).intersected(source.translated(dx, dy));
    for (const QRect& r : area) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            // Goes back from the target row and column to the source: minus the shift, then minus
            // the start of the copied piece. area was cut to the shifted source above, so both
            // stay inside the image.
            const auto* in = reinterpret_cast<const QRgb*>(read.constScanLine(row - dy - readOrigin.y())) +
                             (r.left() - dx - readOrigin.x());
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row)) + r.left();
            if (!mono && rop == SRCCOPY) {
                std::memcpy(out, in, size_t(r.width()) * sizeof(QRgb));
                continue;
            }
            for (int i = 0; i < r.width(); ++i) {
                const QRgb value = mono ? (qRed(in[i]) >= 128 ? one : zero) : in[i];
                out[i] = rop == SRCCOPY ? value : 0xFF000000u | ((out[i] ^ value) & 0x00FFFFFFu);
            }
        }
    }
    return true;
}

bool DeviceContext::MoveToEx(int32_t x, int32_t y, Point* previous) {
    if (previous) {
        *previous = m_impl->position;
    }
    // Kept in logical coordinates, so an origin changed before the next LineTo moves the start of
    // that line as well.
    m_impl->position = {x, y};
    return true;
}

bool DeviceContext::LineTo(int32_t x, int32_t y) {
    const QPoint a = DcPixels::Device(*m_impl, m_impl->position.x, m_impl->position.y);
    const QPoint b = DcPixels::Device(*m_impl, x, y);
    DcPixels::Log(*m_impl, DrawKind::Line, {a.x(), a.y(), b.x(), b.y()}, m_impl->pen->color);
    DcPixels::LinePen pen(*m_impl);
    DcPixels::Line(pen, a, b);
    // The end point is not plotted but becomes the current position, from which the next LineTo
    // goes on and fills it in.
    m_impl->position = {x, y};
    return true;
}

bool DeviceContext::Polyline(const Point* points, size_t count) {
    if (!points || count < 2) {
        return false;
    }
    QRect bounds;
    for (size_t i = 0; i < count; ++i) {
        bounds |= QRect(DcPixels::Device(*m_impl, points[i].x, points[i].y), QSize(1, 1));
    }
    DcPixels::Log(*m_impl, DrawKind::Polyline, ToRect(bounds), m_impl->pen->color, CLR_INVALID,
                  uint32_t(count));
    DcPixels::LinePen pen(*m_impl);
    // The last point stays unplotted, and the current position is neither read nor changed.
    for (size_t i = 1; i < count; ++i) {
        DcPixels::Line(pen, DcPixels::Device(*m_impl, points[i - 1].x, points[i - 1].y),
                       DcPixels::Device(*m_impl, points[i].x, points[i].y));
    }
    return true;
}

bool DeviceContext::Polygon(const Point* points, size_t count) {
    if (!points || count < 2) {
        return false;
    }
    QPolygon polygon;
    for (size_t i = 0; i < count; ++i) {
        polygon << DcPixels::Device(*m_impl, points[i].x, points[i].y);
    }
    const BrushData& brush = *m_impl->brush;
    DcPixels::Log(*m_impl, DrawKind::Polygon, ToRect(polygon.boundingRect()), DcPixels::BrushColor(brush),
                  CLR_INVALID, uint32_t(count));
    if (!brush.null) {
        // The interior takes the pixels whose centres lie inside (alternate filling).
        DcPixels::Fill(*m_impl, QRegion(polygon, Qt::OddEvenFill), brush);
    }
    DcPixels::LinePen pen(*m_impl);
    for (size_t i = 0; i < count; ++i) {
        // The remainder leads the last point back to the first. Each edge leaves out its end,
        // which the following edge plots as its start.
        DcPixels::Line(pen, polygon[int(i)], polygon[int((i + 1) % count)]);
    }
    return true;
}

bool DeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const Rect rect{left, top, right, bottom};
    const QRect r = DcPixels::Device(*m_impl, rect);
    DcPixels::Log(*m_impl, DrawKind::Rectangle, ToRect(r), m_impl->pen->color,
                  DcPixels::BrushColor(*m_impl->brush));
    if (rect.IsEmpty()) {
        return true;
    }
    const bool pen = m_impl->pen->style != PS_NULL;
    // With a pen, the filling keeps one pixel off the rim whatever the pen's width; without one it
    // takes the whole rectangle.
    DcPixels::Fill(*m_impl, pen ? r.adjusted(1, 1, -1, -1) : r, *m_impl->brush);
    if (pen) {
        // right() and bottom() of a QRect are the last pixels inside, so Rectangle(0, 0, 10, 10)
        // runs its outline from 0 to 9 and fills 1 to 8.
        const QPoint corners[] = {r.topLeft(), QPoint(r.right(), r.top()), r.bottomRight(),
                                  QPoint(r.left(), r.bottom())};
        DcPixels::LinePen linePen(*m_impl);
        for (int i = 0; i < 4; ++i) {
            DcPixels::Line(linePen, corners[i], corners[(i + 1) % 4]);
        }
    }
    return true;
}

bool DeviceContext::DrawEdge(Rect* rect, uint32_t edge, uint32_t flags) {
    if (!rect) {
        return false;
    }
    QRect r = DcPixels::Device(*m_impl, *rect);
    DcPixels::Log(*m_impl, DrawKind::DrawEdge, ToRect(r), CLR_INVALID, CLR_INVALID,
                  (edge << 16) | (flags & 0xFFFF));
    // Outer layer first, then the inner one, each one pixel wide on the sides asked for.
    const struct {
        uint32_t raised, sunken;
        int32_t raisedLight, raisedDark, sunkenLight, sunkenDark;
    } layers[] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    // light is for the left and top sides, dark for the right and bottom. If one layer has both
    // bits, raised wins; a layer with neither is skipped without shrinking the rectangle.
    for (const auto& layer : layers) {
        int32_t light = -1, dark = -1;
        if (edge & layer.raised) {
            light = layer.raisedLight;
            dark = layer.raisedDark;
        } else if (edge & layer.sunken) {
            light = layer.sunkenLight;
            dark = layer.sunkenDark;
        } else {
            continue;
        }
        if (r.isEmpty()) {
            break;
        }
        if (flags & BF_LEFT) {
            DcPixels::FillColor(*m_impl, QRect(r.left(), r.top(), 1, r.height()), GetSysColor(light));
        }
        if (flags & BF_TOP) {
            DcPixels::FillColor(*m_impl, QRect(r.left(), r.top(), r.width(), 1), GetSysColor(light));
        }
        // Drawn after left and top, so the corners at top right and bottom left take the dark
        // colour.
        if (flags & BF_RIGHT) {
            DcPixels::FillColor(*m_impl, QRect(r.right(), r.top(), 1, r.height()), GetSysColor(dark));
        }
        if (flags & BF_BOTTOM) {
            DcPixels::FillColor(*m_impl, QRect(r.left(), r.bottom(), r.width(), 1), GetSysColor(dark));
        }
        // Moves in by one pixel on the sides asked for, so the inner layer lies within the outer.
        // Two layers on four sides turn 20 x 20 into 16 x 16.
        r.adjust(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? -1 : 0,
                 flags & BF_BOTTOM ? -1 : 0);
    }
    if ((flags & BF_MIDDLE) && !r.isEmpty()) {
        DcPixels::FillColor(*m_impl, r, GetSysColor(COLOR_3DFACE));
    }
    // The caller gets back the rectangle inside the edge, in logical coordinates again.
    if (flags & BF_ADJUST) {
        *rect = ToRect(r.translated(-m_impl->origin.x, -m_impl->origin.y));
    }
    return true;
}

ColorRef DeviceContext::SetPixel(int32_t x, int32_t y, ColorRef color) {
    const QPoint p = DcPixels::Device(*m_impl, x, y);
    DcPixels::Log(*m_impl, DrawKind::SetPixel, Rect::FromSize(p.x(), p.y(), 1, 1), color);
    QImage& image = DcPixels::Image(*m_impl);
    // Outside the image or the clip nothing is written; the image test also keeps the pointer
    // below within the pixels.
    if (!image.rect().contains(p) || !m_impl->Area().contains(p)) {
        return CLR_INVALID;
    }
    reinterpret_cast<QRgb*>(image.scanLine(p.y()))[p.x()] = ToQRgb(color);
    return color & 0x00FFFFFFu;
}

ColorRef DeviceContext::GetPixel(int32_t x, int32_t y) const {
    return m_impl->surface->GetPixel(x + m_impl->origin.x, y + m_impl->origin.y);
}

// The log is borrowed and has to stay alive while it is set; null turns logging off.
void DeviceContext::SetDrawLog(DrawLog* log) { m_impl->log = log; }

DrawLog* DeviceContext::GetDrawLog() const { return m_impl->log; }

namespace {

QString ToQString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

std::u16string FromQString(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// The longest start of the text that fits with "..." after it.
QString EndEllipsis(const QString& text, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(text) <= width) {
        return text;
    }
    const QString dots = QStringLiteral("...");
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounds up, since lo = mid has to make progress: with lo = 3 and hi = 4, rounding down
        // would give 3 again and again.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid) + dots) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return text.left(lo) + dots;
}

void PaintText(DcImpl& s, const QRegion& area, int x, int top, const QString& text) {
    // The painter lives for this call, so it has let go of the image when other code writes pixels
    // directly.
    QPainter painter(&DcPixels::Image(s));
    painter.setClipRegion(area);
    painter.setFont(s.font->font);
    painter.setPen(QColor(ToQRgb(s.textColor)));
    const QFontMetrics fm(s.font->font);
    // drawText wants the baseline, while top is the upper edge of the line, hence the ascent.
    painter.drawText(QPoint(x, top + fm.ascent()), text);
}

}  // namespace

bool DeviceContext::ExtTextOut(int32_t x, int32_t y, uint32_t options, const Rect* rect,
                               std::u16string_view text) {
    Impl& s = *m_impl;
    const QString q = ToQString(text);
    const QFontMetrics fm(s.font->font);
    const bool opaqueRect = rect && (options & ETO_OPAQUE);
    const bool opaqueCell = s.bkMode == OPAQUE;
    const bool usesRect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    // Shaping a text to measure it costs what drawing it costs: only when something needs it.
    const bool needsWidth =
        (s.textAlign & (TA_CENTER | TA_RIGHT)) || (opaqueCell && !opaqueRect) || !usesRect;
    // Left at 0, the cell is empty: with left-aligned text, a rectangle for the log and no cell
    // background to fill, nothing below depends on the width.
    const int width = needsWidth ? fm.horizontalAdvance(q) : 0;
    const int height = fm.ascent() + fm.descent();
    QPoint at = DcPixels::Device(s, x, y);
    // Tested as whole masks and before TA_RIGHT and TA_BOTTOM, because in Win32 the centre value
    // contains the right bit and the baseline value the bottom bit. At x = 100 and width 40,
    // centred text starts at 80 and right-aligned text at 60.
    if ((s.textAlign & TA_CENTER) == TA_CENTER) {
        at.rx() -= width / 2;
    } else if (s.textAlign & TA_RIGHT) {
        at.rx() -= width;
    }
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE) {
        at.ry() -= fm.ascent();
    } else if (s.textAlign & TA_BOTTOM) {
        at.ry() -= height;
    }
    const QRect cell(at, QSize(width, height));
    const QRect box = rect ? DcPixels::Device(s, *rect) : QRect();
    DcPixels::Log(s, DrawKind::ExtTextOut, ToRect(usesRect ? box : cell), s.textColor,
                  opaqueRect || opaqueCell ? s.bkColor : CLR_INVALID, options, std::u16string(text));
    QRegion area = s.Area();
    if (rect && (options & ETO_CLIPPED)) {
        area &= box;
    }
    if (opaqueRect && !box.isEmpty()) {
        DcPixels::FillColor(s, box, s.bkColor);
    }
    // With ETO_OPAQUE the rectangle is the whole background, even where the cell reaches past it.
    if (opaqueCell && !opaqueRect && !cell.isEmpty()) {
        DcPixels::FillColor(s, area.intersected(cell), s.bkColor);
    }
    if (!q.isEmpty()) {
        PaintText(s, area, at.x(), at.y(), q);
    }
    return true;
}

int32_t DeviceContext::DrawText(std::u16string_view text, Rect* rect, uint32_t format) {
    Impl& s = *m_impl;
    if (!rect) {
        return 0;
    }
    QString q = ToQString(text);
    if (!(format & DT_NOPREFIX)) {
        q = WithoutPrefixes(q);
    }
    QStringList lines;
    if (format & DT_SINGLELINE) {
        lines << q;
    } else {
        // Dropped so that both "\r\n" and "\n" end one line. Single-line text keeps its break
        // characters.
        q.remove(u'\r');
        lines = q.split(u'\n');
    }
    const QFontMetrics fm(s.font->font);
    const int lineHeight = fm.ascent() + fm.descent();
    const int textHeight = lineHeight * int(lines.size());
    if (format & DT_CALCRECT) {
        if (q.isEmpty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }
    const QRect box = DcPixels::Device(s, *rect);
    int top = box.top();
    // Vertical placement applies to single-line text alone. In a box 30 high, a 16-pixel line
    // centred starts 7 below the top, and the call returns 7 + 16 = 23.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            top += (box.height() - lineHeight) / 2;
        } else if (format & DT_BOTTOM) {
            top = box.top() + box.height() - lineHeight;
        }
    }
    QRegion area = s.Area();
    if (!(format & DT_NOCLIP)) {
        area &= box;
    }
    QStringList drawn;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = (format & DT_END_ELLIPSIS) ? EndEllipsis(lines[i], fm, box.width()) : lines[i];
        drawn << line;
        const int width = fm.horizontalAdvance(line);
        int x = box.left();
        if (format & DT_CENTER) {
            x += (box.width() - width) / 2;
        } else if (format & DT_RIGHT) {
            x = box.left() + box.width() - width;
        }
        const int lineTop = top + int(i) * lineHeight;
        if (s.bkMode == OPAQUE) {
            // An opaque background reaches as far as the text of the line, not across the
            // rectangle.
            DcPixels::FillColor(s, area.intersected(QRect(x, lineTop, width, lineHeight)), s.bkColor);
        }
        if (!line.isEmpty()) {
            PaintText(s, area, x, lineTop, line);
        }
    }
    DcPixels::Log(s, DrawKind::DrawText, ToRect(box), s.textColor,
                  s.bkMode == OPAQUE ? s.bkColor : CLR_INVALID, format, FromQString(drawn.join(u'\n')));
    // With vertical placement the height counts from the rectangle's top to the text's bottom.
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - box.top() + textHeight
                                                                           : textHeight;
}

bool DeviceContext::GetTextExtentPoint32(std::u16string_view text, Size* size) const {
    if (!size) {
        return false;
    }
    // Measured as it stands: ampersands count and line breaks are not split, unlike in DrawText.
    const QFontMetrics fm(m_impl->font->font);
    *size = {fm.horizontalAdvance(ToQString(text)), fm.ascent() + fm.descent()};
    return true;
}

bool DeviceContext::GetTextMetrics(TextMetric* metrics) const {
    if (!metrics) {
        return false;
    }
    const QFont& font = m_impl->font->font;
    const QFontMetrics fm(font);
    TextMetric tm;
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    // A 16-pixel font with ascent 15 and descent 4 has height 19 and internal leading 3; the
    // maximum keeps a smaller height from giving a negative value.
    tm.internalLeading = std::max(0, tm.height - font.pixelSize());
    tm.externalLeading = std::max(0, fm.leading());
    tm.aveCharWidth = fm.averageCharWidth();
    tm.maxCharWidth = fm.maxWidth();
    tm.weight = m_impl->font->log.weight;
    tm.italic = m_impl->font->log.italic;
    *metrics = tm;
    return true;
}

// Copies a picture without blending: alpha from 128 up makes a pixel opaque, and below that the
// pixel becomes the background or, with CLR_NONE, stays as it was. The rows are read as QRgb, so
// the picture has to be 32 bits deep.
void DeviceContextAccess::DrawMasked(DeviceContext& dc, int32_t x, int32_t y, const QImage& picture,
                                     ColorRef background, uint32_t logFlags) {
    DcImpl& s = *dc.m_impl;
    const QPoint at = DcPixels::Device(s, x, y);
    DcPixels::Log(s, DrawKind::ImageList, Rect::FromSize(at.x(), at.y(), picture.width(), picture.height()),
                  CLR_INVALID, background, logFlags);
    QImage& image = DcPixels::Image(s);
    const QRegion area = s.Area().intersected(image.rect()).intersected(QRect(at, picture.size()));
    const QRgb bk = ToQRgb(background);
    for (const QRect& r : area) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(row - at.y()));
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = r.left(); col <= r.right(); ++col) {
                const QRgb p = in[col - at.x()];
                if (qAlpha(p) >= 128) {
                    out[col] = p | 0xFF000000u;
                } else if (background != CLR_NONE) {
                    out[col] = bk;
                }
            }
        }
    }
}

// A memory context gets the stock bitmap so that it has a surface to draw on before another bitmap
// is selected. The context holds the bitmap data its surface points into. The caller owns the
// result and gives it up through DeleteDC.
DeviceContext* DeviceContextAccess::CreateMemory() {
    auto bitmap = Bitmaps().Find(Stock().bitmap);
    auto* dc = new DeviceContext(bitmap->surface);
    dc->m_impl->memory = true;
    dc->m_impl->bitmap = std::move(bitmap);
    dc->m_impl->bitmapHandle = Stock().bitmap;
    return dc;
}

DeviceContext* CreateCompatibleDC(const DeviceContext*) { return DeviceContextAccess::CreateMemory(); }

bool DeleteDC(DeviceContext* dc) {
    if (!dc) {
        return false;
    }
    // Deletes the object itself, so it fits contexts from CreateCompatibleDC, not ones that live
    // on a stack or in a member.
    delete dc;
    return true;
}

}  // namespace plat
