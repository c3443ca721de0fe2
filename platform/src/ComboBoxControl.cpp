/*
 * Backs a combo box window with a QComboBox and answers the CB_ messages from it. What the user
 * does travels from the widget's overrides and signals to the parent as CBN_ notifications, while
 * changes of entries or selection by message run inside a QuietScope of the host and bring
 * lastIndex up to date. Editable styles also get an EditControl window standing for the widget's
 * line edit, whose EN_ codes are translated into CBN_ codes.
 */
#include "platform/controls/ComboBoxControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "ControlText.h"
#include "EditControlAccess.h"
#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/controls/EditControl.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"

namespace plat {

namespace {

// Reports the opening and closing of the list, and whether an entry was picked in it.
class HostedComboBox : public QComboBox {
public:
    std::function<void()> onDropDown;
    // The row picked in the list, -1 when it was dismissed.
    std::function<void(int picked)> onCloseUp;

    void showPopup() override {
        // Called before the popup is built, so entries the parent adds on CBN_DROPDOWN are already
        // in the list when it opens.
        if (onDropDown) onDropDown();
        m_picked = -1;
        QComboBox::showPopup();
        // Ahead of the filters of Qt's list container, which closes the list on a pick.
        view()->viewport()->installEventFilter(this);
        // Qt drops an earlier installation of the same filter first, so reopening the list adds no
        // duplicate and puts this filter in front again.
        view()->installEventFilter(this);
        m_open = true;
    }
    void hidePopup() override {
        // Both members are cleared before the callback, so each opening is reported closed once,
        // even if hidePopup is called again from within.
        const bool wasOpen = m_open;
        m_open = false;
        QComboBox::hidePopup();
        const int picked = m_picked;
        m_picked = -1;
        if (wasOpen && onCloseUp) onCloseUp(picked);
    }
    bool IsOpen() const { return m_open; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt's container takes these after us: it closes the list and then takes the entry. Enter
        // comes as a shortcut override first.
        if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
            // A release beside the entries gives an invalid index, whose row of -1 counts as
            // dismissed.
            m_picked = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        } else if (watched == view() &&
                   (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys leave the -1 from showPopup, so closing with Escape reports no pick.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) m_picked = view()->currentIndex().row();
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    bool m_open = false;
    int m_picked = -1;
};

}  // namespace

struct ComboBoxControl::Impl {
    NativeHost host;
    QPointer<HostedComboBox> box;
    std::unique_ptr<EditControl> edit;
    // -1 until CB_SETITEMHEIGHT gives a height.
    int itemHeight = -1;
    // The selection last reported to the parent or set by message; currentIndexChanged is passed
    // on only when its index differs from this.
    int lastIndex = -1;
    // While the list closes on a pick, the entry Qt selects only afterwards: the parent asks for
    // the selection and the text in CBN_SELENDOK and CBN_CLOSEUP, as of the standard control.
    int picked = -1;

    // The window is as tall as its selection field, as a standard combo box is; the height the
    // program asks for is the room of the list, kept to give back when the field grows.
    int requestedHeight = -1;
    // Set while FitHeight resizes the window. Without it the WM_SIZE this causes would store the
    // fitted height as the requested one, and the room for the list would be forgotten.
    bool fitting = false;

