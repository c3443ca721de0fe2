#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace plat {

struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;  // 0 = Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// WM_NOTIFY codes of the picker.
constexpr int32_t DTN_DATETIMECHANGE = -759;
constexpr int32_t DTN_DROPDOWN = -754;
constexpr int32_t DTN_CLOSEUP = -753;

struct NmDateTimeChange {
    NotifyHeader hdr;
    uint32_t dwFlags = 0;  // GDT_VALID or GDT_NONE
    SystemTime st;
};

// The "SysDateTimePick32" control: a date (DTS_SHORTDATEFORMAT, DTS_LONGDATEFORMAT) or time
// (DTS_TIMEFORMAT) field with a calendar (an up-down control with DTS_UPDOWN), and with
// DTS_SHOWNONE a check box for "no value". DTM_GETSYSTEMTIME, DTM_SETSYSTEMTIME, DTM_SETFORMAT;
// DTN_DATETIMECHANGE to the parent when the user changes the value or the check.
class DateTimePickerControl : public Window {
public:
    DateTimePickerControl();
    ~DateTimePickerControl() override;
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
