#pragma once

#include <vector>

class ListColumns;

namespace config {

// A stored column width at the DPI it was stored at, scaled to the current DPI (rounded to the
// nearest pixel). Unchanged when either DPI is unknown (not above 0) or both are equal.
int RestoreColumnWidth(int width, int storedDpi, int currentDpi);
// The widths of a ListColumns entry at the current DPI.
std::vector<int> RestoreColumnWidths(const ListColumns& columns, int currentDpi);

}  // namespace config
