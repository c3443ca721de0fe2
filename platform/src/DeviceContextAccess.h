#pragma once

#include <QRegion>

#include "platform/DeviceContext.h"

namespace plat {

struct DeviceContext::Impl {
    Surface* surface = nullptr;
    QRegion clip;
};

struct DeviceContextAccess {
    static void SetClip(DeviceContext& dc, const QRegion& clip) { dc.m_impl->clip = clip; }
    static const QRegion& Clip(const DeviceContext& dc) { return dc.m_impl->clip; }
};

}  // namespace plat
