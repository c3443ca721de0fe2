/*
 * Implements the edit window class on top of a Qt text widget. WM_CREATE picks the widget, either
 * an adopted line edit, a new QPlainTextEdit for ES_MULTILINE or a new QLineEdit, and attaches it
 * to the NativeHost. After that DefWindowProc answers text, selection and edit messages from
 * whichever of line and multi is set, and the widget's textChanged signal comes back as EN_CHANGE.
 * Messages not handled here go to the host first and then to the base Window.
 */
#include "platform/controls/EditControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "ControlText.h"
#include "EditControlAccess.h"
#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat {

struct EditControl::Impl {
    NativeHost host;
    // At most one of line and multi is set. QPointer turns null when Qt deletes the widget, so the
    // tests before each use also cover a widget that has gone, and Text then returns an empty
    // string.
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> multi;
    // Stays set across WM_CREATE, unlike line and multi, which are cleared there.
    QPointer<QLineEdit> adopted;
    // Holds a meaningful value only while hasFormatRect is true.
    Rect formatRect;
    bool hasFormatRect = false;

    QString Text() const {
        if (line) return line->text();
        if (multi) return multi->toPlainText();
        return {};
    }
    // ES_UPPERCASE and ES_LOWERCASE hold for text the program sets as well as typed text.
    void SetText(QString text, uint32_t style) {
        if (style & ES_UPPERCASE) text = text.toUpper();
        if (style & ES_LOWERCASE) text = text.toLower();
        if (line) line->setText(text);
        if (multi) multi->setPlainText(text);
    }
    // Returns start and end with start never above end; without a selection both are the caret
    // position.
    std::pair<int, int> Selection() const {
        if (line) {
            // QLineEdit reports a selection start of -1 when nothing is selected, so the caret
            // position has to be asked for separately.
            if (!line->hasSelectedText()) {
                return {line->cursorPosition(), line->cursorPosition()};
            }
            const int start = line->selectionStart();
            return {start, start + line->selectionLength()};
        }
        if (multi) {
            const QTextCursor c = multi->textCursor();
            return {c.selectionStart(), c.selectionEnd()};
        }
        return {0, 0};
    }
    void Select(int start, int end) {
        const int length = int(Text().size());
        if (start < 0) {
            // Only the selection goes; the caret stays.
            if (line) line->deselect();
            if (multi) {
                QTextCursor c = multi->textCursor();
                c.clearSelection();
                multi->setTextCursor(c);
            }
            return;
        }
        // An end of -1 means the end of the text: (0, -1) on five characters selects 0 to 5.
        // Positions past the end are cut back, so (9, 9) becomes a caret at 5.
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
        // An end below start selects backwards: (4, 1) passes a length of -3, which QLineEdit
        // accepts.
        if (line) line->setSelection(start, end - start);
        if (multi) {
            QTextCursor c = multi->textCursor();
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            multi->setTextCursor(c);
        }
    }
};

// Only stores the pointer. WM_CREATE then prefers it to building a widget, even if the style asks
// for ES_MULTILINE.
void EditControlAccess::Adopt(EditControl& edit, QLineEdit* lineEdit) { edit.m_impl->adopted = lineEdit; }

EditControl::EditControl() : m_impl(std::make_unique<Impl>()) {}

EditControl::~EditControl() = default;

