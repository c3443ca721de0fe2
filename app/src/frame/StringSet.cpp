/*
 * Tests a table string by its id: the text is loaded and looked up, and empty text counts as
 * absent.
 */
#include "app/frame/StringSet.h"

#include "platform/windows/StringTable.h"

namespace vuna {

bool StringSet::Contains(uint32_t stringId) const {
    if (stringId > 0xFFFF) return false;
    const std::u16string text = plat::LoadString(stringId);
    return !text.empty() && Contains(text);
}

}  // namespace vuna
