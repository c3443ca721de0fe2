#pragma once

#include <string_view>

namespace vuna {

// Compares two UTF-16 texts by the simple case folding of each unit (not only ASCII letters):
// negative, 0 or positive. Surrogate units compare as they are.
int CompareFolded(std::u16string_view a, std::u16string_view b);

}  // namespace vuna
