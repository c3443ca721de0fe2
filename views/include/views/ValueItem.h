#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vuna {

// One entry of a tree of values that macros attach to a log view; the values pane lists the
// children of a root entry.
struct ValueItem {
    std::u16string name;
    std::u16string value;
    std::u16string detail;
    // The log-file line the entry refers to; -1 for none.
    int64_t line = -1;
    bool showIcon = false;
    // 1 good, 2 warning, 3 error, anything else plain.
    int32_t kind = 0;
    std::vector<std::shared_ptr<ValueItem>> children;
    // Alignment flags of the value cell; 0 left-aligned.
    int32_t textFormat = 0;
};

}  // namespace vuna
