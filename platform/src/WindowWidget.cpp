#include "WindowWidget.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"

namespace plat {

WindowWidget::WindowWidget(Hwnd hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_hwnd(hwnd) {
    // Every pixel comes from the surface; Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    WindowState* st = WindowManager::Instance().State(m_hwnd);
    if (!st) {
        return;
    }
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r, SurfaceAccess::Image(st->surface), r);
}

void WindowWidget::SyncGeometry() {
    WindowState* st = WindowManager::Instance().State(m_hwnd);
    if (!st || st->applyingGeometry) {
        return;
    }
    const QRect g = geometry();
    if (FromQRect(g) != st->rect) {
        SetWindowPos(m_hwnd, {}, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) { SyncGeometry(); }

void WindowWidget::moveEvent(QMoveEvent*) { SyncGeometry(); }

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The window decides: its WM_CLOSE handler may refuse, the default one destroys it.
    event->ignore();
    SendMessage(m_hwnd, WM_CLOSE);
}

}  // namespace plat
