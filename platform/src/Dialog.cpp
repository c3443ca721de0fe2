/*
 * Builds dialogs from a template, runs them modally and gives them keyboard navigation. Creation
 * turns the template's font into base units, scales each item's rectangle by them, makes the
 * controls, sends WM_INITDIALOG and only then shows the window. A modal run wraps this in a nested
 * Qt event loop that EndDialog stops through the state m_modal points to. Key presses come in
 * through IsDialogMessage or detail::DialogTakesKey and share one routine, which asks the focused
 * control what it wants before moving focus or sending WM_COMMAND.
 */
#include "platform/windows/Dialog.h"

#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include "InputInternal.h"
#include "platform/controls/ButtonControl.h"
#include "platform/windows/ClassRegistry.h"
#include "platform/core/Codes.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/controls/DateTimePickerControl.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/controls/EditControl.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/controls/ProgressBarControl.h"
#include "platform/QtBridge.h"
#include "platform/controls/StaticControl.h"
#include "platform/core/Styles.h"

namespace plat {

// State of one DoModal call. It lives on that call's stack and m_modal points to it only
// meanwhile, so a null m_modal means the dialog isn't running modally.
struct Dialog::Modal {
    QEventLoop loop;
    // Needed besides the loop's own quit: quitting a QEventLoop that hasn't started has no effect,
    // so an EndDialog during WM_INITDIALOG is remembered here and DoModal then skips the loop.
    bool ended = false;
    intptr_t result = 0;
};

namespace {

// Modal loops running on the user-interface thread, the innermost last.
int g_modalLoops = 0;

// Compares class names ignoring case for ASCII letters only, so "BUTTON" matches "Button" while
// other characters must be identical.
bool SameClass(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// The built-in names are tried first, so a registered class with one of these names is not reached
// from here. The result may be null, which MakeControls skips.
std::unique_ptr<Window> MakeControl(std::u16string_view className) {
    if (SameClass(className, u"Edit")) return std::make_unique<EditControl>();
    if (SameClass(className, u"Button")) return std::make_unique<ButtonControl>();
    if (SameClass(className, u"Static")) return std::make_unique<StaticControl>();
    if (SameClass(className, u"ComboBox")) return std::make_unique<ComboBoxControl>();
    if (SameClass(className, u"SysDateTimePick32")) return std::make_unique<DateTimePickerControl>();
    if (SameClass(className, u"msctls_progress32")) return std::make_unique<ProgressBarControl>();
    // The program's own classes, such as its list windows.
    return ClassRegistry::Make(className);
}

Dialog* DialogOf(Hwnd hwnd) { return dynamic_cast<Dialog*>(WindowFromHandle(hwnd)); }

// The dialog's direct child that holds ctl (a combo box for its edit).
Hwnd DirectChild(Hwnd dialog, Hwnd ctl) {
    // Climbs from ctl until the parent is the dialog. Reaching a window without WS_CHILD first
    // means ctl isn't inside the dialog, and the result is empty; that is also the answer when ctl
    // is a top-level dialog itself.
    while (ctl && GetParent(ctl) != dialog) {
        if (!(GetWindowLong(ctl, GWL_STYLE) & WS_CHILD)) return {};
        ctl = GetParent(ctl);
    }
    return ctl;
}

// Climbs out of child windows, so an owner given as a control resolves to the window around it. An
// empty handle stays empty.
Hwnd TopLevel(Hwnd hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// The control's own styles: a dialog not yet shown still has its Tab order.
bool Usable(Hwnd h) {
    const auto style = uint32_t(GetWindowLong(h, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

}  // namespace

Dialog::Dialog(DialogTemplate tmpl) : m_template(std::move(tmpl)) {}

Dialog::~Dialog() {
    // Destroying a dialog that is still running modally must stop its event loop, or DoModal would
    // not return.
    if (m_modal) {
        m_modal->ended = true;
        m_modal->loop.quit();
    }
    // The controls go with their windows, before the dialog window itself.
    m_controls.clear();
}

// Horizontal units are quarters of the base width and vertical units eighths of the base height.
// With base units of 6 by 16, an item 40 wide and 14 high becomes 60 by 28 pixels. The base units
// are set in Create, so the mapping follows the font only after that.
Rect Dialog::MapRect(const Rect& units) const {
    return {MulDiv(units.left, m_baseUnits.cx, 4), MulDiv(units.top, m_baseUnits.cy, 8),
            MulDiv(units.right, m_baseUnits.cx, 4), MulDiv(units.bottom, m_baseUnits.cy, 8)};
}

// Finds only controls made from the template and owned by m_controls; another child window with
// this id gives null. The test of h keeps a failed lookup from matching a control whose handle is
// empty.
Window* Dialog::Control(int32_t id) const {
    const Hwnd h = GetDlgItem(GetHwnd(), id);
    for (const auto& c : m_controls) {
        if (c->GetHwnd() == h && h) return c.get();
    }
    return nullptr;
}

Hwnd Dialog::Create(Hwnd owner, LParam initParam) {
    const QFont font(QString::fromStdU16String(m_template.fontFace), m_template.pointSize);
    const QFontMetrics metrics(font);
    const int average =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' width divided by 26 is twice the average letter width; adding 1 before
    // halving rounds to nearest. A width of 338 gives 13, then 7.
    m_baseUnits = {(average / 26 + 1) / 2, metrics.height()};
    m_initParam = initParam;

    Rect place = MapRect(m_template.rect);
    const Hwnd top = TopLevel(owner);
    if (top || (m_template.style & DS_CENTER)) {
        // Centred over the owner, or at the dialog's own offset when there is none.
        const Rect around =
            top ? GetWindowRect(top) : Rect::FromSize(0, 0, place.Width() * 3, place.Height() * 3);
        // An owner at left 100 and 800 wide puts a dialog 300 wide at 100 + 250 = 350. Without an
        // owner, the area three times the dialog's size puts it one own width in and one own
        // height down.
        place = Rect::FromSize(around.left + (around.Width() - place.Width()) / 2,
                               around.top + (around.Height() - place.Height()) / 2, place.Width(),
                               place.Height());
    }
    // Only WS_VISIBLE is dropped in effect, as WS_CHILD is put back. The window stays hidden until
    // its controls exist and WM_INITDIALOG has been handled.
    const uint32_t style = (m_template.style & ~(WS_VISIBLE | WS_CHILD)) | (m_template.style & WS_CHILD);
    const Hwnd hwnd = Window::Create(owner, place, m_template.title, style, m_template.exStyle, 0);
    if (!hwnd) {
        return {};
    }
    if (QWidget* w = WidgetOf(hwnd)) {
        w->setFont(font);
    }
    MakeControls();
    // Making the controls can run code that destroys the dialog, so the handle is checked again
    // before use.
    if (!plat::IsWindow(hwnd)) {
        return {};
    }
    const Hwnd first = GetNextDlgTabItem(hwnd, {}, false);
    // A nonzero answer asks for the default focus; a handler that has set the focus itself answers
    // 0. The handler may also have destroyed the control, hence the second test.
    if (SendMessage(hwnd, WM_INITDIALOG, first.ToWParam(), initParam) && plat::IsWindow(first)) {
        GotoDlgCtrl(first);
    }
    // A dialog already ended during WM_INITDIALOG must not appear.
    if (plat::IsWindow(hwnd) && (m_template.style & WS_VISIBLE) && !(m_modal && m_modal->ended)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return plat::IsWindow(hwnd) ? hwnd : Hwnd{};
}

void Dialog::MakeControls() {
    for (const DialogItem& item : m_template.items) {
        // An item's own factory takes precedence over its class name.
        std::unique_ptr<Window> control = item.make ? item.make() : MakeControl(item.className);
        if (!control) {
            continue;
        }
        // If several items are default push buttons, the last one wins.
        if (SameClass(item.className, u"Button") && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            m_defId = item.id;
        }
        control->Create(GetHwnd(), MapRect(item.rect), item.text, item.style | WS_CHILD | WS_VISIBLE,
                        item.exStyle, item.id);
        // Stored only after its window is created, so Control() doesn't find an item while that
        // item's Create is running.
        m_controls.push_back(std::move(control));
        if (!plat::IsWindow(GetHwnd())) {
            return;
        }
    }
}

// Returns the result given to EndDialog, or -1 if the dialog already has a window or can't be
// created. A loop that ends without EndDialog leaves the result at 0.
intptr_t Dialog::DoModal(Hwnd owner, LParam initParam) {
    if (plat::IsWindow(GetHwnd())) {
        return -1;
    }
    Modal modal;
    // Set before Create so that EndDialog called from WM_INITDIALOG can record its result.
    m_modal = &modal;
    const Hwnd hwnd = Create(owner, initParam);
    if (!hwnd) {
        m_modal = nullptr;
        return -1;
    }
    const Hwnd top = TopLevel(owner);
    // Only an owner that was enabled is disabled and later enabled again. One already disabled,
    // for instance by another modal dialog, keeps that state.
    const bool reenable = top && IsWindowEnabled(top);
    if (reenable) {
        EnableWindow(top, false);
    }
    if (!modal.ended && plat::IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
        if (QWidget* w = WidgetOf(hwnd)) {
            w->activateWindow();
        }
        ++g_modalLoops;
        {
            const detail::ModalLoopScope scope(MSGF_DIALOGBOX);
            modal.loop.exec();
        }
        --g_modalLoops;
    }
    // The owner is enabled before the dialog's window is destroyed, since a disabled window can't
    // take activation back.
    if (reenable) {
        EnableWindow(top, true);
    }
    m_modal = nullptr;
    DestroyWindow(hwnd);
    return modal.result;
}

LResult Dialog::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            if (auto* dc = reinterpret_cast<DeviceContext*>(wParam)) {
                const Rect client = GetClientRect(GetHwnd());
                dc->FillSolidRect(client, RGB(240, 240, 240));
                // The dialog's own answer to WM_CTLCOLORDLG paints it, as its controls take theirs
                // (a dark theme); no brush leaves the face colour.
                const HBrush brush = HBrush::FromValue(
                    uint64_t(SendMessage(GetHwnd(), WM_CTLCOLORDLG, wParam, GetHwnd().ToLParam())));
                if (brush) dc->FillRect(client, brush);
            }
            return 1;
        case DM_GETDEFID:
            // The id goes in the low word and DC_HASDEFID in the high word; DialogKey takes them
            // apart again for Enter.
            return MakeLParam(m_defId, DC_HASDEFID);
        case DM_SETDEFID:
            m_defId = int32_t(wParam);
            return 1;
        case WM_CLOSE:
            // Closing is turned into a Cancel command and destroys nothing here, so the dialog's
            // command handler decides what happens.
            SendMessage(GetHwnd(), WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED),
                        GetDlgItem(GetHwnd(), IDCANCEL).ToLParam());
            return 0;
        case WM_NEXTDLGCTL: {
            // With a nonzero lParam, wParam is the handle of the control to focus; otherwise
            // wParam is a direction, nonzero meaning backwards.
            const Hwnd next =
                lParam ? Hwnd::FromParam(wParam) : GetNextDlgTabItem(GetHwnd(), GetFocus(), wParam != 0);
            if (next) GotoDlgCtrl(next);
            return 0;
        }
        case WM_INITDIALOG:
            return 1;
        default:
            return Window::DefWindowProc(msg, wParam, lParam);
    }
}

// Hides the window without destroying it. For a modal dialog DoModal destroys it once the loop
// returns; a modeless one stays alive, hidden. Returns false if the handle isn't a dialog.
bool EndDialog(Hwnd hwnd, intptr_t result) {
    Dialog* d = DialogOf(hwnd);
    if (!d) {
        return false;
    }
    ShowWindow(hwnd, SW_HIDE);
    if (d->m_modal) {
        d->m_modal->ended = true;
        d->m_modal->result = result;
        d->m_modal->loop.quit();
    }
    return true;
}

bool MapDialogRect(Hwnd dialog, Rect* rect) {
    Dialog* d = DialogOf(dialog);
    if (!d || !rect) {
        return false;
    }
    *rect = d->MapRect(*rect);
    return true;
}

namespace {

// Walks the dialog's direct children circularly from the one holding ctl and returns the first
// that accept takes, called with the candidate and the starting child. The starting child is tried
// last, so it can be the result.
Hwnd Step(Hwnd dialog, Hwnd ctl, bool previous, bool (*accept)(Hwnd, Hwnd)) {
    std::vector<Hwnd> items;
    for (Hwnd h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        items.push_back(h);
    }
    if (items.empty()) return {};
    const Hwnd from = DirectChild(dialog, ctl);
    const auto at = std::find(items.begin(), items.end(), from);
    const size_t n = items.size();
    // Without a starting child, the start is chosen so that the first step lands on an end: with 4
    // items, forwards (3 + 1) % 4 = 0, backwards (0 + 4 - 1) % 4 = 3.
    size_t start = at == items.end() ? (previous ? 0 : n - 1) : size_t(at - items.begin());
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = previous ? (start + n - k) % n : (start + k) % n;
        if (accept(items[i], from)) return items[i];
    }
    return {};
}

// The first control of the group that holds h.
Hwnd GroupStart(Hwnd h) {
    // A group runs from a control with WS_GROUP up to the next such control. For siblings A, B, C,
    // D with the style on A and C, B leads to A and D to C. Without the style, the first sibling
    // starts the group.
    while (h && !(GetWindowLong(h, GWL_STYLE) & WS_GROUP)) {
        const Hwnd prev = GetWindow(h, GW_HWNDPREV);
        if (!prev) break;
        h = prev;
    }
    return h;
}

}  // namespace

Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd ctl, bool previous) {
    return Step(dialog, ctl, previous,
                [](Hwnd h, Hwnd) { return Usable(h) && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) != 0; });
}

// Stays within the starting control's group and wraps there. With groups A, B and C, D, going
// forwards from B rejects C and D and returns A, if A is usable.
Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd ctl, bool previous) {
    return Step(dialog, ctl, previous,
                [](Hwnd h, Hwnd from) { return Usable(h) && (!from || GroupStart(h) == GroupStart(from)); });
}

