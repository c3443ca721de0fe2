#pragma once

#include <cstdint>

namespace vuna {

class CodePageDecoder;

// One line of the loaded page. Its pointers point into the file's page buffer and stay valid only
// until the next call that loads another block; callers copy what they need at once.
struct LineRecord {
    std::int64_t position = 0;  // section offset of the line start (after a byte-order mark)
    std::int64_t line = 0;      // 0-based
    std::int64_t time = -1;     // time stamp found in the line, -1 none
    CodePageDecoder* decoder = nullptr;
    const std::uint8_t* text = nullptr;
    const std::uint8_t* shiftedText = nullptr;  // a copy with a shifted time stamp, or null
    bool selected = false;
    bool bookmarked = false;
    bool findMatch = false;
    bool focus = false;
    bool inAnalysedRegion = false;
    bool wide = false;
    std::int32_t pattern = -1;  // find expression of the match on the line, -1 none
    std::uint32_t length = 0;   // in characters, without LF or CR LF
};

}  // namespace vuna
