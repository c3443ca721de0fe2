#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Regex.h"

namespace vuna {

// The matches of a regular expression in a text of whole lines, each match within one line as
// grep has it. A pattern that begins with a literal is found by a substring scan for it, and only
// the lines that hold it are matched. Otherwise the whole text is searched at once, which keeps
// the JIT's fast scanning; a
// candidate that crosses a line end is tried again within its own line, and where the whole-text
// search runs out of its budget (or the pattern looks beyond its match) the rest of the text is
// searched line by line, each line with limits of its own. A line those limits cut short has no
// match and is counted; the search goes on at the next line. The cancel flag is polled between
// lines, so a stop waits for at most one bounded attempt.
template <class CharT>
class RegexLineSearch {
public:
    // [begin, end) holds whole lines separated by line feeds; cancel may be null.
    RegexLineSearch(const Regex<CharT>& regex, const CharT* begin, const CharT* end,
                    const std::atomic<std::uint8_t>* cancel);

    // The first match that starts at or after from (offsets from begin); false when there is
    // none or the search was cancelled.
    bool Next(const CharT* from, RegexMatch& match);

    // Lines whose attempt the limits ended.
    std::int64_t CutLines() const { return m_cutLines; }
    bool Canceled() const { return m_canceled; }

private:
    bool NextByLine(const CharT* from, RegexMatch& match);
    // Each line that holds the pattern's literal prefix is searched on its own, from there.
    bool NextByPrefix(const TextSearcher<CharT>& prefix, const CharT* from, RegexMatch& match);
    // Searches the line [lineBegin, lineEnd) from from; counts it when it is cut short.
    eRegexResult SearchLine(const CharT* lineBegin, const CharT* lineEnd, const CharT* from,
                            RegexMatch& match);

    const Regex<CharT>& m_regex;
    const CharT* m_begin;
    const CharT* m_end;
    const std::atomic<std::uint8_t>* m_cancel;
    bool m_byLine;
    bool m_canceled = false;
    std::int64_t m_cutLines = 0;
    const CharT* m_lastCut = nullptr;  // a line counts once, however often it is tried
};

extern template class RegexLineSearch<char>;
extern template class RegexLineSearch<char16_t>;

}  // namespace vuna
