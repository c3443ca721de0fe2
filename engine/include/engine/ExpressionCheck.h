#pragma once

#include <string>
#include <string_view>

namespace vuna {

// Whether a regular expression compiles with the options the search compiles it with, so that a
// check, an error mark and the search itself never disagree. The compiler's message in error
// when not ("Unknown exception" when it gives none).
bool IsValidRegex(std::u16string_view expression, std::u16string& error);
bool IsValidRegex(std::u16string_view expression);
// Whether a simple pattern compiles; its first error in error when not.
bool IsValidSimplePattern(std::u16string_view pattern, std::u16string& error);

}  // namespace vuna
