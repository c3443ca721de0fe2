#pragma once

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"

namespace plat {

HBrush CreateSolidBrush(ColorRef color);
// The bitmap is copied. A monochrome bitmap paints its 0 bits in the text colour and its 1 bits in
// the background colour of the device context it is used in.
HBrush CreatePatternBrush(HBitmap bitmap);
// The brush of a system colour; owned by the layer, deleting it does nothing.
HBrush GetSysColorBrush(int32_t index);
bool DeleteObject(HBrush brush);

}  // namespace plat
