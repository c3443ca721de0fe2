#pragma once

#include <QString>
#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/windows/Input.h"

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace plat::detail {

// Installs the application-wide translation of Qt input into window messages (once).
void InstallInputRouter();
// The layer window a Qt widget belongs to: a control's inner widget names its window with a
// property, any other widget belongs to the nearest layer widget above it in the same window.
Hwnd HandleFromWidget(const QWidget* widget);
void TagWidget(QWidget* widget, Hwnd hwnd);

// Focus changed by Qt (a click into a control, Qt's own Tab handling): the layer's pair of
// messages without moving the Qt focus again.
void FocusFromQt(Hwnd hwnd);
// A window being destroyed loses the capture, the focus and its mouse tracking.
void ForgetInputWindow(Hwnd hwnd);
void ForgetFocus(Hwnd hwnd);
void ForgetCapture(Hwnd hwnd);
void ForgetTracking(Hwnd hwnd);
// The window that asked for one WM_MOUSELEAVE; cleared by the call.
bool TakeLeaveTracking(Hwnd hwnd);

// Key-state table updates from Qt events.
void KeyStateFromEvent(const QKeyEvent& event, uint32_t vk, bool down);
void SyncModifiers(unsigned qtModifiers);
void SetCursorPosFromEvent(Point p);
// The cursor SetCursor chose lasts until the next mouse move.
void ResetCursorAfterMove(Hwnd hwnd);

// The Qt event being translated, so that a native control's default answer hands the very event to
// its widget. Null outside a translation.
struct CurrentInput {
    QEvent* event = nullptr;
    QObject* receiver = nullptr;
    Hwnd hwnd;
    // Characters the key event produced (as WM_CHAR would carry them).
    QString chars;
    bool delivered = false;
};
CurrentInput* Current();
// Hands the event now being translated to the widget it was meant for; false when there is none
// for this window or it went there already.
bool DeliverCurrent(Hwnd hwnd);
// Hands a key event to a widget, past the translation.
void DeliverKey(QWidget* widget, QKeyEvent& event);

}  // namespace plat::detail

namespace plat::detail {

// The dialog manager's look at a key before its window sees it (Tab, Enter, Escape, arrows,
// decided by the focused control's WM_GETDLGCODE answer). True when the dialog took the key; its
// characters are then not sent either.
bool DialogTakesKey(Hwnd focus, uint32_t vk, LParam lParam, bool shift);
// A modal dialog runs its own loop: the main loop's filters (the frame's accelerators and menu
// bar) see no key until it ends.
bool ModalDialogRunning();

}  // namespace plat::detail
