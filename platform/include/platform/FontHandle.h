#pragma once

namespace plat {

// Fonts belong to the drawing layer; windows only store and hand back the handle (WM_SETFONT,
// WM_GETFONT), so an opaque pointer is all they need.
struct FontObject;
using HFont = FontObject*;

}  // namespace plat
