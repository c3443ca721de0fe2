#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// One part of a file split: the byte range [start, start + length) of the file and the name of
// the part file (a bare file name as planned; the caller may put a full path in its place).
struct SplitPart {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    std::u16string name;
};

}  // namespace vuna
