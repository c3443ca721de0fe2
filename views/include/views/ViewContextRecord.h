#pragma once

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace vuna {

// What a view's "SimpleTabControl::ContextMenuMessage" points to: the point of the click on the
// screen and the per-file window the menu is for. The frame reads the tab strips' record of the
// same message the same way, so the order must stay point first.
struct ViewContextRecord {
    plat::Point screenPoint;
    plat::Hwnd parent;
};

}  // namespace vuna
