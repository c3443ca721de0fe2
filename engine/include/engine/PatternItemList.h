#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PatternItem.h"

namespace vuna {

// A compiled simple pattern: literal text, '*' (any text), '?' (one character), bracketed runs
// such as [d2-4], and one pair of markup brackets '(' ')' around the value to extract.
//
// The match results live in the list and its items, so one list serves one matching thread at a
// time; copies are independent (their links point into the copy).
template <class CharT>
class PatternItemList {
public:
    using View = std::basic_string_view<CharT>;

    PatternItemList() = default;
    PatternItemList(const PatternItemList& other);
    PatternItemList& operator=(const PatternItemList& other);
    PatternItemList(PatternItemList&& other) noexcept;
    PatternItemList& operator=(PatternItemList&& other) noexcept;

    // Parses pattern into items, chooses the anchor, drops empty literals and links the items.
    // A syntax error puts its message into error (else error is left alone) and keeps the items
    // parsed before it; the caller decides whether to use such a pattern. Returns !error-found.
    bool compile(View pattern, std::string& error, bool caseSensitive);

    // Looks for the pattern in the text, whose terminating NUL is at end. With an anchor the whole
    // text is searched; without one the pattern is tried at text, within its first line.
    bool Match(const CharT* text, const CharT* end);

    bool empty() const { return items.empty(); }

    std::vector<PatternItem<CharT>> items;
    PatternItem<CharT>* anchor = nullptr;  // the first longest literal; none without literal text
    bool caseSensitive = false;
    // The marked value of the last match; the matcher never clears them.
    const CharT* valueBegin = nullptr;
    const CharT* valueEnd = nullptr;
    const CharT* lineStart = nullptr;
    const CharT* lineEnd = nullptr;

private:
    void Link();
};

using PatternItemList8 = PatternItemList<char>;
using PatternItemList16 = PatternItemList<char16_t>;

extern template class PatternItemList<char>;
extern template class PatternItemList<char16_t>;

}  // namespace vuna
