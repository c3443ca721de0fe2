/*
 * Moves a rectangle that lies off every screen onto the nearest one. PlaceWindowOnMonitor gathers
 * the current monitors and PlaceOnMonitors decides: overlap with any monitor leaves the rectangle
 * as it is, otherwise it is shrunk to the nearest work area and pushed inside.
 */
#include "app/frame/WindowOnMonitor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace vuna {
namespace {

bool Touches(const plat::Rect& a, const plat::Rect& b) {
    // Shared edges do not count as overlap, since the comparisons are strict.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Squared distance between the centres: which screen the rectangle was closest to.
int64_t Distance(const plat::Rect& a, const plat::Rect& b) {
    const int64_t dx = (int64_t(a.left) + a.right) / 2 - (int64_t(b.left) + b.right) / 2;
    const int64_t dy = (int64_t(a.top) + a.bottom) / 2 - (int64_t(b.top) + b.bottom) / 2;
    return dx * dx + dy * dy;
}

}  // namespace

plat::Rect PlaceOnMonitors(const plat::Rect& rect, std::span<const plat::MonitorInfo> monitors) {
    // With no monitor, nearest would stay null.
    if (monitors.empty()) return rect;
    const plat::MonitorInfo* nearest = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const plat::MonitorInfo& monitor : monitors) {
        if (Touches(rect, monitor.rcMonitor)) return rect;
        if (const int64_t d = Distance(rect, monitor.rcMonitor); d < best) {
            best = d;
            nearest = &monitor;
        }
    }
    const plat::Rect& work = nearest->rcWork;
    const int32_t width = std::min(rect.Width(), work.Width());
    const int32_t height = std::min(rect.Height(), work.Height());
    // The size is cut first, so the upper bound never falls below the lower one, which std::clamp
    // requires. A left of 5000 with width 800 on a work area from 0 to 1920 becomes 1120.
    const int32_t left = std::clamp(rect.left, work.left, work.right - width);
    const int32_t top = std::clamp(rect.top, work.top, work.bottom - height);
    return plat::Rect::FromSize(left, top, width, height);
}

plat::Rect PlaceWindowOnMonitor(const plat::Rect& rect) {
    std::vector<plat::MonitorInfo> monitors;
    for (const plat::HMonitor monitor : plat::EnumDisplayMonitors()) {
        plat::MonitorInfo info;
        if (plat::GetMonitorInfo(monitor, &info)) monitors.push_back(info);
    }
    return PlaceOnMonitors(rect, monitors);
}

}  // namespace vuna
