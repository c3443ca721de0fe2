#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

constexpr uint32_t MONITOR_DEFAULTTONULL = 0;
constexpr uint32_t MONITOR_DEFAULTTOPRIMARY = 1;
constexpr uint32_t MONITOR_DEFAULTTONEAREST = 2;
constexpr uint32_t MONITORINFOF_PRIMARY = 1;

// A screen of the desktop; 0 is none. Handles stay valid while the screen stays connected.
using HMonitor = uintptr_t;

struct MonitorInfo {
    Rect rcMonitor;
    // The monitor without the panels and docks of the desktop.
    Rect rcWork;
    uint32_t dwFlags = 0;
};

HMonitor MonitorFromPoint(Point screen, uint32_t flags);
// The monitor that holds most of the rectangle (nearest when none does).
HMonitor MonitorFromRect(const Rect& screen, uint32_t flags);
HMonitor MonitorFromWindow(Hwnd hwnd, uint32_t flags);
bool GetMonitorInfo(HMonitor monitor, MonitorInfo* info);
std::vector<HMonitor> EnumDisplayMonitors();

}  // namespace plat
