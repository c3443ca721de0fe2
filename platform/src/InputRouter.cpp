/*
 * Turns Qt mouse, wheel, key and leave events into window messages. An event filter on the
 * application finds the window behind the receiving widget, then Mouse, Wheel or Key updates the
 * cursor and key state and sends the message before the widget sees the event. While a message is
 * being handled, g_current describes the Qt event behind it, so a control's default handling can
 * call DeliverCurrent to pass that event to its widget. g_delivering is set during such a delivery
 * and makes the filter let events through, which stops the same event from being translated again.
 * Key state has to be updated before a key message is built, because the message id and its bits
 * are read from it.
 */
#include "InputRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "InputInternal.h"
#include "WindowWidget.h"
#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/MessageLoop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

constexpr const char* kHandleProperty = "plat.hwnd";

// Points at a local of Translate or Key, so it holds only while that call runs. Both put the outer
// value back, which lets a handler that causes another translation return to its own event.
detail::CurrentInput* g_current = nullptr;
// While set, eventFilter passes events on untouched. Deliveries save and restore the old value, so
// an inner one does not end the outer one.
bool g_delivering = false;

// Returns 0 for a key without a mapping, which Key then leaves to Qt. The keypad is tested first
// because Qt gives its digits and operators the same codes as the main keys: 5 with KeypadModifier
// becomes VK_NUMPAD0 + 5, without it the plain '5'.
uint32_t VirtualKey(const QKeyEvent& e) {
    const int k = e.key();
    if (e.modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return VK_NUMPAD0 + uint32_t(k - Qt::Key_0);
        switch (k) {
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Period:
                return VK_DECIMAL;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            default:
                break;
        }
    }
    // Qt's codes for letters and digits are their ASCII values, and so are the virtual keys, so
    // the number passes through unchanged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
        return uint32_t(k);
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) {
        return VK_F1 + uint32_t(k - Qt::Key_F1);
    }
    switch (k) {
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab. Both give VK_TAB, and the shift is read from the
        // key state instead.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_Print:
            return VK_SNAPSHOT;
        case Qt::Key_Clear:
            return VK_CLEAR;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VK_MENU;
        case Qt::Key_Meta:
            return VK_LWIN;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        case Qt::Key_NumLock:
            return VK_NUMLOCK;
        case Qt::Key_ScrollLock:
            return VK_SCROLL;
        case Qt::Key_Help:
            return VK_HELP;
        case Qt::Key_Space:
            return VK_SPACE;
        // Qt names the character typed, not the key, so the plain and shifted symbol of one key on
        // a US layout share a virtual key.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return VK_OEM_1;
        case Qt::Key_Equal:
        // This is the main keyboard's plus; the keypad's has already returned VK_ADD above.
        case Qt::Key_Plus:
            return VK_OEM_PLUS;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return VK_OEM_COMMA;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return VK_OEM_MINUS;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return VK_OEM_PERIOD;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return VK_OEM_2;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return VK_OEM_3;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return VK_OEM_4;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return VK_OEM_5;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return VK_OEM_6;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return VK_OEM_7;
        default:
            return 0;
    }
}

// The message a key event becomes, after the key-state table has taken the event: Alt without
// Ctrl (AltGr counts as neither) and F10 make system keys.
struct KeyMessage {
    MsgId message;
    LParam lParam;
    bool alt;
    bool system;
};

