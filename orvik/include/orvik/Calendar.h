#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"
#include "orvik/TimeTypes.h"

// Dates and times. Two compact counts of the program's own:
//  - day number: days since 1 January 1980 (day 0, a Tuesday), Gregorian calendar;
//  - minute count: day number * 1440 + hour * 60 + minute.
// Weekday indexes are 0 = Monday ... 6 = Sunday. Whether a count is local or UTC depends on where
// it came from: conversions between counts and records never change the zone.
// Years are 16-bit in SYSTEMTIME: days after 31 December 65535 count as that year.
// Every member may be called from any thread; the format setters are meant for start-up only.
class ORVIK_API Calendar {
public:
    Calendar() = default;

    // The range date pickers accept: 1 January 1980 and 1 January 2300, both 00:00:00.000.
    static const SYSTEMTIME m_minMaxTime[2];

    // Records. File times are UTC unless a name says local.
    static FILETIME fileTimeToLocalFileTime(const FILETIME& utc);
    static SYSTEMTIME fileTimeToSystemTime(const FILETIME& ft);  // no zone change
    // The ticks as local calendar time, whole seconds; all zero where the time cannot be shown.
    static SYSTEMTIME fileTimeToSystemTime(unsigned long long ticks);
    static long long fileTimeToTimet(const FILETIME& ft);
    static unsigned long long filetimeTicks(const FILETIME& ft);
    static FILETIME timetToFileTime(const long long& t);
    // No zone change; a record with a field out of range gives 0.
    static FILETIME systemTimeToFileTime(const SYSTEMTIME& st);
    static unsigned long long systemTimeToFileTime64(const SYSTEMTIME& st);
    // As systemTimeToFileTime, through the C library; milliseconds are dropped.
    static FILETIME sytemTimeToFileTime_Linux(const SYSTEMTIME& st);

    // Day numbers. Any year before 1980 gives 0; the month must be 1-12.
    static unsigned getDay(unsigned year, unsigned month, unsigned day);
    static unsigned getDay(const SYSTEMTIME& st);
    // dayOfYear (may be null) receives the 0-based day within the year.
    static unsigned short getYear(unsigned day, unsigned* dayOfYear);
    static unsigned getDayOfMonth(unsigned day);
    static unsigned getDayOfWeek(unsigned day);
    static unsigned getFirstDayOfYear(unsigned day);
    // ISO 8601 week; weekYear (may be null) receives the year the week belongs to.
    static unsigned getWeekOfYear(unsigned day, unsigned* weekYear);
    static bool isWorkingDay(unsigned day);         // Monday to Friday; no holidays
    static SYSTEMTIME getSystemTime(unsigned day);  // 00:00:00.000 of the day
    static unsigned today();                        // UTC

    // Minute counts.
    static unsigned getMinutes(const SYSTEMTIME& st);
    static SYSTEMTIME getSystemTimeFromMinutes(unsigned minutes);
    static FILETIME getFileTimeFromMinutes(unsigned minutes);
    static unsigned long long getFileTimeFromMinutes64(unsigned minutes);
    static unsigned minutesFromFileTime(unsigned long long ticks);  // a local minute count
    static unsigned now(bool local);

    // The current time.
    static SYSTEMTIME getSystemTime();
    static SYSTEMTIME getLocalTime();
    static SYSTEMTIME getSystemTimeLinux();
    static SYSTEMTIME getLocalTimeLinux();
    static unsigned long long now64(bool local);  // file-time ticks, millisecond resolution
    static double getFileTimeSeconds();           // UTC seconds since 1601

    // English names; the index is not checked (0-6 from Monday, 0-11 from January).
    static const char16_t* getDayLetter(unsigned i);
    static const char16_t* getMidDayString(unsigned i);
    static const char16_t* getLongDayString(unsigned i);
    static const char16_t* getAbsDayLetter(unsigned day);  // of a day number
    static const char16_t* getMonthString(unsigned i);
    static const char16_t* getShortMonthString(unsigned i);

    // Fixed text forms (the bool arguments of getLocalString and the first three getString
    // forms have no effect).
    static std::u16string getDateString(const SYSTEMTIME& st);    // YYYY/MM/DD
    static std::u16string getTimeString(const SYSTEMTIME& st);    // YYYY/MM/DD - hh:mm:ss
    static std::u16string getTimeString(unsigned minutes);        // YYYY/MM/DD - hh:mm
    static std::u16string getShortTimeString(unsigned minutes);   // hh:mm
    static std::u16string getFileTimeString(const FILETIME& ft);  // YYYY/MM/DD - hh:mm:ss.mmm, UTC
    static std::u16string getLocalFileTimeString(const FILETIME& ft);
    // DD.MM.YYYY hh:mm:ss.mmm in local time; only hh:mm:ss.mmm for times in the year 1601.
    static std::u16string getLocalString(const FILETIME& ft, bool flag);
    static std::u16string getString(const FILETIME& ft, bool flag);  // DD.MM.YYYY hh:mm:ss.mmm, UTC
    // DD.MM.YYYY hh:mm:ss of a time_t in local time; empty where the time cannot be shown.
    static std::u16string getString(const long long& t, bool flag);
    // The date by the full or the short format string (D, M, Y in either case; see setFormatString).
    static std::u16string getString(const SYSTEMTIME& st, bool full);
    static std::u16string getString(unsigned day, bool full);

    // Date formats, "DD.MM.YYYY" by default. DD/D: day with/without leading zero, MM/M: month,
    // YYYY: four-digit year, YY: year mod 100, a lone Y writes nothing; other characters are
    // copied. The returned pointer stays valid until the next set.
    static const char16_t* getFormatString();
    static const char16_t* getFullFormatString();
    static void setFormatString(const char16_t* format);
    static void setFullFormatString(const char16_t* format);
    // The format for a date picker: d and y lower-case, m as M (its month).
    static std::u16string getDateTimePickerFormatString();
    static std::u16string getFullDateTimePickerFormatString();
};
