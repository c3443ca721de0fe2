#include "toolkit/TreeListLayout.h"

#include <algorithm>

namespace vuna {

int32_t TreeListColumnsWidth(const TreeListLayout& layout, int32_t index) {
    const size_t end = std::min(size_t(std::max(index, 0)), layout.columns.size());
    int32_t x = 0;
    for (size_t i = 0; i < end; ++i) {
        x += layout.columns[i].width;
    }
    return x;
}

}  // namespace vuna
