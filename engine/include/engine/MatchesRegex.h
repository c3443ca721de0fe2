#pragma once

#include <string_view>

namespace vuna {

// Whether the whole text matches the expression (ECMAScript grammar as the engine compiles it, not
// multi-line; case-sensitive unless asked). An empty or bad expression, and a match that runs past
// 10 000 000 steps or a nesting depth of 600, give false.
bool MatchesRegex(std::u16string_view text, std::u16string_view expression, bool ignoreCase = false);

}  // namespace vuna
