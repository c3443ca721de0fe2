#pragma once

#include <QWidget>

#include "platform/core/Hwnd.h"

namespace plat {

// The Qt side of a window: shows the retained surface and reports what the window system did to it
// (resizing, moving, closing) as the layer's calls.
class WindowWidget : public QWidget {
public:
    WindowWidget(Hwnd hwnd, QWidget* parent, Qt::WindowFlags flags);
    Hwnd GetHwnd() const { return m_hwnd; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SyncGeometry();

    Hwnd m_hwnd;
};

}  // namespace plat
