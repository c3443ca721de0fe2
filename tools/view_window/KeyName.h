#pragma once

#include <cstdint>
#include <string_view>

namespace vuna::viewwindow {

// A key with the modifiers held while it is pressed.
struct KeyChord {
    uint32_t vk = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// "End", "Ctrl+End", "Shift+PageDown", "F5", "A", "Ctrl+Shift+Home" (names ignore case); false
// for an unknown name or modifier.
bool ParseKeyName(std::string_view text, KeyChord& chord);

}  // namespace vuna::viewwindow