KeyMessage KeyMessageOf(const QKeyEvent& e, uint32_t vk) {
    const bool down = e.type() == QEvent::KeyPress;
    // A negative GetKeyState means the key is down. AltGr shows up as right Alt together with left
    // Ctrl, and must not count as Alt, or characters typed with it would turn into system keys.
    const bool altGr = GetKeyState(VK_RMENU) < 0 && GetKeyState(VK_LCONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0 && !altGr;
    const bool system = (alt && GetKeyState(VK_CONTROL) >= 0) || vk == VK_F10;
    // Repeat count 1, the scan code, context (Alt) bit, previous-state and transition bits.
    uint32_t bits = 1 | ((e.nativeScanCode() & 0xFF) << 16);
    if (alt) bits |= 1u << 29;
    if (e.isAutoRepeat()) bits |= 1u << 30;
    // With scan code 0x1E and no Alt, a first press gives 0x001E0001, an auto-repeated press
    // 0x401E0001 and a release 0xC01E0001.
    if (!down) bits |= (1u << 30) | (1u << 31);
    const MsgId message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    return {message, LParam(bits), alt, system};
}

// What WM_CHAR carries for the key: Ctrl with a letter gives 1-26, the editing keys their control
// characters, everything else the text Qt composed.
QString Characters(const QKeyEvent& e, uint32_t vk) {
    const auto mods = e.modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // Ctrl+C gives 'C' - 'A' + 1 = 3. With Alt also held the key falls through to Qt's text, so
    // characters composed with Ctrl+Alt survive.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z') {
        return QString(QChar(char16_t(vk - 'A' + 1)));
    }
    switch (vk) {
        case VK_RETURN:
            return QStringLiteral("\r");
        case VK_BACK:
            return QStringLiteral("\b");
        case VK_TAB:
            return QStringLiteral("\t");
        case VK_ESCAPE:
            return QStringLiteral("\x1b");
        default:
            break;
    }
    const QString text = e.text();
    // The empty test must come first, since the later ones read text[0]. Single control characters
    // and a leading 0x7F, the text of the Delete key, are dropped so that such keys send no
    // WM_CHAR.
    if (text.isEmpty() || (text.size() == 1 && text[0].unicode() < 0x20) || text[0].unicode() == 0x7F) {
        return {};
    }
    return text;
}

uint32_t MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uint32_t mk = 0;
    if (buttons & Qt::LeftButton) mk |= MK_LBUTTON;
    if (buttons & Qt::RightButton) mk |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) mk |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) mk |= MK_SHIFT;
    if (mods & Qt::ControlModifier) mk |= MK_CONTROL;
    return mk;
}

// Down, up and double click of one button are three consecutive message ids.
MsgId ButtonBase(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return WM_LBUTTONDOWN;
        case Qt::RightButton:
            return WM_RBUTTONDOWN;
        case Qt::MiddleButton:
            return WM_MBUTTONDOWN;
        default:
            // No message exists here for other buttons; Mouse tests for 0 before it adds an
            // offset.
            return 0;
    }
}

// Rounds down rather than towards zero: -0.5 becomes -1, so points left of or above the origin, as
// on a second monitor, land in the right pixel.
Point ScreenPoint(const QPointF& p) { return {int32_t(std::floor(p.x())), int32_t(std::floor(p.y()))}; }

}  // namespace

InputRouter& InputRouter::Instance() {
    // Allocated and never deleted, so the application's filter and the focusChanged connection do
    // not meet a destroyed router at exit.
    static InputRouter* router = new InputRouter;
    return *router;
}

// Sends one message with the Qt event published in g_current. The result is true whatever the
// window answered: the event is used up, and a control's widget receives it only if a handler
// calls DeliverCurrent during the send.
bool InputRouter::Translate(QObject* receiver, QEvent* event, Hwnd hwnd, uint32_t msg, uintptr_t wParam,
                            intptr_t lParam) {
    detail::CurrentInput current{event, receiver, hwnd, {}, false};
    detail::CurrentInput* outer = g_current;
    g_current = &current;
    SendMessage(hwnd, msg, wParam, lParam);
    g_current = outer;
    return true;
}

