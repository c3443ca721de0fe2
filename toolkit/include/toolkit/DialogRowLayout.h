#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/ResizableDialog.h"

namespace vuna {

// Rows of controls inside a group box. A row is an invisible band (an item of its own, rowId)
// across the group, 28 px high: row n (from 1) lies 8 + 28 (n - 1) to 8 + 28 n px above the
// group's bottom. The band is split into as many equal columns as entries; each control takes its
// column, an entry 0 widens the control before it by one column, and every control is centred
// vertically in the row. Pixels at 96 DPI.
std::vector<DialogLayoutRule> GroupRowRules(int32_t groupId, int32_t rowId, int32_t row,
                                            std::span<const int32_t> columns);

}  // namespace vuna
