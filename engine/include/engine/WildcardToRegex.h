#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vuna {

// Puts a backslash before every character that a regular expression would read as syntax
// (backslash first, so that no inserted backslash is escaped again).
std::string EscapeRegexText(std::string_view text);
std::u16string EscapeRegexText(std::u16string_view text);

// A wildcard text as a regular expression: '?' any one character, '*' any text (shortest
// first), everything else literal. The UTF-16 form captures each '*'.
std::string WildcardToRegex(std::string_view text);
std::u16string WildcardToRegex(std::u16string_view text);

// Replaces every occurrence of search in text, scanning on after each replacement; returns the
// count. An empty search text replaces nothing.
std::size_t ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
std::size_t ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

}  // namespace vuna
