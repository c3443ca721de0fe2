#pragma once

#include <string_view>

#include "platform/Hwnd.h"
#include "platform/Rect.h"

namespace plat {

class DeviceContext;

namespace detail {

// Height of a line of the bars' text in the window's font (the default font when it has none).
int32_t BarTextHeight(Hwnd hwnd);
int32_t BarTextWidth(Hwnd hwnd, std::u16string_view text);
// Selects the window's font into dc when it has one.
void SelectBarFont(Hwnd hwnd, DeviceContext& dc);

}  // namespace detail

}  // namespace plat
