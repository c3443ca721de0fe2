#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/internal/FilterExpressionSet.h"
#include "engine/FilterRun.h"

namespace vuna {

// What one call of FilterCore produced.
struct FilterCoreOutput {
    std::string text;               // the passing lines with their line ends, as raw bytes
    std::vector<FilterRun> runs;    // firstSource relative to the previous run (the first: to the text start)
    std::uint32_t lines = 0;        // lines in text
    std::uint64_t sourceLines = 0;  // lines of the input, an unterminated last one included
    std::uint64_t trailingLines = 0;  // source lines after the last run (all of them without runs)
    std::size_t tailLength = 0;       // characters of an unterminated last line, 0 when none
    bool tailPassed = false;          // that line passed and is in text
    std::int64_t cutLines = 0;        // lines a regex's limits cut short (they did not match)
    bool canceled = false;            // the cancel flag ended the search: the output is incomplete
};

// Filters the lines of [text, text + length) (text[length] is NUL): keeps the lines that any
// expression matches, or with exclude the lines that none matches, appending them to out.
// A last line without line feed is a line too. Returns the characters consumed (all of them).
template <class CharT>
std::size_t FilterCore(FilterExpressionSet<CharT>& set, const CharT* text, std::size_t length, bool exclude,
                       FilterCoreOutput& out);

// Appends lines [begin, end) of consecutive source lines as one run (extending the last run when
// no source line lies between them). gap: source lines since the previous run.
void AppendFilterRun(std::vector<FilterRun>& runs, std::uint64_t gap, std::uint32_t firstFiltered,
                     std::uint32_t count);

extern template std::size_t FilterCore<char>(FilterExpressionSet<char>&, const char*, std::size_t, bool,
                                             FilterCoreOutput&);
extern template std::size_t FilterCore<char16_t>(FilterExpressionSet<char16_t>&, const char16_t*, std::size_t,
                                                 bool, FilterCoreOutput&);

}  // namespace vuna
