#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// A line of a message pane.
struct OutputLine {
    std::u16string text;
    // The id text of the view the line came from; empty for none.
    std::u16string source;
    // The view's line the message is about; -1 for none.
    int64_t line = -1;
    // 1 good, 2 warning, 3 error, anything else plain.
    int32_t kind = 0;
};

}  // namespace vuna
