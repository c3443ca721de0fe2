#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// Which of the candidate time-stamp patterns fits the text [begin, end) best: each scores the
// number of its stamps found times the length of its text, doubled when its stamps must begin a
// line. The index of the highest score (the earlier one on a tie), or -1 when none scores.
// end[0] need not be readable. 8-bit patterns are UTF-8.
std::int32_t DetectTimePattern(const std::vector<std::string>& patterns, const char* begin, const char* end);
std::int32_t DetectTimePattern(const std::vector<std::u16string>& patterns, const char16_t* begin,
                               const char16_t* end);

}  // namespace vuna
