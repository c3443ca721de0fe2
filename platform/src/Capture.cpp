/*
 * Keeps the one window that has the mouse capture and mirrors it in Qt's mouse grab. Setting,
 * releasing and forgetting all pass through Change, which records the new window before it sends
 * WM_CAPTURECHANGED, so a handler that asks for the capture sees the new state.
 */
#include "platform/windows/Capture.h"

#include <QWidget>

#include "InputInternal.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

Hwnd g_capture;

void Grab(Hwnd hwnd, bool on) {
    QWidget* w = WidgetOf(hwnd);
    // A window without a visible widget is still recorded as the capture, just without a Qt grab.
    if (!w || !w->isVisible()) {
        return;
    }
    if (on) {
        w->grabMouse();
    } else if (QWidget::mouseGrabber() == w) {
        w->releaseMouse();
    }
}

void Change(Hwnd next) {
    const Hwnd old = g_capture;
    g_capture = next;
    Grab(old, false);
    Grab(next, true);
    // Capturing the same window again sends nothing.
    if (old && old != next) {
        SendMessage(old, WM_CAPTURECHANGED, 0, next.ToLParam());
    }
}

}  // namespace

Hwnd SetCapture(Hwnd hwnd) {
    if (!MessageQueue::IsUiThread() || !IsWindow(hwnd)) {
        return {};
    }
    const Hwnd old = GetCapture();
    Change(hwnd);
    return old;
}

bool ReleaseCapture() {
    if (!MessageQueue::IsUiThread()) {
        return false;
    }
    if (g_capture) {
        Change({});
    }
    return true;
}

Hwnd GetCapture() { return IsWindow(g_capture) ? g_capture : Hwnd{}; }

namespace detail {

void ForgetCapture(Hwnd hwnd) {
    if (g_capture == hwnd) {
        Change({});
    }
}

void ForgetInputWindow(Hwnd hwnd) {
    ForgetCapture(hwnd);
    ForgetFocus(hwnd);
    ForgetTracking(hwnd);
}

}  // namespace detail

}  // namespace plat
