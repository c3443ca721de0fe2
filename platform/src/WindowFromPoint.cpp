#include "platform/windows/WindowFromPoint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <tuple>
#include <vector>

#include "InputInternal.h"
#include "WindowManager.h"
#include "platform/core/Codes.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"

namespace plat {

namespace {

bool Hit(const WindowState& st, Point screen, Hwnd hwnd) {
    if (!(st.style & WS_VISIBLE) || st.destroying || (st.exStyle & WS_EX_TRANSPARENT)) {
        return false;
    }
    return PtInRect(GetWindowRect(hwnd), screen);
}

// How many owners stand below the window: an owned window is shown above its owner.
int OwnerDepth(const WindowManager& manager, Hwnd hwnd) {
    int depth = 0;
    for (const WindowState* st = manager.State(hwnd); st && st->owner && depth < 64;
         st = manager.State(st->owner)) {
        ++depth;
    }
    return depth;
}

// The layer's own stacking, for a platform that keeps none (the offscreen one of the tests):
// topmost windows first, then owned windows above their owners, then the active window; among
// children the one made last lies on top, as Qt paints them.
Hwnd FromLayerStacking(Point screen) {
    const WindowManager& manager = WindowManager::Instance();
    const Hwnd active = GetForegroundWindow();
    Hwnd best;
    std::tuple<bool, int, bool> bestRank{};
    for (const Hwnd hwnd : manager.AllWindows()) {
        const WindowState* st = manager.State(hwnd);
        if (!st || (st->style & WS_CHILD) || !Hit(*st, screen, hwnd)) {
            continue;
        }
        const std::tuple<bool, int, bool> rank{(st->exStyle & WS_EX_TOPMOST) != 0, OwnerDepth(manager, hwnd),
                                               hwnd == active};
        if (!best || rank > bestRank) {
            best = hwnd;
            bestRank = rank;
        }
    }
    for (Hwnd at = best; at;) {
        const WindowState* st = manager.State(at);
        Hwnd inner;
        for (auto it = st->children.rbegin(); it != st->children.rend(); ++it) {
            const WindowState* child = manager.State(*it);
            if (child && Hit(*child, screen, *it)) {
                inner = *it;
                break;
            }
        }
        if (!inner) {
            return at;
        }
        at = inner;
    }
    return {};
}

}  // namespace

Hwnd WindowFromPoint(Point screen) {
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        return FromLayerStacking(screen);
    }
    // A real window system knows the stacking of every program's windows.
    QWidget* widget = QApplication::widgetAt(screen.x, screen.y);
    if (!widget) {
        return {};
    }
    Hwnd hwnd = detail::HandleFromWidget(widget);
    // A window of the layer that lets the pointer through stands for the one below it: a child
    // for its parent; below a top-level one only the layer's own stacking can tell.
    while (hwnd && (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
            return FromLayerStacking(screen);
        }
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

}  // namespace plat
