#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// One macro as the macro engine catalogues it and the macro dialog lists it.
struct MacroRecord {
    // The macro's source files; after the definition search the one file that defines it. The
    // list shows the first.
    std::vector<std::u16string> files;
    std::u16string name;
    // The key name as FormatKeyCombination writes it; empty without a shortcut.
    std::u16string shortcutKey;
    // 0: VBScript procedure; .NET entries: 1 macro, 2 formatter, 4 view extender.
    int32_t kind = 0;
    // 1-based line of the definition; 0 until found.
    int64_t line = 0;
    // The .NET class that implements it; empty for VBScript procedures.
    std::u16string className{};
    // The connector's further texts, carried along: the full class name, the location (the
    // assembly or file the entry comes from) and the description.
    std::u16string fullClassName{};
    std::u16string location{};
    std::u16string description{};
};

}  // namespace vuna
