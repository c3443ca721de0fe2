#include "platform/windows/Focus.h"

#include <QWidget>

#include "InputInternal.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

Hwnd g_focus;
// Set while the layer itself moves the Qt focus, so that Qt's report of it is not taken as a move
// of its own.
bool g_movingQtFocus = false;

Hwnd MoveFocus(Hwnd hwnd, bool moveQtFocus) {
    if (!MessageQueue::IsUiThread() || (hwnd && !IsWindow(hwnd))) {
        return {};
    }
    const Hwnd old = IsWindow(g_focus) ? g_focus : Hwnd{};
    if (hwnd == old) {
        return old;
    }
    g_focus = hwnd;
    if (old) {
        SendMessage(old, WM_KILLFOCUS, hwnd.ToWParam());
        // The handler moved the focus on, or destroyed the window that was to get it.
        if (g_focus != hwnd) {
            return old;
        }
        if (hwnd && !IsWindow(hwnd)) {
            g_focus = {};
            return old;
        }
    }
    if (moveQtFocus) {
        g_movingQtFocus = true;
        if (QWidget* w = WidgetOf(hwnd)) {
            w->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* was = WidgetOf(old)) {
            was->clearFocus();
        }
        g_movingQtFocus = false;
    }
    if (hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, old.ToWParam());
    }
    return old;
}

}  // namespace

Hwnd SetFocus(Hwnd hwnd) { return MoveFocus(hwnd, true); }

Hwnd GetFocus() { return IsWindow(g_focus) ? g_focus : Hwnd{}; }

namespace detail {

void FocusFromQt(Hwnd hwnd) {
    if (!g_movingQtFocus && hwnd && hwnd != GetFocus()) {
        MoveFocus(hwnd, false);
    }
}

void ForgetFocus(Hwnd hwnd) {
    if (g_focus == hwnd) {
        g_focus = {};
    }
}

}  // namespace detail

}  // namespace plat
