#pragma once

#include <cstdint>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"

namespace plat {

class DeviceContext;

// Images of cx x cy pixels, each with a mask (ILC_MASK) so that it can be drawn transparently.
HImageList ImageList_Create(int32_t cx, int32_t cy, uint32_t flags, int32_t initial, int32_t grow);
bool ImageList_Destroy(HImageList list);
int32_t ImageList_GetImageCount(HImageList list);
bool ImageList_GetIconSize(HImageList list, int32_t* cx, int32_t* cy);
// Index -1 appends; the index of the image, -1 on failure. The icon is copied (scaled to the
// list's size when it differs).
int32_t ImageList_ReplaceIcon(HImageList list, int32_t index, HIcon icon);
// The previous background colour. CLR_NONE: images are drawn transparently by default.
ColorRef ImageList_SetBkColor(HImageList list, ColorRef color);
ColorRef ImageList_GetBkColor(HImageList list);
// cx, cy 0: the image size. background: CLR_NONE transparent, CLR_DEFAULT the list's colour, else
// that colour under the masked-out pixels (ILD_TRANSPARENT draws transparently whatever it says).
// foreground blends with ILD_BLEND25/ILD_BLEND50 (CLR_DEFAULT: the highlight colour). An index
// outside the list draws nothing.
bool ImageList_DrawEx(HImageList list, int32_t index, DeviceContext* dc, int32_t x, int32_t y, int32_t cx,
                      int32_t cy, ColorRef background, ColorRef foreground, uint32_t style);
bool ImageList_Draw(HImageList list, int32_t index, DeviceContext* dc, int32_t x, int32_t y, uint32_t style);

}  // namespace plat
