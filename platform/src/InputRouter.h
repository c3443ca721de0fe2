#pragma once

#include <QObject>
#include <QPointF>
#include <cstdint>

#include "platform/core/Hwnd.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace plat {

// Turns the Qt input events of layer windows and of the widgets inside native controls into the
// window messages the program's code expects, before the widget sees them.
class InputRouter : public QObject {
public:
    static InputRouter& Instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Mouse(QWidget* widget, Hwnd hwnd, QMouseEvent& event);
    bool Wheel(QWidget* widget, Hwnd hwnd, QWheelEvent& event);
    bool Key(QWidget* widget, Hwnd hwnd, QKeyEvent& event);
    bool Translate(QObject* receiver, QEvent* event, Hwnd hwnd, uint32_t msg, uintptr_t wParam,
                   intptr_t lParam);

    // The last press, for telling a double click from two clicks.
    struct Press {
        Hwnd hwnd;
        int button = 0;
        uint64_t time = 0;
        QPointF pos;
        bool wasDouble = false;
    } m_lastPress;
};

}  // namespace plat
