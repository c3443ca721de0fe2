#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CIMultiFindSetting;

namespace vuna {

// Wide characters that hold every text FormatTimeDifference writes, with its terminator.
inline constexpr std::size_t kTimeDifferenceBufferSize = 32;

// Microseconds as "[-][+d ][h:][mm:]ss[.ffffff]": leading zero units left out, the fraction
// without trailing zeros. Writes a zero-terminated text into buffer (kTimeDifferenceBufferSize
// characters) and returns it. Microseconds are shown only together with milliseconds.
char16_t* FormatTimeDifference(int64_t value, bool withMilliseconds, bool withMicroseconds, char16_t* buffer);
std::u16string FormatTimeDifference(int64_t value, bool withMilliseconds, bool withMicroseconds);

// The inverse: "[h:][m:]s[.f]", optionally after the "+d " day part FormatTimeDifference writes;
// -1 for an empty text and for more than three ":"-separated parts.
int64_t ParseTimeDifference(std::u16string_view text);
// Whole seconds (a 32-bit reading, saturated) with an optional fraction, in microseconds; digits
// after the sixth of the fraction add nothing and other characters in it are skipped.
int64_t ParseSecondsText(std::u16string_view text);

// The one-line text of a multi-expression find: the bare expression for one, a quoted list joined
// by " & " (all must match) or " | " for more.
std::u16string DescribeMultiFind(const CIMultiFindSetting& setting);

}  // namespace vuna
