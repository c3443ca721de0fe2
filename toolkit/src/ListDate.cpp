#include "toolkit/ListDate.h"

#include "EditorSupport.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "toolkit/NumberFilter.h"
#include "toolkit/TreeListEditNotify.h"

namespace vuna {

namespace {

// The program's date and time pictures do not depend on the locale.
constexpr char16_t kDateFormat[] = u"yyyy-MM-dd";
constexpr char16_t kTimeFormat[] = u"HH:mm:ss";
constexpr char16_t kDateTimeFormat[] = u"yyyy-MM-dd HH:mm:ss";

// From the start of the program's time values to the last day the calendar knows.
constexpr plat::SystemTime kEarliest{1601, 1, 1, 1, 0, 0, 0, 0};
constexpr plat::SystemTime kLatest{9999, 12, 5, 31, 23, 59, 59, 999};

}  // namespace

CListDate::~CListDate() {
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    if (font) {
        plat::DeleteObject(font);
        font = {};
    }
}

bool CListDate::Create(plat::Hwnd parent, int32_t row_, int32_t column_, const plat::Rect& rect,
                       uint32_t flags_, const plat::SystemTime& time) {
    using namespace plat;
    endKey = 0;
    row = row_;
    column = column_;
    flags = flags_;
    if (IsWindow()) {
        DestroyWindow(GetHwnd());
    }
    uint32_t style = WS_CHILD | WS_CLIPCHILDREN;
    if (flags & kTimeOnly) {
        style |= DTS_UPDOWN;
    }
    if (flags & kDateShowNone) {
        style |= DTS_SHOWNONE;
    }
    const int32_t x = rect.left + 3;
    const int32_t y = rect.top + 2;
    if (!DateTimePickerControl::Create(parent, Rect::FromSize(x, y, rect.right - x - 3, rect.bottom - y - 2),
                                       {}, style)) {
        return false;
    }
    const Hwnd self = GetHwnd();
    SetWindowLong(self, GWL_EXSTYLE, GetWindowLong(self, GWL_EXSTYLE) & ~intptr_t(WS_EX_CLIENTEDGE));
    if (editors::RenewMessageFont(font)) {
        SendMessage(self, WM_SETFONT, font.ToWParam(), 1);
        SendMessage(self, DTM_SETMCFONT, font.ToWParam(), 1);
    }
    const char16_t* format = (flags & kDateOnly)   ? kDateFormat
                             : (flags & kTimeOnly) ? kTimeFormat
                                                   : kDateTimeFormat;
    SendMessage(self, DTM_SETFORMAT, 0, LParam(format));
    const SystemTime range[2] = {kEarliest, kLatest};
    SendMessage(self, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, LParam(range));
    if (flags & kTimeOnly) {
        SystemTime value;
        if (SendMessage(self, DTM_GETSYSTEMTIME, 0, PackPointer(&value)) != GDT_VALID) {
            value = kEarliest;
        }
        value.wHour = time.wHour;
        value.wMinute = time.wMinute;
        value.wSecond = time.wSecond;
        value.wMilliseconds = time.wMilliseconds;
        SendMessage(self, DTM_SETSYSTEMTIME, WParam(GDT_VALID), PackPointer(&value));
    } else if (time.wYear == 0) {
        SendMessage(self, DTM_SETSYSTEMTIME, WParam(GDT_NONE), 0);
    } else {
        SendMessage(self, DTM_SETSYSTEMTIME, WParam(GDT_VALID), PackPointer(&time));
    }
    ShowWindow(self, SW_SHOW);
    SetFocus(self);
    return plat::IsWindow(self);
}

void CListDate::EndEdit(plat::Hwnd newFocus) {
    using namespace plat;
    const Hwnd self = GetHwnd();
    const Hwnd calendar = Hwnd::FromParam(WParam(SendMessage(self, DTM_GETMONTHCAL)));
    if ((calendar && newFocus == calendar) || GetFocus() == self) {
        return;
    }
    if (calendar) {
        ShowWindow(calendar, SW_HIDE);
    }
    SystemTime value;
    if (SendMessage(self, DTM_GETSYSTEMTIME, 0, PackPointer(&value)) != GDT_VALID) {
        value = {};
    }
    const bool hasValue = value.wYear != 0;
    if (flags & kDateOnly) {
        value.wHour = value.wMinute = value.wSecond = value.wMilliseconds = 0;
    }
    if (flags & kTimeOnly) {
        value.wYear = value.wMonth = value.wDayOfWeek = value.wDay = 0;
    }
    TreeListEditNotify end;
    end.line = row;
    end.column = column;
    end.endKey = endKey;
    end.text = hasValue ? u"1" : u"0";
    end.date = &value;
    SendEditNotify(self, TreeListEditNotify::kEditEnd, end);
    if (plat::IsWindow(self)) {
        ShowWindow(self, SW_HIDE);
    }
}

bool CListDate::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using namespace plat;
    if (mapId != 0) {
        return false;
    }
    result = 0;
    switch (msg) {
        case WM_GETDLGCODE:
            result = DLGC_WANTALLKEYS;
            return true;
        case WM_CHAR: {
            const auto c = char16_t(wParam);
            if (c != u'\t' && c != u'\r' && c != 27) {
                return false;
            }
            endKey = c;
            SetFocus(GetParent(hwnd));
            return true;
        }
        case OCM_NOTIFY: {
            // The calendar closed: the picker takes the focus back from it.
            const auto* header = UnpackPointer<const NotifyHeader>(lParam);
            if (header && header->code == DTN_CLOSEUP) {
                SetFocus(hwnd);
                return true;
            }
            return false;
        }
        case WM_KILLFOCUS:
            EndEdit(Hwnd::FromParam(wParam));
            if (plat::IsWindow(hwnd)) {
                result = DefWindowProc(msg, wParam, lParam);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace vuna
