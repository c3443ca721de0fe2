#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace plat {

// The logical DPI of the primary screen (QT_FONT_DPI sets it); 96 without a screen. Device
// contexts report it as LOGPIXELSX and LOGPIXELSY.
int32_t GetScreenDpi();
// Windows follow the screen's DPI; 0 for a handle that is no window.
int32_t GetDpiForWindow(Hwnd hwnd);
// Device pixels per layout pixel; 1 when the layer scales nothing itself.
double GetDevicePixelRatio();

}  // namespace plat
