#pragma once

#include <QImage>
#include <QRegion>
#include <memory>
#include <optional>

#include "GdiObjects.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"

namespace plat {

struct DeviceContext::Impl {
    Surface* surface = nullptr;
    // The context's own area in device coordinates: update region, client area, whole surface.
    QRegion clip;
    // From SelectClipRgn, device coordinates.
    std::optional<QRegion> clipRgn;
    // A context made by CreateCompatibleDC: it draws on its selected bitmap.
    bool memory = false;

    std::shared_ptr<FontData> font;
    HFont fontHandle;
    std::shared_ptr<BrushData> brush;
    HBrush brushHandle;
    std::shared_ptr<PenData> pen;
    HPen penHandle;
    std::shared_ptr<BitmapData> bitmap;
    HBitmap bitmapHandle;

    ColorRef textColor = RGB(0, 0, 0);
    ColorRef bkColor = RGB(255, 255, 255);
    int32_t bkMode = OPAQUE;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    Point origin;
    Point position;
    DrawLog* log = nullptr;

    QRegion Area() const { return clipRgn ? clip.intersected(*clipRgn) : clip; }
};

struct DeviceContextAccess {
    using Impl = DeviceContext::Impl;
    static void SetClip(DeviceContext& dc, const QRegion& clip) { dc.m_impl->clip = clip; }
    static const QRegion& Clip(const DeviceContext& dc) { return dc.m_impl->clip; }
    static bool IsMonochrome(const DeviceContext& dc) {
        return dc.m_impl->memory && dc.m_impl->bitmap && dc.m_impl->bitmap->monochrome;
    }
    static DeviceContext::Impl& State(DeviceContext& dc) { return *dc.m_impl; }
    // Draws an ARGB picture at logical (x, y): pixels with at least half alpha are copied, the
    // others get background unless it is CLR_NONE.
    static void DrawMasked(DeviceContext& dc, int32_t x, int32_t y, const QImage& picture,
                           ColorRef background, uint32_t logFlags);
    static DeviceContext* CreateMemory();
};

using DcImpl = DeviceContextAccess::Impl;

}  // namespace plat
