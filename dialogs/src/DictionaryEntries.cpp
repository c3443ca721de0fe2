#include "dialogs/DictionaryEntries.h"

namespace vuna {

void StoreDictionaryEntries(const CIDictionary& dictionary, std::u16string_view prefix,
                            const std::vector<std::u16string>& names,
                            const std::vector<std::u16string>& texts) {
    ::Dictionary* d = dictionary.get();
    if (!d) return;
    for (size_t i = 0; i < names.size() && i < texts.size(); ++i) {
        const std::u16string key = std::u16string(prefix) + names[i];
        CITranslate found;
        for (uint64_t k = 0; k < d->GetTranslationCount() && !found.get(); ++k) {
            CITranslate entry(d->GetTranslationAt(k), false);
            if (entry.get() && key == entry.getText()) found = entry;
        }
        if (!found.get()) {
            found = CITranslate(d->AddNewTranslation(), false);
            if (!found.get()) continue;
            found.setText(key.c_str());
        }
        found.setDisplayName(texts[i].c_str());
    }
}

}  // namespace vuna
