#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"

namespace vuna {

// For each pair the entry whose Text is prefix + name (compared exactly) gets the text as its
// DisplayName; without one a new entry is added at the end. No entry is ever removed.
void StoreDictionaryEntries(const CIDictionary& dictionary, std::u16string_view prefix,
                            const std::vector<std::u16string>& names,
                            const std::vector<std::u16string>& texts);

}  // namespace vuna
