#pragma once

#include <cstdint>

namespace vuna {

// Where a find match of result slot 0 lies; all -1 when there is none.
struct MatchLocation {
    std::int64_t position = -1;
    std::int64_t line = -1;
    std::int64_t index = -1;  // in slot 0's match list
    std::int64_t reserved = -1;
};

// Marks returned with the text of a line.
enum LineMarkFlags : std::uint32_t {
    eLineMark_Bookmark = 1,
    eLineMark_FindMatch = 2,  // of slot 0
    eLineMark_Selected = 4,
    eLineMark_TimeStamp = 8,
};

}  // namespace vuna
