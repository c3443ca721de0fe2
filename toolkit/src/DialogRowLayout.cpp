#include "toolkit/DialogRowLayout.h"

namespace vuna {

std::vector<DialogLayoutRule> GroupRowRules(int32_t groupId, int32_t rowId, int32_t row,
                                            std::span<const int32_t> columns) {
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    std::vector<DialogLayoutRule> rules{
        {rowId, groupId, 2, 0, 0, {}},
        {rowId, groupId, 5, 0, 0, {}},
        {rowId, groupId, 9, -s(8 + 28 * row), 0, {}},
        {rowId, groupId, 12, -s(8 + 28 * (row - 1)), 0, {}},
    };
    const auto count = int32_t(columns.size());
    if (count == 0) return rules;
    // A little room inside the group's frame and between neighbours.
    const int32_t inset = s(4);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = columns[size_t(i)];
        if (id == 0) continue;
        int32_t end = i + 1;
        while (end < count && columns[size_t(end)] == 0) ++end;
        rules.push_back({id, rowId, 4, 1000 * i / count, inset, {}});
        rules.push_back({id, rowId, 7, 1000 * end / count, -inset, {}});
        rules.push_back({id, rowId, 26, 0, 0, {}});
    }
    return rules;
}

}  // namespace vuna
