#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/windows/DialogTemplate.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Msg.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

namespace plat {

// A control's WM_GETDLGCODE handler gets the message as a Msg (Msg.h) in lParam, null when the
// dialog only asks.

// A dialog window made from a template. Its controls are children in template order (also the Tab
// order); WM_INITDIALOG arrives with the first control that takes Tab in wParam and the caller's
// parameter in lParam, an answer other than 0 gives that control the focus. Keys typed into a
// control go past the dialog first: Tab moves between the WS_TABSTOP controls, arrows within a
// WS_GROUP, Enter sends WM_COMMAND of the default button (IDOK unless DM_SETDEFID said otherwise,
// the focused button when it is a push button) and Escape WM_COMMAND of IDCANCEL, unless the
// focused control's WM_GETDLGCODE answer asks for the key.
class Dialog : public Window {
public:
    explicit Dialog(DialogTemplate tmpl);
    ~Dialog() override;

    // Runs a local event loop until EndDialog and returns its result; -1 when the window could not be
    // made. The owner is disabled meanwhile.
    intptr_t DoModal(Hwnd owner = {}, LParam initParam = 0);
    // A modeless dialog; shown when the template style has WS_VISIBLE.
    Hwnd Create(Hwnd owner, LParam initParam = 0);

    const DialogTemplate& Template() const { return m_template; }
    // The window object of a control the dialog made (null for an unknown id).
    Window* Control(int32_t id) const;
    // Dialog units of this dialog's font to pixels.
    Rect MapRect(const Rect& units) const;

    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    friend bool EndDialog(Hwnd hwnd, intptr_t result);
    struct Modal;

    void MakeControls();

    DialogTemplate m_template;
    std::vector<std::unique_ptr<Window>> m_controls;
    Size m_baseUnits{6, 13};
    int32_t m_defId = 1;
    LParam m_initParam = 0;
    Modal* m_modal = nullptr;
};

// Ends a modal dialog with the result DoModal returns (it hides at once and is destroyed when the
// loop ends); a modeless one is only hidden.
bool EndDialog(Hwnd hwnd, intptr_t result);
bool MapDialogRect(Hwnd dialog, Rect* rect);
// The keyboard interface of a dialog, for the filter of a message loop that holds a modeless one:
// a key-down of Tab, an arrow, Enter or Escape at the dialog or one of its controls moves the focus
// or sends the command of the button, as in a modal dialog, and gives true (the key goes no
// further). False for other messages, other windows' keys and keys the focused control asks for
// with its WM_GETDLGCODE answer; such a key is dispatched as usual.
bool IsDialogMessage(Hwnd dialog, const Msg& msg);
// The next (previous) enabled, visible WS_TABSTOP control after ctl, wrapping around.
Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd ctl, bool previous);
// The next (previous) enabled, visible control of ctl's WS_GROUP, wrapping around within it.
Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd ctl, bool previous);
// Focus to a control, selecting the whole text of an edit as Tab does.
void GotoDlgCtrl(Hwnd ctl);
LResult SendDlgItemMessage(Hwnd dialog, int32_t id, MsgId msg, WParam wParam = 0, LParam lParam = 0);
bool SetDlgItemText(Hwnd dialog, int32_t id, std::u16string_view text);
std::u16string GetDlgItemText(Hwnd dialog, int32_t id);
bool CheckDlgButton(Hwnd dialog, int32_t id, uint32_t check);
uint32_t IsDlgButtonChecked(Hwnd dialog, int32_t id);

}  // namespace plat
