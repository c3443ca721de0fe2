#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Rect.h"

namespace vuna {

enum ToolbarItemKind : int32_t {
    eToolbarItem_Separator = -1,
    eToolbarItem_Icon = 0,
    // An icon with a drop-down arrow right of it.
    eToolbarItem_IconArrow = 1,
    eToolbarItem_InputField = 2,
    // A drop-down arrow alone.
    eToolbarItem_Arrow = 3,
    eToolbarItem_Text = 4,
    // Text over a progress bar.
    eToolbarItem_Progress = 5,
};

enum ToolbarState : uint32_t {
    eToolbarState_Disabled = 1,
    eToolbarState_Checked = 2,
    // Only while its click is being reported.
    eToolbarState_Pressed = 4,
    // A progress item drawn red-tinted; owners set it directly.
    eToolbarState_Failed = 8,
};

// One item of a UserToolbar, addressed by its command id.
struct ToolbarItem {
    // Index into the tool bar's image lists; -1 for none.
    int32_t image = -1;
    // Position in the tool bar, set by its layout.
    int32_t index = 0;
    // Progress of a progress item; owners write it directly.
    int16_t percent = -1;
    // Kept for owners; the items are always drawn in the bar colours.
    int32_t textColor = -1;
    int32_t backColor = -1;
    uint32_t state = 0;
    ToolbarItemKind kind = eToolbarItem_Icon;
    std::u16string text;
    // Client coordinates, set by the layout.
    plat::Rect rect;
    // When not empty, shown instead of the command's string.
    std::u16string tooltip;
    // Owners' own texts, copied with the item.
    std::vector<std::u16string> values;
    // Also the id of the string shown as its tooltip.
    int32_t command = 0;
};

}  // namespace vuna
