#pragma once

// Windows only store and hand back a font (WM_SETFONT, WM_GETFONT); the drawing layer owns it.
#include "platform/drawing/GdiHandle.h"
