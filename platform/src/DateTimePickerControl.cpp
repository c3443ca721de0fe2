/*
 * Runs a date and time picker as a window whose content is a Qt date-time edit, with a check box
 * before it when the style asks for one. WM_CREATE builds the widgets from the style, and the DTM_
 * messages then read or set value, range and format. A change in the widgets goes to the parent as
 * a WM_NOTIFY message; while a message sets the value or range, a quiet scope on the host holds
 * that back. Messages without a case go to the host first and then to the base window.
 */
#include "platform/controls/DateTimePickerControl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPointer>

#include "ControlText.h"
#include "GdiObjects.h"
#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"

namespace plat {

namespace {

// The day of the week in the record is not read. A date that does not exist, such as 30 February,
// gives an invalid QDateTime, which the message handlers test before they use it.
QDateTime FromSystemTime(const SystemTime& st) {
    return QDateTime(QDate(st.wYear, st.wMonth, st.wDay),
                     QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

SystemTime ToSystemTime(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    // Qt counts Monday as 1 to Sunday as 7, the record Sunday as 0 to Saturday as 6; the remainder
    // by 7 turns 7 into 0 and leaves 1 to 6 alone.
    return {uint16_t(d.year()), uint16_t(d.month()),  uint16_t(d.dayOfWeek() % 7), uint16_t(d.day()),
            uint16_t(c.hour()), uint16_t(c.minute()), uint16_t(c.second()),        uint16_t(c.msec())};
}

// The picture letters of the program's formats are Qt's, except for the AM/PM marker.
QString QtFormat(QString format) {
    format.replace(QStringLiteral("tt"), QStringLiteral("AP"));
    return format;
}

}  // namespace

// The widgets are held by QPointer, which turns null when Qt deletes them, hence the tests before
// use. check also stays null when the control was made without DTS_SHOWNONE.
struct DateTimePickerControl::Impl {
    NativeHost host;
    QPointer<QWidget> frame;
    QPointer<QCheckBox> check;
    QPointer<QDateTimeEdit> edit;

    void Changed(Hwnd self) {
        if (host.Quiet() || !edit) {
            return;
        }
        NmDateTimeChange change;
        change.hdr = {self, uintptr_t(GetDlgCtrlID(self)), DTN_DATETIMECHANGE};
        // An unchecked box reports GDT_NONE, yet st still carries the date in the edit.
        change.dwFlags = check && !check->isChecked() ? uint32_t(GDT_NONE) : uint32_t(GDT_VALID);
        change.st = ToSystemTime(edit->dateTime());
        // The record lives on this stack frame, so the parent has to copy what it wants to keep.
        SendMessage(GetParent(self), WM_NOTIFY, WParam(GetDlgCtrlID(self)), LParam(&change));
    }
};

DateTimePickerControl::DateTimePickerControl() : m_impl(std::make_unique<Impl>()) {}
DateTimePickerControl::~DateTimePickerControl() = default;

LResult DateTimePickerControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    const Hwnd self = GetHwnd();
    switch (msg) {
        case WM_CREATE: {
            const uint32_t style = uint32_t(GetWindowLong(self, GWL_STYLE));
            d.frame = new QWidget;
            auto* layout = new QHBoxLayout(d.frame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(2);
            if (style & DTS_SHOWNONE) {
                d.check = new QCheckBox;
                d.check->setChecked(true);
                layout->addWidget(d.check);
            }
            d.edit = new QDateTimeEdit(QDateTime::currentDateTime());
            const bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
            d.edit->setCalendarPopup(!time && !(style & DTS_UPDOWN));
            d.edit->setDisplayFormat(time                           ? QStringLiteral("HH:mm:ss")
                                     : (style & DTS_LONGDATEFORMAT) ? QStringLiteral("dddd, d MMMM yyyy")
                                                                    : QStringLiteral("yyyy-MM-dd"));
            layout->addWidget(d.edit, 1);
            // Connected after the first setChecked, so creation sends no notification. With the
            // host as context object the connections end when it is destroyed.
            if (d.check) {
                QObject::connect(d.check, &QCheckBox::toggled, &d.host, [this](bool on) {
                    if (m_impl->edit) m_impl->edit->setEnabled(on);
                    m_impl->Changed(GetHwnd());
                });
            }
            QObject::connect(d.edit, &QDateTimeEdit::dateTimeChanged, &d.host,
                             [this] { m_impl->Changed(GetHwnd()); });
            d.host.Attach(self, d.frame, WM_CTLCOLOREDIT, d.edit);
            return 0;
        }
        case DTM_GETSYSTEMTIME: {
            // Answered before lParam is looked at, so the caller's record stays as it was.
            if (d.check && !d.check->isChecked()) return GDT_NONE;
            auto* st = reinterpret_cast<SystemTime*>(lParam);
            if (!st || !d.edit) return GDT_ERROR;
            *st = ToSystemTime(d.edit->dateTime());
            return GDT_VALID;
        }
        case DTM_SETSYSTEMTIME: {
            NativeHost::QuietScope quiet(d.host);
            if (int32_t(wParam) == GDT_NONE) {
                if (!d.check) return 0;
                // The toggled signal still disables the edit; the quiet scope holds back just the
                // notification.
                d.check->setChecked(false);
                return 1;
            }
            const auto* st = reinterpret_cast<const SystemTime*>(lParam);
            const QDateTime t = st ? FromSystemTime(*st) : QDateTime();
            if (!t.isValid() || !d.edit) return 0;
            if (d.check) d.check->setChecked(true);
            d.edit->setDateTime(t);
            return 1;
        }
        case DTM_SETRANGE: {
            const auto* range = reinterpret_cast<const SystemTime*>(lParam);
            if (!d.edit || !range) return 0;
            const QDateTime earliest = FromSystemTime(range[0]);
            const QDateTime latest = FromSystemTime(range[1]);
            // Both ends are tested before either is set, so a refused call changes nothing. Both
            // array elements are read whatever the flags say.
            if (((wParam & GDTR_MIN) && !earliest.isValid()) || ((wParam & GDTR_MAX) && !latest.isValid()))
                return 0;
            NativeHost::QuietScope quiet(d.host);
            if (wParam & GDTR_MIN)
                d.edit->setMinimumDateTime(earliest);
            else
                d.edit->clearMinimumDateTime();
            if (wParam & GDTR_MAX)
                d.edit->setMaximumDateTime(latest);
            else
                d.edit->clearMaximumDateTime();
            return 1;
        }
        case DTM_SETMCFONT:
            // calendarWidget() is null while the calendar popup is off.
            if (const auto font = Fonts().Find(HFont::FromParam(wParam));
                font && d.edit && d.edit->calendarWidget()) {
                d.edit->calendarWidget()->setFont(font->font);
            }
            return 0;
        case DTM_SETFORMAT:
            if (d.edit && lParam) d.edit->setDisplayFormat(QtFormat(FromParam(lParam)));
            return 1;
        case DTM_GETMONTHCAL:
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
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
