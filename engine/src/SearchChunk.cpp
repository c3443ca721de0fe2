#include "engine/internal/SearchChunk.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "CharFold.h"
#include "engine/BlockLineCounter.h"
#include "engine/RegexLineSearch.h"
#include "engine/internal/SimplePatternMatcher.h"
#include "engine/ValueDictionary.h"

namespace vuna {

namespace {

template <class CharT>
bool isWordCharacter(CharT c) {
    const std::uint32_t code = Code(c);
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           code == '_';
}

// One hit of a term: the match and the value text (null when none).
template <class CharT>
struct Hit {
    const CharT* begin = nullptr;
    const CharT* end = nullptr;
    const CharT* valueBegin = nullptr;
    const CharT* valueEnd = nullptr;
};

// The number a value text spells; 0 when it spells none.
template <class CharT>
std::int64_t parseValue(const CharT* begin, const CharT* end, std::int32_t valueType) {
    std::string text;
    for (const CharT* p = begin; p < end && text.size() < 64; ++p) {
        const std::uint32_t code = Code(*p);
        text.push_back(code < 0x80 ? static_cast<char>(code) : '?');
    }
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    if (first < last && *first == '+') ++first;
    switch (valueType) {
        case eFindValue_Decimal: {
            std::int64_t value = 0;
            std::from_chars(first, last, value);
            return value;
        }
        case eFindValue_Hex: {
            if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) first += 2;
            std::uint64_t value = 0;
            std::from_chars(first, last, value, 16);
            return static_cast<std::int64_t>(value);
        }
        case eFindValue_Float: {
            double value = 0.0;
            std::from_chars(first, last, value);
            std::int64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        }
        default:
            return -1;
    }
}

template <class CharT>
class TermSearch {
public:
    TermSearch(const SearchTerm<CharT>& term, PatternItemList<CharT>* pattern, const CharT* base,
               const CharT* end, const std::atomic<std::uint8_t>* cancel)
        : m_term(term),
          m_pattern(pattern),
          m_base(base),
          m_end(end),
          m_regex(term.regex, base, end, cancel) {}

    std::int64_t CutLines() const { return m_regex.CutLines(); }

    // The next hit at or after from; false when there is none (or the expression ran away).
    bool Next(const CharT* from, Hit<CharT>& hit) {
        if (from > m_end) return false;
        switch (m_term.type) {
            case eFindExpression_Regex:
            case eFindExpression_Wildcards:
                return NextRegex(from, hit);
            case eFindExpression_SimplePattern:
                return NextPattern(from, hit);
            default:
                if (m_term.searcher == nullptr || m_term.text.empty()) return false;
                // A hit ignoring case may differ from the text in length (UTF-8 text).
                hit.begin = m_term.searcher->Find(from, m_end, &hit.end);
                if (hit.begin == nullptr) return false;
                hit.valueBegin = hit.valueEnd = nullptr;
                return true;
        }
    }

private:
    bool NextRegex(const CharT* from, Hit<CharT>& hit) {
        RegexMatch m;
        if (!m_regex.Next(from, m)) return false;
        hit.begin = m_base + m.begin;
        hit.end = m_base + m.end;
        hit.valueBegin = hit.valueEnd = nullptr;
        if (m.groupBegin != RegexMatch::kNone) {
            hit.valueBegin = m_base + m.groupBegin;
            hit.valueEnd = m_base + m.groupEnd;
        }
        return true;
    }

    bool NextPattern(const CharT* from, Hit<CharT>& hit) {
        PatternItemList<CharT>& list = *m_pattern;
        if (list.empty()) return false;
        list.valueBegin = list.valueEnd = nullptr;
        if (list.anchor != nullptr) {
            if (from >= m_end || !list.Match(from, m_end)) return false;
        } else if (!MatchUnanchored(from)) {
            return false;
        }
        hit.begin = list.items.front().matchBegin;
        hit.end = list.items.back().matchEnd;
        if (hit.begin == nullptr || hit.begin < from) hit.begin = from;
        if (hit.end == nullptr || hit.end < hit.begin) hit.end = hit.begin;
        hit.valueBegin = list.valueBegin;
        hit.valueEnd = list.valueEnd;
        return true;
    }

    // Without an anchor literal the pattern is tried at every position, line by line.
    bool MatchUnanchored(const CharT* from) {
        PatternItemList<CharT>& list = *m_pattern;
        for (const CharT* line = from; line < m_end;) {
            // The line feed ends the line: no item matches it.
            const CharT* lineEnd = TextSearcher<CharT>::LineEnd(line, m_end);
            list.lineStart = line;
            list.lineEnd = lineEnd;
            for (const CharT* at = line; at < lineEnd; ++at)
                if (MatchSimplePattern(&list.items.front(), at, lineEnd)) return true;
            line = lineEnd + 1;
        }
        return false;
    }

