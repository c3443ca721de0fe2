#pragma once

#include <cstdint>
#include <string>

#include "engine/FindExpression.h"
#include "engine/FindParameters.h"

namespace vuna {

// How a find announces itself: "Search for "abc" (match case)", "Multi-Count "a" + "b"".
std::u16string MakeFindStartText(const FindParameters& request);
// " (match case,words only,regular expression)"; empty when no option applies.
std::u16string MakeFindOptionsText(const FindExpression& expression);
// "Search finished, 1.234 matches, used time = 250 ms".
std::u16string MakeFindFinishText(const FindParameters& request, bool canceled, std::int64_t matches,
                                  double seconds);

}  // namespace vuna
