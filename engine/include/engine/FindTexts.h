#pragma once

#include <cstdint>
#include <string>

#include "engine/FindExpression.h"
#include "engine/FindParameters.h"

namespace vuna {

// The value in decimal with a full stop between groups of three digits ("1.234.567").
std::u16string FormatGroupedNumber(std::int64_t value);
// "%d.%02d s" from one second on (both parts truncated), else "%d ms".
std::u16string FormatElapsedTime(double seconds);

// How a find announces itself: "Search for "abc" (match case)", "Multi-Count "a" + "b"".
std::u16string MakeFindStartText(const FindParameters& request);
// " (match case,words only,regular expression)"; empty when no option applies.
std::u16string MakeFindOptionsText(const FindExpression& expression);
// "Search finished, 1.234 matches, used time = 250 ms".
std::u16string MakeFindFinishText(const FindParameters& request, bool canceled, std::int64_t matches,
                                  double seconds);

}  // namespace vuna
