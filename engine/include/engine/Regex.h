#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vuna {

template <class CharT>
class TextSearcher;

enum eRegexResult {
    eRegex_NoMatch = 0,
    eRegex_Match = 1,
    // The match or heap limit ended the search: the pattern runs away on this subject.
    eRegex_Aborted = 2,
};

// How much work one search may do.
enum eRegexBudget {
    // A search within one line: the limits stop only runaway patterns (tens of milliseconds).
    eRegexBudget_Line = 0,
    // A quick try over many lines at once; running out only means "search line by line".
    eRegexBudget_Scan = 1,
};

// A match as code-unit offsets into the subject, end exclusive.
struct RegexMatch {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t begin = 0;
    std::size_t end = 0;
    // The first capture group; kNone when the pattern has none or it took no part in the match.
    std::size_t groupBegin = kNone;
    std::size_t groupEnd = kNone;
};

// A compiled regular expression for 8-bit (char) or UTF-16 (char16_t) subjects.
//
// Patterns use the ECMAScript grammar as far as PCRE2 can be made to follow it. Subjects are
// whole chunks of lines: '^' and '$' hold at every line start and end (LF, CR or CR LF) and '.'
// never crosses a line end. With utf, pattern and subject are UTF-8 or UTF-16 and invalid units
// in the subject simply never match; without it (single-byte code pages) every byte is a
// character and ignoring case folds ASCII letters only.
//
// Copies share the compiled code, which is read-only: one pattern serves every thread, and each
// thread matches with match data of its own. A pattern that does not compile gives an error text
// and matches nothing.
template <class CharT>
class Regex {
public:
    using View = std::basic_string_view<CharT>;

    // An empty expression: matches nothing.
    Regex() = default;
    // jit = false keeps the interpreter (for comparisons; the engine always uses the JIT).
    Regex(View pattern, bool ignoreCase, bool utf = true, bool jit = true);

    bool IsValid() const { return m_code != nullptr; }
    // Why the pattern did not compile, with the offset of the error; empty when it compiled.
    const std::string& GetError() const { return m_error; }
    bool UsesJit() const;
    // The number of capture groups; 0 also when the pattern did not compile.
    std::uint32_t GroupCount() const;

    // The first match that starts at or after start. eRegex_Aborted when the limits ended the
    // search (a runaway pattern on this subject); nothing else is affected.
    eRegexResult Search(View subject, std::size_t start, RegexMatch& match,
                        eRegexBudget budget = eRegexBudget_Line) const;

    // Whether a match depends on text outside it (look-arounds, \A, \z, \G): such a pattern is
    // only right when each line is its own subject.
    bool SeesBeyondMatch() const;

    // The literal text every match begins with (after a leading '^'), as a case-sensitive
    // searcher; null when the pattern ignores case or starts otherwise. A match can only begin
    // where it stands, so the text is scanned for it first.
    const TextSearcher<CharT>* LiteralPrefix() const;

    struct Code;

private:
    std::shared_ptr<const Code> m_code;
    std::string m_error;
};

using Regex8 = Regex<char>;
using Regex16 = Regex<char16_t>;

extern template class Regex<char>;
extern template class Regex<char16_t>;

}  // namespace vuna
