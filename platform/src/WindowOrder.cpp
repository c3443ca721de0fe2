#include "platform/windows/WindowOrder.h"

#include <QApplication>
#include <QWidget>
#include <unordered_map>

#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

Hwnd TopLevel(Hwnd hwnd) {
    while (IsWindow(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return IsWindow(hwnd) ? hwnd : Hwnd();
}

std::unordered_map<Hwnd, uint32_t>& Flashes() {
    static std::unordered_map<Hwnd, uint32_t> flashes;
    return flashes;
}

Hwnd g_locked;

}  // namespace

bool SetForegroundWindow(Hwnd hwnd) {
    QWidget* widget = WidgetOf(TopLevel(hwnd));
    if (!widget) {
        return false;
    }
    widget->raise();
    widget->activateWindow();
    return true;
}

Hwnd GetForegroundWindow() { return HandleOf(QApplication::activeWindow()); }

bool BringWindowToTop(Hwnd hwnd) {
    QWidget* widget = WidgetOf(TopLevel(hwnd));
    if (!widget) {
        return false;
    }
    widget->raise();
    return true;
}

bool FlashWindowEx(const FlashWInfo& info) {
    const Hwnd top = TopLevel(info.hwnd);
    QWidget* widget = WidgetOf(top);
    if (!widget) {
        return false;
    }
    const bool active = widget->isActiveWindow();
    if (info.dwFlags != FLASHW_STOP && !active) {
        ++Flashes()[top];
        QApplication::alert(widget, 0);
    }
    return active;
}

uint32_t FlashRequests(Hwnd hwnd) {
    const auto it = Flashes().find(TopLevel(hwnd));
    return it == Flashes().end() ? 0 : it->second;
}

bool LockWindowUpdate(Hwnd hwnd) {
    if (!hwnd) {
        if (IsWindow(g_locked)) {
            SendMessage(g_locked, WM_SETREDRAW, 1, 0);
            RedrawWindow(g_locked, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        g_locked = Hwnd();
        return true;
    }
    if (IsWindow(g_locked) && g_locked != hwnd) {
        return false;
    }
    if (!IsWindow(hwnd)) {
        return false;
    }
    g_locked = hwnd;
    SendMessage(hwnd, WM_SETREDRAW, 0, 0);
    return true;
}

}  // namespace plat
