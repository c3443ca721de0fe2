#pragma once

#include <string>
#include <string_view>

namespace vuna::viewwindow {

// What the status line shows of a status text: its "|"-separated elements without the image
// ("I:n") and colour ("C:...") elements, a progress element "P:n:caption" as its caption.
std::u16string StatusLineText(std::u16string_view text);

}  // namespace vuna::viewwindow
