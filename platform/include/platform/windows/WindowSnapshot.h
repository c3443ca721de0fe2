#pragma once

#include <string_view>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"

namespace plat {

class WindowSnapshot {
public:
    // What the window shows, its visible children drawn over it, as a new 32-bit bitmap the caller
    // deletes; null for no window.
    static HBitmap Take(Hwnd hwnd);
    // Writes a 32-bit bitmap (or a monochrome one) as a BMP file; false when it cannot.
    static bool SaveBmp(HBitmap bitmap, std::u16string_view path);
};

}  // namespace plat
