#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vuna {

// Plain-text search over whole chunks: finds the needle with a substring scan (memmem for 8-bit
// text that matches case, Horspool otherwise) and then the line around each hit, instead of
// looking at every line. Ignoring case folds A-Z only, as everywhere in the engine. Read-only
// after construction, so one searcher serves every thread.
template <class CharT>
class TextSearcher {
public:
    using View = std::basic_string_view<CharT>;

    TextSearcher(View needle, bool matchCase);

    // The first hit in [begin, end), or null. An empty needle is never found.
    const CharT* Find(const CharT* begin, const CharT* end) const;

    // Calls onLine(lineBegin, lineEnd, hit) once for every line of [begin, end) that holds the
    // needle, in order; lineEnd stops before the line feed (a CR before it stays in the line).
    // onLine returns false to stop. Returns the number of lines reported.
    template <class OnLine>
    std::size_t ForEachLine(const CharT* begin, const CharT* end, OnLine&& onLine) const {
        std::size_t lines = 0;
        const CharT* from = begin;
        while (from < end) {
            const CharT* hit = Find(from, end);
            if (hit == nullptr) break;
            const CharT* lineBegin = LineStart(from, hit);
            const CharT* lineEnd = LineEnd(hit, end);
            ++lines;
            if (!onLine(lineBegin, lineEnd, hit) || lineEnd == end) break;
            from = lineEnd + 1;
        }
        return lines;
    }

    // The start of the line that holds at, not before floor.
    static const CharT* LineStart(const CharT* floor, const CharT* at);
    // The line feed that ends the line of at, or end.
    static const CharT* LineEnd(const CharT* at, const CharT* end);

private:
    std::basic_string<CharT> m_needle;  // folded when ignoring case
    bool m_matchCase;
    std::array<std::size_t, 256> m_skip{};
};

extern template class TextSearcher<char>;
extern template class TextSearcher<char16_t>;

}  // namespace vuna
