#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vuna {

struct CodePageTable;

// Plain-text search over whole chunks: finds the needle with a substring scan (memmem for 8-bit
// text that matches case; ignoring case a vector scan for the few units that fold to the
// needle's first and last, Horspool where more do) and then the line around each hit, instead of
// looking at every line. Read-only after construction, so one searcher serves every thread.
//
// Ignoring case uses the simple Unicode case folding for UTF-8 and UTF-16 text and the code
// page's own letters for 8-bit text in a single-byte code page (codePage set). A needle that
// ASCII folding serves exactly keeps the byte-table scan; otherwise (a letter outside ASCII, or
// one that a foreign character folds to, as KELVIN SIGN to k) the text is compared by code
// points, and a hit may then be longer or shorter than the needle.
template <class CharT>
class TextSearcher {
public:
    using View = std::basic_string_view<CharT>;

    TextSearcher(View needle, bool matchCase, const CodePageTable* codePage = nullptr);

    // The first hit in [begin, end), or null; matchEnd (when given) receives the end of the hit.
    // An empty needle is never found.
    const CharT* Find(const CharT* begin, const CharT* end, const CharT** matchEnd = nullptr) const;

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
    enum Mode { kExact, kFoldedUnits, kCodePoints };
    template <class FoldUnit>
    const CharT* Scan(const CharT* begin, const CharT* end, FoldUnit fold) const;
    // kFoldedUnits with few units folding to the needle's first and last: candidates by a vector
    // scan for those, each then compared folded.
    template <class FoldUnit>
    const CharT* ScanEnds(const CharT* begin, const CharT* end, FoldUnit fold) const;
    const CharT* FindCodePoints(const CharT* begin, const CharT* end, const CharT** matchEnd) const;
    // The first place at or after p where the anchor run stands in either case, or end.
    const CharT* FindAnchorRun(const CharT* p, const CharT* end) const;
    const CharT* MatchCodePointsAt(const CharT* at, const CharT* end) const;

    std::basic_string<CharT> m_needle;  // folded unit by unit in kFoldedUnits
    bool m_matchCase;
    Mode m_mode = kExact;
    std::array<std::size_t, 256> m_skip{};
    std::array<std::uint8_t, 256> m_byteFolds{};  // 8-bit kFoldedUnits: ASCII or the code page's
    const char16_t* m_unitFolds = nullptr;        // UTF-16 kFoldedUnits
    // kFoldedUnits: the two units (or one twice) that fold to the needle's first and last unit;
    // m_endScan is false when more than two do.
    bool m_endScan = false;
    CharT m_first[2] = {};
    CharT m_last[2] = {};
    // kCodePoints: the folded code points, and the longest run of them that only their own
    // ASCII letters fold to (found by a vector scan, the match then checked around it), if any:
    // where it starts among the code points, and its letters in lower case.
    std::u32string m_folded;
    std::size_t m_anchor = std::u32string::npos;
    std::basic_string<CharT> m_anchorRun;
};

extern template class TextSearcher<char>;
extern template class TextSearcher<char16_t>;

}  // namespace vuna
