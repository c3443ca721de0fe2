#include "config/ColumnWidths.h"

#include <cmath>
#include <limits>

#include "config/ConfigInterfaces.h"

namespace config {

int RestoreColumnWidth(int width, int storedDpi, int currentDpi) {
    if (storedDpi <= 0 || currentDpi <= 0 || storedDpi == currentDpi) return width;
    const double scaled = std::floor(static_cast<double>(width) * currentDpi / storedDpi + 0.5);
    // A damaged file may hold any width; saturate rather than overflow.
    if (scaled >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (scaled <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

std::vector<int> RestoreColumnWidths(const ListColumns& columns, int currentDpi) {
    std::vector<int> out;
    for (int w : columns.GetColumns()) out.push_back(RestoreColumnWidth(w, columns.GetDpi(), currentDpi));
    return out;
}

}  // namespace config
