/*
 * Checks the Calendar conversions between dates, day numbers, minutes, 100-nanosecond file times,
 * time_t and text. Fixed tables cover the edges, such as leap years, ISO week years and
 * out-of-range input, while random values are compared with std::chrono as an independent
 * calendar. Some state is shared by the whole process: the year table that grows on demand, the
 * two format strings and the TZ variable. Tests that change the zone or the formats therefore put
 * them back.
 */
#include "orvik/Calendar.h"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/TextConvert.h"

namespace {

namespace chr = std::chrono;

// Lets UTF-16 results be compared with plain literals and printed readably on failure.
std::string u8(const std::u16string& s) { return Orvik::toUtf8(s); }

// Day 0 of the Calendar's numbering, expressed in std::chrono so that both can be subtracted.
constexpr chr::sys_days kDayZero = chr::sys_days(chr::year(1980) / 1 / 1);

// Fills the fields without checking them, so that impossible dates can be built as well. The
// weekday stays 0 whatever the date is.
SYSTEMTIME record(unsigned y, unsigned m, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0,
                  unsigned ms = 0) {
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(y);
    st.wMonth = static_cast<std::uint16_t>(m);
    st.wDay = static_cast<std::uint16_t>(d);
    st.wHour = static_cast<std::uint16_t>(h);
    st.wMinute = static_cast<std::uint16_t>(mi);
    st.wSecond = static_cast<std::uint16_t>(s);
    st.wMilliseconds = static_cast<std::uint16_t>(ms);
    return st;
}

// Splits the ticks into the low half, then the high half. Three hours are 108,000,000,000 ticks,
// which gives high 25 and low 625,817,600.
FILETIME fileTime(unsigned long long ticks) {
    return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
}

// Runs a block with the local zone set to a POSIX zone string (no zone database needed).
class ZoneScope {
public:
    // The old value is copied into a string, because the pointer from getenv() may become invalid
    // once setenv() runs. tzset() makes the C library take over the new zone.
    explicit ZoneScope(const char* tz) {
        const char* old = getenv("TZ");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Restores the variable, or removes it if there was none. The environment belongs to the
    // process, so no other thread should be using local time during the scope.
    ~ZoneScope() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells a variable that was not set from one that was set to an empty text.
    bool m_had = false;
    std::string m_old;
};

TEST(Calendar, DayNumbersOfDates) {
    struct Case {
        unsigned y, m, d, day;
    };
    // Dates before 1980 are held at day 0. The first of March 1980 is 31 + 29 = 60. 2100 is no
    // leap year, so 1 March 2100 is 43,830 days up to New Year plus 59.
    const Case cases[] = {
        {1980, 1, 1, 0},     {1981, 1, 1, 366},   {1979, 12, 31, 0},     {1900, 6, 15, 0},
        {1980, 12, 31, 365}, {1980, 3, 1, 60},    {2000, 3, 1, 7365},    {2100, 3, 1, 43889},
        {2101, 1, 1, 44195}, {2021, 1, 1, 14976}, {2024, 12, 30, 16435},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Calendar::getDay(c.y, c.m, c.d), c.day) << c.y << '-' << c.m << '-' << c.d;
        // Earlier dates all share day 0 and cannot be turned back into themselves.
        if (c.y >= 1980) {
            const SYSTEMTIME st = Calendar::getSystemTime(c.day);
            EXPECT_EQ(st.wYear, c.y);
            EXPECT_EQ(st.wMonth, c.m);
            EXPECT_EQ(st.wDay, c.d);
            EXPECT_EQ(Calendar::getDay(st), c.day);
        }
    }
    unsigned doy = 0;
    // 1980 has 366 days and the day of the year counts from 0, so day 365 is still 31 December
    // 1980 and day 366 opens 1981.
    EXPECT_EQ(Calendar::getYear(365, &doy), 1980);
    EXPECT_EQ(doy, 365u);
    EXPECT_EQ(Calendar::getYear(366, nullptr), 1981);
    EXPECT_EQ(Calendar::getFirstDayOfYear(44195 + 40), 44195u);
    EXPECT_EQ(Calendar::getDayOfMonth(43889), 1u);
}

TEST(Calendar, WeekdaysAndIsoWeeks) {
    // getDayOfWeek() counts from Monday as 0, whereas the system time record counts from Sunday;
    // Tuesday is 1 in one and 2 in the other.
    EXPECT_EQ(Calendar::getDayOfWeek(0), 1u);
    EXPECT_EQ(Calendar::getSystemTime(0).wDayOfWeek, 2);  // Tuesday, counted from Sunday
    EXPECT_FALSE(Calendar::isWorkingDay(4));              // Saturday 5 January 1980
    EXPECT_FALSE(Calendar::isWorkingDay(5));
    EXPECT_TRUE(Calendar::isWorkingDay(6));
    EXPECT_EQ(u8(Calendar::getAbsDayLetter(0)), "T");
    EXPECT_EQ(u8(Calendar::getAbsDayLetter(4)), "S");

    struct Case {
        unsigned day, week, weekYear;
    };
    // A week belongs to the year of its Thursday. For Friday 1 January 2021 that is 31 December
    // 2020, hence week 53 of 2020; for Monday 30 December 2024 it is 2 January 2025, hence week 1
    // of 2025.
    const Case cases[] = {
        {0, 1, 1980},
        {6, 2, 1980},       // Monday 7 January 1980
        {14976, 53, 2020},  // Friday 1 January 2021
        {16435, 1, 2025},   // Monday 30 December 2024
        {Calendar::getDay(2026, 12, 31), 53, 2026},
        {Calendar::getDay(2027, 1, 3), 53, 2026},
        {Calendar::getDay(2027, 1, 4), 1, 2027},
    };
    for (const Case& c : cases) {
        unsigned year = 0;
        EXPECT_EQ(Calendar::getWeekOfYear(c.day, &year), c.week) << c.day;
        EXPECT_EQ(year, c.weekYear) << c.day;
    }
    // The year output is optional.
    EXPECT_EQ(Calendar::getWeekOfYear(6, nullptr), 2u);
}

TEST(Calendar, FarDayExtendsTableInOneCall) {
    // A fresh process: the table is empty and must grow over ~27,000 years at once.
    const unsigned day = Calendar::getDay(29000, 7, 14) + 3;
    unsigned doy = 0;
    EXPECT_EQ(Calendar::getYear(day, &doy), 29000);
    const SYSTEMTIME st = Calendar::getSystemTime(day);
    EXPECT_EQ(st.wMonth, 7);
    EXPECT_EQ(st.wDay, 17);
    // Days after the last 16-bit year stay in that year rather than wrapping.
    EXPECT_EQ(Calendar::getYear(4000000000u, nullptr), 65535);
}

TEST(Calendar, MinuteCounts) {
    // 168,304,320 minutes are 116,878 full days, which lead from 1 January 1980 to 1 January 2300.
    EXPECT_EQ(Calendar::getMinutes(Calendar::m_minMaxTime[1]), 168304320u);
    EXPECT_EQ(Calendar::getMinutes(Calendar::m_minMaxTime[0]), 0u);
    // Seconds and milliseconds are cut off, not rounded: 17:42:59.999 counts as 17:42. The day is
    // 16,135, so the result is 16,135 * 1440 + 1062 = 23,235,462.
    const unsigned m = Calendar::getMinutes(record(2024, 3, 5, 17, 42, 59, 999));
    EXPECT_EQ(m, Calendar::getDay(2024, 3, 5) * 1440 + 17 * 60 + 42);
    const SYSTEMTIME back = Calendar::getSystemTimeFromMinutes(m);
    EXPECT_EQ(u8(Calendar::getTimeString(back)), "2024/03/05 - 17:42:00");
    EXPECT_EQ(u8(Calendar::getTimeString(m)), "2024/03/05 - 17:42");
    EXPECT_EQ(u8(Calendar::getShortTimeString(m)), "17:42");
    EXPECT_EQ(Calendar::getFileTimeFromMinutes64(m),
              Calendar::systemTimeToFileTime64(record(2024, 3, 5, 17, 42)));
    const FILETIME ft = Calendar::getFileTimeFromMinutes(m);
    EXPECT_EQ(Calendar::filetimeTicks(ft), Calendar::getFileTimeFromMinutes64(m));
    {
        // The zone is pinned to UTC so that no local offset shifts the minutes in this round trip.
        ZoneScope utc("UTC0");
        EXPECT_EQ(Calendar::minutesFromFileTime(Calendar::filetimeTicks(ft)), m);
    }
}

TEST(Calendar, FileTimesAndTimeT) {
    const FILETIME epoch = Calendar::timetToFileTime(0);
    // The ticks from 1601 to 1970, which are 11,644,473,600 seconds of ten million ticks each.
    EXPECT_EQ(Calendar::filetimeTicks(epoch), 116444736000000000ull);
    EXPECT_EQ(epoch.dwHighDateTime, 27111902u);
    EXPECT_EQ(epoch.dwLowDateTime, 3577643008u);
    EXPECT_EQ(Calendar::fileTimeToTimet(Calendar::timetToFileTime(1700000000)), 1700000000);
    // One tick short of a second after the start of 1601 must round down. Cutting the negative
    // difference toward zero would give -11644473599.
    EXPECT_EQ(Calendar::fileTimeToTimet(FILETIME{9999999u, 0}), -11644473600LL);
    // Times far out of range neither overflow nor print a made-up date.
    const long long far = std::numeric_limits<long long>::max();
    (void)Calendar::timetToFileTime(far);
    EXPECT_TRUE(Calendar::getString(far, false).empty());
    (void)Calendar::fileTimeToLocalFileTime(FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu});

