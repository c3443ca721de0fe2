#pragma once

#include <string>
#include <vector>

namespace vuna {

// One macro as the macro dialog lists it.
struct MacroRecord {
    // The macro's source files; the list shows the first.
    std::vector<std::u16string> files;
    std::u16string name;
    // The key name as FormatKeyCombination writes it; empty without a shortcut.
    std::u16string shortcutKey;
};

}  // namespace vuna
