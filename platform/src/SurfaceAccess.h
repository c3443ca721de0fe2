/*
 * Gives drawing code access to the QImage behind a Surface and converts colours and rectangles to
 * and from Qt's types.
 */
#pragma once

#include <QImage>

#include "platform/drawing/Surface.h"

namespace plat {

struct Surface::Impl {
    QImage image;
};

struct SurfaceAccess {
    static QImage& Image(Surface& s) { return s.m_impl->image; }
    static const QImage& Image(const Surface& s) { return s.m_impl->image; }
};

inline QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Built from width and height because QRect::right() is one less than left plus width.
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return Rect::FromSize(r.x(), r.y(), r.width(), r.height()); }

}  // namespace plat
