#pragma once

#include <cstdint>
#include <string_view>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace plat {

// The shell's small image list: one process-wide list of file-type icons, filled as types are
// asked for. Pictures come from the desktop's icon theme; a type the theme has no icon for gets a
// generated page (or folder) picture. User-interface thread.
class ShellImageList {
public:
    // The list, made at the first call and kept for the process; null when none can be made.
    static HImageList* Get();
    // The size of its icons (16 x 16).
    static Size IconSize();
    // The index of the icon for a file or folder of that name's type; -1 when the list cannot be made.
    static int32_t IndexOf(std::u16string_view name, bool folder);
};

}  // namespace plat
