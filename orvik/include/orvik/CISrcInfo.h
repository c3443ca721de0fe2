#pragma once

#include <cstdint>

// Where the text of a template position begins or ends in a generated file; turned into one line
// of the file's ".cgl" line-information file when the text is written.
struct CISrcInfo {
    static constexpr std::int32_t kEnter = 1;
    static constexpr std::int32_t kLeave = -1;
    static constexpr std::int32_t kSameLevel = 0;  // any value other than enter or leave

    std::uint32_t sourceId = static_cast<std::uint32_t>(-1);  // -1: none
    std::uint32_t position = 0;                               // written by same-level records
    std::uint32_t sourceLine = 0;                             // written by enter and leave records
    std::int32_t kind = kSameLevel;
};
