#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LineRangeSet.h"
#include "orvik/TimeTypes.h"

namespace vuna {

// Splits format at "${Content}" into the text before and after it, each with "${FileName}",
// "${StartLine}", "${EndLine}", "${n}" (CR LF) and the date and time placeholders ("${YYYY}",
// "${YY}", "${MMM}", "${MM}", "${M}", "${DD}", "${D}", "${hh}", "${h}", "${mm}", "${m}", "${ss}",
// "${s}", "${lll}") replaced. False, parts untouched, when format holds no "${Content}" or cuts
// into more than two texts (a text after the last mark counts only when it is not empty). The
// lines run from the start of the first range to the end of the last; line stands for both when
// there is no range.
bool ExpandContentPlaceholders(std::vector<std::u16string>& parts, std::u16string_view format,
                               std::u16string_view fileName, const std::vector<LineRange>& ranges,
                               int64_t line, const SYSTEMTIME& now);

// The local time that formatted snippets are stamped with: the calendar's, or clock's while one
// is set (null sets the calendar's again).
using SnippetClock = SYSTEMTIME (*)();
void SetSnippetClock(SnippetClock clock);
SYSTEMTIME SnippetLocalTime();

}  // namespace vuna
