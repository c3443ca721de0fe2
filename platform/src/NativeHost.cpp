#include "NativeHost.h"

#include "GdiObjects.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include "InputInternal.h"
#include "platform/controls/ControlColor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/drawing/Surface.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

void NativeHost::Attach(Hwnd hwnd, QWidget* inner, MsgId ctlColorMsg, QWidget* focus, bool reparent) {
    m_hwnd = hwnd;
    m_inner = inner;
    m_focus = focus ? focus : inner;
    m_ctlColorMsg = ctlColorMsg;
    m_outer = WidgetOf(hwnd);
    if (reparent && m_outer) {
        inner->setParent(m_outer);
        inner->setGeometry(m_outer->rect());
        inner->show();
        m_outer->setFocusProxy(m_focus);
        // The widget draws the control; where it leaves pixels out (a label, a check box) the
        // parent shows through instead of the window's own surface.
        m_outer->setAttribute(Qt::WA_OpaquePaintEvent, false);
        m_outer->setAttribute(Qt::WA_NoSystemBackground, false);
        m_outer->installEventFilter(this);
    } else {
        detail::TagWidget(inner, hwnd);
    }
    inner->installEventFilter(this);
    // A click focuses the control in its default answer to the button message, as the program
    // expects, not before its handlers see the click.
    const auto noClickFocus = [this](QWidget* w) {
        if (w->focusPolicy() & Qt::ClickFocus) {
            m_clickFocus = true;
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::ClickFocus));
        }
    };
    noClickFocus(inner);
    for (QWidget* w : inner->findChildren<QWidget*>()) {
        noClickFocus(w);
    }
}

bool NativeHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_outer && event->type() == QEvent::Paint) {
        return true;
    }
    if (watched == m_outer && event->type() == QEvent::Resize && m_inner) {
        m_inner->setGeometry(m_outer->rect());
    } else if (watched == m_inner && event->type() == QEvent::Paint) {
        AskColors();
    }
    return false;
}

void NativeHost::AskColors() {
    if (!m_ctlColorMsg || !m_inner) {
        return;
    }
    // A parent that does not answer leaves the control its own palette.
    const ControlColors colors = ControlColor::Ask(m_hwnd, m_ctlColorMsg);
    if (!colors.answered || !m_inner) {
        return;
    }
    QPalette palette = m_inner->palette();
    palette.setColor(QPalette::Text, ToQColor(colors.text));
    palette.setColor(QPalette::WindowText, ToQColor(colors.text));
    palette.setColor(QPalette::ButtonText, ToQColor(colors.text));
    palette.setColor(QPalette::Base, ToQColor(colors.brushColor));
    // An edit's frame is drawn from the window colour: it keeps its own, so that a field whose
    // background is the dialog's still shows where it is.
    if (m_ctlColorMsg != WM_CTLCOLOREDIT) palette.setColor(QPalette::Window, ToQColor(colors.brushColor));
    palette.setColor(QPalette::Button, ToQColor(colors.brushColor));
    if (palette != m_inner->palette()) {
        m_inner->setPalette(palette);
    }
}

bool NativeHost::Default(MsgId msg, WParam wParam, LParam, LResult& result) {
    result = 0;
    switch (msg) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            // A key that brings a character goes to the widget with WM_CHAR.
            const detail::CurrentInput* c = detail::Current();
            if (c && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && !c->chars.isEmpty()) {
                return true;
            }
            detail::DeliverCurrent(m_hwnd);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (m_clickFocus) {
                const Hwnd focus = GetFocus();
                if (focus != m_hwnd && !IsChild(m_hwnd, focus)) {
                    SetFocus(m_hwnd);
                }
            }
            detail::DeliverCurrent(m_hwnd);
            return true;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            detail::DeliverCurrent(m_hwnd);
            return true;
        case WM_CHAR:
        case WM_SYSCHAR:
            DeliverChar(char16_t(wParam));
            return true;
        case WM_SETFONT:
            // The widget shows the font; the window still keeps the handle for WM_GETFONT.
            if (const auto font = Fonts().Find(HFont::FromParam(wParam)); font && m_inner) {
                m_inner->setFont(font->font);
            }
            return false;
        default:
            return false;
    }
}

void NativeHost::DeliverChar(char16_t ch) {
    detail::CurrentInput* c = detail::Current();
    if (c && c->hwnd == m_hwnd && !c->chars.isEmpty()) {
        if (!c->delivered && c->chars[0].unicode() == ch) {
            detail::DeliverCurrent(m_hwnd);
            return;
        }
        if (c->delivered && c->chars.contains(QChar(ch))) {
            return;  // the rest of the text the original event carried
        }
    }
    if (!m_focus) {
        return;
    }
    Qt::Key key = Qt::Key_unknown;
    switch (ch) {
        case u'\b':
            key = Qt::Key_Backspace;
            break;
        case u'\r':
            key = Qt::Key_Return;
            break;
        case u'\t':
            key = Qt::Key_Tab;
            break;
        default:
            if (ch < 0x20) {
                return;
            }
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(ch)));
    detail::DeliverKey(m_focus, press);
}

void NativeHost::Notify(uint16_t code) const {
    if (Quiet()) {
        return;
    }
    const Hwnd parent = GetParent(m_hwnd);
    SendMessage(parent, WM_COMMAND, MakeWParam(GetDlgCtrlID(m_hwnd), code), m_hwnd.ToLParam());
}

}  // namespace plat
