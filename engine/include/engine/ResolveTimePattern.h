#pragma once

#include <string_view>

#include "orvik/TimeTypes.h"

namespace vuna {

// The date placeholders of file patterns, as NextTimePlaceholder reports them.
enum eTimePlaceholder {
    eTimePlaceholder_None = 0,
    eTimePlaceholder_Year4 = 1,   // ${YYYY}
    eTimePlaceholder_Year2 = 2,   // ${YY}, years from 2000
    eTimePlaceholder_Month2 = 3,  // ${MM}
    eTimePlaceholder_Month = 4,   // ${M}
    eTimePlaceholder_Day2 = 5,    // ${DD}
    eTimePlaceholder_Day = 6,     // ${D}
};

// The kind of the first date placeholder at or after cursor, which is moved past its closing
// brace; eTimePlaceholder_None leaves the cursor where it was.
int NextTimePlaceholder(std::u16string_view& cursor);

// Whether the name fits the wildcard pattern with its date placeholders (anywhere in the name,
// case-sensitive); on a fit the year, month and day of the placeholders found are written to date.
// A pattern that does not compile and a month above 12 or a day above 31 do not fit; the date is
// then left untouched.
bool ResolveTimePattern(std::u16string_view pattern, std::u16string_view name, SYSTEMTIME& date);

}  // namespace vuna
