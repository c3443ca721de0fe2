#pragma once

#include <cstdint>

namespace vuna {

// Line numbers and section positions of a line file, one in terms of the other.
class LineTranslator {
public:
    // Start of line n; the section size when there is no such line.
    virtual std::int64_t LineToPosition(std::int64_t n) = 0;
    // The line that holds position; -1 when there is none.
    virtual std::int64_t PositionToLine(std::int64_t position) = 0;
    // Start of the line after the one at position; position itself on the last line.
    virtual std::int64_t NextLineStart(std::int64_t position) = 0;
    // Start of the line before the one at position; position itself on line 0.
    virtual std::int64_t PreviousLineStart(std::int64_t position) = 0;

protected:
    ~LineTranslator() = default;
};

}  // namespace vuna
