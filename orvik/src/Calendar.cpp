/*
 * Converts between 100 ns tick counts since 1601 (FILETIME), calendar records (SYSTEMTIME),
 * seconds since 1970, and compact day or minute numbers counted from 1 January 1980, and formats
 * them as text. Tick conversions go through the day arithmetic of daysFromCivil and civilFromDays,
 * or through the C library where the local zone matters. Day numbers are turned back into dates by
 * locate, which searches a shared year table that grows on demand. The date formats are
 * process-wide strings, read and replaced without a lock, so they should be set before other
 * threads format dates.
 */
#include "orvik/Calendar.h"

#include <time.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "orvik/CritSect.h"
#include "orvik/Format.h"

namespace {

// One tick is 100 ns, the FILETIME unit.
constexpr long long kTicksPerSecond = 10000000;
constexpr long long kTicksPerDay = 86400 * kTicksPerSecond;
constexpr long long kEpochDifference = 11644473600LL;  // seconds from 1601 to 1970
// Must agree with kEpochDifference: 134774 * 86400 = 11644473600.
constexpr long long kDaysFrom1601To1970 = 134774;
// Day number 0 is 1 January of this year. The closed formula in getDay and entry 0 of the year
// table both depend on it.
constexpr unsigned kFirstYear = 1980;
constexpr unsigned kLastYear = 65535;  // SYSTEMTIME years are 16-bit

constexpr std::array<unsigned, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool isLeap(unsigned long long y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

constexpr unsigned monthLength(unsigned long long year, unsigned month0) {
    return month0 == 1 && isLeap(year) ? 29u : kMonthDays[month0];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (valid for any 64-bit range we use).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so that a leap day falls at its end and cannot shift the
    // months after it. January and February therefore belong to the previous year. For 1970-01-01,
    // y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and the result is 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    long long year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(long long z) {
    z += 719468;
    // Division truncates toward zero, so negative values are biased first to get a floor; doe then
    // stays within 0..146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Removes the leap days from the day of the 400-year era before dividing by 365, or the last
    // days of a leap year would spill into the next year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const auto d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March-based year, so one is added back
    // for them.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Ticks since 1601 (may be negative, e.g. after a zone shift) as a calendar record.
SYSTEMTIME splitTicks(long long ticks) {
    long long days = ticks / kTicksPerDay;
    long long rest = ticks % kTicksPerDay;
    // C++ division truncates toward zero, but a time before 1601 belongs to the earlier day. For
    // ticks = -1 this turns days 0, rest -1 into day -1 with 863999999999 ticks, that is 31
    // December 1600, 23:59:59.999.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    const Civil c = civilFromDays(days - kDaysFrom1601To1970);
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(c.year);
    st.wMonth = static_cast<std::uint16_t>(c.month);
    st.wDay = static_cast<std::uint16_t>(c.day);
    // 1 January 1601 was a Monday.
    st.wDayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 1) % 7);
    const long long ms = rest / 10000;
    st.wHour = static_cast<std::uint16_t>(ms / 3600000);
    st.wMinute = static_cast<std::uint16_t>(ms / 60000 % 60);
    st.wSecond = static_cast<std::uint16_t>(ms / 1000 % 60);
    st.wMilliseconds = static_cast<std::uint16_t>(ms % 1000);
    return st;
}

FILETIME toFileTime(unsigned long long ticks) {
    return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
}

SYSTEMTIME fromTm(const struct tm& tm, unsigned milliseconds) {
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    st.wDay = static_cast<std::uint16_t>(tm.tm_mday);
    st.wHour = static_cast<std::uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<std::uint16_t>(tm.tm_min);
    st.wSecond = static_cast<std::uint16_t>(tm.tm_sec);
    st.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
    return st;
}

// Seconds east of UTC of the local zone at the time t.
long long zoneOffset(time_t t) {
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

long long nowTicks1970() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
}

// The year table: entry i describes year 1980 + i. Entries are written once and never move
// (fixed-size blocks), and the count is published after them, so readers search without a lock
// while one writer at a time appends under the lock.
struct YearInfo {
    std::uint32_t firstDay;
    // Day number of the Monday that starts week 1. Signed, because for 1980 it is -1.
    std::int32_t weekOneStart;
};

class YearTable {
public:
    static constexpr unsigned kBlock = 1024;
    static constexpr unsigned kCapacity = kLastYear - kFirstYear + 1;

