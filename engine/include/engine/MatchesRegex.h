#pragma once

#include <string_view>

namespace vuna {

// Whether the whole text matches the pattern, with the engine's options and limits; a pattern
// that does not compile or is empty, and a search that ran into the limits, match nothing.
bool MatchesRegex(std::u16string_view text, std::u16string_view pattern, bool ignoreCase = false);

}  // namespace vuna
