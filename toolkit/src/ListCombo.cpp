#include "toolkit/ListCombo.h"

#include <algorithm>

#include "EditorSupport.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Msg.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/windows/WindowSubclass.h"
#include "toolkit/NumberFilter.h"
#include "toolkit/TreeListEditNotify.h"

namespace vuna {

CListCombo::~CListCombo() {
    if (innerEdit) {
        plat::RemoveWindowSubclass(innerEdit, &CListCombo::InnerEditHook, 0);
        innerEdit = {};
    }
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    if (font) {
        plat::DeleteObject(font);
        font = {};
    }
}

bool CListCombo::Create(plat::Hwnd parent, int32_t row_, int32_t column_, const plat::Rect& rect,
                        uint32_t flags_, std::u16string_view text, const std::vector<std::u16string>& items) {
    using namespace plat;
    row = row_;
    column = column_;
    flags = flags_;
    endKey = 0;
    tracking = false;
    hot = false;
    if (IsWindow()) {
        DestroyWindow(GetHwnd());
    }
    innerEdit = {};
    const bool editable = (flags & kComboEditable) != 0;
    uint32_t style = WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | CBS_AUTOHSCROLL |
                     (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    if (flags & kEditUpperCase) {
        style |= CBS_UPPERCASE;
    }
    const int32_t cellHeight = rect.Height();
    const int32_t x = rect.left + (editable ? 1 : 3);
    const Rect place = Rect::FromSize(x, rect.top, rect.right - x, 7 * cellHeight);
    if (!ComboBoxControl::Create(parent, place, {}, style)) {
        return false;
    }
    const Hwnd self = GetHwnd();
    if (!editors::RenewMessageFont(font)) {
        DestroyWindow(self);
        return false;
    }
    SendMessage(self, WM_SETFONT, font.ToWParam(), 1);
    if (editable) {
        ComboBoxInfo info;
        if (GetComboBoxInfo(self, &info) && info.hwndItem &&
            SetWindowSubclass(info.hwndItem, &CListCombo::InnerEditHook, 0, uintptr_t(this))) {
            innerEdit = info.hwndItem;
        }
    }
    for (const std::u16string& item : items) {
        SendMessage(self, CB_ADDSTRING, 0, LParam(item.c_str()));
    }
    const std::u16string copy(text);
    if (editable) {
        SendMessage(self, WM_SETTEXT, 0, LParam(copy.c_str()));
        SendMessage(self, CB_SETEDITSEL, 0, MakeLParam(0, -1));
    } else {
        const LResult match = SendMessage(self, CB_FINDSTRINGEXACT, WParam(-1), LParam(copy.c_str()));
        SendMessage(self, CB_SETCURSEL, WParam(match));
    }
    SendMessage(self, CB_SETITEMHEIGHT, WParam(-1), cellHeight - 6);
    ComboBoxInfo info;
    if (!GetComboBoxInfo(self, &info)) {
        DestroyWindow(self);
        return false;
    }
    itemRect = info.rcItem;
    buttonRect = info.rcButton;
    buttonRect.top += 1;
    buttonRect.bottom -= 1;
    buttonRect.left -= 2;
    buttonRect.right -= 2;
    FitDroppedWidth();
    ShowWindow(self, SW_SHOW);
    SetFocus(self);
    if (plat::IsWindow(self)) {
        RedrawWindow(self, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    return plat::IsWindow(self);
}

void CListCombo::SetItems(std::vector<std::u16string>& items) {
    using namespace plat;
    const Hwnd self = GetHwnd();
    SendMessage(self, CB_RESETCONTENT);
    for (const std::u16string& item : items) {
        SendMessage(self, CB_ADDSTRING, 0, LParam(item.c_str()));
    }
    items.clear();
    items.shrink_to_fit();
    FitDroppedWidth();
}

void CListCombo::FitDroppedWidth() {
    using namespace plat;
    const Hwnd self = GetHwnd();
    if (!IsWindow()) {
        return;
    }
    DeviceContext* dc = GetDC(self);
    if (!dc) {
        return;
    }
    const HFont previous = dc->SelectObject(GetFont(self));
    int32_t widest = 0;
    const int32_t count = int32_t(SendMessage(self, CB_GETCOUNT));
    for (int32_t i = 0; i < count; ++i) {
        const LResult length = SendMessage(self, CB_GETLBTEXTLEN, WParam(i));
        if (length < 0) {
            continue;
        }
        std::u16string entry(size_t(length) + 1, u'\0');
        entry.resize(
            size_t(std::max<LResult>(SendMessage(self, CB_GETLBTEXT, WParam(i), LParam(entry.data())), 0)));
        Size extent;
        if (dc->GetTextExtentPoint32(entry, &extent)) {
            widest = std::max(widest, extent.cx);
        }
    }
    dc->SelectObject(previous);
    ReleaseDC(self, dc);
    SendMessage(self, CB_SETDROPPEDWIDTH, WParam(widest + 12 * GetSystemMetrics(SM_CXEDGE)));
}

bool CListCombo::HandleKey(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) {
    using namespace plat;
    if (msg == WM_GETDLGCODE) {
        const auto* pending = UnpackPointer<const Msg>(lParam);
        const bool dialogKey =
            pending && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) &&
            (pending->wParam == VK_TAB || pending->wParam == VK_UP || pending->wParam == VK_DOWN);
        result = !endOnArrows && dialogKey ? 0 : DLGC_WANTALLKEYS;
        return true;
    }
    if (msg != WM_CHAR) {
        return false;
    }
    const Hwnd self = GetHwnd();
    const auto c = char16_t(wParam);
    result = 0;
    if (c == u'\t' || c == u'\r' || c == 27) {
        endKey = c;
        SetFocus(GetParent(self));
        return true;
    }
    if (!(flags & (kEditWholeNumbers | kEditDecimals))) {
        return false;
    }
    uint32_t start = 0;
    uint32_t end = 0;
    SendMessage(self, CB_GETEDITSEL, PackPointer<WParam>(&start), PackPointer(&end));
    const NumberFilterResult r = FilterNumberChar(flags, c, GetWindowText(self), start, end);
    if (r.replaced) {
        SendMessage(self, WM_SETTEXT, 0, LParam(r.text.c_str()));
        SendMessage(self, CB_SETEDITSEL, 0, MakeLParam(int32_t(r.selectionStart), int32_t(r.selectionEnd)));
    }
    return !r.accept;
}

void CListCombo::EndOnFocusLoss(plat::Hwnd newFocus) {
    using namespace plat;
    const Hwnd self = GetHwnd();
    // The focus moving between the combo box and its own edit is no end.
    if (!self || newFocus == self || (newFocus && IsChild(self, newFocus))) {
        return;
    }
    TreeListEditNotify end;
    end.line = row;
    end.column = column;
    end.endKey = endKey;
    std::u16string text;
    if (flags & kComboEditable) {
        text = GetWindowText(self);
    } else {
        const LResult index = SendMessage(self, CB_GETCURSEL);
        if (index >= 0) {
            const LResult length = SendMessage(self, CB_GETLBTEXTLEN, WParam(index));
            text.assign(size_t(std::max<LResult>(length, 0)) + 1, u'\0');
            text.resize(size_t(
                std::max<LResult>(SendMessage(self, CB_GETLBTEXT, WParam(index), LParam(text.data())), 0)));
        }
        end.listIndex = int32_t(index < 0 ? -1 : index);
    }
    end.text = text.c_str();
    SendEditNotify(self, TreeListEditNotify::kEditEnd, end);
    if (plat::IsWindow(self) && endOnArrows) {
        ShowWindow(self, SW_HIDE);
    }
}

bool CListCombo::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using namespace plat;
    if (mapId != 0) {
        return false;
    }
    if (HandleKey(msg, wParam, lParam, result)) {
        return true;
    }
    switch (msg) {
        case WM_KILLFOCUS:
            result = DefWindowProc(msg, wParam, lParam);
            EndOnFocusLoss(Hwnd::FromParam(wParam));
            return true;
        case WM_MOUSEMOVE:
            if (!tracking) {
                tracking = TrackMouseEvent({TME_LEAVE, hwnd});
            }
            hot = true;
            InvalidateRect(hwnd, &buttonRect, false);
            return false;
        case WM_MOUSELEAVE:
            tracking = false;
            hot = false;
            InvalidateRect(hwnd, &buttonRect, false);
            return false;
        default:
            return false;
    }
}

plat::LResult CListCombo::InnerEditHook(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, uintptr_t, uintptr_t refData) {
    using namespace plat;
    auto* combo = UnpackPointer<CListCombo>(refData);
    LResult result = 0;
    if (combo->HandleKey(msg, wParam, lParam, result)) {
        return result;
    }
    if (msg == WM_KILLFOCUS) {
        result = DefSubclassProc(hwnd, msg, wParam, lParam);
        combo->EndOnFocusLoss(Hwnd::FromParam(wParam));
        return result;
    }
    if (msg == WM_NCDESTROY && combo->innerEdit == hwnd) {
        RemoveWindowSubclass(hwnd, &CListCombo::InnerEditHook, 0);
        combo->innerEdit = {};
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace vuna
