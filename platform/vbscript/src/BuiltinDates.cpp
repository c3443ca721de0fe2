// Dates, times and number formatting, in the English forms whatever the process locale.
#include <chrono>
#include <cmath>
#include <ctime>

#include "Builtins.h"
#include "orvik/Format.h"

namespace plat::vbs {
namespace {

using Args = BuiltinArgs;

// Days from 1970-01-01 in the Gregorian calendar, negative before it. Years are counted from
// March, so January and February belong to the year before and the leap day comes last, where it
// shifts no later month. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4
// * 146097 + 135080 - 719468 is 0. The month must be 1 to 12, but the day is simply added on, so
// callers have to check it themselves if it matters.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    // Division rounds toward zero, so a negative year is moved down by 399 first to land in the
    // right 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A calendar date with month and day counted from 1.
struct Civil {
    int64_t year, month, day;
};

// The inverse of DaysFromCivil, with the same years from March. For z = 0 the shifted count is
// 719468, giving era 4, doe 135080, yoe 369 and doy 306; mp is then 10, which is January, the day
// is 1, and the year gets its 1 back to read 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days gathered over 4, 100 and 400 years before dividing by 365, so that
    // the last day of a leap year does not spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Serial 0 is 1899-12-30.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);
constexpr double kMaxSerial = 2958465.99999;  // 9999-12-31
constexpr double kMinSerial = -657434.0;      // 100-01-01

// The last step of the functions that compute a date from script arguments. The test is written as
// a negation so that NaN, for which both comparisons are false, ends in error 5 as well.
Value CheckedDate(double serial) {
    if (!(serial >= kMinSerial && serial <= kMaxSerial + 1)) BuiltinFail(5);
    return Value::Date(serial);
}

// Months may run over into the next years and days into the next months.
double Serial(int64_t year, int64_t month, int64_t day) {
    // Two-digit years: 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999. The first
    // line lifts its years past the range of the second, so no year is changed twice.
    if (year >= 0 && year < 30) year += 2000;
    if (year >= 30 && year < 100) year += 1900;
    // Carries whole years out of the month, rounding down. Month 14 adds one year and leaves 2;
    // month 0 takes one year off and leaves 12. The year must be adjusted first, because the next
    // line overwrites the month it is derived from.
    year += (month - 1) >= 0 ? (month - 1) / 12 : (month - 12) / 12;
    month = ((month - 1) % 12 + 12) % 12 + 1;
    // The day is an offset from the first of the month, so day 0 is the last day of the month
    // before: 2024, 3, 0 gives 2024-02-29.
    return double(DaysFromCivil(year, month, 1) - kEpoch + day - 1);
}

// The whole part of a serial is the day; adding kEpoch turns it into the 1970 count CivilFromDays
// expects.
Civil DateOf(double serial) { return CivilFromDays(int64_t(std::floor(serial)) + kEpoch); }

// Seconds of the day, rounded to the second.
int64_t SecondsOf(double serial) {
    // The fraction is the share of a day that has passed: 0.75 gives 64800 seconds, 18:00. The
    // remainder keeps the result at 86399 or less, so the hour taken from it never exceeds 23.
    const double fraction = std::fabs(serial - std::trunc(serial));
    return std::llround(fraction * 86400.0) % 86400;
}

// Local time with whole seconds. tm_year counts from 1900 and tm_mon from 0, hence the two
// corrections before Serial.
Value Now(BuiltinContext&, const Args&) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return Value::Date(Serial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                       (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0);
}

// Now without its fraction, which is midnight of the current day.
Value Date(BuiltinContext& c, const Args& a) { return Value::Date(std::floor(Now(c, a).d)); }

// The fraction of Now alone, a time on day 0. Now is read once, so both terms of the subtraction
// belong to the same moment.
Value Time(BuiltinContext& c, const Args& a) {
    const double now = Now(c, a).d;
    return Value::Date(now - std::floor(now));
}

// Seconds since local midnight with a fraction. The seconds and the milliseconds come from one
// reading of the clock, so they cannot straddle a second. A Single has 24 significant bits, so
// above 65536 seconds its steps are 1/128 second.
Value Timer(BuiltinContext&, const Args&) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return Value::Single(float(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
                         float(ms) / 1000.0f);
}

// Shared by Year to Second; part is an index into the values below, so their order and the numbers
// passed by the callers must change together. Null is answered before DateSerialOf, which would
// raise error 94 for it.
Value Part(const Value& v, int part) {
    if (IsNullValue(v)) return Value::Null();
    const double serial = DateSerialOf(v);
    const Civil c = DateOf(serial);
    const int64_t s = SecondsOf(serial);
    // Second 3661 of the day splits into hour 1, minute 1, second 1.
    const int64_t values[] = {c.year, c.month, c.day, s / 3600, s / 60 % 60, s % 60};
    return Value::Integer(values[part]);
}

Value Year(BuiltinContext&, const Args& a) { return Part(a[0], 0); }
Value Month(BuiltinContext&, const Args& a) { return Part(a[0], 1); }
Value Day(BuiltinContext&, const Args& a) { return Part(a[0], 2); }
Value Hour(BuiltinContext&, const Args& a) { return Part(a[0], 3); }
Value Minute(BuiltinContext&, const Args& a) { return Part(a[0], 4); }
Value Second(BuiltinContext&, const Args& a) { return Part(a[0], 5); }

// The optional first day of the week, 1 for Sunday to 7 for Saturday. An absent argument and 0
// both mean Sunday; a value outside 0 to 7 is error 5.
int64_t FirstDayOf(const Args& a, size_t k) {
    const int64_t first = a.has(k) ? ToLong(a[k]) : 1;
    if (first < 0 || first > 7) BuiltinFail(5);
    return first == 0 ? 1 : first;
}

// 1 for the first day of the week (Sunday unless told otherwise).
int64_t WeekdayOf(double serial, int64_t firstDay) {
    // Serial 0 (1899-12-30) was a Saturday, day 7 counted from Sunday.
    const int64_t fromSunday = ((int64_t(std::floor(serial)) + 6) % 7 + 7) % 7;  // 0 Sunday
    // Shifts the count so that firstDay becomes 1. Serial 0 has fromSunday 6; with Monday first
    // (2) that is (6 - 1) % 7 + 1 = 6. Adding 7 before the second remainder keeps a negative
    // difference in range.
    return ((fromSunday - (firstDay - 1)) % 7 + 7) % 7 + 1;
}

Value Weekday(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    return Value::Integer(WeekdayOf(DateSerialOf(a[0]), FirstDayOf(a, 1)));
}

// DateAdd treats DayOfYear, Day and Weekday alike, as days; DateDiff gives Weekday a meaning of
// its own.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Matches the whole name without regard to case. "m" is the month and "n" the minute. An unknown
// name is error 5, and the function relies on BuiltinFail not returning, since nothing follows it.
Interval IntervalOf(const Value& v) {
    struct Row {
        std::u16string_view name;
        Interval interval;
    };
    static constexpr Row kRows[] = {
        {u"yyyy", Interval::Year},   {u"q", Interval::Quarter}, {u"m", Interval::Month},
        {u"y", Interval::DayOfYear}, {u"d", Interval::Day},     {u"w", Interval::Weekday},
        {u"ww", Interval::Week},     {u"h", Interval::Hour},    {u"n", Interval::Minute},
        {u"s", Interval::Second},
    };
    std::u16string name = ToText(v);
    for (char16_t& c : name) c = FoldChar(c);
    for (const Row& row : kRows) {
        if (row.name == name) return row.interval;
    }
    BuiltinFail(5);
}

Value DateAdd(BuiltinContext&, const Args& a) {
    const Interval interval = IntervalOf(a[0]);
    // A fraction is dropped before the interval is applied: 1.9 hours adds one hour. The interval
    // and the number are evaluated before the Null test, so an unknown interval fails even when
    // the date is Null.
    const double number = std::trunc(ToDouble(a[1]));
    if (IsNullValue(a[2])) return Value::Null();
    const double serial = DateSerialOf(a[2]);
    // The time of day is set aside here because the month arithmetic works on whole days; it is
    // added back at the end.
    const double time = serial - std::floor(serial);
    switch (interval) {
        case Interval::Year:
        case Interval::Quarter:
        case Interval::Month: {
            const int64_t months = int64_t(number) * (interval == Interval::Year      ? 12
                                                      : interval == Interval::Quarter ? 3
                                                                                      : 1);
            const Civil c = DateOf(serial);
            // Months counted from January of year 0. For 2024-01-31 plus one month the total is
            // 24289, which splits into year 2024 and month 2; that month has 29 days, so the
            // result is 2024-02-29.
            const int64_t total = c.year * 12 + (c.month - 1) + months;
            // Rounds down for negative totals too, which keeps the month on the next line within 1
            // to 12: a total of -1 is year -1, month 12.
            const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
            const int64_t month = total - year * 12 + 1;
            // The day stays unless the month is shorter.
            const int64_t last = DaysFromCivil(year + (month == 12 ? 1 : 0), month % 12 + 1, 1) -
                                 DaysFromCivil(year, month, 1);
            const int64_t day = std::min(c.day, last);
            // Uses DaysFromCivil and not Serial, so a year that falls below 100 is not taken for a
            // two-digit year but fails the range check.
            return CheckedDate(double(DaysFromCivil(year, month, day) - kEpoch) + time);
        }
        case Interval::DayOfYear:
        case Interval::Day:
        case Interval::Weekday:
            return CheckedDate(serial + number);
        case Interval::Week:
            return CheckedDate(serial + number * 7);
        case Interval::Hour:
            return CheckedDate(serial + number / 24.0);
        case Interval::Minute:
            return CheckedDate(serial + number / 1440.0);
        case Interval::Second:
            return CheckedDate(serial + number / 86400.0);
    }
    BuiltinFail(5);
}

// Counts from the second argument to the third, so the result is negative when the third is
// earlier. Most intervals count the boundaries crossed, not the time elapsed.
Value DateDiff(BuiltinContext&, const Args& a) {
    const Interval interval = IntervalOf(a[0]);
    if (IsNullValue(a[1]) || IsNullValue(a[2])) return Value::Null();
    const double x = DateSerialOf(a[1]);
    const double y = DateSerialOf(a[2]);
    const Civil p = DateOf(x);
    const Civil q = DateOf(y);
    const double dayX = std::floor(x);
    const double dayY = std::floor(y);
    // Whole seconds since serial 0. Rounding the time first matters for hours and minutes, which
    // are floored later: a fraction stored slightly below a full hour would otherwise fall into
    // the hour before.
    auto seconds = [](double s) { return std::floor(s) * 86400.0 + double(SecondsOf(s)); };
    double r = 0;
    switch (interval) {
        case Interval::Year:
            // One day can be a whole year: 2023-12-31 to 2024-01-01 gives 1.
            r = double(q.year - p.year);
            break;
        case Interval::Quarter:
            // Numbers the quarters consecutively, 0 to 3 within a year, so March to April of one
            // year gives 1.
            r = double((q.year * 4 + (q.month - 1) / 3) - (p.year * 4 + (p.month - 1) / 3));
            break;
        case Interval::Month:
            r = double((q.year * 12 + q.month) - (p.year * 12 + p.month));
            break;
        case Interval::DayOfYear:
        case Interval::Day:
            r = dayY - dayX;
            break;
        case Interval::Weekday:
            // Full spans of seven days, rounded toward zero: 13 days give 1, and -13 give -1.
            r = std::trunc((dayY - dayX) / 7);
            break;
        case Interval::Week: {
            // Weeks begun: the first days of the week between the two.
            const int64_t first = FirstDayOf(a, 3);
            // Moves each date back to the start of its week, so the difference is a multiple of 7
            // and divides exactly. From Saturday, serial 0, to Sunday, serial 1, the starts are -6
            // and 1, which makes one week.
            const double startX = dayX - double(WeekdayOf(dayX, first) - 1);
            const double startY = dayY - double(WeekdayOf(dayY, first) - 1);
            r = (startY - startX) / 7;
            break;
        }
        case Interval::Hour:
            // Each side is floored before subtracting, so 10:59 to 11:00 counts as one hour.
            r = std::floor(seconds(y) / 3600) - std::floor(seconds(x) / 3600);
            break;
        case Interval::Minute:
            r = std::floor(seconds(y) / 60) - std::floor(seconds(x) / 60);
            break;
        case Interval::Second:
            r = seconds(y) - seconds(x);
            break;
    }
    return Value::Whole(int64_t(r));
}

// Out-of-range months and days carry over in Serial, so 2024, 13, 1 is 2025-01-01; only the
// finished date is checked.
Value DateSerial(BuiltinContext&, const Args& a) {
    const int64_t year = ToLong(a[0]);
    const int64_t month = ToLong(a[1]);
    const int64_t day = ToLong(a[2]);
    return CheckedDate(Serial(year, month, day));
}

Value TimeSerial(BuiltinContext&, const Args& a) {
    // Minutes and seconds may exceed 59, as only the sum counts: 1, 90, 0 is 9000 seconds, or
    // 02:30. ToLong keeps each argument within 32 bits, so the 64-bit products cannot overflow.
    const int64_t seconds = ToLong(a[0]) * 3600 + ToLong(a[1]) * 60 + ToLong(a[2]);
    return CheckedDate(double(seconds) / 86400.0);
}

// FormatNumber(x[, digits[, leading digit[, parentheses[, grouping]]]]) with the English
// defaults: two places, a leading zero, a minus sign, groups of three by commas.
Value FormatNumber(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const double x = ToDouble(a[0]);
    int64_t digits = a.has(1) ? ToLong(a[1]) : -1;
    // -1 asks for the default just as a missing argument does.
    if (digits == -1) digits = 2;
    if (digits < 0 || digits > 255) BuiltinFail(5);
    // An optional switch: absent or -2 takes the default, 0 is off and other numbers are on.
    auto tristate = [&](size_t k, bool fallback) {
        if (!a.has(k)) return fallback;
        const int64_t v = ToLong(a[k]);
        return v == -2 ? fallback : v != 0;
    };
    const bool leading = tristate(2, true);
    const bool parens = tristate(3, false);
    const bool group = tristate(4, true);
    // Formats the magnitude only. The sign is added last, so the grouping below never meets a
    // minus sign. The split that follows depends on a point as the decimal mark.
    std::u16string digitsText = Orvik::format(u"%.*f", int(digits), std::fabs(x));
    const size_t point = digitsText.find(u'.');
    std::u16string whole = digitsText.substr(0, point);
    std::u16string fraction = point == std::u16string::npos ? std::u16string() : digitsText.substr(point);
    // The zero goes only if decimals follow: 0.5 becomes ".50", while 0 with no decimals stays "0"
    // and not an empty text.
    if (!leading && whole == u"0" && !fraction.empty()) whole.clear();
    if (group) {
        // Works from the right, so an inserted comma does not move the places still to come:
        // "1234567" becomes "1234,567" and then "1,234,567".
        for (size_t k = whole.size(); k > 3; k -= 3) whole.insert(k - 3, 1, u',');
    }
    std::u16string body = whole + fraction;
    bool negative = x < 0;
    // A number that rounds to zero shows no sign.
    if (negative && body.find_first_of(u"123456789") == std::u16string::npos) negative = false;
    if (!negative) return Value::String(body);
    return Value::String(parens ? u"(" + body + u")" : u"-" + body);
}

// The two numbers are the fewest and the most arguments. The functions read required arguments
// without asking has(), so the lower number must cover them.
constexpr Builtin kDates[] = {
    {u"now", 0, 0, Now},
    {u"date", 0, 0, Date},
    {u"time", 0, 0, Time},
    {u"timer", 0, 0, Timer},
    {u"year", 1, 1, Year},
    {u"month", 1, 1, Month},
    {u"day", 1, 1, Day},
    {u"hour", 1, 1, Hour},
    {u"minute", 1, 1, Minute},
    {u"second", 1, 1, Second},
    {u"weekday", 1, 2, Weekday},
    {u"dateadd", 3, 3, DateAdd},
    {u"datediff", 3, 5, DateDiff},
    {u"dateserial", 3, 3, DateSerial},
    {u"timeserial", 3, 3, TimeSerial},
    {u"formatnumber", 1, 5, FormatNumber},
};

// Reads up to maxDigits digits. pos moves only on success, and digits beyond the limit are left
// for the caller, whose next check then meets them. The limit also keeps out small; the callers
// here allow at most four.
bool ReadNumber(std::u16string_view text, size_t& pos, int64_t& out, size_t maxDigits) {
    size_t k = pos;
    out = 0;
    while (k < text.size() && k - pos < maxDigits && text[k] >= u'0' && text[k] <= u'9')
        out = out * 10 + (text[k++] - u'0');
    if (k == pos) return false;
    pos = k;
    return true;
}

// Reads h:mm with optional seconds and am or pm, giving the fraction of a day. The hour needs a
// colon after it, so "5 pm" is refused. On success pos may still stand before unread text, so the
// caller must check that the end was reached.
bool ReadTime(std::u16string_view text, size_t& pos, double& fraction) {
    int64_t h = 0, m = 0, s = 0;
    if (!ReadNumber(text, pos, h, 2) || pos >= text.size() || text[pos] != u':') return false;
    ++pos;
    if (!ReadNumber(text, pos, m, 2)) return false;
    if (pos < text.size() && text[pos] == u':') {
        ++pos;
        if (!ReadNumber(text, pos, s, 2)) return false;
    }
    while (pos < text.size() && text[pos] == u' ') ++pos;
    if (pos + 1 < text.size() + 1 && pos < text.size()) {
        std::u16string rest(text.substr(pos));
        for (char16_t& c : rest) c = FoldChar(c);
        if (rest == u"am" || rest == u"pm") {
            if (h < 1 || h > 12) return false;
            // The remainder turns 12 into 0 before the half day is added: 12 am is 0, 12 pm is 12
            // and 1 pm is 13.
            h = h % 12 + (rest == u"pm" ? 12 : 0);
            pos = text.size();
        }
    }
    if (h > 23 || m > 59 || s > 59) return false;
    fraction = double(h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

}  // namespace

std::span<const Builtin> DateBuiltins() { return kDates; }

// Accepts a date, a time, or a date followed by a time, with spaces around it ignored. A time
// alone lands on day 0. serial is written only on success.
bool ParseDateText(std::u16string_view text, double& serial) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    size_t pos = 0;
    double day = 0;
    bool haveDate = false;
    int64_t a = 0, b = 0, c = 0;
    const size_t save = pos;
    // A number not followed by a date separator may be the hour of a time: "12:30" reads 12, meets
    // the colon, and is read again from the start below.
    if (ReadNumber(text, pos, a, 4) && pos < text.size() && (text[pos] == u'-' || text[pos] == u'/')) {
        const char16_t sep = text[pos++];
        // The second separator must equal the first, so "1/31-2026" is refused.
        if (!ReadNumber(text, pos, b, 2) || pos >= text.size() || text[pos] != sep) return false;
        ++pos;
        if (!ReadNumber(text, pos, c, 4)) return false;
        int64_t year = 0, month = 0, dayOfMonth = 0;
        if (sep == u'-') {
            year = a, month = b, dayOfMonth = c;  // 2026-01-31
        } else {
            month = a, dayOfMonth = b, year = c;  // 1/31/2026, the English order
        }
        if (month < 1 || month > 12 || dayOfMonth < 1) return false;
        // Must come before the length check, so that 2/29/24 is judged as a day of the leap year
        // 2024. The year is at least 100 afterwards, so Serial does not expand it again.
        if (year < 100) year += year < 30 ? 2000 : 1900;
        const int64_t next = DaysFromCivil(year + (month == 12 ? 1 : 0), month % 12 + 1, 1);
        // Refuses a day beyond its month, which Serial would carry over: February 30 falls on or
        // after March 1.
        if (DaysFromCivil(year, month, 1) + dayOfMonth - 1 >= next) return false;
        day = Serial(year, month, dayOfMonth);
        haveDate = true;
        while (pos < text.size() && text[pos] == u' ') ++pos;
    } else {
        pos = save;
    }
    double fraction = 0;
    if (pos < text.size()) {
        // Whatever is left after the date must be a time that reaches the end of the text.
        if (!ReadTime(text, pos, fraction) || pos != text.size()) return false;
    } else if (!haveDate) {
        // Reached when the text is empty or held nothing but spaces.
        return false;
    }
    serial = day + fraction;
    return true;
}

double DateSerialOf(const Value& v) {
    if (IsNullValue(v)) BuiltinFail(94);
    if (v.type == VType::String) {
        double serial = 0;
        if (ParseDateText(v.s, serial)) return serial;
        BuiltinFail(13);
    }
    const double d = ToDouble(v);
    if (!(d >= kMinSerial && d <= kMaxSerial + 1)) BuiltinFail(5);
    return d;
}

}  // namespace plat::vbs
