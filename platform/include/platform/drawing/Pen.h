#pragma once

#include "platform/core/ColorRef.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/GdiHandle.h"

namespace plat {

// PS_SOLID or PS_NULL; width below 1 counts as 1.
HPen CreatePen(int32_t style, int32_t width, ColorRef color);
bool DeleteObject(HPen pen);

}  // namespace plat
