#pragma once

#include <cstdint>

#include "config/ConfigWrappers.h"

namespace vuna {

// The kinds of find expressions a highlight filter's rules use, so that the view prepares only the
// pattern machinery it needs: 1 for a Regex rule, 2 for WildCards, 4 for Simple patterns; 0 for
// none or an empty filter.
uint32_t HighlightFindTypes(const CIStoredHighlightFilter& filter);

}  // namespace vuna
