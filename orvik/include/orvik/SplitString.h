#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"

// Splits text at each occurrence of separator, at most maxSplits times; the remainder stays whole
// in the last entry. A separator at the end never yields an empty last entry; one at the start
// yields an empty first entry unless dropEmpty is set. An empty text gives one empty entry (none
// with dropEmpty). An empty separator yields one empty entry per allowed split, then the text.
ORVIK_API std::vector<std::u16string> splitString(std::u16string_view text, std::u16string_view separator,
                                                  int maxSplits, bool dropEmpty);
