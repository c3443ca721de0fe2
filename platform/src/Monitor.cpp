/*
 * Finds the monitor for a point, rectangle or window and reports its geometry from Qt's screen
 * list. A handle is the one-based position in that list and 0 means none, so handles hold only
 * while the list keeps its order. Lookups try for a direct hit and otherwise follow the caller's
 * flags in Fallback.
 */
#include "platform/windows/Monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <climits>

#include "platform/windows/Window.h"

namespace plat {

namespace {

// QRect::right() is the last pixel inside, so the edges are computed from the size: 1920 pixels
// from 0 end at 1920, not 1919.
Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

QScreen* ScreenOf(HMonitor monitor) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return monitor >= 1 && monitor <= uintptr_t(screens.size()) ? screens[qsizetype(monitor - 1)] : nullptr;
}

HMonitor Fallback(uint32_t flags, Point p) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty() || flags == MONITOR_DEFAULTTONULL) {
        return 0;
    }
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        // A primary screen missing from the list has index -1 and so gives 0.
        return HMonitor(screens.indexOf(QGuiApplication::primaryScreen()) + 1);
    }
    HMonitor best = 0;
    int64_t bestDistance = INT64_MAX;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        // Zero while the point is within the screen's span on this axis. For x = 2000 and a last
        // column of 1919, dx is 81.
        const int64_t dx = p.x < g.left() ? g.left() - p.x : (p.x > g.right() ? p.x - g.right() : 0);
        const int64_t dy = p.y < g.top() ? g.top() - p.y : (p.y > g.bottom() ? p.y - g.bottom() : 0);
        // Squared distances order the same as real ones; on a tie the earlier screen stays.
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = HMonitor(i + 1);
        }
    }
    return best;
}

}  // namespace

HMonitor MonitorFromPoint(Point screen, uint32_t flags) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i]->geometry().contains(screen.x, screen.y)) {
            return HMonitor(i + 1);
        }
    }
    return Fallback(flags, screen);
}

HMonitor MonitorFromRect(const Rect& screen, uint32_t flags) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect wanted(screen.left, screen.top, screen.Width(), screen.Height());
    HMonitor best = 0;
    int64_t bestArea = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect common = screens[i]->geometry().intersected(wanted);
        const int64_t area = int64_t(common.width()) * common.height();
        // The largest overlap wins: 500 columns on one screen beat 300 on the next at equal
        // height.
        if (!common.isEmpty() && area > bestArea) {
            bestArea = area;
            best = HMonitor(i + 1);
        }
    }
    // Without any overlap the rectangle's centre decides.
    return best ? best
                : Fallback(flags, {screen.left + screen.Width() / 2, screen.top + screen.Height() / 2});
}

HMonitor MonitorFromWindow(Hwnd hwnd, uint32_t flags) {
    if (!IsWindow(hwnd)) {
        return Fallback(flags, {0, 0});
    }
    return MonitorFromRect(GetWindowRect(hwnd), flags);
}

bool GetMonitorInfo(HMonitor monitor, MonitorInfo* info) {
    QScreen* screen = ScreenOf(monitor);
    if (!screen || !info) {
        return false;
    }
    info->rcMonitor = ToRect(screen->geometry());
    // The work area leaves out what the desktop reserves, such as panels.
    info->rcWork = ToRect(screen->availableGeometry());
    info->dwFlags = screen == QGuiApplication::primaryScreen() ? MONITORINFOF_PRIMARY : 0;
    return true;
}

std::vector<HMonitor> EnumDisplayMonitors() {
    std::vector<HMonitor> out;
    for (qsizetype i = 0; i < QGuiApplication::screens().size(); ++i) {
        out.push_back(HMonitor(i + 1));
    }
    return out;
}

}  // namespace plat
