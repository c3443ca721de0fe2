/*
 * Turns key names such as "Ctrl+End" into a virtual-key code and modifier flags. ParseKeyName
 * lowers the text, reads the modifiers before each '+' and leaves the last piece to KeyOf, which
 * tries the name table, then single letters and digits, then function keys.
 */
#include "KeyName.h"

#include <cctype>
#include <string>

#include "platform/core/Keys.h"

namespace vuna::viewwindow {

namespace {

struct NamedKey {
    const char* name;
    uint32_t vk;
};

constexpr NamedKey kKeys[] = {
    {"up", plat::VK_UP},          {"down", plat::VK_DOWN},     {"left", plat::VK_LEFT},
    {"right", plat::VK_RIGHT},    {"pageup", plat::VK_PRIOR},  {"pagedown", plat::VK_NEXT},
    {"prior", plat::VK_PRIOR},    {"next", plat::VK_NEXT},     {"home", plat::VK_HOME},
    {"end", plat::VK_END},        {"insert", plat::VK_INSERT}, {"delete", plat::VK_DELETE},
    {"enter", plat::VK_RETURN},   {"return", plat::VK_RETURN}, {"escape", plat::VK_ESCAPE},
    {"esc", plat::VK_ESCAPE},     {"tab", plat::VK_TAB},       {"space", plat::VK_SPACE},
    {"backspace", plat::VK_BACK}, {"apps", plat::VK_APPS},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects a lower-case name. A lone "f" is the letter; "f5" becomes VK_F1 + 4, and "f13" is
// refused.
bool KeyOf(const std::string& name, uint32_t& vk) {
    for (const NamedKey& key : kKeys) {
        if (name == key.name) {
            vk = key.vk;
            return true;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so no
        // table entry is needed.
        vk = uint32_t(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) {
            vk = plat::VK_F1 + uint32_t(n - 1);
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseKeyName(std::string_view text, KeyChord& chord) {
    // Cleared first, but modifiers read before a bad piece stay set, so the chord means something
    // only when the result is true.
    chord = KeyChord{};
    const std::string lower = Lower(text);
    size_t start = 0;
    for (;;) {
        const size_t plus = lower.find('+', start);
        // A '+' at the very end is the key itself ("Ctrl++" is not a key name here).
        if (plus == std::string::npos || plus + 1 >= lower.size()) {
            return KeyOf(lower.substr(start), chord.vk);
        }
        // For "Ctrl+Shift+Home" the loop sets ctrl, then shift, and passes "home" to KeyOf.
        // Modifiers may come in any order or repeat; an empty one, as in "+a", fails.
        const std::string modifier = lower.substr(start, plus - start);
        if (modifier == "ctrl" || modifier == "control") {
            chord.ctrl = true;
        } else if (modifier == "shift") {
            chord.shift = true;
        } else if (modifier == "alt") {
            chord.alt = true;
        } else {
            return false;
        }
        start = plus + 1;
    }
}

}  // namespace vuna::viewwindow
