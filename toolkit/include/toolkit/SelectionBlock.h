#pragma once

#include <cstdint>

namespace vuna {

// One run of selected lines, both ends included; first -1 marks a block about to be removed.
struct SelectionBlock {
    int64_t first = 0;
    int64_t last = 0;
};

}  // namespace vuna
