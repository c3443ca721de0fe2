#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

constexpr std::size_t kSplitUnlimited = std::numeric_limits<std::size_t>::max();

// Fills result (emptied first) with the parts of text between occurrences of separator, matched
// exactly. At most maxSplits occurrences split; the rest after the last split is kept whole,
// separators included. An empty rest after the last separator is not kept, so "a;b;" gives two
// parts; a leading separator gives an empty first part. An empty text gives one empty part.
// With dropEmpty no part is empty (an empty text gives none). An empty separator splits nothing.
void SplitString(std::vector<std::u16string>& result, std::u16string_view text, std::u16string_view separator,
                 std::size_t maxSplits = kSplitUnlimited, bool dropEmpty = false);

}  // namespace vuna
