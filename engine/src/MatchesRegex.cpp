/*
 * Tests whether a whole UTF-16 text matches a regular expression, using PCRE2. The expression is
 * compiled anew on every call, and smart pointers free the PCRE2 objects on each way out. An empty
 * or invalid expression, a failed allocation and an exceeded limit all return false, just like a
 * text that does not match.
 */
#include "engine/MatchesRegex.h"

// pcre2.h needs the width defined before it is included.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

namespace vuna {
namespace {

// Bounds the backtracking; beyond it pcre2_match_16 returns a negative code.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 600;

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
using Code = std::unique_ptr<pcre2_code_16, Freer<pcre2_code_16, pcre2_code_free_16>>;
using CompileContext =
    std::unique_ptr<pcre2_compile_context_16, Freer<pcre2_compile_context_16, pcre2_compile_context_free_16>>;
using MatchContext =
    std::unique_ptr<pcre2_match_context_16, Freer<pcre2_match_context_16, pcre2_match_context_free_16>>;
using MatchData = std::unique_ptr<pcre2_match_data_16, Freer<pcre2_match_data_16, pcre2_match_data_free_16>>;

}  // namespace

bool MatchesRegex(std::u16string_view text, std::u16string_view expression, bool ignoreCase) {
    if (expression.empty()) return false;
    const CompileContext compileContext(pcre2_compile_context_create_16(nullptr));
    if (!compileContext) return false;
    pcre2_set_compile_extra_options_16(compileContext.get(), PCRE2_EXTRA_ALT_BSUX);
    // The program's ECMAScript options without multi-line; anchored at both ends for a whole match.
    const uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                             PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ANCHORED | PCRE2_ENDANCHORED |
                             (ignoreCase ? PCRE2_CASELESS : 0u);
    int error = 0;
    PCRE2_SIZE offset = 0;
    const Code code(pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(expression.data()), expression.size(),
                                     options, &error, &offset, compileContext.get()));
    if (!code) return false;
    const MatchContext matchContext(pcre2_match_context_create_16(nullptr));
    const MatchData data(pcre2_match_data_create_from_pattern_16(code.get(), nullptr));
    if (!matchContext || !data) return false;
    pcre2_set_match_limit_16(matchContext.get(), kMatchLimit);
    pcre2_set_depth_limit_16(matchContext.get(), kDepthLimit);
    const int rc = pcre2_match_16(code.get(), reinterpret_cast<PCRE2_SPTR16>(text.data()), text.size(), 0, 0,
                                  data.get(), matchContext.get());
    // A match without groups gives 1. Negative codes mean no match or an error, and 0 cannot occur
    // because the match data was sized from the pattern.
    return rc > 0;
}

}  // namespace vuna
