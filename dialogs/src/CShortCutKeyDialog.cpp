#include "dialogs/CShortCutKeyDialog.h"

#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowSubclass.h"
#include "toolkit/KeyCombination.h"

namespace vuna {

CKeyEdit::~CKeyEdit() {
    if (plat::IsWindow(m_hwnd)) plat::RemoveWindowSubclass(m_hwnd, &CKeyEdit::Proc, 0);
}

bool CKeyEdit::SubclassWindow(plat::Hwnd edit) {
    if (!plat::IsWindow(edit) || !plat::SetWindowSubclass(edit, &CKeyEdit::Proc, 0, 0)) return false;
    m_hwnd = edit;
    return true;
}

plat::LResult CKeyEdit::Proc(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                             uintptr_t, uintptr_t) {
    // The layer sends Ctrl+Alt combinations as system keys; they are ordinary key-downs here, as
    // only Alt without Ctrl and F10 are the system's.
    const bool ctrlAlt =
        msg == plat::WM_SYSKEYDOWN && wParam != plat::VK_F10 && plat::GetKeyState(plat::VK_CONTROL) < 0;
    if (msg == plat::WM_KEYDOWN || ctrlAlt) {
        plat::SendMessage(plat::GetParent(hwnd), plat::WM_KEYDOWN, wParam, lParam);
        return 0;
    }
    return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
}

plat::DialogTemplate CShortCutKeyDialog::MakeTemplate() {
    plat::DialogTemplate t =
        BaseTemplate(u"Enter macro shortcut key", plat::DS_MODALFRAME | plat::DS_SETFONT, 203, 45);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Edit",
         u"",
         kKeyEditId,
         plat::WS_TABSTOP | plat::ES_READONLY | plat::ES_AUTOHSCROLL,
         0,
         at(7, 7, 189, 12),
         {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(92, 26, 50, 12), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(147, 26, 50, 12), {}},
    };
    return t;
}

// No placement name: centred on the owner each time, and no layout rules, since it does not resize.
CShortCutKeyDialog::CShortCutKeyDialog() : CToolDialog(MakeTemplate(), u"") {}

void CShortCutKeyDialog::OnInit() { m_keyEdit.SubclassWindow(plat::GetDlgItem(GetHwnd(), kKeyEditId)); }

void CShortCutKeyDialog::OnCloseCmd(int32_t id) {
    keyText = ItemText(kKeyEditId);
    EndWith(id);
}

bool CShortCutKeyDialog::OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam,
                                   plat::LResult& result) {
    // Characters are not keys: 'a' (0x61) would read as the keypad's 1.
    if (msg == plat::WM_CHAR) {
        result = 0;
        return true;
    }
    if (msg == plat::WM_KEYDOWN) {
        OnKeyDown(uint32_t(wParam));
        result = 0;
        return true;
    }
    return false;
}

void CShortCutKeyDialog::OnKeyDown(uint32_t virtualKey) {
    ctrlDown = plat::GetKeyState(plat::VK_CONTROL) < 0;
    shiftDown = plat::GetKeyState(plat::VK_SHIFT) < 0;
    altDown = plat::GetKeyState(plat::VK_MENU) < 0;
    keyText = FormatKeyCombination(altDown, ctrlDown, shiftDown, virtualKey);
    if (keyText != ItemText(kKeyEditId)) SetItemText(kKeyEditId, keyText);
}

}  // namespace vuna
