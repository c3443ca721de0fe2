#pragma once

#include <cstdint>

// A file time as the program stores and compares it: a 64-bit count of 100-nanosecond intervals
// since 1601-01-01 UTC, split into two 32-bit halves (low half first). 0 stands for "unknown".
struct FileTime {
    std::uint32_t lowDateTime = 0;
    std::uint32_t highDateTime = 0;
};
