#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/ColorRef.h"
#include "platform/core/Hwnd.h"

namespace plat {

// Flags of the colour dialog, with their customary values.
constexpr uint32_t CC_RGBINIT = 0x00000001;
constexpr uint32_t CC_FULLOPEN = 0x00000002;
constexpr uint32_t CC_ENABLEHOOK = 0x00000010;
constexpr uint32_t CC_ANYCOLOR = 0x00000100;

using CustomColors = std::array<ColorRef, 16>;

// The colour dialog, shown modally.
class ColorDialog {
public:
    // Starts at color with CC_RGBINIT (black otherwise) and offers the 16 custom colours; on OK
    // color is the choice and custom holds the user's custom colours. False when cancelled, with
    // both unchanged.
    static bool Choose(Hwnd owner, ColorRef& color, CustomColors& custom, uint32_t flags);

    // Answers instead of the dialog while set; it gets the start colour (already resolved from the
    // flags) and the custom colours to change.
    using Hook = std::function<bool(ColorRef& color, CustomColors& custom)>;
    static void SetTestHook(Hook hook);
};

}  // namespace plat
