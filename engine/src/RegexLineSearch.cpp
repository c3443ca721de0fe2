/*
 * Walks a large text from match to match, reporting only matches that stay within one line, as
 * offsets from the start of the text. Next takes one of three routes: it jumps between occurrences
 * of the pattern's literal prefix, searches the whole text in one call, or makes each line a
 * subject of its own. The whole-text route is left for good once a call is aborted, because
 * m_byLine stays set. A cancel is just as lasting: after m_canceled is set, Next returns false.
 */
#include "engine/RegexLineSearch.h"

#include <algorithm>
#include <string_view>

#include "engine/TextSearcher.h"

namespace vuna {

namespace {

template <class CharT>
bool holdsLineFeed(const CharT* begin, const CharT* end) {
    return std::find(begin, end, CharT('\n')) != end;
}

}  // namespace

// Patterns that look beyond their match start in by-line mode, as a whole-text search would show
// them neighbouring lines. The prefix route needs no such care, since it searches single lines
// anyway.
template <class CharT>
RegexLineSearch<CharT>::RegexLineSearch(const Regex<CharT>& regex, const CharT* begin, const CharT* end,
                                        const std::atomic<std::uint8_t>* cancel)
    : m_regex(regex), m_begin(begin), m_end(end), m_cancel(cancel), m_byLine(regex.SeesBeyondMatch()) {}

// The subject is the whole line, with from as a start offset, so "^" and look-behinds still see
// the text before from.
template <class CharT>
eRegexResult RegexLineSearch<CharT>::SearchLine(const CharT* lineBegin, const CharT* lineEnd,
                                                const CharT* from, RegexMatch& match) {
    const std::basic_string_view<CharT> line(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin));
    const eRegexResult result =
        m_regex.Search(line, static_cast<std::size_t>(std::max(from, lineBegin) - lineBegin), match);
    if (result == eRegex_Match) {
        // Offsets within the line become offsets within the text: in a line starting at 100, a
        // match 3..5 is reported as 103..105.
        const auto shift = static_cast<std::size_t>(lineBegin - m_begin);
        match.begin += shift;
        match.end += shift;
        if (match.groupBegin != RegexMatch::kNone) {
            match.groupBegin += shift;
            match.groupEnd += shift;
        }
    } else if (result == eRegex_Aborted && lineBegin != m_lastCut) {
        // Several calls may abort on the same line; remembering it keeps such repeats from being
        // counted again.
        m_lastCut = lineBegin;
        ++m_cutLines;
    }
    return result;
}

template <class CharT>
bool RegexLineSearch<CharT>::NextByLine(const CharT* from, RegexMatch& match) {
    const CharT* line = TextSearcher<CharT>::LineStart(m_begin, from);
    for (;;) {
        if (m_cancel != nullptr && m_cancel->load() != 0) {
            m_canceled = true;
            return false;
        }
        const CharT* lineEnd = TextSearcher<CharT>::LineEnd(std::max(line, from), m_end);
        if (SearchLine(line, lineEnd, from, match) == eRegex_Match) return true;
        if (lineEnd >= m_end) return false;
        line = from = lineEnd + 1;
    }
}

template <class CharT>
bool RegexLineSearch<CharT>::NextByPrefix(const TextSearcher<CharT>& prefix, const CharT* from,
                                          RegexMatch& match) {
    while (from < m_end) {
        if (m_cancel != nullptr && m_cancel->load() != 0) {
            m_canceled = true;
            return false;
        }
        const CharT* candidate = prefix.Find(from, m_end);
        // A match has to begin with the prefix, so without another occurrence there is none.
        if (candidate == nullptr) return false;
        // The first match in the line at or after the candidate is the first one after from.
        const CharT* lineEnd = TextSearcher<CharT>::LineEnd(candidate, m_end);
        if (SearchLine(TextSearcher<CharT>::LineStart(m_begin, candidate), lineEnd, candidate, match) ==
            eRegex_Match)
            return true;
        if (lineEnd >= m_end) return false;
        from = lineEnd + 1;
    }
    return false;
}

template <class CharT>
bool RegexLineSearch<CharT>::Next(const CharT* from, RegexMatch& match) {
    // from may equal m_end, where an empty match is still possible.
    if (from > m_end || m_canceled) return false;
    if (const TextSearcher<CharT>* prefix = m_regex.LiteralPrefix())
        return NextByPrefix(*prefix, from, match);
    const std::basic_string_view<CharT> text(m_begin, static_cast<std::size_t>(m_end - m_begin));
    while (!m_byLine) {
        if (m_cancel != nullptr && m_cancel->load() != 0) {
            m_canceled = true;
            return false;
        }
        const eRegexResult result =
            m_regex.Search(text, static_cast<std::size_t>(from - m_begin), match, eRegexBudget_Scan);
        if (result == eRegex_NoMatch) return false;
        if (result == eRegex_Aborted) {
            // Runs away over many lines: from here each line is a subject of its own.
            m_byLine = true;
            break;
        }
        const CharT* begin = m_begin + match.begin;
        // With "x\s*" on "x\ny" the candidate is 0..2 and holds the line feed; the line "x"
        // searched alone gives 0..1.
        if (!holdsLineFeed(begin, m_begin + match.end)) return true;
        // No match within a line starts before this candidate; its own line may still hold one.
        const CharT* line = TextSearcher<CharT>::LineStart(m_begin, begin);
        const CharT* lineEnd = TextSearcher<CharT>::LineEnd(begin, m_end);
        if (SearchLine(line, lineEnd, from, match) == eRegex_Match) return true;
        if (lineEnd >= m_end) return false;
        from = lineEnd + 1;
    }
    return NextByLine(from, match);
}

template class RegexLineSearch<char>;
template class RegexLineSearch<char16_t>;

}  // namespace vuna