// A window holding the capture receives the message in place of the one under the pointer, and the
// position is converted to that window's client coordinates. The widget that Qt hit is still
// passed on as the receiver for DeliverCurrent.
bool InputRouter::Mouse(QWidget* widget, Hwnd hwnd, QMouseEvent& e) {
    const Point screen = ScreenPoint(e.globalPosition());
    detail::SetCursorPosFromEvent(screen);
    detail::SyncModifiers(unsigned(e.modifiers()));
    const Hwnd capture = GetCapture();
    const Hwnd target = capture ? capture : hwnd;
    const LParam lp = PackPoint(ScreenToClient(target, screen));
    // On a press Qt's buttons() already includes the button pressed, and on a release it leaves
    // out the one released, which is what the MK_ flags should say.
    const WParam mk = MouseKeys(e.buttons(), e.modifiers());
    // Decides events that have no message: a layer widget swallows them, while a widget inside a
    // control still gets them from Qt.
    const bool layerWidget = dynamic_cast<WindowWidget*>(widget) != nullptr;
    switch (e.type()) {
        case QEvent::MouseMove:
            // The window may choose a cursor before each move, except during a capture, when the
            // cursor stays as the capturing window set it.
            if (!capture) {
                detail::ResetCursorAfterMove(target);
                SendMessage(target, WM_SETCURSOR, target.ToWParam(),
                            MakeLParam(HTCLIENT, int32_t(WM_MOUSEMOVE)));
            }
            return Translate(widget, &e, target, WM_MOUSEMOVE, mk, lp);
        case QEvent::MouseButtonPress: {
            const MsgId base = ButtonBase(e.button());
            if (!base) {
                return layerWidget;
            }
            // Qt reports the second press of a double click as a press and then a double click;
            // the program expects the double click in place of that press.
            const auto* hints = QGuiApplication::styleHints();
            // Unsigned, so a timestamp earlier than the last press wraps to a huge difference and
            // cannot pass as a double click.
            const uint64_t time = e.timestamp();
            const QPointF d = e.globalPosition() - m_lastPress.pos;
            // The second press must hit the same window with the same button, close enough in time
            // and place, and must not follow a double. With an interval of 400 ms, presses at
            // 1000, 1300 and 1500 give down, double click, down; without wasDouble the third would
            // be a double click as well.
            const bool isDouble = m_lastPress.hwnd == target && m_lastPress.button == int(e.button()) &&
                                  !m_lastPress.wasDouble &&
                                  time - m_lastPress.time < uint64_t(hints->mouseDoubleClickInterval()) &&
                                  std::abs(d.x()) <= hints->mouseDoubleClickDistance() &&
                                  std::abs(d.y()) <= hints->mouseDoubleClickDistance();
            // Stored before the message goes out, because its handler may process further input
            // before it returns.
            m_lastPress = {target, int(e.button()), time, e.globalPosition(), isDouble};
            return Translate(widget, &e, target, isDouble ? base + 2 : base, mk, lp);
        }
        case QEvent::MouseButtonRelease: {
            const MsgId base = ButtonBase(e.button());
            return base ? Translate(widget, &e, target, base + 1, mk, lp) : layerWidget;
        }
        case QEvent::MouseButtonDblClick:
            // Already sent in place of the press; a control's widget still gets Qt's own.
            return layerWidget;
        default:
            return false;
    }
}

// Goes to the window under the pointer even during a capture, and carries screen coordinates where
// Mouse sends client ones.
bool InputRouter::Wheel(QWidget* widget, Hwnd hwnd, QWheelEvent& e) {
    const Point screen = ScreenPoint(e.globalPosition());
    detail::SetCursorPosFromEvent(screen);
    detail::SyncModifiers(unsigned(e.modifiers()));
    const WParam mk = MouseKeys(e.buttons(), e.modifiers());
    const QPoint delta = e.angleDelta();
    if (delta.y() != 0) {
        // The high word holds the signed delta, 120 for one notch of an ordinary wheel, and the
        // low word the button and modifier flags.
        Translate(widget, &e, hwnd, WM_MOUSEWHEEL, MakeWParam(int32_t(mk), delta.y()), PackPoint(screen));
    }
    if (delta.x() != 0) {
        // Positive is to the right here, the opposite of Qt's sign.
        Translate(widget, &e, hwnd, WM_MOUSEHWHEEL, MakeWParam(int32_t(mk), -delta.x()), PackPoint(screen));
    }
    // Taken even when both deltas are zero and nothing was sent.
    return true;
}

