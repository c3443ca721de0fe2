/*
 * Backs a button window with a Qt widget chosen from the style's type bits when the window is
 * created: check box, radio button, group box or push button. A click arrives through Qt's clicked
 * signal, has its radio state settled and then goes to the parent as BN_CLICKED. Messages without
 * a case of their own are offered to the host first and to the base window last.
 */
#include "platform/controls/ButtonControl.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

#include "ControlText.h"
#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"

namespace plat {

// Creation fills one of the two widget pointers, and either turns null when Qt deletes the widget,
// so handlers test them before use. The type is read once at creation; a later style change does
// not alter it.
struct ButtonControl::Impl {
    NativeHost host;
    QPointer<QAbstractButton> button;
    QPointer<QGroupBox> group;
    uint32_t type = 0;
};

ButtonControl::ButtonControl() : m_impl(std::make_unique<Impl>()) {}
ButtonControl::~ButtonControl() = default;

namespace {

// The other automatic radio buttons of the group lose their check.
void ClearGroup(Hwnd self) {
    // Walks back to the nearest window with WS_GROUP, or to the first sibling if none has it, then
    // forward to the next WS_GROUP. For A (group), B, C, D (group) with C clicked, the walk back
    // stops at A, then A and B are unchecked and D ends the loop.
    Hwnd start = self;
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
        const Hwnd prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (Hwnd h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != start && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        if (h != self && (uint32_t(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED);
        }
    }
}

// BS_NOTIFY: a double click on the button tells the parent as well.
class DoubleClickFilter : public QObject {
public:
    // The button is the parent object, so Qt deletes the filter together with it.
    DoubleClickFilter(QObject* parent, NativeHost& host) : QObject(parent), m_host(&host) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget may outlive the window and its host.
        if (event->type() == QEvent::MouseButtonDblClick && m_host) m_host->Notify(BN_DOUBLECLICKED);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<NativeHost> m_host;
};

// An access key (Alt+letter) clicks at once, as on the platform this imitates: the widgets'
// own answer shows the press for 100 ms before it acts, which the user waits for.
class AccessKeyFilter : public QObject {
public:
    explicit AccessKeyFilter(QAbstractButton* button) : QObject(button), m_button(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || !m_button || !m_button->isEnabled())
            return QObject::eventFilter(watched, event);
        // Two controls with the same key: the widgets move the focus between them.
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return QObject::eventFilter(watched, event);
        // Focus is taken before the click, so a focus change made by the click's own handler is
        // not overridden. A button outside the tab order is clicked without taking the focus.
        if (m_button->focusPolicy() & Qt::TabFocus) m_button->setFocus(Qt::ShortcutFocusReason);
        m_button->click();
        // Swallowing the event keeps the widget from adding its own delayed click to this one.
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

}  // namespace

LResult ButtonControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    const Hwnd self = GetHwnd();
    switch (msg) {
        case WM_CREATE: {
            d.type = uint32_t(GetWindowLong(self, GWL_STYLE)) & BS_TYPEMASK;
            const QString text = InitialText(*this);
            QWidget* widget;
            switch (d.type) {
                case BS_CHECKBOX:
                case BS_AUTOCHECKBOX:
                    d.button = new QCheckBox(text);
                    break;
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    d.button = new QRadioButton(text);
                    break;
                case BS_GROUPBOX:
                    d.group = new QGroupBox(text);
                    break;
                default: {
                    auto* push = new QPushButton(text);
                    push->setDefault(d.type == BS_DEFPUSHBUTTON);
                    // Otherwise a push button in a Qt dialog could become the default by merely
                    // having the focus.
                    push->setAutoDefault(false);
                    d.button = push;
                }
            }
            if (d.button) {
                // Qt would group all radio buttons under one parent and refuse to uncheck the
                // checked one. Here WS_GROUP bounds the groups, and ClearGroup needs to be able to
                // uncheck.
                d.button->setAutoExclusive(false);
                // With the host as context object the connection ends when the host does, so the
                // captured pointer is not used after that.
                QObject::connect(d.button, &QAbstractButton::clicked, &d.host, [this] {
                    const Hwnd h = GetHwnd();
                    if (m_impl->type == BS_AUTORADIOBUTTON) {
                        // Qt has already toggled the button when clicked arrives, so a click on a
                        // checked radio button has just unchecked it; this puts the check back.
                        if (m_impl->button) m_impl->button->setChecked(true);
                        ClearGroup(h);
                    } else if (m_impl->type == BS_RADIOBUTTON && m_impl->button) {
                        // Only the program checks a plain radio button.
                        m_impl->button->setChecked(!m_impl->button->isChecked());
                    }
                    m_impl->host.Notify(BN_CLICKED);
                });
                if (GetWindowLong(self, GWL_STYLE) & BS_NOTIFY)
                    d.button->installEventFilter(new DoubleClickFilter(d.button, d.host));
                d.button->installEventFilter(new AccessKeyFilter(d.button));
                widget = d.button;
            } else {
                widget = d.group;
                d.group->setFocusPolicy(Qt::NoFocus);
            }
            d.host.Attach(self, widget, WM_CTLCOLORBTN);
            return 0;
        }
        case WM_SETTEXT:
            Window::DefWindowProc(msg, wParam, lParam);
            if (d.button) d.button->setText(FromParam(lParam));
            if (d.group) d.group->setTitle(FromParam(lParam));
            return 1;
        case WM_GETDLGCODE:
            switch (d.type) {
                case BS_PUSHBUTTON:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    return DLGC_BUTTON | DLGC_RADIOBUTTON;
                case BS_GROUPBOX:
                    return DLGC_STATIC;
                default:
                    return DLGC_BUTTON;
            }
        case BM_GETCHECK:
            // Push buttons are not checkable and a group box has no button, so both report
            // BST_UNCHECKED.
            return d.button && d.button->isCheckable() && d.button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any value other than BST_CHECKED clears the check. setChecked does not emit clicked,
            // so the parent gets no BN_CLICKED for it.
            if (d.button && d.button->isCheckable()) d.button->setChecked(wParam == BST_CHECKED);
            return 0;
        case BM_CLICK:
            // click() emits clicked, so this takes the same path as a click by the user, radio
            // handling included.
            if (d.button && d.button->isEnabled()) d.button->click();
            return 0;
        default: {
            LResult result = 0;
            if (d.host.Default(msg, wParam, lParam, result)) {
                return result;
            }
            return Window::DefWindowProc(msg, wParam, lParam);
        }
    }
}

}  // namespace plat