    const SearchTerm<CharT>& m_term;
    PatternItemList<CharT>* m_pattern;
    const CharT* m_base;
    const CharT* m_end;
    RegexLineSearch<CharT> m_regex;
};

// Whether two occurrences of text can overlap (a proper prefix equals a suffix).
template <class CharT>
bool hasBorder(const std::basic_string<CharT>& text) {
    // The failure function of Knuth-Morris-Pratt: its last value is the longest border.
    std::vector<std::size_t> border(text.size(), 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        while (k > 0 && text[i] != text[k]) k = border[k - 1];
        if (text[i] == text[k]) ++k;
        border[i] = k;
    }
    return !text.empty() && border.back() > 0;
}

// A chunk this large (one huge line, say) is counted by several threads.
constexpr std::int64_t kSplitBytes = 16 << 20;
constexpr std::int64_t kPartBytes = 8 << 20;

// The occurrences of a case-sensitive text whose occurrences cannot overlap, counted in parts of
// [base, end) on several threads: each part counts the hits that begin in it, reading up to a
// text's length beyond its end. Without overlaps that is the count of the sequential search,
// which resumes after each hit. -1 when the term or the chunk is not for it.
template <class CharT>
std::int64_t countInParts(const SearchTerm<CharT>& term, const CharT* base, const CharT* end,
                          const std::atomic<std::uint8_t>* cancel, bool& interrupted) {
    const std::int64_t length = end - base;
    const auto needle = static_cast<std::int64_t>(term.text.size());
    if (term.type != eFindExpression_Text || !term.matchCase || term.searcher == nullptr || needle == 0 ||
        length * static_cast<std::int64_t>(sizeof(CharT)) < kSplitBytes || hasBorder(term.text))
        return -1;
    const auto cpus = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::int64_t parts = std::clamp<std::int64_t>(
        length * static_cast<std::int64_t>(sizeof(CharT)) / kPartBytes, 1, std::min<std::int64_t>(cpus, 8));
    if (parts < 2) return -1;
    std::vector<std::int64_t> counts(static_cast<std::size_t>(parts), 0);
    std::vector<std::uint8_t> stopped(static_cast<std::size_t>(parts), 0);
    auto countPart = [&](std::int64_t k) {
        const CharT* from = base + length * k / parts;
        const CharT* partEnd = base + length * (k + 1) / parts;
        const CharT* searchEnd = std::min(end, partEnd + (needle - 1));
        std::int64_t found = 0;
        for (;;) {
            if (cancel != nullptr && cancel->load() != 0) {
                stopped[static_cast<std::size_t>(k)] = 1;
                break;
            }
            const CharT* hitEnd = nullptr;
            const CharT* hit = term.searcher->Find(from, searchEnd, &hitEnd);
            if (hit == nullptr || hit >= partEnd) break;
            const bool touches = term.wholeWords && ((hit > base && isWordCharacter(hit[-1])) ||
                                                     (hitEnd < end && isWordCharacter(*hitEnd)));
            if (!touches) ++found;
            from = touches ? hit + 1 : hitEnd;
        }
        counts[static_cast<std::size_t>(k)] = found;
    };
    std::vector<std::thread> helpers;
    try {
        for (std::int64_t k = 1; k < parts; ++k) helpers.emplace_back(countPart, k);
    } catch (const std::system_error&) {
        // No more threads: this one counts the parts that got none.
        for (std::int64_t k = static_cast<std::int64_t>(helpers.size()) + 1; k < parts; ++k) countPart(k);
    }
    countPart(0);
    for (std::thread& t : helpers) t.join();
    std::int64_t total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        total += counts[k];
        interrupted = interrupted || stopped[k] != 0;
    }
    return total;
}

// The line feeds of [begin, end), by the vector counter: between two distant matches the
// counting reads as much text as the search.
template <class CharT>
std::int64_t lineFeeds(const CharT* begin, const CharT* end) {
    if (end <= begin) return 0;
    const auto bytes = static_cast<std::size_t>(end - begin) * sizeof(CharT);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(begin);
    return static_cast<std::int64_t>(sizeof(CharT) == 1 ? BlockLineCounter::Count8(raw, bytes).lineFeeds
                                                        : BlockLineCounter::Count16(raw, bytes).lineFeeds);
}

}  // namespace

