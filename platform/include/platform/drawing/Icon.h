#pragma once

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace plat {

// Icons come from the icon store (IconStore.h); each is a picture with a transparency mask.
bool DestroyIcon(HIcon icon);
// The size of the icon's colour picture; false for a handle that is no icon.
bool GetIconSize(HIcon icon, Size* size);

}  // namespace plat
