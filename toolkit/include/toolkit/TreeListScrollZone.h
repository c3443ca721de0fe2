#pragma once

#include <cstdint>

namespace vuna {

// A zone of the tree-list's own scroll bars. A held zone's code is also the id of its repeat
// timer, so the values are fixed; 0 is no zone.
enum class TreeListScrollZone : int32_t {
    None = 0,
    LineUp = 1001,
    LineDown = 1002,
    PageUp = 1003,
    PageDown = 1004,
    VerticalThumb = 1005,
    LineLeft = 1006,
    LineRight = 1007,
    PageLeft = 1008,
    PageRight = 1009,
    HorizontalThumb = 1010,
};

}  // namespace vuna
