/*
 * Writes display names into a dictionary, reusing the entry whose text equals the prefixed key and
 * adding one where none matches.
 */
#include "config/DictionaryTranslations.h"

#include <map>

namespace vuna {

void StoreDictionaryTranslations(CIDictionary dictionary, const std::vector<std::u16string>& keys,
                                 const std::vector<std::u16string>& values, std::u16string_view prefix) {
    ::Dictionary* d = dictionary.get();
    if (!d) return;
    // Positions are indexed once, so each key needs a map lookup, not a walk over the dictionary;
    // of entries with equal text the last one wins.
    std::map<std::u16string, uint64_t> index;
    for (uint64_t k = 0; k < d->GetTranslationCount(); ++k) {
        const CITranslate entry(d->GetTranslationAt(k), false);
        if (entry.get()) index[entry.getText()] = k;
    }
    // Surplus keys or values are ignored.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        const std::u16string key = std::u16string(prefix) + keys[i];
        const auto it = index.find(key);
        CITranslate entry(it != index.end() ? d->GetTranslationAt(it->second) : d->AddNewTranslation(),
                          false);
        if (!entry.get()) continue;
        if (it == index.end()) entry.setText(key.c_str());
        entry.setDisplayName(values[i].c_str());
    }
}

}  // namespace vuna
