#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/TreeListLayout.h"

namespace vuna {

// The line the navigation keys of a single-selection list ask for (Page Up/Down by the active
// pane's visible lines, End, Home, Up, Down), unclamped; nothing for other keys.
std::optional<int64_t> NavigationTarget(uint32_t key, int64_t selected, const TreeListLayout& layout);

}  // namespace vuna
