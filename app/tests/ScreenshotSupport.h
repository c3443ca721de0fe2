#pragma once

// What the program's screenshot tests share: letting the real event loop run and taking the
// picture of a window.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "TestHarness.h"
#include "platform/QtBridge.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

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

// Opens item of the frame's menu bar, moves the highlight down `downs` times and gives the frame's
// picture with the popup's own picture where it shows on the screen; the popup is closed again.
inline QImage GrabWithMenuOpen(plat::Hwnd frameHwnd, plat::MenuBar& bar, int item, int downs) {
    QImage shot;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return;
        if (++ticks == 5) {
            for (int i = 0; i < downs; ++i) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QCoreApplication::sendEvent(popup, &down);
            }
        } else if (ticks == 40) {
            QWidget* frame = plat::WidgetOf(frameHwnd);
            shot = Grab(frameHwnd).convertToFormat(QImage::Format_RGB32);
            QPainter painter(&shot);
            painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - frame->mapToGlobal(QPoint(0, 0)),
                              popup->grab().toImage());
            painter.end();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(popup, &escape);
        }
    });
    timer.start(20);
    const plat::Rect rect = bar.GetItemRect(item);
    plat::SendMessage(bar.GetHwnd(), plat::WM_LBUTTONDOWN, 0, plat::PackPoint({rect.left + 2, rect.top + 2}));
    timer.stop();
    return shot;
}

}  // namespace vuna::test
