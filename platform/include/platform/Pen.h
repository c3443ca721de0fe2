#pragma once

#include "platform/ColorRef.h"
#include "platform/GdiConstants.h"
#include "platform/GdiHandle.h"

namespace plat {

// PS_SOLID or PS_NULL; width below 1 counts as 1.
HPen CreatePen(int32_t style, int32_t width, ColorRef color);
bool DeleteObject(HPen pen);

}  // namespace plat
