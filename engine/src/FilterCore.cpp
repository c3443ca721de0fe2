/*
 * Filters one block of text into its passing lines and records which source lines they were.
 * FilterCore asks the expression set for one matching line after another and divides the text into
 * passed and skipped stretches; exclude swaps their roles. Passed text goes to out.text, and
 * AppendFilterRun keeps the line mapping as runs. A run's firstSource holds the number of lines
 * skipped just before it, not an absolute line number.
 */
#include "engine/internal/FilterCore.h"

#include <algorithm>

#include "engine/BlockLineCounter.h"
#include "engine/TextSearcher.h"

namespace vuna {

namespace {

// Counts line feeds only; callers add one for an unterminated last line.
template <class CharT>
std::uint64_t countLines(const CharT* begin, const CharT* end) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(begin);
    const auto length = static_cast<std::size_t>(end - begin) * sizeof(CharT);
    return sizeof(CharT) == 1 ? BlockLineCounter::Count8(bytes, length).lineFeeds
                              : BlockLineCounter::Count16(bytes, length).lineFeeds;
}

template <class CharT>
void appendText(std::string& out, const CharT* begin, const CharT* end) {
    out.append(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin) * sizeof(CharT));
}

}  // namespace

void AppendFilterRun(std::vector<FilterRun>& runs, std::uint64_t gap, std::uint32_t firstFiltered,
                     std::uint32_t count) {
    if (count == 0) return;
    if (gap == 0 && !runs.empty() && runs.back().firstFiltered + runs.back().count == firstFiltered) {
        runs.back().count += count;
        return;
    }
    runs.push_back({static_cast<std::uint32_t>(gap), firstFiltered, count});
}

// For "a\nb\na\n" and an expression that matches a, the runs are {0, 0, 1} and {1, 1, 1}. The
// result is the number of units dealt with, which is less than length only after a cancel.
template <class CharT>
std::size_t FilterCore(FilterExpressionSet<CharT>& set, const CharT* text, std::size_t length, bool exclude,
                       FilterCoreOutput& out) {
    const CharT* end = text + length;
    const CharT* pos = text;
    std::uint64_t gap = 0;        // source lines since the last run
    std::uint64_t lineFeeds = 0;  // in the text passed and skipped so far
    // Emits the source lines [begin, stop) as passing lines.
    auto pass = [&](const CharT* begin, const CharT* stop) {
        // An empty stretch has no last unit, so stop[-1] below must not be read.
        if (begin == stop) return;
        std::uint64_t n = countLines(begin, stop);
        lineFeeds += n;
        if (stop[-1] != CharT('\n')) ++n;  // an unterminated last line
        appendText(out.text, begin, stop);
        // Uses out.lines before it grows, as that is the index of the first line just added.
        AppendFilterRun(out.runs, gap, out.lines, static_cast<std::uint32_t>(n));
        out.lines += static_cast<std::uint32_t>(n);
        gap = 0;
    };
    auto skip = [&](const CharT* begin, const CharT* stop) {
        if (begin == stop) return;
        const std::uint64_t n = countLines(begin, stop);
        lineFeeds += n;
        gap += n;
        if (stop[-1] != CharT('\n')) ++gap;
    };
    set.Reset();
    while (pos < end) {
        const CharT* line = set.FindFirstMatchingLine(text, pos, end);
        // Null means either no match or a stopped search. After a stop the text from pos on is
        // undecided, so it is neither passed nor skipped.
        if (line == nullptr && set.Canceled()) {
            out.canceled = true;
            out.cutLines = set.TakeCutLines();
            return static_cast<std::size_t>(pos - text);
        }
        if (line == nullptr) {
            if (exclude)
                pass(pos, end);
            else
                skip(pos, end);
            pos = end;
            break;
        }
        const CharT* after = TextSearcher<CharT>::LineEnd(line, end);
        // Takes the line feed along, so the next search starts at a line start.
        after = after < end ? after + 1 : end;
        if (exclude) {
            pass(pos, line);
            skip(line, after);
        } else {
            skip(pos, line);
            pass(line, after);
        }
        pos = after;
    }
    // Passed and skipped parts cover the text from its start to its end.
    out.sourceLines = lineFeeds;
    out.tailLength = 0;
    out.tailPassed = false;
    if (length > 0 && end[-1] != CharT('\n')) {
        ++out.sourceLines;
        // The tail is measured in units of CharT, not bytes: "ab\ncd" has a tail of 2 in both
        // widths.
        const CharT* tail = end;
        while (tail > text && tail[-1] != CharT('\n')) --tail;
        out.tailLength = static_cast<std::size_t>(end - tail);
        out.tailPassed = gap == 0;  // the last line ended a run
    }
    // Lines skipped after the last run; FilterOutput adds them to the gap of the next block's
    // first run.
    out.trailingLines = gap;
    // One expression may have been stopped while another still found lines.
    out.canceled = set.Canceled();
    out.cutLines = set.TakeCutLines();
    return length;
}

template std::size_t FilterCore<char>(FilterExpressionSet<char>&, const char*, std::size_t, bool,
                                      FilterCoreOutput&);
template std::size_t FilterCore<char16_t>(FilterExpressionSet<char16_t>&, const char16_t*, std::size_t, bool,
                                          FilterCoreOutput&);

}  // namespace vuna
