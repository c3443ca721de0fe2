/*
 * Hands names and texts to StoreDictionaryTranslations unchanged; the prefix moves from second
 * argument to last, so mind the order.
 */
#include "dialogs/DictionaryEntries.h"

#include "config/DictionaryTranslations.h"

namespace vuna {

void StoreDictionaryEntries(const CIDictionary& dictionary, std::u16string_view prefix,
                            const std::vector<std::u16string>& names,
                            const std::vector<std::u16string>& texts) {
    StoreDictionaryTranslations(dictionary, names, texts, prefix);
}

}  // namespace vuna
