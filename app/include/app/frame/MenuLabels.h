#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vuna {

// A menu entry of at most 100 characters as it is; a longer one as its first 50 characters,
// " ... " and its last 50, so that a deep path keeps both its root and its file name.
std::u16string ShortenMenuText(std::u16string_view entry);

// The number label of a numbered menu item by position from 0: "&1" to "&9", "1&0" for the tenth
// (0 is its mnemonic), plain numbers after that.
std::u16string MenuAccelLabel(size_t index);

// A name as a menu item shows it: each "&" doubled, so that it is no mnemonic.
std::u16string MenuItemText(std::u16string_view name);

}  // namespace vuna
