#pragma once

#include <string_view>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

class DeviceContext;

namespace detail {

// Height of a line of the bars' text in the window's font (the default font when it has none).
int32_t BarTextHeight(Hwnd hwnd);
int32_t BarTextWidth(Hwnd hwnd, std::u16string_view text);
// Readies dc for painting a bar: the window's font when it has one, transparent text, and the
// client area filled with the system colour background (none when -1).
void PrepareBarPaint(Hwnd hwnd, DeviceContext& dc, int32_t background);

}  // namespace detail

}  // namespace plat