    // No bounds check: i must be below a count obtained from cover, since blocks past it may still
    // be null.
    const YearInfo& at(unsigned i) const { return m_blocks[i / kBlock][i % kBlock]; }

    // Entries usable by this thread, extended so that it covers day + 10,000 (or the last year).
    unsigned cover(unsigned day) {
        // The margin of 10,000 days, about 27 years, makes the table grow in batches. It also
        // ensures that the entry after the requested year exists, except at the end of the table,
        // which getWeekOfYear relies on. The sum is 64-bit so that a large day cannot wrap.
        const unsigned long long need = static_cast<unsigned long long>(day) + 10000;
        // The last first day is published after the count: read it first, so that the count
        // seen is at least the one that goes with it.
        const unsigned last = m_lastCalculatedFirstDayOfYear.load(std::memory_order_acquire);
        unsigned n = m_count.load(std::memory_order_acquire);
        if (n < kCapacity && (n == 0 || last < need)) {
            CritSectLock lock(m_lock);
            // Another thread may have extended the table while this one waited for the lock, so
            // the count is read again.
            n = m_count.load(std::memory_order_relaxed);
            while (n < kCapacity && (n == 0 || at(n - 1).firstDay < need)) {
                if (!m_blocks[n / kBlock]) m_blocks[n / kBlock] = std::make_unique<YearInfo[]>(kBlock);
                // These values stand for 1980: day 0 was a Tuesday, so the Monday of its week is
                // day -1.
                YearInfo next{0, -1};
                if (n > 0) {
                    const YearInfo& last = at(n - 1);
                    // The length added is that of the previous year. For n = 1 that is 1980, a
                    // leap year, so 1981 starts on day 366.
                    next.firstDay = last.firstDay + (isLeap(kFirstYear - 1 + n) ? 366u : 365u);
                    const auto w =
                        static_cast<std::int32_t>((next.firstDay + 1ull) % 7);  // weekday of 1 January
                    // Week 1 is the Monday-based week that holds at least four days of January. A
                    // year starting Monday to Thursday takes the week of 1 January, a later start
                    // the following one. 1981: firstDay 366, w = 3, start 363. 1982: firstDay 731,
                    // w = 4, start 734.
                    next.weekOneStart = static_cast<std::int32_t>(next.firstDay) - w + (w < 4 ? 0 : 7);
                }
                m_blocks[n / kBlock][n % kBlock] = next;
                ++n;
                // Release ordering makes the entry and its block visible to any reader that
                // acquires this count, so the entry has to be complete before this store.
                m_count.store(n, std::memory_order_release);
                m_lastCalculatedFirstDayOfYear.store(next.firstDay, std::memory_order_release);
            }
        }
        return n;
    }

