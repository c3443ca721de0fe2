#pragma once

#include <cstdint>

// Markup pieces of the HTML writer; values outside the named ones write nothing.
enum class FormatTag : std::int32_t {
    HorizontalRule = 1,
    NewRow = 2,
    CellLeft = 3,
    CellCenter = 4,
    CellRight = 5,
    HeaderCellLeft = 6,
    Paragraph = 7,
    TableStart = 8,
    TableEnd = 9,
    LineBreak = 10,
    LinkEnd = 11,
    NewLine = 12,
    Heading1 = 15,
    Heading1End = 16,
    Heading2 = 17,
    Heading2End = 18,
    Heading3 = 19,
    Heading3End = 20,
    Heading4 = 21,
    Heading4End = 22,
    HeadingEnd = 23,  // ends the heading started last
    BoldStart = 26,
    BoldEnd = 27,
};
