#pragma once

#include "toolkit/TreeListLayout.h"

namespace vuna {

// Sets the pane sizes of a view's tree-list that follow the screen DPI: the scroll-bar thickness
// and, where the list splits, the split box. Views and output panes call it after a DPI change.
void ScalePaneSizesForDpi(TreeListLayout& layout);

}  // namespace vuna