// The text given to Create, kept by the window before the widget existed.
QString InitialText(Window& window) {
    // The calls name Window::DefWindowProc explicitly, because the override in EditControl would
    // read the new widget, which has not been given the text yet. The extra character is room for
    // the terminator: five characters need a buffer of six, and the resize to the returned count
    // drops it again.
    std::u16string text(size_t(window.Window::DefWindowProc(WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
    text.resize(size_t(window.Window::DefWindowProc(WM_GETTEXT, text.size(), LParam(text.data()))));
    return QString::fromStdU16String(text);
}

LResult EditControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    const Hwnd self = GetHwnd();
    // Read afresh for each message, so a style changed through SetWindowLong affects the next
    // WM_CHAR.
    const uint32_t style = uint32_t(GetWindowLong(self, GWL_STYLE));
    switch (msg) {
        case WM_CREATE: {
            // An object's next window starts afresh, whatever kind its last one was.
            d.line = nullptr;
            d.multi = nullptr;
            d.hasFormatRect = false;
            QWidget* widget;
            if (d.adopted) {
                d.line = d.adopted;
                widget = d.line;
            } else if (style & ES_MULTILINE) {
                d.multi = new QPlainTextEdit;
                // Either horizontal style turns wrapping off, but only WS_HSCROLL also brings a
                // scroll bar.
                d.multi->setLineWrapMode((style & WS_HSCROLL) || (style & ES_AUTOHSCROLL)
                                             ? QPlainTextEdit::NoWrap
                                             : QPlainTextEdit::WidgetWidth);
                d.multi->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
                d.multi->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                           : Qt::ScrollBarAlwaysOff);
                d.multi->setReadOnly(style & ES_READONLY);
                d.multi->setTabChangesFocus(false);
                // The host is the connection's context object, so the connection ends with the
                // host and the lambda cannot run after that.
                QObject::connect(d.multi, &QPlainTextEdit::textChanged, &d.host,
                                 [this] { m_impl->host.Notify(EN_CHANGE); });
                widget = d.multi;
            } else {
                d.line = new QLineEdit;
                widget = d.line;
            }
            if (d.line) {
                // An adopted line edit keeps the frame setting it came with.
                if (!d.adopted) {
                    d.line->setFrame((GetWindowLong(self, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ||
                                     (style & WS_BORDER));
                }
                d.line->setReadOnly(style & ES_READONLY);
                if (style & ES_PASSWORD) d.line->setEchoMode(QLineEdit::Password);
                if (style & ES_CENTER) d.line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                if (style & ES_RIGHT) d.line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                QObject::connect(d.line, &QLineEdit::textChanged, &d.host,
                                 [this] { m_impl->host.Notify(EN_CHANGE); });
            }
            d.host.Attach(self, widget, WM_CTLCOLOREDIT, nullptr, !d.adopted);
            // textChanged is already connected at this point, so filling in the initial text runs
            // its handler; the scope has to be open before SetText and lasts until the return.
            NativeHost::QuietScope quiet(d.host);
            d.SetText(InitialText(*this), style);
            return 0;
        }
        case WM_SETTEXT:
            // The base window gets the text as passed in, while the widget's copy goes through the
            // case styles in SetText.
            Window::DefWindowProc(msg, wParam, lParam);
            d.SetText(FromParam(lParam), style);
            if (d.line) d.line->setModified(false);
            return 1;
        case WM_GETTEXTLENGTH:
            return LResult(d.Text().size());
        case WM_GETTEXT:
            return CopyOut(d.Text(), wParam, lParam);
        case WM_CHAR: {
            char16_t ch = char16_t(wParam);
            // Codes below 0x20, such as backspace (8), are not dropped here; the widget has its
            // own read-only setting.
            if ((style & ES_READONLY) && ch >= 0x20) {
                return 0;
            }
            if (ch == u'\t' && !(style & ES_MULTILINE)) {
                return 0;
            }
            // With ES_NUMBER a typed 'a' or '-' is dropped, while backspace passes because it is
            // below 0x20. Text set by WM_SETTEXT or EM_REPLACESEL does not come through this
            // check.
            if ((style & ES_NUMBER) && ch >= 0x20 && (ch < u'0' || ch > u'9')) {
                return 0;
            }
            if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
                const QChar c(ch);
                ch = (style & ES_UPPERCASE) ? c.toUpper().unicode() : c.toLower().unicode();
            }
            d.host.DeliverChar(ch);
            return 0;
        }
        case WM_GETDLGCODE: {
            LResult code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // In a dialog, Return normally goes to the default button. Asking for all keys only
            // when the key in question is Return lets it start a new line, while Tab and Escape
            // stay with the dialog.
            if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && wParam == VK_RETURN) {
                code |= DLGC_WANTALLKEYS;
            }
            return code;
        }
        case WM_SETFOCUS:
            d.host.Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            d.host.Notify(EN_KILLFOCUS);
            return 0;
        case EM_GETSEL: {
            const auto [start, end] = d.Selection();
            // Either pointer may be null; the positions are also packed into the return value.
            if (auto* p = reinterpret_cast<uint32_t*>(wParam)) *p = uint32_t(start);
            if (auto* p = reinterpret_cast<uint32_t*>(lParam)) *p = uint32_t(end);
            return MakeLParam(start, end);
        }
        case EM_SETSEL:
            // Going through intptr_t keeps a start of -1 negative, which Select takes as a request
            // to drop the selection.
            d.Select(int(intptr_t(wParam)), int(lParam));
            return 0;
        case EM_REPLACESEL:
            // Both insert calls replace the selected text, or insert at the caret if nothing is
            // selected.
            if (d.line) d.line->insert(FromParam(lParam));
            if (d.multi) d.multi->insertPlainText(FromParam(lParam));
            return 0;
        case EM_SCROLLCARET:
            if (d.multi) d.multi->ensureCursorVisible();
            return 1;
        case EM_SETRECT:
        case EM_SETRECTNP: {
            if (const auto* r = reinterpret_cast<const Rect*>(lParam)) {
                // Kept exactly as given, so EM_GETRECT returns the caller's rectangle even where
                // the margins below are clamped.
                d.formatRect = *r;
                d.hasFormatRect = true;
                // The rectangle becomes distances from the client edges: in a client of 200 by 24,
                // (4, 2, 190, 22) gives margins of 4, 2, 10 and 2.
                const Rect client = GetClientRect(self);
                // A single line stays in the middle of the field; a rectangle reaching above or
                // below the window moves it no further.
                const QMargins margins(r->left, std::max(0, r->top), std::max(0, client.right - r->right),
                                       std::max(0, client.bottom - r->bottom));
                if (d.line) d.line->setTextMargins(margins);
                // A text document has one margin for all sides, so the larger of left and top is
                // used.
                if (d.multi) d.multi->document()->setDocumentMargin(std::max(r->left, r->top));
            }
            return 0;
        }
        case EM_GETRECT: {
            // Until a rectangle has been set, the answer is the whole client area.
            if (auto* r = reinterpret_cast<Rect*>(lParam)) {
                *r = d.hasFormatRect ? d.formatRect : GetClientRect(self);
            }
            return 0;
        }
        case EM_LIMITTEXT:
            // Zero selects the default of 32767; larger counts are capped because setMaxLength
            // takes an int.
            if (d.line) d.line->setMaxLength(wParam == 0 ? 32767 : int(std::min<WParam>(wParam, 0x7FFFFFFF)));
            return 0;
        case EM_SETREADONLY:
            // The style bit and the widget must change together, since WM_CHAR tests the style and
            // the widget follows its own flag.
            SetWindowLong(self, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
            if (d.line) d.line->setReadOnly(wParam != 0);
            if (d.multi) d.multi->setReadOnly(wParam != 0);
            return 1;
        case EM_GETMODIFY:
            if (d.line) return d.line->isModified();
            return d.multi ? d.multi->document()->isModified() : 0;
        case EM_SETMODIFY:
            if (d.line) d.line->setModified(wParam != 0);
            if (d.multi) d.multi->document()->setModified(wParam != 0);
            return 0;
        case EM_GETLINECOUNT:
            return d.multi ? d.multi->document()->blockCount() : 1;
        case EM_GETFIRSTVISIBLELINE:
            // The point is in viewport coordinates, so (0, 0) finds the block at the top of the
            // visible text.
            return d.multi ? d.multi->cursorForPosition(QPoint(0, 0)).blockNumber() : 0;
        default: {
            LResult result = 0;
            // The result counts only when the host returns true; otherwise the base window
            // decides.
            if (d.host.Default(msg, wParam, lParam, result)) {
                return result;
            }
            return Window::DefWindowProc(msg, wParam, lParam);
        }
    }
}

}  // namespace plat
