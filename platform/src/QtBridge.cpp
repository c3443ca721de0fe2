/*
 * Lets Qt code cross between window handles, widgets and surfaces, and closes the windows at
 * shutdown.
 */
#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QEvent>

#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/core/Styles.h"

namespace plat {

QWidget* WidgetOf(Hwnd hwnd) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    return st ? st->widget.data() : nullptr;
}

Hwnd HandleOf(const QWidget* widget) {
    const auto* w = dynamic_cast<const WindowWidget*>(widget);
    // The handle is looked up again, so a widget whose window is no longer registered gives an
    // empty handle.
    return w && WindowManager::Instance().Lookup(w->GetHwnd()) ? w->GetHwnd() : Hwnd{};
}

const QImage& SurfaceImage(const Surface& surface) { return SurfaceAccess::Image(surface); }

QImage SnapshotSurface(Hwnd hwnd) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    // A deep copy, so later painting does not alter the snapshot.
    return st ? SurfaceAccess::Image(st->surface).copy() : QImage();
}

void ShutdownWindows() {
    WindowManager& manager = WindowManager::Instance();
    for (Hwnd hwnd : manager.AllWindows()) {
        // Looked up afresh each time, because destroying an earlier window may have removed this
        // one.
        WindowState* st = manager.State(hwnd);
        if (st && !(st->style & WS_CHILD)) {
            manager.Destroy(hwnd);
        }
    }
    // Runs pending deleteLater calls now, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace plat
