#include "toolkit/KeyCombination.h"

#include "platform/core/Keys.h"

namespace vuna {

namespace {

std::u16string Number(uint32_t value) {
    std::u16string text;
    do {
        text.insert(text.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value);
    return text;
}

// Built by appending: GCC 12 warns wrongly about a literal + a temporary string.
std::u16string Prefixed(const char16_t* prefix, uint32_t value) {
    std::u16string text(prefix);
    text += Number(value);
    return text;
}

std::u16string KeyPart(uint32_t key) {
    if (key >= plat::VK_NUMPAD0 && key <= plat::VK_NUMPAD0 + 9) {
        return Prefixed(u"NUM_", key - plat::VK_NUMPAD0);
    }
    if (key >= '0' && key <= '9') {
        return Prefixed(u"NUM_", key - '0');
    }
    if (key >= 'A' && key <= 'Z') {
        return std::u16string(1, char16_t(key));
    }
    if (key >= plat::VK_F1 && key <= plat::VK_F24) {
        return Prefixed(u"F", key - plat::VK_F1 + 1);
    }
    return {};
}

}  // namespace

std::u16string FormatKeyCombination(bool alt, bool ctrl, bool shift, uint32_t virtualKey) {
    std::u16string name;
    if (ctrl) name += u"Ctrl-";
    if (alt) name += u"Alt-";
    if (shift) name += u"Shift-";
    name += KeyPart(virtualKey);
    return name;
}

}  // namespace vuna
