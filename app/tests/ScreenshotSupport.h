#pragma once

// What the program's screenshot tests share: letting the real event loop run and taking the
// picture of a window.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "TestHarness.h"
#include "platform/QtBridge.h"

namespace vuna::test {

// Runs Qt's events and the layer's posted messages for ms milliseconds.
inline void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents();
        plat::test::Drain();
    }
}

// The window's own picture, or the screen area under it where the display gives an empty one.
inline QImage Grab(plat::Hwnd hwnd) {
    QWidget* widget = plat::WidgetOf(hwnd);
    if (!widget) return {};
    QPixmap shot = widget->screen()->grabWindow(widget->winId());
    if (shot.isNull() || shot.toImage().allGray())
        shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height());
    return shot.toImage();
}

}  // namespace vuna::test
