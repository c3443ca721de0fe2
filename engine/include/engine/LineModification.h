#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// Replaces the lines [startLine, endLine) by the replacement lines (given without line ends):
// startLine == endLine inserts before startLine, an empty list deletes the lines.
struct LineModification {
    std::uint64_t startLine = 0;
    std::uint64_t endLine = 0;
    std::vector<std::u16string> lines;
};

}  // namespace vuna
