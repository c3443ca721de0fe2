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
// "Search finished, 1.234 matches, used time = 250 ms", followed by CutLinesText (cutLines).
std::u16string MakeFindFinishText(const FindParameters& request, bool canceled, std::int64_t matches,
                                  double seconds, std::int64_t cutLines = 0);
// ", 3 lines cut short": the lines a regular expression's limits left unsearched, so that a
// search that did not look at every line never reads as complete; empty for 0.
std::u16string CutLinesText(std::int64_t cutLines);

}  // namespace vuna
