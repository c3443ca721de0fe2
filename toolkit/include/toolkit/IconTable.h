#pragma once

#include <cstdint>
#include <span>

namespace vuna {

// One row of the program's icon table: the icon, its disabled look and the command it shows for
// (0 for none).
struct IconRow {
    uint32_t iconId;
    uint32_t disabledIconId;
    uint32_t commandId;
};

// The 157 rows in the order their images are added to every image list; some ids stand twice
// and then map to their later image.
std::span<const IconRow> GetIconTable();

}  // namespace vuna
