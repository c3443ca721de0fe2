#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace vuna {

// One tab of a tab strip.
struct TabItem {
    std::u16string text;
    // Indices into the appearance manager's image list, drawn left of the text in this order.
    std::vector<int32_t> images;
    // The tab shows a close button (file views do, output panes do not).
    bool closable = false;
    // The tab's place in the strip's client coordinates before scrolling.
    plat::Rect rect;
    // Shown while the tab is active; a child of the strip.
    plat::Hwnd window;
};

}  // namespace vuna