void GotoDlgCtrl(Hwnd ctl) {
    SetFocus(ctl);
    // The focus is read back because it may have ended up on another window than ctl; the
    // selection must go to the window that really has it.
    const Hwnd focus = GetFocus();
    if (focus && (SendMessage(focus, WM_GETDLGCODE) & DLGC_HASSETSEL)) {
        SendMessage(focus, EM_SETSEL, 0, -1);
    }
}

LResult SendDlgItemMessage(Hwnd dialog, int32_t id, MsgId msg, WParam wParam, LParam lParam) {
    return SendMessage(GetDlgItem(dialog, id), msg, wParam, lParam);
}

bool SetDlgItemText(Hwnd dialog, int32_t id, std::u16string_view text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

std::u16string GetDlgItemText(Hwnd dialog, int32_t id) { return GetWindowText(GetDlgItem(dialog, id)); }

// The result tells whether the control exists, not whether its check state changed.
bool CheckDlgButton(Hwnd dialog, int32_t id, uint32_t check) {
    const Hwnd h = GetDlgItem(dialog, id);
    SendMessage(h, BM_SETCHECK, check);
    return bool(h);
}

uint32_t IsDlgButtonChecked(Hwnd dialog, int32_t id) {
    return uint32_t(SendDlgItemMessage(dialog, id, BM_GETCHECK));
}

namespace {

// The dialog's answer to a key typed into focus, one of its controls or itself.
bool DialogKey(Hwnd dialog, Hwnd focus, uint32_t vk, LParam lParam, bool shift) {
    if (!DialogOf(dialog)) {
        return false;
    }
    // The arrow key codes are contiguous, from VK_LEFT to VK_DOWN, so one range test covers all
    // four.
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE && (vk < VK_LEFT || vk > VK_DOWN)) {
        return false;
    }
    Msg message{focus, WM_KEYDOWN, vk, lParam};
    // The control gets the key message itself, so its answer can depend on the key. The pointer is
    // valid only during this call.
    const LResult code = focus == dialog ? 0 : SendMessage(focus, WM_GETDLGCODE, vk, LParam(&message));
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    switch (vk) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            if (const Hwnd next = GetNextDlgTabItem(dialog, focus, shift)) GotoDlgCtrl(next);
            return true;
        }
        case VK_RETURN: {
            int32_t id;
            const Hwnd own = DirectChild(dialog, focus);
            // A focused push button answers Enter itself; otherwise the dialog's default id is
            // used, or IDOK if the dialog reports none.
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                id = GetDlgCtrlID(own);
            } else {
                const LResult def = SendMessage(dialog, DM_GETDEFID);
                id = HiWord(uintptr_t(def)) == DC_HASDEFID ? LoWord(uintptr_t(def)) : IDOK;
            }
            const Hwnd item = GetDlgItem(dialog, id);
            // A disabled button swallows Enter. If no control has the id, the command is still
            // sent, with an empty handle.
            if (!item || IsWindowEnabled(item)) {
                SendMessage(dialog, WM_COMMAND, MakeWParam(id, BN_CLICKED), item.ToLParam());
            }
            return true;
        }
        case VK_ESCAPE:
            SendMessage(dialog, WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED),
                        GetDlgItem(dialog, IDCANCEL).ToLParam());
            return true;
        default: {
            if (code & DLGC_WANTARROWS) return false;
            const Hwnd next = GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
            // In a group with one usable control the search comes back to it; nothing moves, but
            // the key still counts as handled.
            if (next && next != DirectChild(dialog, focus)) {
                SetFocus(next);
                // Moving to a radio button also clicks it, so the choice follows the focus.
                if (SendMessage(next, WM_GETDLGCODE) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK);
            }
            return true;
        }
    }
}

}  // namespace

// Handles only key presses aimed at the dialog or a window inside it. False means the message was
// not used and still needs normal dispatch.
bool IsDialogMessage(Hwnd dialog, const Msg& msg) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd || !plat::IsWindow(dialog) ||
        (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) {
        return false;
    }
    return DialogKey(dialog, msg.hwnd, uint32_t(msg.wParam), msg.lParam, GetKeyState(VK_SHIFT) < 0);
}

namespace detail {

// Finds the dialog from the focused window by climbing to its top-level window; if that isn't a
// dialog, the key is refused.
bool DialogTakesKey(Hwnd focus, uint32_t vk, LParam lParam, bool shift) {
    return DialogKey(TopLevel(focus), focus, vk, lParam, shift);
}

bool ModalDialogRunning() { return g_modalLoops > 0; }

}  // namespace detail

}  // namespace plat
