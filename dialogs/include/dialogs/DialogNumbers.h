#pragma once

#include <cstdint>
#include <string_view>

namespace vuna {

// The number an edit's text starts with, as the dialogs have always read it: leading white
// space and one sign skipped, digits up to the first other character, 0 without digits.
// Saturates at the 32-bit range.
std::int32_t LeadingInt(std::u16string_view text);
// The same as an unsigned 32-bit number: a minus sign negates modulo 2^32, a value too large for
// 32 bits gives the largest one.
std::uint32_t LeadingUnsigned(std::u16string_view text);

}  // namespace vuna
