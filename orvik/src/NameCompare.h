#pragma once

// Name comparisons of the folder tree and the path advice; not exported.

#include <string_view>

namespace OrvikNames {

// One UTF-16 unit folded to lower case: ASCII, Latin-1, Greek and Cyrillic capitals, the letters
// users type in folder names; the process locale plays no part.
char16_t foldCase(char16_t c);

// Equal ignoring case (whole texts).
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
// text begins with prefix ignoring case.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace OrvikNames
