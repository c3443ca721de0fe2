/*
 * Finds a highlight text in a line and turns the hits into colour runs. Prepare() sets up one of
 * three engines, a simple pattern, a regular expression or a plain text search, and Find() uses
 * the one chosen; wildcards are first rewritten as a regular expression. ApplyColorMatcher() calls
 * Find() again and again and appends the runs to the prepared line. A matcher given a range skips
 * the search and colours that range.
 */
#include "views/ColorMatcher.h"

#include <algorithm>

#include "engine/WildcardToRegex.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "toolkit/ColorShading.h"
#include "views/ColorRun.h"

namespace vuna {

namespace {

// Colouring looks at no more of a line than the row shows.
constexpr std::size_t kMaxScanUnits = 65536;

void TraceBadPattern(std::u16string_view text, const std::string& error) {
    // The two converted strings are temporaries that live until the end of this full expression,
    // so their pointers hold for the whole call.
    Orvik::DebugMessenger::getInstance().writeMessage(u"Highlight pattern \"%s\" does not compile: %s",
                                                      std::u16string(text).c_str(),
                                                      Orvik::fromUtf8(error).c_str());
}

}  // namespace

// The old state is dropped before anything can fail, so an empty or broken text leaves a matcher
// that finds nothing rather than one that still uses the previous pattern. The range is reset as
// well, so SetRange() has to come after Prepare().
void ColorMatcher::Prepare(std::u16string_view text, int32_t kind, bool caseSensitive) {
    m_text.assign(text);
    matchCase = caseSensitive;
    isRegex = kind == eRegex || kind == eWildcards;
    isSimplePattern = kind == eSimplePattern;
    rangeStart = -1;
    rangeLength = 0;
    m_pattern = PatternItemList16();
    m_regex = Regex16();
    m_searcher.reset();
    m_valid = false;
    if (m_text.empty()) {
        return;
    }
    if (isSimplePattern) {
        std::string error;
        if (!m_pattern.compile(m_text, error, caseSensitive) || m_pattern.empty()) {
            TraceBadPattern(m_text, error.empty() ? std::string("no elements") : error);
            m_pattern = PatternItemList16();
            return;
        }
        m_valid = true;
    } else if (isRegex) {
        const std::u16string expression = kind == eWildcards ? WildcardToRegex(m_text) : m_text;
        m_regex = Regex16(expression, !caseSensitive);
        if (!m_regex.IsValid()) {
            TraceBadPattern(m_text, m_regex.GetError());
            return;
        }
        m_valid = true;
    } else {
        m_searcher = std::make_shared<const TextSearcher<char16_t>>(m_text, caseSensitive);
        m_valid = true;
    }
}

void ColorMatcher::SetRange(int32_t start, int32_t length) {
    rangeStart = start;
    rangeLength = length;
}

// The offsets returned count from the start of the line, not from the search position: looking for
// "abc" in "abcabc" from 1 gives 3 and 6. In a line of more than 65536 units, hits beyond that
// limit are not found. A start equal to the length is still allowed for regular expressions, which
// can match empty text at the end.
bool ColorMatcher::Find(const std::u16string& line, std::size_t from, std::size_t& begin, std::size_t& end) {
    if (!m_valid) {
        return false;
    }
    std::u16string bounded;
    const std::u16string* subject = &line;
    if (line.size() > kMaxScanUnits) {
        // Simple patterns read up to a NUL: the bounded start gets one of its own.
        bounded.assign(line, 0, kMaxScanUnits);
        subject = &bounded;
    }
    const std::u16string_view content(*subject);
    if (from > content.size()) {
        return false;
    }
    if (isSimplePattern) {
        if (from >= content.size()) {
            return false;
        }
        const char16_t* text = subject->c_str();
        // The pattern is found anywhere in the line, not only at its start. Set here because a
        // copy of the list links its items afresh.
        m_pattern.items.front().floatsForward = true;
        if (!m_pattern.Match(text + from, text + content.size())) {
            return false;
        }
        const auto* first = m_pattern.items.front().matchBegin;
        const auto* last = m_pattern.items.back().matchEnd;
        // A missing or reversed end must not reach the subtraction below, where it would become a
        // huge offset.
        if (!first || !last || last < first) {
            return false;
        }
        begin = std::size_t(first - text);
        end = std::size_t(last - text);
        // An empty match would be found again at the same place.
        return end > begin || begin < content.size();
    }
    if (isRegex) {
        RegexMatch match;
        // A search cut off by the limits counts as no match: the line's search ends there.
        if (m_regex.Search(content, from, match) != eRegex_Match) {
            return false;
        }
        begin = match.begin;
        end = match.end;
        return true;
    }
    const char16_t* base = content.data();
    const char16_t* matchEnd = nullptr;
    const char16_t* hit = m_searcher->Find(base + from, base + content.size(), &matchEnd);
    if (!hit) {
        return false;
    }
    begin = std::size_t(hit - base);
    // If the searcher reports no end, the hit is taken to be as long as the search text.
    end = std::size_t((matchEnd ? matchEnd : hit + m_text.size()) - base);
    return true;
}

// Returns whether the matcher applied to the line. The flag behind "shared" says that a whole-line
// run is already there: of several matchers given the same flag only the first to hit adds one,
// and the others add at most runs for their matches. Without it the flag lasts for this call only.
bool ApplyColorMatcher(ColorMatcher& m, PreparedLine& p, bool* shared) {
    bool local = false;
    bool& flag = shared ? *shared : local;
    if (m.IsRange()) {
        p.runs.push_back(MakeColorRun(true, 0, 0, m.foreground, m.background));
        // A negative length is raised to 0 before the cast, which would otherwise turn it into a
        // huge size.
        p.runs.push_back(MakeColorRun(false, size_t(m.rangeStart), size_t(std::max(m.rangeLength, 0)),
                                      ShadeColor(m.foreground, 20), ShadeColor(m.background, 20)));
        return true;
    }
    if (m.Text().empty()) {
        return false;
    }
    const plat::ColorRef back = p.selected ? m.selectedBackground : m.background;
    const plat::ColorRef fore = p.selected ? m.selectedForeground : m.foreground;
    bool any = false;
    bool wholeLineByThis = false;
    // Limited to the length because assign() throws for a start beyond the end.
    const size_t skip = std::min(p.searchStart, p.content.size());
    std::u16string tail;
    const std::u16string* subject = &p.content;
    if (skip > 0) {
        // The rest is searched as a string of its own, so its offsets start at 0 and skip is added
        // again for the run. With a skip of 10, a hit at 3 to 7 becomes a run at 13 of length 4.
        tail.assign(p.content, skip);
        subject = &tail;
    }
    size_t from = 0;
    size_t begin = 0;
    size_t end = 0;
    // The position may equal the size after a hit at the end. Each round moves it past the last
    // hit, or one beyond an empty one, so the loop ends.
    while (from <= subject->size() && m.Find(*subject, from, begin, end)) {
        if (end <= begin) {
            // An empty match colours nothing; the search goes on one character later.
            from = begin + 1;
            continue;
        }
        any = true;
        if (m.fullLine && !flag) {
            p.runs.push_back(MakeColorRun(true, 0, 0, fore, back));
            p.background = back;
            p.foreground = fore;
            flag = true;
            wholeLineByThis = true;
        }
        // When only the line as a whole is coloured, one hit settles it.
        if (!m.inlineRun && !m.allMatches) {
            break;
        }
        // Shaded only if this call laid the whole-line run: in the same colours the match would
        // not stand out from its line.
        p.runs.push_back(MakeColorRun(false, skip + begin, end - begin,
                                      wholeLineByThis ? ShadeColor(fore, 15) : fore,
                                      wholeLineByThis ? ShadeColor(back, 15) : back));
        if (!m.allMatches) {
            break;
        }
        from = end;
    }
    return any;
}

// A whole-line run is known by its mark; the callers here pass 0 for its start and length.
ColorRun MakeColorRun(bool fullLine, size_t start, size_t length, plat::ColorRef fore, plat::ColorRef back) {
    ColorRun run;
    run.marked = fullLine ? 1 : 0;
    run.start = int32_t(start);
    run.length = int32_t(length);
    run.textColor = fore;
    run.backColor = back;
    return run;
}

}  // namespace vuna
