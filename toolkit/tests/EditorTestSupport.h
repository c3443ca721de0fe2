#pragma once

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <string_view>

#include "platform/core/Hwnd.h"
#include "platform/QtBridge.h"

namespace vuna::test {

// Input as a user gives it: Qt events to the widget that has the keyboard or the pointer, which
// the layer turns into the window's messages before the widget sees them.
inline void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// Printable ASCII and Backspace: a character's key is its upper-case code.
inline void TypeText(QWidget* target, std::u16string_view text) {
    for (const char16_t c : text) {
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        PressKey(target, c == u'\b' ? Qt::Key_Backspace : Qt::Key(upper), Qt::NoModifier, QString(QChar(c)));
    }
}

inline void Click(QWidget* target, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}

// The widgets behind an editor's window.
template <class W>
W* WidgetIn(plat::Hwnd hwnd) {
    QWidget* outer = plat::WidgetOf(hwnd);
    return outer ? outer->findChild<W*>() : nullptr;
}

}  // namespace vuna::test