    // Records and ticks, both ways, against the C++ calendar.
    std::mt19937_64 rng(4);
    for (int i = 0; i < 2000; ++i) {
        const unsigned long long ticks = rng() % (2500000000000000000ull);  // up to ~9500
        const FILETIME ft{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
        const SYSTEMTIME st = Calendar::fileTimeToSystemTime(ft);
        // Signed, because times before 1970 are negative when counted from the std::chrono epoch.
        const auto sinceEpoch = chr::duration<long long, std::ratio<1, 10000000>>(
            static_cast<long long>(ticks) - 116444736000000000LL);
        const auto tp = chr::sys_time<chr::duration<long long, std::ratio<1, 10000000>>>(sinceEpoch);
        // Rounds down, which keeps the time of day positive for dates before 1970 too.
        const auto days = chr::floor<chr::days>(tp);
        const chr::year_month_day ymd(days);
        const chr::hh_mm_ss hms(chr::floor<chr::milliseconds>(tp - days));
        ASSERT_EQ(st.wYear, static_cast<int>(ymd.year()));
        ASSERT_EQ(st.wMonth, static_cast<unsigned>(ymd.month()));
        ASSERT_EQ(st.wDay, static_cast<unsigned>(ymd.day()));
        ASSERT_EQ(st.wDayOfWeek, chr::weekday(days).c_encoding());
        ASSERT_EQ(st.wHour, hms.hours().count());
        ASSERT_EQ(st.wMinute, hms.minutes().count());
        ASSERT_EQ(st.wSecond, hms.seconds().count());
        ASSERT_EQ(st.wMilliseconds, hms.subseconds().count());
        // A record holds milliseconds, so the last four digits of the ticks are lost: 1,234,567
        // becomes 1,230,000. The second conversion keeps whole seconds only and would give 0.
        ASSERT_EQ(Calendar::systemTimeToFileTime64(st), ticks / 10000 * 10000);
        ASSERT_EQ(Calendar::filetimeTicks(Calendar::sytemTimeToFileTime_Linux(st)),
                  ticks / 10000000 * 10000000);
    }
    // Records out of range convert to 0 instead of a made-up time.
    for (const SYSTEMTIME& bad : {record(2023, 2, 29), record(2024, 13, 1), record(2024, 1, 0),
                                  record(1600, 1, 1), record(2024, 1, 1, 24)})
        EXPECT_EQ(Calendar::systemTimeToFileTime64(bad), 0u);
}

TEST(Calendar, TextForms) {
    const SYSTEMTIME st = record(2024, 3, 5, 7, 8, 9, 45);
    const FILETIME ft = Calendar::systemTimeToFileTime(st);
    EXPECT_EQ(u8(Calendar::getDateString(st)), "2024/03/05");
    EXPECT_EQ(u8(Calendar::getTimeString(st)), "2024/03/05 - 07:08:09");
    EXPECT_EQ(u8(Calendar::getFileTimeString(ft)), "2024/03/05 - 07:08:09.045");
    EXPECT_EQ(u8(Calendar::getString(ft, false)), "05.03.2024 07:08:09.045");
    EXPECT_EQ(u8(Calendar::getString(Calendar::getDay(st), false)), "05.03.2024");
    // 2 January 1601 is past the first day, so the date is printed; the tick values of a few hours
    // further down give only a clock time.
    EXPECT_EQ(u8(Calendar::getString(Calendar::systemTimeToFileTime(record(1601, 1, 2, 3, 4, 5, 6)), true)),
              "02.01.1601 03:04:05.006");

    {
        ZoneScope utc("UTC0");
        EXPECT_EQ(u8(Calendar::getLocalFileTimeString(ft)), "2024/03/05 - 07:08:09.045");
        EXPECT_EQ(u8(Calendar::getLocalString(ft, true)), "05.03.2024 07:08:09.045");
        // time_t has whole seconds, so the text made from it has no fraction.
        const long long t = Calendar::fileTimeToTimet(ft);
        EXPECT_EQ(u8(Calendar::getString(t, false)), "05.03.2024 07:08:09");
        // A few hours of ticks: only the time of day.
        const FILETIME hours = fileTime(3ull * 36000000000ull + 1234567);
        EXPECT_EQ(u8(Calendar::getLocalString(hours, false)), "03:00:00.123");
    }
    {
        // One hour ahead of UTC, two in summer, which runs from the last Sunday in March to the
        // last Sunday in October. July therefore shows 14:00 for 12:00, and 5 March shows 08:08
        // for 07:08.
        ZoneScope cet("CET-1CEST,M3.5.0,M10.5.0/3");
        const FILETIME summer = Calendar::systemTimeToFileTime(record(2024, 7, 1, 12, 0, 0, 500));
        EXPECT_EQ(u8(Calendar::getLocalFileTimeString(summer)), "2024/07/01 - 14:00:00.500");
        EXPECT_EQ(u8(Calendar::getLocalFileTimeString(ft)), "2024/03/05 - 08:08:09.045");
        // The overload that takes 64-bit ticks returns local time, while the one that takes a
        // FILETIME stays in UTC.
        EXPECT_EQ(Calendar::fileTimeToSystemTime(Calendar::filetimeTicks(summer)).wHour, 14);
    }
    {
        // West of UTC the first hours of 1601 fall on the day before: still only the clock time.
        ZoneScope est("EST5");
        const FILETIME hours = fileTime(3ull * 36000000000ull);
        EXPECT_EQ(u8(Calendar::getLocalString(hours, false)), "22:00:00.000");
    }
}

TEST(Calendar, FormatStrings) {
    // Expects the default formats, so it has to run before any format is set.
    EXPECT_EQ(u8(Calendar::getFormatString()), "DD.MM.YYYY");
    EXPECT_EQ(u8(Calendar::getFullFormatString()), "DD.MM.YYYY");
    EXPECT_EQ(u8(Calendar::getDateTimePickerFormatString()), "dd.MM.yyyy");
    const SYSTEMTIME st = record(2024, 3, 5);
    // A format, the date text it gives for 5 March 2024, and its translation for the date picker.
    struct Case {
        const char16_t* format;
        const char* text;
        const char* picker;
    };
    // The number of letters chooses the form: "D" gives 5 and "DD" gives 05. A single "Y" prints
    // nothing, and three print two digits like "YY". Case is ignored in the format, but the picker
    // text needs small d and y and capital M.
    const Case cases[] = {
        {u"DD.MM.YYYY", "05.03.2024", "dd.MM.yyyy"},
        {u"D.M.YY", "5.3.24", "d.M.yy"},
        {u"Y-MM", "-03", "y-MM"},
        {u"YYY", "24", "yyy"},
        {u"yyyy/mm/dd", "2024/03/05", "yyyy/MM/dd"},
        {u"Week of DD", "Week of 05", "Week of dd"},  // 'e', 'k', 'o', 'f' are copied
        {u"", "", ""},
    };
    for (const Case& c : cases) {
        Calendar::setFormatString(c.format);
        // A different second format shows that the flag true in getString() really selects it.
        Calendar::setFullFormatString(u"DD/MM");
        EXPECT_EQ(u8(Calendar::getString(st, false)), c.text) << c.text;
        EXPECT_EQ(u8(Calendar::getDateTimePickerFormatString()), c.picker) << c.text;
        EXPECT_EQ(u8(Calendar::getString(st, true)), "05/03");
    }
    // The formats are kept by the class, so the defaults are put back for tests that run later in
    // this process.
    Calendar::setFormatString(u"DD.MM.YYYY");
    Calendar::setFullFormatString(u"DD.MM.YYYY");
}

// Names are looked up from 0, with Monday and January first; index 8 is September, unlike the
// month number 9 in a date.
TEST(Calendar, Names) {
    EXPECT_EQ(u8(Calendar::getDayLetter(2)), "W");
    EXPECT_EQ(u8(Calendar::getMidDayString(0)), "Mon");
    EXPECT_EQ(u8(Calendar::getLongDayString(6)), "Sunday");
    EXPECT_EQ(u8(Calendar::getMonthString(8)), "September");
    EXPECT_EQ(u8(Calendar::getShortMonthString(11)), "Dec");
}

TEST(Calendar, CurrentTimeAgreesWithClock) {
    const auto chronoToday =
        static_cast<long long>((chr::floor<chr::days>(chr::system_clock::now()) - kDayZero).count());
    const long long day = Calendar::today();
    // One day of difference is allowed, since a local date can differ from the UTC date and
    // midnight may pass between the two calls. The values are signed, so a negative difference
    // does not wrap.
    EXPECT_LE(std::llabs(day - chronoToday), 1);
    EXPECT_LE(std::llabs(static_cast<long long>(Calendar::now(false) / 1440) - day), 1);
    const SYSTEMTIME a = Calendar::getSystemTime();
    const SYSTEMTIME b = Calendar::getSystemTimeLinux();
    EXPECT_LE(std::llabs(static_cast<long long>(Calendar::getDay(a)) - Calendar::getDay(b)), 1);
    EXPECT_GT(Calendar::getFileTimeSeconds(), 13.0e9);  // after 2012
    // The same limit as above in ticks: 13.0e9 seconds times ten million.
    EXPECT_GT(Calendar::now64(false), 130000000000000000ull);
}

// Eight threads ask for far-apart days at once while the year table grows under them.
TEST(Calendar, ConcurrentConversionsAgreeWithChrono) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 12500;
    const unsigned maxDay = Calendar::getDay(32000, 1, 1);  // within std::chrono's years
    std::vector<std::thread> threads;
    // One counter per thread, so no lock is needed; they are read only after the threads have been
    // joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run.
        threads.emplace_back([t, maxDay, &failures] {
            std::mt19937 rng(static_cast<unsigned>(100 + t));
            // Each thread starts in its own region, so the table is extended from many places.
            const unsigned lo = maxDay / kThreads * static_cast<unsigned>(t);
            for (int i = 0; i < kPerThread; ++i) {
                // The first 100 days come from a window of 50,000 days in the thread's own region,
                // the rest from the whole range.
                const unsigned day = i < 100 ? lo + rng() % 50000 : rng() % maxDay;
                const chr::sys_days sd = kDayZero + chr::days(day);
                const chr::year_month_day ymd(sd);
                const SYSTEMTIME st = Calendar::getSystemTime(day);
                unsigned doy = 0;
                const unsigned year = Calendar::getYear(day, &doy);
                const auto jan1 = chr::sys_days(ymd.year() / 1 / 1);
                // ISO week: the week's Thursday decides the year.
                const chr::weekday wd(sd);
                // Turns Sunday = 0 into Monday = 0 and steps to Thursday. Friday 1 January 2021
                // becomes 4, and 3 - 4 goes back one day to 31 December 2020; that is day 365 of
                // its year, and 365 / 7 + 1 = 53.
                const chr::sys_days thursday =
                    sd + chr::days(3 - static_cast<int>((wd.c_encoding() + 6) % 7));
                const chr::year isoYear = chr::year_month_day(thursday).year();
                const auto isoWeek = (thursday - chr::sys_days(isoYear / 1 / 1)).count() / 7 + 1;
                unsigned weekYear = 0;
                const unsigned week = Calendar::getWeekOfYear(day, &weekYear);
                // The results are only counted here; the assertions run in the main thread after
                // the join.
                const bool ok = st.wYear == static_cast<int>(ymd.year()) &&
                                st.wMonth == static_cast<unsigned>(ymd.month()) &&
                                st.wDay == static_cast<unsigned>(ymd.day()) &&
                                st.wDayOfWeek == wd.c_encoding() && year == st.wYear &&
                                doy == static_cast<unsigned>((sd - jan1).count()) &&
                                week == static_cast<unsigned>(isoWeek) &&
                                weekYear == static_cast<unsigned>(static_cast<int>(isoYear)) &&
                                Calendar::getDay(st) == day;
                if (!ok) ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

}  // namespace
