#pragma once

#include <span>

#include "platform/core/Rect.h"
#include "platform/windows/Monitor.h"

namespace vuna {

// A stored window rectangle as it can be shown with these monitors: as it is when it touches one
// of them, else moved into the work area of the nearest one and made no larger than it, so that a
// window saved on a screen that is gone does not open out of sight.
plat::Rect PlaceOnMonitors(const plat::Rect& rect, std::span<const plat::MonitorInfo> monitors);

// The same with the monitors of the desktop.
plat::Rect PlaceWindowOnMonitor(const plat::Rect& rect);

}  // namespace vuna