    // A set item height of 20 makes a field of 26; without one the widget's size hint decides.
    int FieldHeight() const { return itemHeight >= 0 ? itemHeight + 6 : box ? box->sizeHint().height() : 0; }
    void FitHeight(Hwnd self) {
        if (fitting || !box || requestedHeight < 0) {
            return;
        }
        const Rect r = GetClientRect(self);
        // With 200 requested and a field of 26 the window becomes 26 high; with only 15 requested
        // it stays at 15.
        const int want = std::min(requestedHeight, FieldHeight());
        if (r.Height() == want) {
            return;
        }
        fitting = true;
        SetWindowPos(self, {}, 0, 0, r.Width(), want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        fitting = false;
    }

    int CurrentIndex() const { return picked >= 0 ? picked : box ? box->currentIndex() : -1; }
    QString CurrentText() const {
        return picked >= 0 && box ? box->itemText(picked) : box ? box->currentText() : QString();
    }
};

ComboBoxControl::ComboBoxControl() : m_impl(std::make_unique<Impl>()) {}
// The edit control goes first, while the host and the widget whose line edit it uses are still
// whole.
ComboBoxControl::~ComboBoxControl() { m_impl->edit.reset(); }

// The rectangles are worked out from the client size, not asked from Qt. A client area of 100 by
// 26 gives the button {82, 0, 100, 26} and the item {2, 2, 80, 24}; one narrower than 18 is all
// button.
bool GetComboBoxInfo(Hwnd combo, ComboBoxInfo* info) {
    auto* c = dynamic_cast<ComboBoxControl*>(WindowFromHandle(combo));
    if (!c || !info) {
        return false;
    }
    *info = {};
    info->hwndCombo = combo;
    const Rect client = GetClientRect(combo);
    const int button = std::min(client.Width(), 18);
    info->rcItem = {2, 2, client.right - button - 2, client.bottom - 2};
    info->rcButton = {client.right - button, 0, client.right, client.bottom};
    info->hwndItem = GetWindow(combo, GW_CHILD);
    return true;
}

LResult ComboBoxControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    const Hwnd self = GetHwnd();
    const uint32_t style = uint32_t(GetWindowLong(self, GWL_STYLE));
    // Null before WM_CREATE and after Qt has deleted the widget, which is why the cases test it.
    QComboBox* box = d.box;
    const auto count = [&] { return box ? box->count() : 0; };
    switch (msg) {
        case WM_CREATE: {
            // An object's next window starts afresh, whatever kind its last one was.
            d.edit.reset();
            d.itemHeight = -1;
            d.lastIndex = -1;
            d.picked = -1;
            d.requestedHeight = -1;
            d.box = new HostedComboBox;
            box = d.box;
            // The low two style bits hold the kind: simple and drop-down boxes can be typed in, a
            // drop-down list cannot.
            const bool editable = (style & 3) == CBS_DROPDOWN || (style & 3) == CBS_SIMPLE;
            box->setEditable(editable);
            // By default Qt would add typed text to the list on Enter.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMaxVisibleItems(12);
            d.host.Attach(self, box, WM_CTLCOLOREDIT);
            d.box->onDropDown = [this] { m_impl->host.Notify(CBN_DROPDOWN); };
            d.box->onCloseUp = [this](int picked) {
                // The notifications may end the window and this object's use of it.
                const Hwnd self = GetHwnd();
                m_impl->picked = picked;
                m_impl->host.Notify(picked >= 0 ? CBN_SELENDOK : CBN_SELENDCANCEL);
                if (plat::IsWindow(self)) m_impl->host.Notify(CBN_CLOSEUP);
                m_impl->picked = -1;
            };
            QObject::connect(box, &QComboBox::currentIndexChanged, &d.host, [this](int index) {
                if (index != m_impl->lastIndex) {
                    // Stored before the parent is told, so a selection change made in its handler
                    // is compared with the new index.
                    m_impl->lastIndex = index;
                    m_impl->host.Notify(CBN_SELCHANGE);
                }
            });
            if (editable) {
                d.edit = std::make_unique<EditControl>();
                // The line edit exists only because setEditable(true) ran above; on a drop-down
                // list lineEdit() would be null.
                EditControlAccess::Adopt(*d.edit, box->lineEdit());
                uint32_t editStyle = WS_CHILD | ES_AUTOHSCROLL;
                if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
                if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
                d.edit->Create(self, GetClientRect(self), {}, editStyle, 0, 1001);
                // The line edit shows itself inside the combo box; the edit window only stands for it.
                SetWindowLong(d.edit->GetHwnd(), GWL_STYLE, intptr_t(editStyle | WS_VISIBLE));
            }
            return 0;
        }
        case WM_COMMAND:
            // Only the box's own edit window is translated here, and its other codes are
            // swallowed; commands from elsewhere go to the base window.
            if (d.edit && Hwnd::FromParam(WParam(lParam)) == d.edit->GetHwnd()) {
                switch (HiWord(wParam)) {
                    case EN_CHANGE:
                        // Setting the text by message changes the edit field too, and that must
                        // not look like typing.
                        if (!d.host.Quiet()) d.host.Notify(CBN_EDITCHANGE);
                        break;
                    case EN_SETFOCUS:
                        d.host.Notify(CBN_SETFOCUS);
                        break;
                    case EN_KILLFOCUS:
                        d.host.Notify(CBN_KILLFOCUS);
                        break;
                    default:
                        break;
                }
                return 0;
            }
            return Window::DefWindowProc(msg, wParam, lParam);
        case WM_CTLCOLOREDIT:
            // The parent colours the edit field too.
            return SendMessage(GetParent(self), msg, wParam, lParam);
        case WM_SETFOCUS:
            // With an edit field the focus moves on to it and CBN_SETFOCUS follows from its
            // EN_SETFOCUS; notifying here as well would report it twice.
            if (d.edit) {
                SetFocus(d.edit->GetHwnd());
            } else {
                d.host.Notify(CBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            // With an edit field this may just be the focus passing to it, so only EN_KILLFOCUS
            // counts.
            if (!d.edit) d.host.Notify(CBN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            NativeHost::QuietScope quiet(d.host);
            if (box && box->isEditable()) {
                box->setEditText(FromParam(lParam));
                return 1;
            }
            // Without an edit field the box can only show one of its entries. findText compares
            // case-sensitively by default, unlike the CB_FINDSTRING messages.
            const int index = box ? box->findText(FromParam(lParam)) : -1;
            if (index < 0) return CB_ERR;
            // Set ahead of the widget, so the signal handler finds the index unchanged and stays
            // silent.
            d.lastIndex = index;
            box->setCurrentIndex(index);
            return 1;
        }
        case WM_GETTEXTLENGTH:
            return LResult(d.CurrentText().size());
        case WM_GETTEXT:
            return box ? CopyOut(d.CurrentText(), wParam, lParam) : 0;
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            if (!box) return CB_ERR;
            const QString text = FromParam(lParam);
            // A negative position appends; one beyond the end is refused below.
            int index = msg == CB_INSERTSTRING && intptr_t(wParam) >= 0 ? int(wParam) : count();
            // Only CB_ADDSTRING sorts; CB_INSERTSTRING keeps the given position even with
            // CBS_SORT. "Banana" added to "apple" and "cherry" goes to index 1, and a text equal
            // to an existing one lands behind it.
            if (msg == CB_ADDSTRING && (style & CBS_SORT)) {
                index = 0;
                while (index < count() && box->itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
                    ++index;
            }
            if (index > count()) return CB_ERR;
            NativeHost::QuietScope quiet(d.host);
            // Where the selected entry sits after the insertion: with 2 selected, inserting at 1
            // moves it to 3 and inserting at 3 leaves it at 2. No selection, -1, stays -1.
            const int previous = d.lastIndex < index ? d.lastIndex : d.lastIndex + 1;
            // Kept because setting the current index below overwrites what the user has typed.
            const QString editText = box->currentText();
            box->insertItem(index, text);
            if (box->currentIndex() != previous) {
                // Qt selects the first entry of an empty list on its own; the program did not ask.
                box->setCurrentIndex(previous);
                if (box->isEditable()) box->setEditText(editText);
            }
            d.lastIndex = box->currentIndex();
            return index;
        }
        case CB_DELETESTRING: {
            if (!box || int(wParam) >= count()) return CB_ERR;
            NativeHost::QuietScope quiet(d.host);
            box->removeItem(int(wParam));
            // Qt may move the current index when an entry goes, so the new one is taken over as
            // already known.
            d.lastIndex = box->currentIndex();
            return count();
        }
        case CB_RESETCONTENT: {
            NativeHost::QuietScope quiet(d.host);
            if (box) box->clear();
            d.lastIndex = -1;
            return 0;
        }
        case CB_GETCOUNT:
            return count();
        case CB_GETCURSEL:
            return d.CurrentIndex() >= 0 ? d.CurrentIndex() : CB_ERR;
        case CB_SETCURSEL: {
            if (!box) return CB_ERR;
            // Any index outside the list clears the selection and returns CB_ERR, also when the
            // caller passed -1 for that very purpose.
            const int index = intptr_t(wParam) < 0 || int(wParam) >= count() ? -1 : int(wParam);
            NativeHost::QuietScope quiet(d.host);
            d.lastIndex = index;
            box->setCurrentIndex(index);
            if (index < 0 && box->isEditable()) box->setEditText({});
            return index < 0 ? CB_ERR : index;
        }
        case CB_GETLBTEXTLEN:
            return box && int(wParam) < count() ? LResult(box->itemText(int(wParam)).size()) : CB_ERR;
        case CB_GETLBTEXT: {
            if (!box || int(wParam) >= count()) return CB_ERR;
            const QString text = box->itemText(int(wParam));
            // The message carries no buffer size: the caller must provide room for the length from
            // CB_GETLBTEXTLEN plus one for the terminator.
            return CopyOut(text, size_t(text.size()) + 1, lParam);
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            if (!box || count() == 0) return CB_ERR;
            const QString text = FromParam(lParam);
            // The search begins after the given entry and wraps round, trying that entry last.
            // With four entries, a start of 2 visits 3, 0, 1, 2, and -1 visits 0, 1, 2, 3.
            const int start = intptr_t(wParam) < 0 ? -1 : int(wParam);
            for (int k = 1; k <= count(); ++k) {
                const int i = (start + k) % count();
                const QString entry = box->itemText(i);
                // CB_SELECTSTRING matches by prefix like CB_FINDSTRING, so "ba" selects "Banana".
                const bool hit = msg == CB_FINDSTRINGEXACT ? entry.compare(text, Qt::CaseInsensitive) == 0
                                                           : entry.startsWith(text, Qt::CaseInsensitive);
                if (hit) {
                    if (msg == CB_SELECTSTRING) {
                        NativeHost::QuietScope quiet(d.host);
                        d.lastIndex = i;
                        box->setCurrentIndex(i);
                    }
                    return i;
                }
            }
            return CB_ERR;
        }
        case CB_GETITEMDATA:
            // An entry that was given no data reads as 0.
            return box && int(wParam) < count() ? LResult(box->itemData(int(wParam)).toLongLong()) : CB_ERR;
        case CB_SETITEMDATA:
            if (!box || int(wParam) >= count()) return CB_ERR;
            box->setItemData(int(wParam), QVariant::fromValue<qlonglong>(lParam));
            return 1;
        case CB_SHOWDROPDOWN:
            // Both calls reach the overrides in HostedComboBox, so opening or closing the list by
            // message notifies the parent as the user's action does.
            if (box) {
                if (wParam)
                    box->showPopup();
                else
                    box->hidePopup();
            }
            return 1;
        case CB_GETDROPPEDSTATE:
            return d.box && d.box->IsOpen();
        case CB_GETEDITSEL: {
            int start = 0, end = 0;
            if (box && box->lineEdit()) {
                const QLineEdit* e = box->lineEdit();
                // selectionStart is -1 when nothing is selected, so the cursor position then
                // stands for both ends.
                start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
                end = e->hasSelectedText() ? start + e->selectionLength() : start;
            }
            // Either pointer may be null; the packed return value carries both ends as well.
            if (auto* p = reinterpret_cast<uint32_t*>(wParam)) *p = uint32_t(start);
            if (auto* p = reinterpret_cast<uint32_t*>(lParam)) *p = uint32_t(end);
            return MakeLParam(start, end);
        }
        case CB_SETEDITSEL:
            if (!d.edit) return CB_ERR;
            // The halves are sign-extended, so 0xFFFF reaches the edit control as -1 and not as
            // 65535.
            SendMessage(d.edit->GetHwnd(), EM_SETSEL, WParam(int16_t(LoWord(WParam(lParam)))),
                        int16_t(HiWord(WParam(lParam))));
            return 1;
        case CB_LIMITTEXT:
            if (!d.edit) return CB_ERR;
            SendMessage(d.edit->GetHwnd(), EM_LIMITTEXT, wParam);
            return 1;
        case CB_SETITEMHEIGHT:
            d.itemHeight = int(lParam);
            d.FitHeight(self);
            return 0;
        case WM_SETFONT: {
            LResult ignored = 0;
            d.host.Default(msg, wParam, lParam, ignored);
            const LResult result = Window::DefWindowProc(msg, wParam, lParam);
            // Comes last because the size hint behind the field height depends on the font.
            d.FitHeight(self);
            return result;
        }
        case WM_SIZE:
            // Only a size from outside is the program's request; see fitting.
            if (!d.fitting) {
                d.requestedHeight = HiWord(WParam(lParam));
            }
            d.FitHeight(self);
            return 0;
        case CB_GETITEMHEIGHT:
            return d.itemHeight >= 0 ? d.itemHeight : (box ? box->fontMetrics().height() + 2 : 0);
        case CB_SETDROPPEDWIDTH:
            if (box) box->view()->setMinimumWidth(int(wParam));
            return box ? LResult(wParam) : CB_ERR;
        case CB_GETDROPPEDWIDTH:
            // The list is at least as wide as the box: a minimum of 80 on a box 120 wide reports
            // 120.
            return box ? std::max(box->view()->minimumWidth(), box->width()) : CB_ERR;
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
