#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace plat {

HRgn CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRgn CreateRectRgnIndirect(const Rect& rect);
// Corner ellipses of width x height pixels.
HRgn CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                        int32_t height);
// Alternate filling: a point is inside when a ray from it crosses the outline an odd number of times.
HRgn CreatePolygonRgn(const Point* points, size_t count);
// dst = a (mode) b; RGN_COPY uses only a. The kind of the result, RGN_ERROR for a bad handle.
int32_t CombineRgn(HRgn dst, HRgn a, HRgn b, int32_t mode);
int32_t OffsetRgn(HRgn rgn, int32_t dx, int32_t dy);
int32_t GetRgnBox(HRgn rgn, Rect* box);
bool PtInRegion(HRgn rgn, int32_t x, int32_t y);
bool DeleteObject(HRgn rgn);

}  // namespace plat
