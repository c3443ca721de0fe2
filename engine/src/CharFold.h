#pragma once

#include <cstdint>

namespace vuna {

// A character's code as an unsigned number, for 8-bit and UTF-16 text alike.
template <class CharT>
std::uint32_t Code(CharT c) {
    if constexpr (sizeof(CharT) == 1)
        return static_cast<unsigned char>(c);
    else
        return static_cast<std::uint32_t>(c);
}

// ASCII case folding: the matchers' "ignore case" is about letters A to Z only.
template <class CharT>
CharT Fold(CharT c) {
    const std::uint32_t code = Code(c);
    return code >= 'A' && code <= 'Z' ? static_cast<CharT>(code + ('a' - 'A')) : c;
}

}  // namespace vuna
