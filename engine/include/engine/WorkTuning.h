#pragma once

#include <cstdint>

namespace vuna {

// The kinds of work the tuning table sizes the pool for. The search categories rise with the cost
// of a find's hardest expression; the delta-time search shares the pool size of its category.
enum eWorkCategory : std::int32_t {
    eWorkCategory_LinePositions = 0,
    eWorkCategory_Text = 1,                     // plain texts (and wild cards), all matching case
    eWorkCategory_TextIgnoreCase = 2,           // plain texts, one of them ignoring case
    eWorkCategory_Regex = 3,                    // a regular expression among them
    eWorkCategory_SimplePattern = 4,            // a simple pattern, all matching case
    eWorkCategory_SimplePatternIgnoreCase = 5,  // a simple pattern, one ignoring case
    eWorkCategory_DeltaTimeSearch = eWorkCategory_TextIgnoreCase,
};

// How one kind of work uses the thread pool: threads is the pool size, the other three plan the
// drivers' blocks and chunks.
struct WorkTuning {
    std::int32_t blocks = 4;
    std::int32_t size = 10;
    std::int32_t threads = 5;
    std::int32_t divider = 4;

    friend bool operator==(const WorkTuning&, const WorkTuning&) = default;
};

}  // namespace vuna