    // Index of the year holding the day, among the first n entries.
    unsigned find(unsigned day, unsigned n) const {
        unsigned lo = 0, hi = n;  // invariant: at(lo).firstDay <= day, answer < hi
        while (hi - lo > 1) {
            const unsigned mid = lo + (hi - lo) / 2;
            if (at(mid).firstDay <= day)
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

private:
    CritSect m_lock;
    std::atomic<unsigned> m_count{0};
    std::atomic<unsigned> m_lastCalculatedFirstDayOfYear{0};
    // Blocks are allocated under the lock when their first year is needed. A single growing array
    // would move entries while readers are using them.
    std::unique_ptr<YearInfo[]> m_blocks[(kCapacity + kBlock - 1) / kBlock];
};

YearTable g_years;

// Year index and day of year of a day number.
struct YearPos {
    unsigned index;
    unsigned dayOfYear;
    // The table size used for the search, passed on so that callers can check whether index + 1 is
    // usable.
    unsigned count;
};

YearPos locate(unsigned day) {
    const unsigned n = g_years.cover(day);
    const unsigned i = g_years.find(day, n);
    return {i, day - g_years.at(i).firstDay, n};
}

struct MonthDay {
    unsigned month;  // 1-12
    unsigned day;    // 1-31
    unsigned year;
};

// Subtracts month lengths from the day of the year until the rest fits. Day 60 lies in 1980: 60 -
// 31 = 29, then 29 - 29 = 0, which gives 1 March. The bound of 11 keeps the month index inside the
// table.
MonthDay monthDay(unsigned dayNumber) {
    const YearPos p = locate(dayNumber);
    const unsigned year = kFirstYear + p.index;
    unsigned rest = p.dayOfYear;
    unsigned m = 0;
    while (m < 11 && rest >= monthLength(year, m)) rest -= monthLength(year, m++);
    return {m + 1, rest + 1, year};
}

// The day names are indexed from Monday = 0, as getDayOfWeek returns it. SYSTEMTIME's wDayOfWeek
// counts from Sunday = 0 and must not be used here directly.
const char16_t* const kDayLetters[7] = {u"M", u"T", u"W", u"T", u"F", u"S", u"S"};
const char16_t* const kMidDays[7] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
const char16_t* const kLongDays[7] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                      u"Friday", u"Saturday", u"Sunday"};
const char16_t* const kMonths[12] = {u"January",   u"February", u"March",    u"April",
                                     u"May",       u"June",     u"July",     u"August",
                                     u"September", u"October",  u"November", u"December"};
const char16_t* const kShortMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

std::u16string g_formatString = u"DD.MM.YYYY";
std::u16string g_fullFormatString = u"DD.MM.YYYY";

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Date picker formats are case-sensitive: days and years are lower case, and months need a capital
// M because m means minutes. DD.MM.YYYY becomes dd.MM.yyyy.
std::u16string pickerFormat(const std::u16string& format) {
    std::u16string out = format;
    for (char16_t& c : out) {
        const char16_t l = lower(c);
        if (l == u'd' || l == u'y')
            c = l;
        else if (l == u'm')
            c = u'M';
    }
    return out;
}

// Scans left to right, taking the longest known run of D, M or Y in either case; other characters
// are copied. With DD.MM.YYYY, 5 March 2024 gives 05.03.2024. A run of three D is read as DD
// followed by D, so the day appears twice.
std::u16string dateByFormat(const SYSTEMTIME& st, const std::u16string& format) {
    std::u16string out;
    const std::size_t n = format.size();
    const auto same = [&](std::size_t i, char16_t letter) { return i < n && lower(format[i]) == letter; };
    for (std::size_t i = 0; i < n;) {
        const char16_t l = lower(format[i]);
        if (l == u'd' || l == u'm') {
            const unsigned v = l == u'd' ? st.wDay : st.wMonth;
            if (same(i + 1, l)) {
                out += Orvik::format(u"%02u", v);
                i += 2;
            } else {
                out += Orvik::format(u"%u", v);
                i += 1;
            }
        } else if (l == u'y') {
            if (same(i + 1, u'y') && same(i + 2, u'y') && same(i + 3, u'y')) {
                out += Orvik::format(u"%04u", static_cast<unsigned>(st.wYear));
                i += 4;
            } else if (same(i + 1, u'y')) {
                out += Orvik::format(u"%02u", st.wYear % 100u);
                i += 2;
            } else {
                i += 1;  // a lone Y writes nothing
            }
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::u16string dottedMillis(const SYSTEMTIME& st) {
    return Orvik::format(u"%02d.%02d.%4d %02d:%02d:%02d.%03d", st.wDay, st.wMonth, st.wYear, st.wHour,
                         st.wMinute, st.wSecond, st.wMilliseconds);
}

std::u16string slashedMillis(const SYSTEMTIME& st) {
    return Orvik::format(u"%04d/%02d/%02d - %02d:%02d:%02d.%03d", st.wYear, st.wMonth, st.wDay, st.wHour,
                         st.wMinute, st.wSecond, st.wMilliseconds);
}

}  // namespace

// The third value of each record is wDayOfWeek and the fourth the day. The weekday is simply 0 and
// does not describe the date: 1 January 1980 was a Tuesday.
const SYSTEMTIME Calendar::m_minMaxTime[2] = {{1980, 1, 0, 1, 0, 0, 0, 0}, {2300, 1, 0, 1, 0, 0, 0, 0}};

FILETIME Calendar::fileTimeToLocalFileTime(const FILETIME& utc) {
    const unsigned long long ticks = filetimeTicks(utc);
    // The limit also leaves ample room for adding the zone offset in signed arithmetic.
    if (ticks > static_cast<unsigned long long>(INT64_MAX) / 2) return utc;  // beyond any zone rule
    const auto t = static_cast<time_t>(static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference);
    const long long local = static_cast<long long>(ticks) + zoneOffset(t) * kTicksPerSecond;
    // A zone west of UTC can push the earliest times below zero, which FILETIME's unsigned halves
    // cannot express, so they are clamped to the start of 1601.
    return toFileTime(local < 0 ? 0ull : static_cast<unsigned long long>(local));
}

// Splits the ticks as they are, without a zone shift, and keeps milliseconds. Values above
// INT64_MAX give an all-zero record.
SYSTEMTIME Calendar::fileTimeToSystemTime(const FILETIME& ft) {
    const unsigned long long ticks = filetimeTicks(ft);
    if (ticks > static_cast<unsigned long long>(INT64_MAX)) return SYSTEMTIME{};
    return splitTicks(static_cast<long long>(ticks));
}

// Unlike the FILETIME overload, this one converts to local time and drops the milliseconds, so the
// two are not interchangeable. A failed conversion or a local year outside 1601..65535 gives an
// all-zero record.
SYSTEMTIME Calendar::fileTimeToSystemTime(unsigned long long ticks) {
    const auto t = static_cast<time_t>(static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference);
    struct tm tm {};
    if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 1601 || tm.tm_year + 1900 > 65535) return SYSTEMTIME{};
    return fromTm(tm, 0);
}

long long Calendar::fileTimeToTimet(const FILETIME& ft) {
    return static_cast<long long>(filetimeTicks(ft) / kTicksPerSecond) - kEpochDifference;
}

unsigned long long Calendar::filetimeTicks(const FILETIME& ft) {
    return static_cast<unsigned long long>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

FILETIME Calendar::timetToFileTime(const long long& t) {
    // Unsigned, so that a time far out of range wraps instead of overflowing.
    return toFileTime(static_cast<unsigned long long>(t) * kTicksPerSecond +
                      static_cast<unsigned long long>(kEpochDifference * kTicksPerSecond));
}

FILETIME Calendar::systemTimeToFileTime(const SYSTEMTIME& st) {
    return toFileTime(systemTimeToFileTime64(st));
}

// The weekday is ignored. An invalid field gives 0, which is also the correct result for midnight
// on 1 January 1601, so callers cannot tell the two apart.
unsigned long long Calendar::systemTimeToFileTime64(const SYSTEMTIME& st) {
    if (st.wYear < 1601 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > monthLength(st.wYear, st.wMonth - 1u) || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59 || st.wMilliseconds > 999)
        return 0;
    const long long days = daysFromCivil(st.wYear, st.wMonth, st.wDay) + kDaysFrom1601To1970;
    const long long ms = ((st.wHour * 60LL + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
    return static_cast<unsigned long long>(days * kTicksPerDay + ms * 10000);
}

// timegm reads the fields as UTC and normalises those out of range, so 32 January becomes 1
// February where systemTimeToFileTime64 would return 0. Milliseconds are lost.
FILETIME Calendar::sytemTimeToFileTime_Linux(const SYSTEMTIME& st) {
    struct tm tm {};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_isdst = -1;
    const long long t = timegm(&tm);
    return timetToFileTime(t);
}

// Works without the year table, but must number days exactly as it does. Years before 1980 all
// give 0, the same as 1 January 1980.
unsigned Calendar::getDay(unsigned year, unsigned month, unsigned day) {
    if (year < kFirstYear) return 0;
    const unsigned long long y = year;
    // 722700 is 1980 * 365, and (y - 1977) / 4 counts the leap years from 1980 up to the year
    // before y. For 1981 this gives 365 + 1 = 366.
    unsigned long long days = y * 365 - 722700 + (y - 1977) / 4;
    // Takes back the century years that are not leap years. The first is 2100, which affects dates
    // from 2101 on: (2101 - 2001) / 100 = 1.
    if (y > 2100) days -= (y - 2001) / 100 - (y - 2001) / 400;
    for (unsigned m = 0; m + 1 < month && m < 12; ++m) days += monthLength(y, m);
    return static_cast<unsigned>(days + day - 1);
}

unsigned Calendar::getDay(const SYSTEMTIME& st) { return getDay(st.wYear, st.wMonth, st.wDay); }

unsigned short Calendar::getYear(unsigned day, unsigned* dayOfYear) {
    const YearPos p = locate(day);
    if (dayOfYear) *dayOfYear = p.dayOfYear;
    return static_cast<unsigned short>(kFirstYear + p.index);
}

unsigned Calendar::getDayOfMonth(unsigned day) { return monthDay(day).day; }

// Monday is 0. Day 0 was a Tuesday, hence the added 1.
unsigned Calendar::getDayOfWeek(unsigned day) { return static_cast<unsigned>((day + 1ull) % 7); }

unsigned Calendar::getFirstDayOfYear(unsigned day) { return g_years.at(locate(day).index).firstDay; }

// The first and last days of a year can belong to a week of the neighbouring year, so weekYear may
// differ from the calendar year. Day 363, 29 December 1980, is week 1 of 1981. Day 731, 1 January
// 1982, precedes that year's start at 734 and becomes (731 - 363) / 7 + 1 = week 53 of 1981.
unsigned Calendar::getWeekOfYear(unsigned day, unsigned* weekYear) {
    const YearPos p = locate(day);
    const long long d = day;
    unsigned year = kFirstYear + p.index;
    long long start = g_years.at(p.index).weekOneStart;
    if (p.index + 1 < p.count && d >= g_years.at(p.index + 1).weekOneStart) {
        start = g_years.at(p.index + 1).weekOneStart;
        ++year;
    } else if (d < start) {  // never for 1980, whose week 1 starts on day -1
        start = g_years.at(p.index - 1).weekOneStart;
        --year;
    }
    if (weekYear) *weekYear = year;
    return static_cast<unsigned>((d - start) / 7 + 1);
}

// Monday to Friday; holidays are not considered.
bool Calendar::isWorkingDay(unsigned day) { return getDayOfWeek(day) < 5; }

SYSTEMTIME Calendar::getSystemTime(unsigned day) {
    const MonthDay md = monthDay(day);
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(md.year);
    st.wMonth = static_cast<std::uint16_t>(md.month);
    st.wDay = static_cast<std::uint16_t>(md.day);
    // Shifts from Monday = 0 to the Sunday = 0 numbering of SYSTEMTIME.
    st.wDayOfWeek = static_cast<std::uint16_t>((getDayOfWeek(day) + 1) % 7);
    return st;
}

// The day changes at midnight UTC, not local midnight, so it can differ from now(true) / 1440.
unsigned Calendar::today() { return getDay(getSystemTime()); }

// Minutes since the start of 1980; seconds are dropped. The 32-bit result has room for 2,982,616
// whole days, which ends in the year 10146. A date before 1980 counts as day 0 and leaves only its
// time of day.
unsigned Calendar::getMinutes(const SYSTEMTIME& st) {
    return getDay(st) * 1440u + st.wHour * 60u + st.wMinute;
}

SYSTEMTIME Calendar::getSystemTimeFromMinutes(unsigned minutes) {
    SYSTEMTIME st = getSystemTime(minutes / 1440);
    st.wHour = static_cast<std::uint16_t>(minutes % 1440 / 60);
    st.wMinute = static_cast<std::uint16_t>(minutes % 60);
    return st;
}

FILETIME Calendar::getFileTimeFromMinutes(unsigned minutes) {
    return systemTimeToFileTime(getSystemTimeFromMinutes(minutes));
}

unsigned long long Calendar::getFileTimeFromMinutes64(unsigned minutes) {
    return systemTimeToFileTime64(getSystemTimeFromMinutes(minutes));
}

// Goes through the local-time overload, so UTC ticks give local minutes. It therefore does not
// undo getFileTimeFromMinutes64, which applies no zone: the round trip is shifted by the zone
// offset.
unsigned Calendar::minutesFromFileTime(unsigned long long ticks) {
    return getMinutes(fileTimeToSystemTime(ticks));
}

unsigned Calendar::now(bool local) { return getMinutes(local ? getLocalTime() : getSystemTime()); }

SYSTEMTIME Calendar::getSystemTime() {
    return splitTicks(nowTicks1970() + kEpochDifference * kTicksPerSecond);
}

SYSTEMTIME Calendar::getLocalTime() { return getLocalTimeLinux(); }

SYSTEMTIME Calendar::getSystemTimeLinux() {
    const long long ticks = nowTicks1970();
    const auto t = static_cast<time_t>(ticks / kTicksPerSecond);
    struct tm tm {};
    gmtime_r(&t, &tm);
    // Milliseconds since 1970 minus those of the whole seconds leave the fraction: 12345670000
    // ticks give 1234567 - 1234000 = 567.
    return fromTm(tm, static_cast<unsigned>(ticks / 10000 - static_cast<long long>(t) * 1000));
}

SYSTEMTIME Calendar::getLocalTimeLinux() {
    const long long ticks = nowTicks1970();
    const auto t = static_cast<time_t>(ticks / kTicksPerSecond);
    struct tm tm {};
    localtime_r(&t, &tm);
    return fromTm(tm, static_cast<unsigned>(ticks / 10000 - static_cast<long long>(t) * 1000));
}

// With local set, the ticks encode local wall-clock time, so passing them to getLocalString would
// add the zone offset a second time.
unsigned long long Calendar::now64(bool local) {
    return systemTimeToFileTime64(local ? getLocalTime() : getSystemTime());
}

double Calendar::getFileTimeSeconds() {
    return static_cast<double>(systemTimeToFileTime64(getSystemTime())) / 10000000.0;
}

// The index is not checked here or in the other name lookups: days take 0..6 from Monday, months
// 0..11, so a wMonth has to be reduced by one first. getAbsDayLetter takes a day number instead.
const char16_t* Calendar::getDayLetter(unsigned i) { return kDayLetters[i]; }
const char16_t* Calendar::getMidDayString(unsigned i) { return kMidDays[i]; }
const char16_t* Calendar::getLongDayString(unsigned i) { return kLongDays[i]; }
const char16_t* Calendar::getAbsDayLetter(unsigned day) { return kDayLetters[getDayOfWeek(day)]; }
const char16_t* Calendar::getMonthString(unsigned i) { return kMonths[i]; }
const char16_t* Calendar::getShortMonthString(unsigned i) { return kShortMonths[i]; }

std::u16string Calendar::getDateString(const SYSTEMTIME& st) {
    return Orvik::format(u"%04d/%02d/%02d", st.wYear, st.wMonth, st.wDay);
}

std::u16string Calendar::getTimeString(const SYSTEMTIME& st) {
    return Orvik::format(u"%04d/%02d/%02d - %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                         st.wMinute, st.wSecond);
}

std::u16string Calendar::getTimeString(unsigned minutes) {
    const SYSTEMTIME st = getSystemTimeFromMinutes(minutes);
    return Orvik::format(u"%04d/%02d/%02d - %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
}

std::u16string Calendar::getShortTimeString(unsigned minutes) {
    return Orvik::format(u"%02u:%02u", minutes % 1440 / 60, minutes % 60);
}

std::u16string Calendar::getFileTimeString(const FILETIME& ft) {
    return slashedMillis(fileTimeToSystemTime(ft));
}

std::u16string Calendar::getLocalFileTimeString(const FILETIME& ft) {
    return slashedMillis(fileTimeToSystemTime(fileTimeToLocalFileTime(ft)));
}

std::u16string Calendar::getLocalString(const FILETIME& ft, bool) {
    // Shifted by hand rather than through fileTimeToLocalFileTime, so that a zone west of UTC
    // does not clamp the first hours of 1601 to midnight.
    const unsigned long long ticks = filetimeTicks(ft);
    if (ticks > static_cast<unsigned long long>(INT64_MAX) / 2) return dottedMillis(fileTimeToSystemTime(ft));
    const auto t = static_cast<time_t>(static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference);
    const SYSTEMTIME st = splitTicks(static_cast<long long>(ticks) + zoneOffset(t) * kTicksPerSecond);
    // Small tick counts land in 1601, or in 1600 west of UTC, and are shown as a time of day
    // without a date.
    if (st.wYear <= 1601)
        return Orvik::format(u"%02d:%02d:%02d.%03d", st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return dottedMillis(st);
}

std::u16string Calendar::getString(const FILETIME& ft, bool) {
    return dottedMillis(fileTimeToSystemTime(ft));
}

// Here the number is seconds since 1970, shown in local time, while the unsigned overload takes a
// day number. The argument's type alone selects the meaning. A failed conversion gives an empty
// string.
std::u16string Calendar::getString(const long long& t, bool) {
    const auto tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm)) return {};
    return Orvik::format(u"%02d.%02d.%4d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                         tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::u16string Calendar::getString(const SYSTEMTIME& st, bool full) {
    return dateByFormat(st, full ? g_fullFormatString : g_formatString);
}

std::u16string Calendar::getString(unsigned day, bool full) { return getString(getSystemTime(day), full); }

// The pointer refers to the global string's own buffer, so it must not be kept across a call to
// setFormatString. The same holds for the full format and its setter.
const char16_t* Calendar::getFormatString() { return g_formatString.c_str(); }
const char16_t* Calendar::getFullFormatString() { return g_fullFormatString.c_str(); }
// Null is replaced by a literal, since a std::u16string must not be assigned from a null pointer.
void Calendar::setFormatString(const char16_t* format) { g_formatString = format ? format : u""; }
void Calendar::setFullFormatString(const char16_t* format) { g_fullFormatString = format ? format : u""; }
std::u16string Calendar::getDateTimePickerFormatString() { return pickerFormat(g_formatString); }
std::u16string Calendar::getFullDateTimePickerFormatString() { return pickerFormat(g_fullFormatString); }
