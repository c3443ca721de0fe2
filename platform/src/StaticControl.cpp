/*
 * Backs a static text window with a word-wrapping QLabel. WM_CREATE builds the label from the
 * initial text and the window style, then attaches it to the window. Later text changes go to the
 * base class first and are then mirrored into the label.
 */
#include "platform/controls/StaticControl.h"

#include <QLabel>
#include <QPointer>

#include "ControlText.h"
#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"

namespace plat {

struct StaticControl::Impl {
    NativeHost host;
    QPointer<QLabel> label;
};

StaticControl::StaticControl() : m_impl(std::make_unique<Impl>()) {}
StaticControl::~StaticControl() = default;

namespace {

// The label shows the text without its access-key marks, as a dialog's labels do, unless the
// style asks for the marks.
QString Shown(Hwnd hwnd, const QString& text) {
    // The style is read anew on each call, so a text set later follows SS_NOPREFIX as it stands
    // then.
    return uint32_t(GetWindowLong(hwnd, GWL_STYLE)) & SS_NOPREFIX ? text : WithoutPrefixes(text);
}

}  // namespace

LResult StaticControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    switch (msg) {
        case WM_CREATE: {
            // The masked bits hold one value, not a set of flags, hence the == tests below.
            const uint32_t type = uint32_t(GetWindowLong(GetHwnd(), GWL_STYLE)) & SS_TYPEMASK;
            d.label = new QLabel(Shown(GetHwnd(), InitialText(*this)));
            d.label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                                   : type == SS_RIGHT ? Qt::AlignRight
                                                      : Qt::AlignLeft) |
                                  Qt::AlignTop);
            d.label->setWordWrap(true);
            d.host.Attach(GetHwnd(), d.label, WM_CTLCOLORSTATIC);
            return 0;
        }
        case WM_SETTEXT:
            Window::DefWindowProc(msg, wParam, lParam);
            // The QPointer is null before WM_CREATE and after Qt has deleted the label.
            if (d.label) d.label->setText(Shown(GetHwnd(), FromParam(lParam)));
            return 1;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return Window::DefWindowProc(msg, wParam, lParam);
    }
}

}  // namespace plat
