#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// The value in decimal with a full stop between groups of three digits: 2500000 -> "2.500.000".
std::u16string FormatGroupedNumber(std::int64_t value);

}  // namespace vuna
