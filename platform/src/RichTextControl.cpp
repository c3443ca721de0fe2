/*
 * Presents a read-only rich text window by laying a QTextBrowser over it and translating edit
 * messages into operations on its document. A selection message only records a character range;
 * format messages turn that range into a text cursor and merge the formatting there. Link ranges
 * are kept in a separate list, which the event filter searches on left clicks to notify the
 * parent. Replacing the text clears the selection and the links, so ranges must be set after the
 * text they refer to.
 */
#include "platform/controls/RichTextControl.h"

#include "InputInternal.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QWidget>

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"

namespace plat {
namespace {

// A ColorRef keeps red in its lowest byte, unlike Qt's packed colours, so the channels are passed
// one by one.
QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

ColorRef ToColorRef(const QColor& c) { return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

}  // namespace

// A QObject so that it can be installed as the event filter on the browser's viewport.
struct RichTextControl::State : QObject {
    RichTextControl* owner = nullptr;
    QTextBrowser* browser = nullptr;
    // Stored as given, even beyond the text; Cursor fits it to the document at each use.
    CharRange selection;
    uint32_t eventMask = 0;
    CharFormat defaultFormat{CFM_COLOR, CFE_AUTOCOLOR, 0};
    // Half-open ranges that do not overlap, because Apply drops the older ones touched by a new
    // link.
    std::vector<CharRange> links;

    // Clamps a range to the text, with a negative cpMax meaning its end, so {0, -1} covers
    // everything. Qt counts a closing paragraph mark as a character, hence the minus 1: "hello"
    // counts 6 and ends at 5, and {2, 99} becomes 2 to 5.
    QTextCursor Cursor(const CharRange& range) const {
        QTextCursor cursor(browser->document());
        const int end = browser->document()->characterCount() - 1;
        const int from = std::clamp(range.cpMin, 0, end);
        const int to = range.cpMax < 0 ? end : std::clamp(range.cpMax, from, end);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        return cursor;
    }

    void Apply(QTextCursor cursor, const CharFormat& format) {
        QTextCharFormat f;
        if ((format.mask & CFM_BOLD) != 0)
            f.setFontWeight((format.effects & CFE_BOLD) != 0 ? QFont::Bold : QFont::Normal);
        if ((format.mask & CFM_COLOR) != 0) {
            if ((format.effects & CFE_AUTOCOLOR) != 0) {
                f.clearForeground();
            } else {
                f.setForeground(ToQColor(format.textColor));
            }
        }
        if ((format.mask & CFM_LINK) != 0) {
            const bool link = (format.effects & CFE_LINK) != 0;
            f.setAnchor(link);
            f.setFontUnderline(link);
            // Set after the colour step, so the link colour wins when one format asks for both.
            if (link) f.setForeground(browser->palette().color(QPalette::Link));
            const CharRange range{cursor.selectionStart(), cursor.selectionEnd()};
            // Two ranges overlap when each starts before the other ends: 3 to 8 is dropped for a
            // new 5 to 10, while 0 to 5 stays because it only touches.
            std::erase_if(links,
                          [&](const CharRange& r) { return r.cpMin < range.cpMax && range.cpMin < r.cpMax; });
            if (link && range.cpMin < range.cpMax) links.push_back(range);
        }
        // Merging changes only the properties set above and leaves the others in the range as they
        // were.
        cursor.mergeCharFormat(f);
    }

