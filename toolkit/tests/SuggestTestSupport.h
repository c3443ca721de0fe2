/*
 * Test helpers that stand in for the two sides of a suggestion popup: the window that owns it and
 * the user who types and clicks. The owner turns incoming messages into records in arrival order,
 * which a test reads after the input helpers have run. Those helpers build Qt events, send them
 * synchronously to the widget behind a window handle and then drain pending work, so effects that
 * were queued are visible on return. Time stamps come from one counter shared by the mouse
 * helpers, which keeps separate clicks separate.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"
#include "toolkit/SuggestControl.h"

namespace vuna::test {

// What the owner of a popup heard, copied while the message was handled.
struct Heard {
    // Tells the two kinds of record apart: false means action, index and text are filled, true
    // means wParam and lParam are.
    bool selectItem = false;
    // Notifications.
    int32_t action = 0;
    int64_t index = -1;
    std::u16string text;
    // "Suggest::selectItem".
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
};

// Receives a popup's notifications; onChoice runs while a choice is being notified, with its record.
class SuggestOwner : public plat::Window {
public:
    // Takes every WM_NOTIFY as carrying a SuggestNotify, so no control that sends another
    // structure may have this window as its parent.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_NOTIFY) {
            const auto* n = plat::UnpackPointer<const SuggestNotify>(lParam);
            Heard h;
            h.action = n->action;
            h.index = n->index;
            h.text = n->text;
            // Stored before onChoice runs, so the callback already finds the current choice in
            // heard and counted by Choices().
            heard.push_back(h);
            if (n->action == SuggestNotify::kChosen && onChoice) onChoice(*n);
            result = 0;
            return true;
        }
        if (msg == SuggestControl::SelectItemMessageId()) {
            Heard h;
            h.selectItem = true;
            h.wParam = wParam;
            h.lParam = lParam;
            heard.push_back(h);
            result = 0;
            return true;
        }
        return false;
    }
    // The flag is tested as well as the action, because a selectItem record keeps the default
    // action 0 and must not count as a choice.
    size_t Choices() const {
        size_t n = 0;
        for (const Heard& h : heard) n += !h.selectItem && h.action == SuggestNotify::kChosen;
        return n;
    }

    std::vector<Heard> heard;
    std::function<void(const SuggestNotify&)> onChoice;
};

// Qt input as the window system delivers it, with time stamps far enough apart that no two
// presses make a double click unless asked to.
inline uint64_t NextInputTime(uint64_t step = 2000) {
    static uint64_t time = 100000;
    time += step;
    return time;
}

inline void SendMouse(plat::Hwnd target, QEvent::Type type, plat::Point screen, Qt::MouseButton button,
                      uint64_t time) {
    QWidget* w = plat::WidgetOf(target);
    const plat::Point local = plat::ScreenToClient(target, screen);
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                      ? Qt::MouseButtons(button)
                                      : Qt::NoButton;
    QMouseEvent e(type, QPointF(local.x, local.y), QPointF(screen.x, screen.y),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    e.setTimestamp(time);
    QApplication::sendEvent(w, &e);
    plat::test::Drain();
}

inline void MoveMouse(plat::Hwnd target, plat::Point screen) {
    SendMouse(target, QEvent::MouseMove, screen, Qt::NoButton, NextInputTime());
}

inline void Click(plat::Hwnd target, plat::Point screen, Qt::MouseButton button = Qt::LeftButton) {
    // Press and release share one base time and lie 10 ms apart; the next click starts 2000 ms
    // after this press.
    const uint64_t t = NextInputTime();
    SendMouse(target, QEvent::MouseButtonPress, screen, button, t);
    // The press may have closed the window; the release then goes nowhere.
    if (plat::IsWindow(target)) SendMouse(target, QEvent::MouseButtonRelease, screen, button, t + 10);
}

inline void SendKey(plat::Hwnd target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
    QWidget* w = plat::WidgetOf(target);
    // Keys go to the focus proxy when there is one, since sendEvent delivers to exactly the widget
    // it is given and does not follow the proxy itself.
    if (QWidget* proxy = w ? w->focusProxy() : nullptr) w = proxy;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    // A key such as one that accepts or cancels may close the window during the press, and w must
    // not be used after that.
    if (plat::IsWindow(target)) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(w, &release);
    }
    plat::test::Drain();
    // Runs after the drain, so queued handlers still see the key state of this press while the
    // next helper starts from a reset one.
    plat::ResetKeyState();
}

// A key pressed and held (a modifier on its way to a combination).
inline void PressOnly(plat::Hwnd target, Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* w = plat::WidgetOf(target);
    if (QWidget* proxy = w ? w->focusProxy() : nullptr) w = proxy;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    plat::test::Drain();
}

// Texts are distinct: 0 gives "entry A", 25 "entry Z", 26 "entry A+" and 53 "entry B++". A count
// of zero or less gives an empty list.
inline std::vector<SuggestItem> NumberedItems(int n) {
    std::vector<SuggestItem> items;
    for (int i = 0; i < n; ++i) {
        SuggestItem item;
        item.text =
            u"entry " + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(size_t(i / 26), u'+');
        items.push_back(item);
    }
    return items;
}

}  // namespace vuna::test
