#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// The Qt widget behind a native control: it fills the control's window, takes its focus, follows
// its size, asks the parent for colours before it paints, and gets the input the window's own
// handlers left to the default answer.
class NativeHost : public QObject {
public:
    // inner goes into the window's widget unless it lives elsewhere already (the edit of a combo
    // box); focus is the widget that takes the keyboard (inner when null).
    void Attach(Hwnd hwnd, QWidget* inner, MsgId ctlColorMsg, QWidget* focus = nullptr, bool reparent = true);
    QWidget* Inner() const { return m_inner; }
    Hwnd GetHwnd() const { return m_hwnd; }

    // The default answers every native control shares (input handed to the widget, enabling);
    // true when msg was one of them.
    bool Default(MsgId msg, WParam wParam, LParam lParam, LResult& result);
    // WM_CHAR's default: the character typed (or the one a handler put in its place) to the widget.
    void DeliverChar(char16_t ch);
    // WM_COMMAND to the parent with this notification code.
    void Notify(uint16_t code) const;

    // Changes the layer makes itself send no notification.
    bool Quiet() const { return m_quiet > 0; }
    struct QuietScope {
        explicit QuietScope(NativeHost& host) : m_host(host) { ++m_host.m_quiet; }
        ~QuietScope() { --m_host.m_quiet; }
        NativeHost& m_host;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AskColors();

    Hwnd m_hwnd;
    QPointer<QWidget> m_inner;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_outer;
    MsgId m_ctlColorMsg = 0;
    int m_quiet = 0;
    bool m_clickFocus = false;
};

}  // namespace plat
