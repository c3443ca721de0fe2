#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/CellPainting.h"

namespace vuna {

// One row of the find result pane as it is shown, built on its first paint and cached until the
// next results update.
struct FindMatchLine {
    // The line number is exact.
    bool m_lineFlag = false;
    bool m_selected = false;
    uint16_t m_textStart = 0;
    // -1 when the line has none; 0 when the line file computes delta times itself.
    int64_t m_time = -1;
    // Within m_text.
    std::vector<TreeListTextRun> m_matchRanges;
    std::u16string m_text;
    std::u16string m_deltaText;
    std::u16string m_lineNumberText;
};

}  // namespace vuna
