#pragma once

#include <string>
#include <string_view>

namespace vuna {

// Whether a regular expression compiles as the search would compile it; the compiler's message
// in error when not.
bool IsValidRegex(std::u16string_view expression, std::u16string& error);
// Whether a simple pattern compiles; its first error in error when not.
bool IsValidSimplePattern(std::u16string_view pattern, std::u16string& error);

}  // namespace vuna