template <class CharT>
std::shared_ptr<TextSearchResult> SearchChunk(const Chunk<CharT>& chunk, const SearchSetup<CharT>& setup,
                                              std::vector<PatternItemList<CharT>>& patterns,
                                              const std::atomic<std::uint8_t>* cancel) {
    auto result = std::make_shared<TextSearchResult>();
    result->chunk = chunk.sequence;
    result->wrapped = chunk.final != 0;
    const CharT* base = chunk.text;
    const CharT* end = base + chunk.length;
    constexpr auto unit = static_cast<std::int64_t>(sizeof(CharT));
    // The line feed after the chunk was cut off; only the very last line of the data has none.
    const bool endsWithLineFeed = chunk.position + chunk.length * unit < setup.dataEnd;
    auto canceled = [&] { return cancel != nullptr && cancel->load() != 0; };

    for (std::size_t i = 0; i < setup.terms.size(); ++i) {
        const SearchTerm<CharT>& term = setup.terms[i];
        if (setup.countOnly) {
            bool interrupted = false;
            const std::int64_t counted = countInParts(term, base, end, cancel, interrupted);
            if (counted >= 0) {
                result->matchCount += counted;
                result->expressionCounts.push_back(static_cast<std::int32_t>(counted));
                result->interrupted = result->interrupted || interrupted;
                continue;
            }
        }
        TermSearch<CharT> search(term, i < patterns.size() ? &patterns[i] : nullptr, base, end, cancel);
        std::int32_t found = 0;
        std::int64_t line = 0;
        const CharT* counted = base;  // line feeds before here are in line
        const CharT* from = base;
        Hit<CharT> hit;
        for (;;) {
            if (canceled()) {
                result->interrupted = true;
                break;
            }
            if (!search.Next(from, hit)) {
                if (canceled()) result->interrupted = true;
                break;
            }
            if (term.wholeWords && ((hit.begin > base && isWordCharacter(hit.begin[-1])) ||
                                    (hit.end < end && isWordCharacter(*hit.end)))) {
                from = hit.begin + 1;
                continue;
            }
            ++found;
            ++result->matchCount;
            if (setup.countOnly) {
                from = hit.end > hit.begin ? hit.end : hit.begin + 1;
                continue;
            }
            // counted is a line start; from may lie inside the line after a skipped hit.
            const CharT* lineStart = TextSearcher<CharT>::LineStart(counted, hit.begin);
            const CharT* lineEnd = TextSearcher<CharT>::LineEnd(hit.begin, end);
            line += lineFeeds(counted, lineStart);
            counted = lineStart;
            FindMatch m;
            m.position = chunk.position + (lineStart - base) * unit;
            m.line = line;
            m.column = hit.begin - lineStart;
            m.length = static_cast<std::int32_t>((lineEnd - lineStart) +
                                                 (lineEnd < end || endsWithLineFeed ? 1 : 0));
            m.expression = static_cast<std::int16_t>(i);
            if (hit.valueBegin != nullptr && hit.valueEnd != nullptr && hit.valueEnd >= hit.valueBegin) {
                if (setup.valueType == eFindValue_Text) {
                    if (setup.values != nullptr)
                        m.value = setup.values->Intern(std::basic_string_view<CharT>(
                            hit.valueBegin, static_cast<std::size_t>(hit.valueEnd - hit.valueBegin)));
                } else {
                    m.value = parseValue(hit.valueBegin, hit.valueEnd, setup.valueType);
                }
            }
            result->matches.push_back(m);
            if (lineEnd >= end) break;
            from = lineEnd + 1;
        }
        result->expressionCounts.push_back(found);
        result->cutLines += search.CutLines();
        // Lines number the matches of later chunks; a count has none. The first term counted
        // the line feeds before counted already.
        if (!setup.countOnly && i == 0) result->lines = line + lineFeeds(counted, end) + 1;
    }
    if (!setup.countOnly && setup.terms.empty()) result->lines = lineFeeds(base, end) + 1;
    if (setup.terms.size() > 1 && result->matches.size() > 1)
        std::stable_sort(
            result->matches.begin(), result->matches.end(), [](const FindMatch& a, const FindMatch& b) {
                return a.position != b.position ? a.position < b.position : a.expression < b.expression;
            });
    return result;
}

template std::shared_ptr<TextSearchResult> SearchChunk<char>(const Chunk<char>&, const SearchSetup<char>&,
                                                             std::vector<PatternItemList<char>>&,
                                                             const std::atomic<std::uint8_t>*);
template std::shared_ptr<TextSearchResult> SearchChunk<char16_t>(const Chunk<char16_t>&,
                                                                 const SearchSetup<char16_t>&,
                                                                 std::vector<PatternItemList<char16_t>>&,
                                                                 const std::atomic<std::uint8_t>*);

}  // namespace vuna