// Offers the key in a fixed order, and the first taker ends it: the modal loop's hook, the message
// loop's filters, the dialog manager, then the window. Characters follow only when the press got
// as far as the window. Returns false only for a key without a virtual key.
bool InputRouter::Key(QWidget* widget, Hwnd hwnd, QKeyEvent& e) {
    const bool down = e.type() == QEvent::KeyPress;
    const uint32_t vk = VirtualKey(e);
    detail::KeyStateFromEvent(e, vk, down);
    // For a modifier key's own event Qt's flags may not show the new state yet, and syncing from
    // them could undo what KeyStateFromEvent has just recorded.
    if (e.key() != Qt::Key_Shift && e.key() != Qt::Key_Control && e.key() != Qt::Key_Alt &&
        e.key() != Qt::Key_AltGr) {
        detail::SyncModifiers(unsigned(e.modifiers()));
    }
    if (vk == 0) {
        return false;
    }
    const KeyMessage key = KeyMessageOf(e, vk);
    const bool system = key.system;
    const LParam lp = key.lParam;
    // A hook of the modal loop running sees the key before the dialog manager and the window.
    if (const int32_t modal = detail::CurrentModalLoop(); modal >= 0) {
        Msg msg{hwnd, key.message, vk, lp};
        if (CallMessageFilter(msg, modal)) {
            return true;
        }
    }

    // The loop's message filters (accelerators, modeless dialogs) see the key before the window;
    // a key a filter takes brings no character either.
    MessageLoop* loop = detail::ModalDialogRunning() ? nullptr : MessageLoop::Current();
    if (loop) {
        Msg msg{hwnd, key.message, vk, lp};
        if (loop->PreTranslateMessage(msg)) {
            return true;
        }
    }
    // Releases skip the dialog manager and produce no characters.
    if (!down) {
        return Translate(widget, &e, hwnd, system ? WM_SYSKEYUP : WM_KEYUP, vk, lp);
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (detail::DialogTakesKey(hwnd, vk, lp, shift)) {
        return true;
    }
    // Set up here rather than through Translate because the same record has to stay current for
    // the key-down message and for the characters after it. A handler of either can deliver the
    // event, but delivered limits that to once.
    detail::CurrentInput current{&e, widget, hwnd, Characters(e, vk), false};
    detail::CurrentInput* outer = g_current;
    g_current = &current;
    SendMessage(hwnd, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
    // Read only after the key-down message, since its handlers can reach and change this field
    // through Current(). The copy keeps the loop steady if a character handler changes it too.
    const QString chars = current.chars;
    for (QChar c : chars) {
        // Any of these messages may destroy the window, so it is checked again before each
        // character.
        if (!IsWindow(hwnd)) {
            break;
        }
        // Sends one message per UTF-16 unit, so a character outside the basic plane arrives as two
        // surrogates.
        SendMessage(hwnd, system ? WM_SYSCHAR : WM_CHAR, c.unicode(), lp);
    }
    g_current = outer;
    return true;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers input to the native QWindow before the widget; skipping objects that are not
    // widgets keeps it from being translated twice.
    if (g_delivering || !watched->isWidgetType()) {
        return false;
    }
    // This filter sees every event of the application, so other types leave before the walk up the
    // parents.
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Leave:
            break;
        default:
            return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const Hwnd hwnd = detail::HandleFromWidget(widget);
    if (!hwnd) {
        // Keys pressed while an open menu has them still count for the command it sends.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto& key = *static_cast<QKeyEvent*>(event);
            const uint32_t vk = VirtualKey(key);
            detail::KeyStateFromEvent(key, vk, event->type() == QEvent::KeyPress);
            // A message box or menu of Qt's own is a modal loop whose hook sees its keys too.
            if (const int32_t modal = detail::CurrentModalLoop(); modal >= 0 && vk != 0) {
                // As in Key, a modifier key's own event is not synced.
                if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
                    detail::SyncModifiers(unsigned(key.modifiers()));
                const KeyMessage message = KeyMessageOf(key, vk);
                // The handle is empty because the key belongs to a window of Qt's own.
                Msg msg{{}, message.message, vk, message.lParam};
                if (CallMessageFilter(msg, modal)) {
                    event->accept();
                    return true;
                }
            }
        }
        return false;
    }
    // An event the layer took counts as accepted, even when a widget it went on to ignored it: Qt
    // would offer it to the parent widgets otherwise, and translate it again.
    const auto took = [event](bool taken) {
        if (taken) event->accept();
        return taken;
    };
    switch (event->type()) {
        case QEvent::Wheel:
            return took(Wheel(widget, hwnd, *static_cast<QWheelEvent*>(event)));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return took(Key(widget, hwnd, *static_cast<QKeyEvent*>(event)));
        case QEvent::Leave:
            // Taking the request clears it, so the window gets one WM_MOUSELEAVE for each time it
            // asked. Qt still sees the event afterwards.
            if (dynamic_cast<WindowWidget*>(widget) && detail::TakeLeaveTracking(hwnd)) {
                SendMessage(hwnd, WM_MOUSELEAVE);
            }
            return false;
        default:
            // Only mouse events get here, thanks to the first switch, which is what makes the cast
            // valid. A type added there needs its own case here.
            return took(Mouse(widget, hwnd, *static_cast<QMouseEvent*>(event)));
    }
}

namespace detail {

void InstallInputRouter() {
    static bool installed = false;
    // A call made before the application object exists does not count as installed, so a later one
    // can still do the work.
    if (installed || !qApp) {
        return;
    }
    installed = true;
    qApp->installEventFilter(&InputRouter::Instance());
    QObject::connect(qApp, &QApplication::focusChanged, &InputRouter::Instance(), [](QWidget*, QWidget* now) {
        // Null when focus leaves the application's widgets; nothing is sent then.
        if (now) {
            FocusFromQt(HandleFromWidget(now));
        }
    });
}

// Walks up from the widget and stops at the first tag, layer widget or top-level window, whichever
// comes first.
Hwnd HandleFromWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant tag = w->property(kHandleProperty);
        if (tag.isValid()) {
            const Hwnd h = Hwnd::FromValue(tag.toULongLong());
            // A tag whose window is gone gives an empty handle rather than an ancestor's, so the
            // input does not go to the wrong window.
            return IsWindow(h) ? h : Hwnd{};
        }
        if (const Hwnd h = HandleOf(w)) {
            return h;
        }
        // A window of Qt's own (a message box, a menu, the list of a combo box) handles its input
        // itself, whoever its parent is.
        if (w->isWindow()) {
            return {};
        }
    }
    return {};
}

void TagWidget(QWidget* widget, Hwnd hwnd) {
    widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(hwnd.Value()));
}

CurrentInput* Current() { return g_current; }

// Works for any key event, not just the current one, and leaves g_current and its delivered flag
// alone.
void DeliverKey(QWidget* widget, QKeyEvent& event) {
    const bool outer = g_delivering;
    g_delivering = true;
    QApplication::sendEvent(widget, &event);
    g_delivering = outer;
}

bool DeliverCurrent(Hwnd hwnd) {
    CurrentInput* c = g_current;
    // Checking the window keeps a message sent on to another window during the translation from
    // pulling in an event that was not meant for it.
    if (!c || c->hwnd != hwnd || c->delivered || !c->receiver) {
        return false;
    }
    // Set before the event is sent, because the widget's reaction may lead back here and would
    // otherwise deliver it again.
    c->delivered = true;
    const bool outer = g_delivering;
    g_delivering = true;
    QApplication::sendEvent(c->receiver, c->event);
    g_delivering = outer;
    return true;
}

}  // namespace detail

}  // namespace plat
