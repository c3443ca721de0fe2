#pragma once

// Name comparisons of the folder tree, the path advice and the open dialog's lists.

#include <string_view>

#include "orvik/OrvikApi.h"

namespace OrvikNames {

// One UTF-16 unit folded to lower case: ASCII, Latin-1, Greek and Cyrillic capitals, the letters
// users type in folder names; the process locale plays no part.
ORVIK_API char16_t foldCase(char16_t c);

// Equal ignoring case (whole texts).
ORVIK_API bool equalsNoCase(std::u16string_view a, std::u16string_view b);
// text begins with prefix ignoring case.
ORVIK_API bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);
// Negative, 0 or positive as a is before, equal to or after b, unit by unit ignoring case.
ORVIK_API int compareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace OrvikNames
