#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// The rate of bytes over seconds as " (%0.2f GB/s)" above 2^30 bytes a second, " (%0.1f MB/s)"
// above 2^20, " (%d kB/s)" above 1024 (truncated), else " (%d B/s)"; " (na)" when nothing is
// known (no bytes, or seconds not above 0 or not a number). The text starts with a blank.
std::u16string FormatThroughput(uint64_t bytes, double seconds);

}  // namespace vuna
