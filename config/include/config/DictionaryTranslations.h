#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"

namespace vuna {

// For each key i the Translate entry whose Text is prefix + key (compared exactly; of two equal
// texts the later one) gets value i as its DisplayName; without one a new entry is appended.
// Entries appended here are not looked up again, nothing is removed, and the walk stops at the
// shorter of the two lists.
void StoreDictionaryTranslations(CIDictionary dictionary, const std::vector<std::u16string>& keys,
                                 const std::vector<std::u16string>& values, std::u16string_view prefix);

}  // namespace vuna
