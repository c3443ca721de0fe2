#pragma once

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace vuna {

// What a view's "SimpleTabControl::ContextMenuMessage" points to: the per-file window the menu is
// for and the point of the click on the screen.
struct ViewContextRecord {
    plat::Hwnd parent;
    plat::Point screenPoint;
};

}  // namespace vuna
