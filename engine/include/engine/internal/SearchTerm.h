#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FindParameters.h"
#include "engine/Regex.h"
#include "engine/TextSearcher.h"

namespace vuna {

class ValueDictionary;

// One expression as the chunk search of one character width uses it.
template <class CharT>
struct SearchTerm {
    std::basic_string<CharT> text;  // 8-bit: the narrow pattern text; UTF-16: the text
    std::int32_t type = eFindExpression_Text;
    bool matchCase = false;
    bool wholeWords = false;
    Regex<CharT> regex;                                   // shares the request's compiled code
    std::shared_ptr<const TextSearcher<CharT>> searcher;  // plain text
};

// What every chunk search of one run shares; read-only while the run lasts.
template <class CharT>
struct SearchSetup {
    std::vector<SearchTerm<CharT>> terms;
    std::int32_t valueType = eFindValue_None;
    bool countOnly = false;
    ValueDictionary* values = nullptr;  // text values; none: such matches get no value
    // Absolute end of the data searched: a chunk that ends before it ended at a line feed.
    std::int64_t dataEnd = 0;
};

// The terms of a prepared request, in the order of its expressions.
template <class CharT>
std::vector<SearchTerm<CharT>> MakeSearchTerms(const FindParameters& request);

extern template std::vector<SearchTerm<char>> MakeSearchTerms<char>(const FindParameters&);
extern template std::vector<SearchTerm<char16_t>> MakeSearchTerms<char16_t>(const FindParameters&);

}  // namespace vuna
