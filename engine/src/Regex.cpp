#include "engine/Regex.h"

#include "engine/TextSearcher.h"

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

namespace vuna {

namespace {

// Limits per search call, chosen so that one call ends within tens of milliseconds: a caller
// that polls its cancel flag between calls then stops promptly. The match limit stops
// backtracking explosions; the heap limit (KiB) bounds the interpreter's frames; the JIT stack
// bounds the compiled code's backtracking. A line search that hits the JIT stack is retried by
// the interpreter, which needs no stack of its own but is several times slower, hence its lower
// match limit. A scan of many lines only tells whether the fast whole-text search works out.
constexpr std::uint32_t kLineMatchLimit = 10'000'000;
constexpr std::uint32_t kInterpreterMatchLimit = 5'000'000;
constexpr std::uint32_t kScanMatchLimit = 1'000'000;
constexpr std::uint32_t kHeapLimitKiB = 32 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

// NO_DOTSTAR_ANCHOR: with MATCH_INVALID_UTF a leading ".*" would only be tried at line starts,
// so an invalid unit before the match hid it.
constexpr std::uint32_t kCompileOptions = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS |
                                          PCRE2_MATCH_UNSET_BACKREF | PCRE2_MULTILINE |
                                          PCRE2_NO_DOTSTAR_ANCHOR;

#define VUNA_PCRE2_API(W)                                                                                   \
    template <>                                                                                             \
    struct Pcre<W> {                                                                                        \
        using Code = pcre2_code_##W;                                                                        \
        using Unit = PCRE2_UCHAR##W;                                                                        \
        using MatchData = pcre2_match_data_##W;                                                             \
        using MatchContext = pcre2_match_context_##W;                                                       \
        using CompileContext = pcre2_compile_context_##W;                                                   \
        using JitStack = pcre2_jit_stack_##W;                                                               \
        static Code* compile(const Unit* p, std::size_t n, std::uint32_t o, int* e, PCRE2_SIZE* off,        \
                             CompileContext* c) {                                                           \
            return pcre2_compile_##W(p, n, o, e, off, c);                                                   \
        }                                                                                                   \
        static CompileContext* compileContextCreate() { return pcre2_compile_context_create_##W(nullptr); } \
        static void compileContextFree(CompileContext* c) { pcre2_compile_context_free_##W(c); }            \
        static void setNewline(CompileContext* c) { pcre2_set_newline_##W(c, PCRE2_NEWLINE_ANYCRLF); }      \
        static void setExtra(CompileContext* c) {                                                           \
            pcre2_set_compile_extra_options_##W(c, PCRE2_EXTRA_ALT_BSUX);                                   \
        }                                                                                                   \
        static void codeFree(Code* c) { pcre2_code_free_##W(c); }                                           \
        static bool jitCompile(Code* c) { return pcre2_jit_compile_##W(c, PCRE2_JIT_COMPLETE) == 0; }       \
        static bool isJit(const Code* c) {                                                                  \
            std::size_t size = 0;                                                                           \
            return pcre2_pattern_info_##W(c, PCRE2_INFO_JITSIZE, &size) == 0 && size > 0;                   \
        }                                                                                                   \
        static std::uint32_t captureCount(const Code* c) {                                                  \
            std::uint32_t count = 0;                                                                        \
            return pcre2_pattern_info_##W(c, PCRE2_INFO_CAPTURECOUNT, &count) == 0 ? count : 0;             \
        }                                                                                                   \
        static std::string errorText(int code) {                                                            \
            Unit buffer[256];                                                                               \
            const int n = pcre2_get_error_message_##W(code, buffer, 256);                                   \
            std::string text;                                                                               \
            for (int i = 0; i < n; ++i) text.push_back(static_cast<char>(buffer[i]));                       \
            return text;                                                                                    \
        }                                                                                                   \
        static MatchData* matchDataCreate() { return pcre2_match_data_create_##W(2, nullptr); }             \
        static void matchDataFree(MatchData* m) { pcre2_match_data_free_##W(m); }                           \
        static PCRE2_SIZE* ovector(MatchData* m) { return pcre2_get_ovector_pointer_##W(m); }               \
        static MatchContext* matchContextCreate() { return pcre2_match_context_create_##W(nullptr); }       \
        static void matchContextFree(MatchContext* c) { pcre2_match_context_free_##W(c); }                  \
        static void setLimits(MatchContext* c, std::uint32_t matchLimit) {                                  \
            pcre2_set_match_limit_##W(c, matchLimit);                                                       \
            pcre2_set_heap_limit_##W(c, kHeapLimitKiB);                                                     \
        }                                                                                                   \
        static JitStack* jitStackCreate() {                                                                 \
            return pcre2_jit_stack_create_##W(kJitStackStart, kJitStackMax, nullptr);                       \
        }                                                                                                   \
        static void jitStackFree(JitStack* s) { pcre2_jit_stack_free_##W(s); }                              \
        static void jitStackAssign(MatchContext* c, JitStack* s) {                                          \
            pcre2_jit_stack_assign_##W(c, nullptr, s);                                                      \
        }                                                                                                   \
        static int match(const Code* c, const Unit* s, std::size_t n, std::size_t start, std::uint32_t o,   \
                         MatchData* m, MatchContext* x) {                                                   \
            return pcre2_match_##W(c, s, n, start, o, m, x);                                                \
        }                                                                                                   \
    };

template <int W>
struct Pcre;
VUNA_PCRE2_API(8)
VUNA_PCRE2_API(16)
#undef VUNA_PCRE2_API

template <class CharT>
constexpr int kWidth = sizeof(CharT) * 8;

// Match data, match context and JIT stack of one thread, made on its first search.
template <int W>
struct ThreadMatchState {
    using P = Pcre<W>;
    typename P::MatchData* data = P::matchDataCreate();
    typename P::MatchContext* context = P::matchContextCreate();
    typename P::JitStack* stack = P::jitStackCreate();

    ThreadMatchState() {
        P::setLimits(context, kLineMatchLimit);
        if (stack != nullptr) P::jitStackAssign(context, stack);
    }
    // The interpreter keeps its frames in the match data: after a heavy search they go, so a
    // thread does not hold on to the heap limit's worth of memory.
    void RenewData() {
        P::matchDataFree(data);
        data = P::matchDataCreate();
    }
    ~ThreadMatchState() {
        P::matchDataFree(data);
        P::matchContextFree(context);
        if (stack != nullptr) P::jitStackFree(stack);
    }
    ThreadMatchState(const ThreadMatchState&) = delete;
    ThreadMatchState& operator=(const ThreadMatchState&) = delete;

    static ThreadMatchState& get() {
        thread_local ThreadMatchState state;
        return state;
    }
};

// Look-arounds and the subject assertions (\A, \z, \Z, \G) depend on text outside the match,
// so whether such a pattern matches a line cannot be told from a search over many lines. Read
// loosely: an escaped look-alike only costs speed.
template <class CharT>
bool seesBeyondMatch(std::basic_string_view<CharT> pattern) {
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(pattern[i]);
        const auto d = static_cast<std::uint32_t>(pattern[i + 1]);
        if (c == '\\' && (d == 'A' || d == 'z' || d == 'Z' || d == 'G')) return true;
        if (c == '(' && d == '*') return true;
        if (c == '(' && d == '?' && i + 2 < pattern.size()) {
            const auto e = static_cast<std::uint32_t>(pattern[i + 2]);
            if (e == '=' || e == '!' || e == '<') return true;
        }
    }
    return false;
}

// The literal a match of the pattern must begin with: the characters up to the first one with a
// meaning of its own, less a last one that a quantifier follows. Empty where an alternative, a
// group option or a look-behind could change what begins a match.
template <class CharT>
std::basic_string<CharT> literalPrefix(std::basic_string_view<CharT> pattern) {
    std::basic_string<CharT> literal;
    for (const CharT c : pattern)
        if (c == CharT('|')) return literal;
    std::size_t i = !pattern.empty() && pattern[0] == CharT('^') ? 1 : 0;
    const std::basic_string_view<CharT> special = [] {
        static const CharT text[] = {'\\', '^', '$', '.', '|', '?', '*', '+',
                                     '(',  ')', '[', ']', '{', '}', 0};
        return std::basic_string_view<CharT>(text);
    }();
    for (; i < pattern.size() && special.find(pattern[i]) == special.npos; ++i) literal.push_back(pattern[i]);
    if (i < pattern.size() && !literal.empty()) {
        const CharT next = pattern[i];
        if (next == CharT('?') || next == CharT('*') || next == CharT('+') || next == CharT('{')) {
            literal.pop_back();
            // A quantified character may be one of several units.
            if constexpr (sizeof(CharT) == 1)
                while (!literal.empty() && (static_cast<unsigned char>(literal.back()) & 0xC0) == 0x80)
                    literal.pop_back();
            if constexpr (sizeof(CharT) == 1)
                if (!literal.empty() && static_cast<unsigned char>(literal.back()) >= 0xC0)
                    literal.pop_back();
            if constexpr (sizeof(CharT) == 2)
                if (!literal.empty() && literal.back() >= 0xD800 && literal.back() <= 0xDBFF)
                    literal.pop_back();
        }
    }
    return literal;
}

}  // namespace

template <class CharT>
struct Regex<CharT>::Code {
    using P = Pcre<kWidth<CharT>>;
    typename P::Code* code = nullptr;
    bool jit = false;
    bool seesBeyondMatch = false;
    std::uint32_t groups = 0;
    std::unique_ptr<TextSearcher<CharT>> prefix;

    ~Code() {
        if (code != nullptr) P::codeFree(code);
    }
};

template <class CharT>
Regex<CharT>::Regex(View pattern, bool ignoreCase, bool utf, bool jit) {
    using P = Pcre<kWidth<CharT>>;
    typename P::CompileContext* context = P::compileContextCreate();
    if (context == nullptr) {
        m_error = "out of memory while compiling the regular expression";
        return;
    }
    P::setNewline(context);
    P::setExtra(context);
    std::uint32_t options = kCompileOptions;
    if (ignoreCase) options |= PCRE2_CASELESS;
    if (utf) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    // An empty view may carry no pointer; PCRE2 wants one.
    static const CharT empty[1] = {};
    const CharT* text = pattern.empty() ? empty : pattern.data();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    typename P::Code* code = P::compile(reinterpret_cast<const typename P::Unit*>(text), pattern.size(),
                                        options, &errorCode, &errorOffset, context);
    P::compileContextFree(context);
    if (code == nullptr) {
        m_error = P::errorText(errorCode) + " at offset " + std::to_string(errorOffset);
        return;
    }
    auto compiled = std::make_shared<Code>();
    compiled->code = code;
    compiled->seesBeyondMatch = seesBeyondMatch(pattern);
    compiled->groups = P::captureCount(code);
    if (!ignoreCase) {
        // One unit is no better than the JIT's own first-unit scan.
        const std::basic_string<CharT> literal = literalPrefix(pattern);
        if (literal.size() >= 2) compiled->prefix = std::make_unique<TextSearcher<CharT>>(literal, true);
    }
    compiled->jit = jit && P::jitCompile(code) && P::isJit(code);
    m_code = std::move(compiled);
}

template <class CharT>
bool Regex<CharT>::UsesJit() const {
    return m_code != nullptr && m_code->jit;
}

template <class CharT>
std::uint32_t Regex<CharT>::GroupCount() const {
    return m_code != nullptr ? m_code->groups : 0;
}

template <class CharT>
const TextSearcher<CharT>* Regex<CharT>::LiteralPrefix() const {
    return m_code != nullptr ? m_code->prefix.get() : nullptr;
}

template <class CharT>
bool Regex<CharT>::SeesBeyondMatch() const {
    return m_code != nullptr && m_code->seesBeyondMatch;
}

template <class CharT>
eRegexResult Regex<CharT>::Search(View subject, std::size_t start, RegexMatch& match,
                                  eRegexBudget budget) const {
    using P = Pcre<kWidth<CharT>>;
    if (m_code == nullptr || start > subject.size()) return eRegex_NoMatch;
    static const CharT empty[1] = {};
    const auto* text = reinterpret_cast<const typename P::Unit*>(subject.empty() ? empty : subject.data());
    auto& state = ThreadMatchState<kWidth<CharT>>::get();
    if (state.data == nullptr || state.context == nullptr) return eRegex_Aborted;
    const bool scan = budget == eRegexBudget_Scan;
    int rc = 0;
    if (m_code->jit) {
        P::setLimits(state.context, scan ? kScanMatchLimit : kLineMatchLimit);
        rc = P::match(m_code->code, text, subject.size(), start, 0u, state.data, state.context);
    }
    if (!m_code->jit || (rc == PCRE2_ERROR_JIT_STACKLIMIT && !scan)) {
        P::setLimits(state.context, scan ? kScanMatchLimit : kInterpreterMatchLimit);
        rc = P::match(m_code->code, text, subject.size(), start, PCRE2_NO_JIT, state.data, state.context);
        if (rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_MATCHLIMIT) state.RenewData();
        if (state.data == nullptr) return eRegex_Aborted;
    }
    if (rc == PCRE2_ERROR_NOMATCH) return eRegex_NoMatch;
    // rc 0 only says the match data holds fewer pairs than the pattern has groups.
    if (rc < 0) return eRegex_Aborted;
    const PCRE2_SIZE* ovector = P::ovector(state.data);
    match.begin = ovector[0];
    match.end = ovector[1];
    // Pairs past the pattern's last group keep stale values, so only rc tells whether group 1 exists.
    match.groupBegin = match.groupEnd = RegexMatch::kNone;
    if ((rc == 0 || rc >= 2) && ovector[2] != PCRE2_UNSET && ovector[3] != PCRE2_UNSET &&
        ovector[3] >= ovector[2]) {
        match.groupBegin = ovector[2];
        match.groupEnd = ovector[3];
    }
    // \K in a lookahead can put the start after the end; report an empty match at the start.
    if (match.end < match.begin) match.end = match.begin;
    return eRegex_Match;
}

template class Regex<char>;
template class Regex<char16_t>;

}  // namespace vuna
