#pragma once

#include <cstdint>
#include <span>

namespace plat {

// One entry of a menu compiled into the program, in the order the menu shows. An entry with
// MF_POPUP opens a named popup whose items follow it; the entry with MF_END is the last of the
// popup (or of the whole menu) that contains it. Separators are MF_SEPARATOR with id 0.
struct MenuTableItem {
    uint32_t flags = 0;
    uint32_t id = 0;
    const char16_t* text = u"";
};

using MenuTable = std::span<const MenuTableItem>;

}  // namespace plat
