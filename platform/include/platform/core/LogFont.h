#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The description a font is created from and reads back as. A negative height is the character
// height in pixels (without internal leading), a positive one the cell height.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 1;
    uint8_t pitchAndFamily = 0;
    std::u16string faceName;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace plat
