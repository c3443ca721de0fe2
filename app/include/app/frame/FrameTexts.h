#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// Three spaces a level, for the nested lines of the frame's text reports.
std::u16string IndentText(size_t level);

// The number that [begin, end) starts with: blanks, a sign and decimal digits; 0 when no digit
// follows. Values beyond int32_t stop at its limits rather than wrap.
int32_t ParseIntRange(const char16_t* begin, const char16_t* end);

// The number in decimal, in the C locale's form whatever the process locale.
std::u16string FormatInt(int64_t number);

// An extension as typed ("*.log", "log", ". log") in one form: no stars or blanks, and a full stop
// in front unless nothing is left.
std::u16string NormaliseExtension(std::u16string_view text);

// A list of its own of the five texts, in their order.
std::vector<std::u16string> MakeTextList(const std::array<std::u16string_view, 5>& texts);

}  // namespace vuna
