#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuna {

// Three spaces a level, for the nested lines of the frame's text reports.
std::u16string IndentText(size_t level);

// The number that [begin, end) starts with: blanks, a sign and decimal digits; 0 when no digit
// follows. Values beyond int32_t stop at its limits rather than wrap.
int32_t ParseIntRange(const char16_t* begin, const char16_t* end);

// The number in decimal, in the C locale's form whatever the process locale.
std::u16string FormatInt(int64_t number);

}  // namespace vuna
