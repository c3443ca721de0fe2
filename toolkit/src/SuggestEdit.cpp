#include "toolkit/SuggestEdit.h"

#include <string>

#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Msg.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/SuggestControl.h"

namespace vuna {

namespace {

bool KeyDown(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

// Alt, or AltGr (right Alt with left Ctrl).
bool AltDown() { return KeyDown(plat::VK_MENU) || (KeyDown(plat::VK_RMENU) && KeyDown(plat::VK_LCONTROL)); }

}  // namespace

plat::Hwnd CSuggestEdit::Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text,
                                uint32_t extraStyle) {
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    m_endKey = 0;
    const uint32_t style = extraStyle | plat::WS_CHILD | plat::WS_BORDER | plat::ES_AUTOHSCROLL;
    const plat::Hwnd hwnd = plat::EditControl::Create(parent, rect, text, style);
    if (!hwnd) {
        return hwnd;
    }
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont(); font && *font) {
        plat::SendMessage(hwnd, plat::WM_SETFONT, font->ToWParam(), 1);
    }
    plat::SetWindowText(hwnd, text);
    // The single line sits in the middle of a field taller than the text.
    plat::Rect format;
    plat::SendMessage(hwnd, plat::EM_GETRECT, 0, plat::PackPointer(&format));
    format.top = -10;
    format.bottom = rect.Height() + 5;
    plat::SendMessage(hwnd, plat::EM_SETRECT, 0, plat::PackPointer(&format));
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    plat::SendMessage(hwnd, plat::EM_SETSEL, 0, -1);
    plat::SendMessage(hwnd, plat::EM_SCROLLCARET);
    plat::SetFocus(hwnd);
    return hwnd;
}

void CSuggestEdit::SetText(std::u16string_view text) {
    const plat::Hwnd hwnd = GetHwnd();
    plat::SetWindowText(hwnd, text);
    const plat::WParam length = plat::WParam(plat::GetWindowTextLength(hwnd));
    plat::SendMessage(hwnd, plat::EM_SETSEL, length, -1);
    plat::SendMessage(hwnd, plat::EM_SCROLLCARET);
}

void CSuggestEdit::NotifyParent(int32_t code) {
    const plat::Hwnd hwnd = GetHwnd();
    plat::NotifyHeader header;
    header.hwndFrom = hwnd;
    header.idFrom = 0;
    header.code = code;
    plat::SendRecord(plat::GetParent(hwnd), plat::WM_NOTIFY, plat::WParam(plat::GetDlgCtrlID(hwnd)), header);
}

bool CSuggestEdit::PopupVisible() const {
    return plat::IsWindow(m_popupWindow) && plat::IsWindowVisible(m_popupWindow);
}

bool CSuggestEdit::OnKeyDown(uint32_t key) {
    switch (key) {
        case plat::VK_TAB:
            NotifyParent(kTab);
            return true;
        case plat::VK_RETURN:
            // Ctrl+Enter is the edit's own: a multi-line edit breaks the line.
            if (KeyDown(plat::VK_CONTROL)) {
                return false;
            }
            NotifyParent(kAccept);
            return true;
        case plat::VK_ESCAPE:
            NotifyParent(kEscape);
            return true;
        case plat::VK_PRIOR:
            if (PopupVisible()) {
                NotifyParent(kPageUp);
            }
            return true;
        case plat::VK_NEXT:
            if (PopupVisible()) {
                NotifyParent(kPageDown);
            }
            return true;
        case plat::VK_UP:
            if (KeyDown(plat::VK_CONTROL)) {
                NotifyParent(kCtrlUp);
            } else if (PopupVisible()) {
                NotifyParent(kUp);
            }
            return true;
        case plat::VK_DOWN:
            if (PopupVisible()) {
                NotifyParent(kDown);
            }
            return true;
        case plat::VK_F4:
            if (PopupVisible() && AltDown()) {
                NotifyParent(kEscape);
                return false;
            }
            return true;
        default:
            return false;
    }
}

bool CSuggestEdit::OnSysKeyDown(uint32_t key) {
    if (key == plat::VK_NEXT && PopupVisible()) {
        NotifyParent(kPageDown);
    } else if (key == plat::VK_F4 && AltDown()) {
        plat::SendMessage(plat::GetParent(GetHwnd()), plat::WM_CLOSE);
    }
    return true;
}

bool CSuggestEdit::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    switch (msg) {
        case plat::WM_GETDLGCODE: {
            const auto* m = plat::UnpackPointer<plat::Msg>(lParam);
            result = plat::DLGC_WANTALLKEYS;
            if (m) {
                const bool keyMessage = m->message == plat::WM_KEYDOWN || m->message == plat::WM_KEYUP ||
                                        m->message == plat::WM_SYSKEYDOWN || m->message == plat::WM_SYSKEYUP;
                // A character's code is no key code: 's' is no F4.
                const bool escape =
                    (keyMessage || m->message == plat::WM_CHAR) && m->wParam == plat::VK_ESCAPE;
                if (escape || (keyMessage && m->wParam == plat::VK_F4)) {
                    result = 0;
                }
            }
            return true;
        }
        case plat::WM_CHAR:
            switch (char16_t(wParam)) {
                case u'\t':
                    result = 0;
                    return true;
                case u'\r':
                    if (!KeyDown(plat::VK_CONTROL)) {
                        result = 0;
                        return true;
                    }
                    // Ctrl+Enter belongs to the edit: a multi-line one breaks the line, which the
                    // layer's edit leaves to the key's owner.
                    if (plat::GetWindowLong(hwnd, plat::GWL_STYLE) & plat::ES_MULTILINE) {
                        plat::SendMessage(hwnd, plat::EM_REPLACESEL, 1, plat::PackPointer(u"\n"));
                        result = 0;
                        return true;
                    }
                    return false;
                case u'\x1b':
                    m_endKey = 27;
                    result = 0;
                    return true;
                default:
                    return false;
            }
        case plat::WM_KEYDOWN:
            if (OnKeyDown(uint32_t(wParam))) {
                result = 0;
                return true;
            }
            return false;
        case plat::WM_SYSKEYDOWN:
            OnSysKeyDown(uint32_t(wParam));
            result = 0;
            return true;
        case plat::WM_SETFOCUS:
            NotifyParent(kFocusIn);
            return false;
        case plat::WM_KILLFOCUS:
            if (plat::Hwnd::FromParam(wParam) != m_popupWindow || !m_popupWindow) {
                NotifyParent(kFocusOut);
            }
            return false;
        case plat::WM_NOTIFY: {
            const auto* record = plat::UnpackPointer<SuggestNotify>(lParam);
            if (record && m_popupWindow && record->header.hwndFrom == m_popupWindow &&
                record->action == SuggestNotify::kChosen) {
                // A copy: the text belongs to the popup, which may change while the parent hears of it.
                const std::u16string text = record->text ? record->text : u"";
                SetText(text);
                NotifyParent(kAccept);
            }
            result = 0;
            return true;
        }
        case plat::WM_LBUTTONDOWN:
            plat::SetFocus(hwnd);
            return false;
        default:
            return false;
    }
}

}  // namespace vuna