    void SetText(const std::u16string& text) {
        QString plain = QString::fromStdU16String(text);
        // Each line break becomes one character, so ranges must count it as one: in "a\r\nb" the b
        // is at position 2.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        browser->setPlainText(plain);
        links.clear();
        selection = {};
        // The new text starts without the default colour, so an explicit one is applied to all of
        // it again.
        if ((defaultFormat.effects & CFE_AUTOCOLOR) == 0)
            Apply(Cursor({0, -1}), {CFM_COLOR, 0, defaultFormat.textColor});
    }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Without ENM_LINK from the parent, clicks pass to the browser untouched.
        if (mouse->button() != Qt::LeftButton || (eventMask & ENM_LINK) == 0) return false;
        const QPoint at = mouse->position().toPoint();
        // The mouse position is relative to the visible part, while hitTest wants document
        // coordinates: y 10 with the view scrolled by 200 becomes 210.
        const QPointF inDocument(at.x() + browser->horizontalScrollBar()->value(),
                                 at.y() + browser->verticalScrollBar()->value());
        // An exact hit gives -1 for blank space, so a click beside the text is not taken for the
        // nearest character.
        const int position = browser->document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
        if (position < 0) return false;
        for (const CharRange& link : links) {
            if (position >= link.cpMin && position < link.cpMax) {
                const Hwnd self = owner->GetHwnd();
                EnLink notice;
                notice.hdr = {self, uintptr_t(GetDlgCtrlID(self)), EN_LINK};
                notice.msg = type == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                notice.lParam = MakeLParam(at.x(), at.y());
                // The range is copied and the loop left right after sending, because the parent's
                // handler may change the text or formats and with them the list being walked.
                notice.chrg = link;
                SendMessage(GetParent(self), WM_NOTIFY, WParam(notice.hdr.idFrom), LParam(&notice));
                // Returning true keeps the click from the browser.
                return true;
            }
        }
        return false;
    }
};

RichTextControl::RichTextControl() : m_state(std::make_unique<State>()) { m_state->owner = this; }

RichTextControl::~RichTextControl() = default;

bool RichTextControl::ProcessWindowMessage(Hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                           uint32_t mapId) {
    if (mapId != 0) return false;
    State& s = *m_state;
    if (msg == WM_CREATE) {
        s.browser = new QTextBrowser(WidgetOf(GetHwnd()));
        s.browser->setReadOnly(true);
        // Keeps the browser from following a link by itself; the parent decides what a click does.
        s.browser->setOpenLinks(false);
        s.browser->setGeometry(0, 0, GetClientRect(GetHwnd()).right, GetClientRect(GetHwnd()).bottom);
        s.browser->viewport()->installEventFilter(&s);
        s.browser->show();
        s.SetText(GetWindowText(GetHwnd()));
        // Reported as not handled, so that creation goes on as usual.
        return false;
    }
    // Before WM_CREATE there is no browser, so messages take their default course.
    if (s.browser == nullptr) return false;
    switch (msg) {
        // Input reaches the window first; what it leaves to the default goes on to the text browser,
        // whose own filter reports clicks on links.
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN:
        case WM_KEYUP:
            detail::DeliverCurrent(GetHwnd());
            result = 0;
            return true;
        case WM_SIZE:
            s.browser->setGeometry(0, 0, GetXLParam(lParam), GetYLParam(lParam));
            return false;
        case WM_SETTEXT: {
            // The default handling stores the new text first; GetWindowText then reads it back for
            // the browser.
            result = DefWindowProc(msg, wParam, lParam);
            s.SetText(GetWindowText(GetHwnd()));
            return true;
        }
        case EM_EXSETSEL: {
            const auto* range = reinterpret_cast<const CharRange*>(lParam);
            if (range != nullptr) s.selection = *range;
            const QTextCursor cursor = s.Cursor(s.selection);
            // Answers with the end actually used, which may be less than what was asked for. A
            // null range leaves the selection as it was and still reports its end.
            result = cursor.selectionEnd();
            return true;
        }
        case EM_SETCHARFORMAT: {
            const auto* format = reinterpret_cast<const CharFormat*>(lParam);
            result = 0;
            if (format == nullptr) return true;
            // The selection flag is tested first and wins if both are set. With neither, the
            // format becomes the default, of which only the colour is used.
            if ((wParam & SCF_SELECTION) != 0) {
                s.Apply(s.Cursor(s.selection), *format);
            } else if ((wParam & SCF_ALL) != 0) {
                s.Apply(s.Cursor({0, -1}), *format);
            } else {
                if ((format->mask & CFM_COLOR) != 0) {
                    // Only the automatic-colour bit is taken over; the other default effects stay.
                    s.defaultFormat.effects =
                        (s.defaultFormat.effects & ~CFE_AUTOCOLOR) | (format->effects & CFE_AUTOCOLOR);
                    s.defaultFormat.textColor = format->textColor;
                    QPalette palette = s.browser->palette();
                    // The palette colours text that has no colour of its own. A
                    // default-constructed palette supplies the application's standard colour for
                    // the automatic case.
                    palette.setColor(QPalette::Text, (format->effects & CFE_AUTOCOLOR) != 0
                                                         ? QPalette().color(QPalette::Text)
                                                         : ToQColor(format->textColor));
                    s.browser->setPalette(palette);
                }
            }
            result = 1;
            return true;
        }
        case EM_GETCHARFORMAT: {
            auto* format = reinterpret_cast<CharFormat*>(lParam);
            if (format == nullptr) return true;
            if ((wParam & SCF_SELECTION) != 0) {
                // Qt reports the character before the cursor position, here the end of the range,
                // so a mixed selection is described by its last character.
                const QTextCharFormat f = s.Cursor(s.selection).charFormat();
                format->mask = CFM_BOLD | CFM_LINK | CFM_COLOR;
                format->effects = (f.fontWeight() >= QFont::Bold ? CFE_BOLD : 0) |
                                  (f.isAnchor() ? CFE_LINK : 0) |
                                  (f.hasProperty(QTextFormat::ForegroundBrush) ? 0 : CFE_AUTOCOLOR);
                format->textColor = ToColorRef(f.foreground().color());
            } else {
                *format = s.defaultFormat;
            }
            result = format->mask;
            return true;
        }
        case EM_SETEVENTMASK:
            // The old mask is returned so that a caller can restore it; its ENM_LINK bit switches
            // the link notices in eventFilter.
            result = LResult(s.eventMask);
            s.eventMask = uint32_t(lParam);
            return true;
        case EM_SETBKGNDCOLOR: {
            QPalette palette = s.browser->palette();
            // A nonzero wParam asks for the standard background, and the colour in lParam is then
            // ignored.
            palette.setColor(QPalette::Base,
                             wParam != 0 ? QPalette().color(QPalette::Base) : ToQColor(ColorRef(lParam)));
            s.browser->setPalette(palette);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace plat
