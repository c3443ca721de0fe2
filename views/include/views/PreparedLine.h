#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "toolkit/CellPainting.h"

namespace vuna {

// One line of a view made ready for painting: the texts of its cells and their colours.
struct PreparedLine {
    bool selected = false;
    bool currentLine = false;
    bool bookmarked = false;
    bool findMatch = false;
    // The line's number is known exactly (its block and every block before it are analysed).
    bool exactPosition = false;
    bool negativeDelta = false;
    int32_t findExpressionIndex = -1;
    int64_t timestamp = -1;
    plat::ColorRef background = 0xFFFFFF;
    plat::ColorRef foreground = 0;
    std::u16string marker = u"    ";
    std::u16string lineNumber;
    std::u16string deltaText;
    // At most CLargeFileView::kMaxRowTextUnits characters: the start of a longer line.
    std::u16string content;
    std::vector<TreeListTextRun> runs;
};

}  // namespace vuna
