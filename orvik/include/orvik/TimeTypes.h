#pragma once

#include <cstdint>

// The two time records the program stores and exchanges, with the fields and meaning of the
// Windows records it was designed around.

// 100-ns ticks since 1 January 1601 00:00 UTC, split into two 32-bit halves.
struct FILETIME {
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

// A calendar time: month 1-12, day of week 0 = Sunday.
struct SYSTEMTIME {
    std::uint16_t wYear;
    std::uint16_t wMonth;
    std::uint16_t wDayOfWeek;
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};
