#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// A time offset as the status bar shows it: "+01:00", "-05:30", "+00:00:12.5" (seconds only when
// some remain, then up to six decimals of the fraction without trailing zeros).
std::u16string FormatTimeOffset(int64_t microseconds);

}  // namespace vuna
