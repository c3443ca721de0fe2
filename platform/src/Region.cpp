/*
 * Implements region handles on top of QRegion, held as shared records in the Regions() table. The
 * create functions put a new record in the table, and the others find it by handle and read it or
 * change it in place. Coordinates follow the convention that right and bottom lie just outside the
 * area. Functions that report a kind tell empty, single-rectangle and complex shapes apart.
 */
#include "platform/drawing/Region.h"

#include <QPolygon>
#include <cmath>

#include "GdiObjects.h"
#include "SurfaceAccess.h"
#include "platform/core/GdiConstants.h"

namespace plat {

namespace {

HRgn Make(QRegion region) {
    auto data = std::make_shared<RegionData>();
    data->region = std::move(region);
    return Regions().Add(std::move(data));
}

int32_t KindOf(const QRegion& region) {
    if (region.isEmpty()) {
        return NULLREGION;
    }
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the corners in either order. QRect built from two points includes both, hence the minus
// 1: edges 0 and 10 become 0 to 9, a width of 10, and equal edges give an empty rectangle.
QRect Normalised(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

}  // namespace

HRgn CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const QRect r = Normalised(left, top, right, bottom);
    // An empty rectangle still gets a record of its own, so the result can serve as the target of
    // CombineRgn.
    return Make(r.isEmpty() ? QRegion() : QRegion(r));
}

HRgn CreateRectRgnIndirect(const Rect& rect) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

HRgn CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                        int32_t height) {
    const QRect box = Normalised(left, top, right, bottom);
    if (box.isEmpty()) {
        return Make(QRegion());
    }
    // width and height are the full axes of the corner ellipse, so they are halved, after being
    // capped at the box: a width of 200 on a box 100 wide gives a radius of 50.
    const double rx = std::min(std::abs(width), box.width()) / 2.0;
    const double ry = std::min(std::abs(height), box.height()) / 2.0;
    // Radii below 1 are too small to round anything and would cost a pass over the rows.
    if (rx < 1 || ry < 1) {
        return Make(QRegion(box));
    }
    // Row by row: each row of a corner is cut by the corner ellipse, measured at the row's middle.
    QRegion region;
    for (int y = 0; y < box.height(); ++y) {
        const double cy = y + 0.5;
        // The distance of the row from the nearer ellipse centre line; it stays 0 in the straight
        // middle part, which keeps its full width.
        double dy = 0;
        if (cy < ry) {
            dy = ry - cy;
        } else if (cy > box.height() - ry) {
            dy = cy - (box.height() - ry);
        }
        int inset = 0;
        if (dy > 0) {
            const double t = std::max(0.0, 1.0 - (dy * dy) / (ry * ry));
            // With both radii 10, the top row has dy 9.5, so t is 0.0975 and the inset is 10 - 10
            // * 0.312, rounded to 7. A box 100 wide keeps 86 pixels there, and the bottom row
            // mirrors it.
            inset = int(std::lround(rx - rx * std::sqrt(t)));
        }
        const int w = box.width() - 2 * inset;
        if (w > 0) {
            region += QRect(box.left() + inset, box.top() + y, w, 1);
        }
    }
    return Make(region);
}

HRgn CreatePolygonRgn(const Point* points, size_t count) {
    if (!points || count < 3) {
        return Make(QRegion());
    }
    QPolygon polygon;
    for (size_t i = 0; i < count; ++i) {
        polygon << QPoint(points[i].x, points[i].y);
    }
    // Under the odd-even rule, an area that the outline encloses twice becomes a hole.
    return Make(QRegion(polygon, Qt::OddEvenFill));
}

// The target must already exist, and it may also be one of the sources, since the result is
// complete before it is assigned. A failed lookup or an unknown mode leaves it unchanged.
int32_t CombineRgn(HRgn dst, HRgn a, HRgn b, int32_t mode) {
    const auto out = Regions().Find(dst);
    const auto first = Regions().Find(a);
    // A copy ignores b; reusing the first source lets the null check below pass whatever b holds.
    const auto second = mode == RGN_COPY ? first : Regions().Find(b);
    if (!out || !first || !second) {
        return RGN_ERROR;
    }
    switch (mode) {
        case RGN_AND:
            out->region = first->region.intersected(second->region);
            break;
        case RGN_OR:
            out->region = first->region.united(second->region);
            break;
        case RGN_XOR:
            out->region = first->region.xored(second->region);
            break;
        case RGN_DIFF:
            out->region = first->region.subtracted(second->region);
            break;
        case RGN_COPY:
            out->region = first->region;
            break;
        default:
            return RGN_ERROR;
    }
    return KindOf(out->region);
}

// Moves the stored shape itself, so whoever holds this handle sees the shift. A window given its
// shape by SetWindowRgn has its own copy and does not move.
int32_t OffsetRgn(HRgn rgn, int32_t dx, int32_t dy) {
    const auto data = Regions().Find(rgn);
    if (!data) {
        return RGN_ERROR;
    }
    data->region.translate(dx, dy);
    return KindOf(data->region);
}

// An empty region still succeeds: it gives a zero rectangle and NULLREGION. Only an unknown handle
// or a missing box is an error.
int32_t GetRgnBox(HRgn rgn, Rect* box) {
    const auto data = Regions().Find(rgn);
    if (!data || !box) {
        return RGN_ERROR;
    }
    *box = data->region.isEmpty() ? Rect{} : FromQRect(data->region.boundingRect());
    return KindOf(data->region);
}

// A region made from 0, 0, 10, 10 contains 9, 9 but not 10, 10. An unknown handle contains
// nothing.
bool PtInRegion(HRgn rgn, int32_t x, int32_t y) {
    const auto data = Regions().Find(rgn);
    return data && data->region.contains(QPoint(x, y));
}

bool DeleteObject(HRgn rgn) { return Regions().Delete(rgn); }

}  // namespace plat
