/*
 * Turns the expressions of a request into search terms in the same order, so the index of a term
 * is also the index of its expression.
 */
#include "engine/internal/SearchTerm.h"

namespace vuna {

template <class CharT>
std::vector<SearchTerm<CharT>> MakeSearchTerms(const FindParameters& request) {
    std::vector<SearchTerm<CharT>> terms;
    terms.reserve(request.expressions.size());
    for (const FindExpression& e : request.expressions) {
        SearchTerm<CharT> term;
        if constexpr (sizeof(CharT) == 1) {
            term.text = e.narrowPattern;
            term.regex = e.narrowRegex;
        } else {
            term.text = e.text;
            term.regex = e.wideRegex;
        }
        term.type = e.type;
        term.matchCase = e.matchCase;
        term.wholeWords = e.wholeWords;
        // Only plain text gets a searcher; it is built once here and then shared by all chunks
        // searched with this term. The code page matters to byte text alone, so wide text passes
        // null.
        if (term.type == eFindExpression_Text)
            term.searcher = std::make_shared<const TextSearcher<CharT>>(
                term.text, term.matchCase, sizeof(CharT) == 1 ? e.codePage : nullptr);
        terms.push_back(std::move(term));
    }
    return terms;
}

template std::vector<SearchTerm<char>> MakeSearchTerms<char>(const FindParameters&);
template std::vector<SearchTerm<char16_t>> MakeSearchTerms<char16_t>(const FindParameters&);

}  // namespace vuna
