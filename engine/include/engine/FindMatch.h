#pragma once

#include <cstdint>

namespace vuna {

// One match or marked line. The same record serves text matches, bookmarks and delta-time
// matches; fields that do not apply hold -1.
struct FindMatch {
    std::int64_t position = -1;  // start of the line, relative to the section start
    std::int64_t line = -1;
    std::int64_t column = -1;  // offset in the line; for delta-time matches the time distance
    std::int64_t value = -1;   // first capture group as the request's value type says
    std::int32_t length = 0;   // the line with its line end
    std::int64_t timeStamp = -1;
    std::int16_t expression = -1;
    std::uint8_t chain = 0;
    std::uint8_t keep = 0;
};

}  // namespace vuna
