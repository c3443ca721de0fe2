#include "toolkit/ListEdit.h"

#include <string>

#include "EditorSupport.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Msg.h"
#include "platform/core/Styles.h"
#include "toolkit/NumberFilter.h"
#include "toolkit/TreeListEditNotify.h"

namespace vuna {

CListEdit::~CListEdit() {
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    if (font) {
        plat::DeleteObject(font);
        font = {};
    }
}

bool CListEdit::Create(plat::Hwnd parent, int32_t row_, int32_t column_, const plat::Rect& rect,
                       uint32_t flags_, std::u16string_view text, uint32_t extraStyle_) {
    using namespace plat;
    endKey = 0;
    row = row_;
    column = column_;
    flags = flags_;
    extraStyle = extraStyle_;
    if (IsWindow()) {
        DestroyWindow(GetHwnd());
    }
    uint32_t style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | extraStyle;
    if (flags & (kEditWholeNumbers | kEditDecimals)) {
        style |= ES_RIGHT;
    }
    if (flags & kEditUpperCase) {
        style |= ES_UPPERCASE;
    }
    if (!EditControl::Create(parent, rect, {}, style)) {
        return false;
    }
    const Hwnd self = GetHwnd();
    // Without its font the edit stays hidden and empty.
    if (!editors::RenewMessageFont(font)) {
        return false;
    }
    SendMessage(self, WM_SETFONT, font.ToWParam(), 1);
    const std::u16string copy(text);
    SendMessage(self, WM_SETTEXT, 0, LParam(copy.c_str()));
    // The line sits in the middle of a cell whatever the cell's height.
    Rect format;
    SendMessage(self, EM_GETRECT, 0, PackPointer(&format));
    format.top = -10;
    format.bottom = rect.Height() + 5;
    SendMessage(self, EM_SETRECT, 0, PackPointer(&format));
    ShowWindow(self, SW_SHOW);
    SendMessage(self, EM_SETSEL, 0, LParam(-1));
    SendMessage(self, EM_SCROLLCARET);
    SetFocus(self);
    return true;
}

bool CListEdit::AcceptChar(char16_t c) {
    using namespace plat;
    if (!(flags & (kEditWholeNumbers | kEditDecimals))) {
        return true;
    }
    const Hwnd self = GetHwnd();
    uint32_t start = 0;
    uint32_t end = 0;
    SendMessage(self, EM_GETSEL, PackPointer<WParam>(&start), PackPointer(&end));
    const NumberFilterResult r = FilterNumberChar(flags, c, GetWindowText(self), start, end);
    if (r.replaced) {
        SendMessage(self, WM_SETTEXT, 0, LParam(r.text.c_str()));
        SendMessage(self, EM_SETSEL, r.selectionStart, LParam(r.selectionEnd));
        SendMessage(self, EM_SCROLLCARET);
    }
    return r.accept;
}

bool CListEdit::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using namespace plat;
    if (mapId != 0) {
        return false;
    }
    result = 0;
    switch (msg) {
        case WM_GETDLGCODE: {
            const auto* pending = UnpackPointer<const Msg>(lParam);
            if (!endOnArrows && pending && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) &&
                (pending->wParam == VK_TAB || pending->wParam == VK_ESCAPE)) {
                result = 0;
            } else {
                result = DLGC_WANTALLKEYS;
            }
            return true;
        }
        case WM_CHAR: {
            const auto c = char16_t(wParam);
            if (c == u'\t' || c == u'\r' || c == 27) {
                if (c != 27 && GetKeyState(VK_CONTROL) < 0) {
                    return true;
                }
                endKey = c;
                SetFocus(GetParent(hwnd));
                return true;
            }
            // An accepted character goes on to the edit's own handling.
            return !AcceptChar(c);
        }
        case WM_KEYDOWN:
            if ((wParam == VK_UP || wParam == VK_DOWN) && !(extraStyle & ES_MULTILINE)) {
                endKey = uint16_t(wParam);
                if (endOnArrows) {
                    SetFocus(GetParent(hwnd));
                } else {
                    TreeListEditNotify arrow;
                    arrow.endKey = endKey;
                    SendEditNotify(hwnd, TreeListEditNotify::kEditArrow, arrow);
                }
                return true;
            }
            return false;
        case WM_KILLFOCUS:
            if (!keepOnFocusLoss) {
                // The parent usually closes the edit during this send.
                const std::u16string text = GetWindowText(hwnd);
                TreeListEditNotify end;
                end.line = row;
                end.column = column;
                end.endKey = endKey;
                end.text = text.c_str();
                SendEditNotify(hwnd, TreeListEditNotify::kEditEnd, end);
            }
            if (!plat::IsWindow(hwnd)) {
                return true;
            }
            if (endOnArrows) {
                ShowWindow(hwnd, SW_HIDE);
            }
            result = DefWindowProc(msg, wParam, lParam);
            return true;
        default:
            if (editors::IsChildReport(msg)) {
                result = SendMessage(GetParent(hwnd), msg, wParam, lParam);
                return true;
            }
            return false;
    }
}

}  // namespace vuna
