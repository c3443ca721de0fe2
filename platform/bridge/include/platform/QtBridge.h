#pragma once

// The one place where the layer shows its Qt side: for the program's start-up, the test harness
// and native controls that host a Qt widget. Only targets that link platform_qtbridge see this
// header and Qt's; control code is written against the layer and does not.

#include <QImage>

#include "platform/core/Hwnd.h"

class QWidget;

namespace plat {

class Surface;

QWidget* WidgetOf(Hwnd hwnd);
// Null when no window of the layer sits behind the widget.
Hwnd HandleOf(const QWidget* widget);
const QImage& SurfaceImage(const Surface& surface);
// A copy of the window's retained surface (null image for a stale handle).
QImage SnapshotSurface(Hwnd hwnd);

// Destroys every window that still exists and deletes their widgets; run before the application
// object goes.
void ShutdownWindows();

}  // namespace plat
