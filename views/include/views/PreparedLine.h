#pragma once

#include <cstddef>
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
    // The characters of the line up to the right edge of the view (and a little more), at most
    // CLargeFileView::kMaxShownLineUnits; a line cut there for good ends in the cut mark.
    std::u16string content;
    // Characters at the start of content that colouring skips (a prefix such as a file name and
    // line number); matchers see the text after it as the line, so "^" holds where it starts.
    std::size_t searchStart = 0;
    // How many characters the row can show when scrolled to its end, the cut mark included.
    int64_t shownUnits = 0;
    std::vector<TreeListTextRun> runs;
};

}  // namespace vuna
