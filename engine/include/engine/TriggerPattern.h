#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// One trigger rule as a view hands it to its line file: the expression, the same expression in
// the file's encoding (what does not convert is "?"), its match mode (eMatchMode), match case and
// what a match asks of the view.
struct TriggerPattern {
    static constexpr std::int32_t kHaltOutput = 1;
    static constexpr std::int32_t kExtensionTrigger = 2;

    std::u16string text;
    std::string encodedText;
    std::int32_t findType = 0;
    bool matchCase = false;
    std::int32_t flags = 0;
};

// A trigger match: the file position of the match, the index of the rule in the list handed to
// the file, and that rule's flags. Position -1 is no match.
struct TriggerMatch {
    std::int64_t position = -1;
    std::int64_t index = 0;
    std::int32_t flags = 0;
    bool handled = false;
};

}  // namespace vuna
