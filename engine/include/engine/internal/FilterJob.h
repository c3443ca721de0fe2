#pragma once

#include <cstdint>
#include <string>

#include "engine/internal/FilterCore.h"

namespace vuna {

// One portion of a filter pass: whole lines of the file, filtered by one package.
struct FilterJob {
    std::string text;           // the portion's bytes followed by two NUL bytes
    std::int64_t position = 0;  // section position of the portion
    std::int64_t trackedPosition = -1;
    std::int64_t sequence = 0;  // portions are numbered from 0 in file order
    bool exclude = false;
    std::int32_t threadIndex = -1;
    FilterCoreOutput output;
    std::int64_t result = 0;  // section position after the consumed text

    // Empties the job for reuse, keeping its buffers.
    void Clear() {
        text.clear();
        output.text.clear();
        output.runs.clear();
        output.lines = 0;
        output.sourceLines = 0;
        output.trailingLines = 0;
        output.tailLength = 0;
        output.tailPassed = false;
        output.cutLines = 0;
        output.canceled = false;
        result = 0;
        threadIndex = -1;
    }
};

}  // namespace vuna
