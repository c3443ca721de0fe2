#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// The name of a key combination as bindings and macros store it: "Ctrl-", "Alt-", "Shift-" in that
// order, then the key ("NUM_0".."NUM_9" for the top-row digits and the keypad alike, the letter,
// "F1".."F24"). The modifiers stand even for a key without a name, so "Ctrl-" is a name too.
std::u16string FormatKeyCombination(bool alt, bool ctrl, bool shift, uint32_t virtualKey);

}  // namespace vuna
