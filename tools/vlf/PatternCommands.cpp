// Pattern subcommands: the expression side of the engine over texts and files.

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <fstream>
#include <string>

#include "Commands.h"
#include "engine/DataProvider.h"
#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "engine/RegexLineSearch.h"
#include "engine/SimplePatternParser.h"
#include "engine/TextSearcher.h"
#include "engine/WildcardToRegex.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"
#include "orvik/WorkPackage.h"

using namespace vuna;

namespace {

// Invalid stands both for an unknown mode name and for no mode given at all, so a single test in
// each command leads to its usage text.
enum class Mode { Text, Regex, Wild, Simple, Invalid };

Mode parseMode(const std::string& name) {
    if (name == "text") return Mode::Text;
    if (name == "regex") return Mode::Regex;
    if (name == "wild") return Mode::Wild;
    if (name == "simple") return Mode::Simple;
    return Mode::Invalid;
}

// A bare class such as d4 stands for [d4], as value patterns are written.
std::string simpleText(const std::string& pattern) {
    // Text with a bracket, parenthesis, star, question mark or backslash already uses the pattern
    // syntax and goes through unchanged, as does empty text. So d4 can become [d4], while [d4]x
    // stays as typed.
    if (pattern.empty() || pattern.find_first_of("[]()*?\\") != std::string::npos) return pattern;
    // The parse is a trial: only its two error flags are used. Text that does not parse as a class
    // with a size is returned without brackets.
    const auto item = ParseContentItem<char>(pattern);
    return item.contentFlagError || item.sizeError ? pattern : "[" + pattern + "]";
}

template <class CharT>
std::string narrow(const CharT* begin, const CharT* end) {
    // The branch has to be chosen at compile time, because a char pointer cannot form a
    // u16string_view. One-byte text keeps its bytes whatever their encoding; 16-bit text becomes
    // UTF-8.
    if constexpr (sizeof(CharT) == 1)
        return std::string(begin, end);
    else
        return Orvik::toUtf8(std::u16string_view(begin, static_cast<std::size_t>(end - begin)));
}

// One compiled expression that counts (and prints, with lines) the matching lines of chunks.
template <class CharT>
class LineMatcher {
public:
    // The text searcher is built in each mode, the other two engines only in their own. A pattern
    // that fails to compile does not throw here but leaves a message in m_error, so error() must
    // be checked before count() is used.
    LineMatcher(const std::basic_string<CharT>& pattern, Mode mode, bool matchCase, bool utf, bool lines)
        : m_mode(mode), m_lines(lines), m_text(pattern, matchCase) {
        if (mode == Mode::Simple) {
            // compile() may fail without giving a message. Since an empty m_error means success to
            // the caller, a general text is filled in.
            if (!m_simple.compile(pattern, m_error, matchCase) && m_error.empty())
                m_error = "invalid pattern";
        } else if (mode == Mode::Regex || mode == Mode::Wild) {
            // A wildcard is translated to an expression first, so both modes share one engine from
            // here on. The flag is inverted because this constructor is told to ignore case, not
            // to match it.
            m_regex = Regex<CharT>(
                mode == Mode::Wild ? WildcardToRegex(std::basic_string_view<CharT>(pattern)) : pattern,
                !matchCase, utf);
            m_error = m_regex.GetError();
        }
    }
    const std::string& error() const { return m_error; }

    // The chunk [base, end) holds whole lines and *end is 0. Lines the match limit cut short
    // count as not matching and are added to cut.
    void count(const CharT* base, const CharT* end, std::size_t& count, std::size_t& cut) {
        // The one place where a line is counted, so the three modes agree: each reported line adds
        // one, and is printed only when lines were asked for.
        auto report = [&](const CharT* b, const CharT* e) {
            ++count;
            if (m_lines) std::printf("%s\n", narrow(b, e).c_str());
        };
        if (m_mode == Mode::Text) {
            m_text.ForEachLine(base, end, [&](const CharT* b, const CharT* e, const CharT*) {
                report(b, e);
                return true;
            });
            return;
        }
        if (m_mode == Mode::Simple) {
            // After a hit the walk goes on behind the end of that line, so a line with several
            // hits counts once. With a hit at offset 3 in a line that ends at 5, the next round
            // starts at 6.
            for (const CharT* from = base; from < end;) {
                if (!m_simple.Match(from, end)) {
                    if (m_simple.anchor != nullptr) break;
                    from = TextSearcher<CharT>::LineEnd(from, end) + 1;
                    continue;
                }
                const CharT* hit = m_simple.items.front().matchBegin;
                const CharT* lineEnd = TextSearcher<CharT>::LineEnd(hit, end);
                // from is a line start whenever Match is called, base at first and later one past
                // a line end. It can therefore serve as the lower bound when looking back from the
                // hit for the start of its line.
                report(TextSearcher<CharT>::LineStart(from, hit), lineEnd);
                from = lineEnd + 1;
            }
            return;
        }
        // This search takes its start as a pointer but gives the match as offsets from base, hence
        // base + m.begin below.
        RegexLineSearch<CharT> search(m_regex, base, end, nullptr);
        RegexMatch m;
        // The bound includes end, so a search may also begin there. When the last hit line runs up
        // to end, from becomes end + 1 and the test stops the loop before Next is called.
        for (const CharT* from = base; from <= end && search.Next(from, m);) {
            const CharT* hit = base + m.begin;
            const CharT* lineEnd = TextSearcher<CharT>::LineEnd(hit, end);
            report(TextSearcher<CharT>::LineStart(from, hit), lineEnd);
            from = lineEnd + 1;
        }
        // The search gathers the cut lines while it runs, so the number is read only after the
        // loop. It is added to cut, which keeps what the caller had already summed.
        cut += static_cast<std::size_t>(search.CutLines());
    }

private:
    Mode m_mode;
    bool m_lines;
    TextSearcher<CharT> m_text;
    // Match writes its positions into the items of this list, so one matcher object must not serve
    // two threads at once.
    PatternItemList<CharT> m_simple;
    Regex<CharT> m_regex;
    // Empty means the pattern is ready for use.
    std::string m_error;
};

// Counts the matching lines of one chunk on a pool thread with a copy of the matcher of its own
// (a simple pattern keeps its match state; the compiled regex is shared).
template <class CharT>
class CountPackage : public Orvik::WorkPackage {
public:
    // The matcher is copied here, on the thread that reads the file, before the package runs. The
    // provider and both totals are held by reference and must outlive the package.
    CountPackage(DataProvider<CharT>& provider, Chunk<CharT>* chunk, const LineMatcher<CharT>& matcher,
                 std::atomic<std::size_t>& total, std::atomic<std::size_t>& cut)
        : WorkPackage(true),
          m_provider(provider),
          m_chunk(chunk),
          m_matcher(matcher),
          m_total(total),
          m_cut(cut) {}
    void run(std::int32_t) override {
        // Counting goes into locals, so the shared totals are touched once per chunk and not once
        // per line.
        std::size_t count = 0, cut = 0;
        m_matcher.count(m_chunk->text, m_chunk->text + m_chunk->length, count, cut);
        m_total += count;
        m_cut += cut;
        // The release comes last because count() reads the text inside the chunk; after this call
        // the package must not touch it.
        m_provider.ReleaseChunk(m_chunk);
    }

private:
    DataProvider<CharT>& m_provider;
    Chunk<CharT>* m_chunk;
    LineMatcher<CharT> m_matcher;
    std::atomic<std::size_t>& m_total;
    std::atomic<std::size_t>& m_cut;
};

// Reads the file through a DataProvider, as the engine's search does, and counts chunk by chunk,
// on this thread or on a pool of threads.
template <class CharT>
int matchFile(const std::string& path, std::uint64_t skip, const std::basic_string<CharT>& pattern, Mode mode,
              bool matchCase, bool utf, bool lines, int threads) {
    LineMatcher<CharT> matcher(pattern, mode, matchCase, utf, lines);
    if (!matcher.error().empty()) {
        std::fprintf(stderr, "%s\n", matcher.error().c_str());
        return 1;
    }
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> total{0};
    std::atomic<std::size_t> cut{0};
    {
        // The pool is declared before the provider, so the provider is destroyed first. The
        // packages refer to the provider, which is why the block must not be left before they have
        // finished.
        std::unique_ptr<Orvik::ThreadPool> pool;
        if (threads > 1) pool = std::make_unique<Orvik::ThreadPool>(threads, false, u"match");
        // The max() gives 3 for up to 7 threads and half the threads above that: 8 threads give 4,
        // 64 give 32.
        DataProvider<CharT> provider(path, skip, nullptr, true, 0, 0, 8 << 20, 0, 6,
                                     static_cast<std::uint32_t>(std::max(3, threads / 2)), false, &cancel);
        while (!provider.IsExhausted()) {
            Chunk<CharT>* chunk = provider.NextChunk();
            // A null chunk is not the end of the file; only IsExhausted() ends the loop.
            if (chunk == nullptr) continue;
            if (pool) {
                pool->addPackage(new CountPackage<CharT>(provider, chunk, matcher, total, cut));
                continue;
            }
            // count() takes plain references, so it cannot add to the atomics directly.
            std::size_t count = 0, cutHere = 0;
            matcher.count(chunk->text, chunk->text + chunk->length, count, cutHere);
            total += count;
            cut += cutHere;
            provider.ReleaseChunk(chunk);
        }
        // Waits for the packages still running, which use the provider and the totals. Without it
        // the provider could go away under them and the sum would be short.
        if (pool) pool->waitForFinished();
    }
    if (!lines) std::printf("%zu\n", total.load());
    // The count leaves those lines out: not a complete answer.
    if (cut.load() > 0) {
        std::fprintf(stderr, "%zu lines cut short by the match limit\n", cut.load());
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 for wrong arguments, 1 for a failure or an incomplete count, and 0 otherwise, also
// when no line matched. The options are taken out first, so that exactly PATTERN, mode and FILE
// remain.
int cmdMatch(const Args& argsIn) {
    Args args = argsIn;
    const bool matchCase = !takeFlag(args, "--nocase");
    const bool lines = takeFlag(args, "--lines");
    std::string encoding = "utf8";
    std::string threadText = "1";
    long long threads = 1;
    takeOption(args, "--threads", threadText);
    // --lines is refused with more than one thread, because pool threads would print the lines of
    // different chunks in no fixed order.
    const bool threadsOk =
        parseNumber(threadText, threads) && threads >= 1 && threads <= 64 && !(lines && threads > 1);
    takeOption(args, "--encoding", encoding);
    const Mode mode = args.size() == 3 ? parseMode(args[1]) : Mode::Invalid;
    if (mode == Mode::Invalid || !threadsOk ||
        (encoding != "utf8" && encoding != "ansi" && encoding != "utf16")) {
        std::fputs(
            "usage: vlf match PATTERN text|regex|wild|simple FILE [--nocase] [--lines | --threads N] "
            "[--encoding utf8|ansi|utf16]\n",
            stderr);
        return 2;
    }
    std::uint64_t skip = 0;
    bool utf16 = encoding == "utf16";
    if (sourceFailed("match", args[2], sourceError(args[2]))) return 1;
    {
        std::ifstream in(args[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vlf: cannot open %s\n", args[2].c_str());
            return 1;
        }
        // The zero fill matters for files shorter than three bytes: the unread places stay 0 and
        // the comparisons below simply fail.
        char head[3] = {};
        in.read(head, 3);
        if (std::string(head, 3) == "\xEF\xBB\xBF") skip = 3;
        // This byte order mark wins over --encoding: the file is read as UTF-16 even if utf8 or
        // ansi was asked for.
        if (std::string(head, 2) == "\xFF\xFE") {
            skip = 2;
            utf16 = true;
        }
    }
    // The brackets are added while the pattern is still char text, before it is widened for a
    // UTF-16 file.
    const std::string pattern = mode == Mode::Simple ? simpleText(args[0]) : args[0];
    const int n = static_cast<int>(threads);
    if (utf16)
        return matchFile<char16_t>(args[2], skip, Orvik::fromUtf8(pattern), mode, matchCase, true, lines, n);
    // Only ansi gets here with utf off; the UTF-16 call above always passes true.
    return matchFile<char>(args[2], skip, pattern, mode, matchCase, encoding == "utf8", lines, n);
}

// Prints each match as start, end and text, where both numbers are byte offsets and the end is
// exclusive. Returns 2 for wrong arguments, 1 for a bad pattern or an aborted search, and 0 even
// without a match.
int cmdPattern(const Args& argsIn) {
    Args args = argsIn;
    const bool matchCase = !takeFlag(args, "--nocase");
    Mode mode = Mode::Invalid;
    // The names are tried in this fixed order and each flag found is removed, so the last one in
    // the list wins: --simple with --text gives Simple, whatever their order on the command line.
    for (const char* name : {"text", "regex", "wild", "simple"})
        if (takeFlag(args, std::string("--") + name)) mode = parseMode(name);
    if (mode == Mode::Invalid || args.size() != 2) {
        std::fputs("usage: vlf pattern --text|--regex|--wild|--simple PATTERN TEXT [--nocase]\n", stderr);
        return 2;
    }
    const std::string& text = args[1];
    const char* base = text.c_str();
    const char* end = base + text.size();
    auto print = [&](std::size_t b, std::size_t e) {
        std::printf("%zu %zu %s\n", b, e, text.substr(b, e - b).c_str());
    };
    if (mode == Mode::Text) {
        const TextSearcher<char> searcher(args[0], matchCase);
        // The step is the pattern length, so matches do not overlap: aa in aaaa gives 0 2 and 2 4,
        // not 1 3.
        for (const char* p = base; (p = searcher.Find(p, end)) != nullptr; p += args[0].size())
            print(static_cast<std::size_t>(p - base), static_cast<std::size_t>(p - base) + args[0].size());
        return 0;
    }
    if (mode == Mode::Simple) {
        PatternItemList8 list;
        std::string error;
        if (!list.compile(simpleText(args[0]), error, matchCase)) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        for (const char* p = base; p < end;) {
            // Cleared before each attempt, so a value found by an earlier match is not printed
            // again for a later one that sets none.
            list.valueBegin = list.valueEnd = nullptr;
            if (!list.Match(p, end)) {
                if (list.anchor != nullptr) break;
                ++p;  // without an anchor the pattern is tried at each position
                continue;
            }
            const char* b = list.items.front().matchBegin;
            const char* e = list.items.back().matchEnd;
            print(static_cast<std::size_t>(b - base), static_cast<std::size_t>(e - base));
            if (list.valueBegin != nullptr && list.valueEnd != nullptr)
                std::printf("  value %s\n", std::string(list.valueBegin, list.valueEnd).c_str());
            // Goes on at the end of the match, or one further if the match did not move past p;
            // otherwise an empty match would be found forever.
            p = e > p ? e : p + 1;
        }
        return 0;
    }
    const Regex8 re(mode == Mode::Wild ? WildcardToRegex(std::string_view(args[0])) : args[0], !matchCase);
    if (!re.IsValid()) {
        std::printf("%s\n", re.GetError().c_str());
        return 1;
    }
    RegexMatch m;
    // The bound includes the text size so that an empty match at the very end is found, and an
    // empty match moves on by one. For x* in ab this prints 0 0, 1 1 and 2 2, then stops at 3.
    for (std::size_t at = 0; at <= text.size();) {
        const eRegexResult result = re.Search(text, at, m);
        // An aborted search is not the same as no match: the rest of the text is undecided, so the
        // command fails, though matches already printed stay.
        if (result == eRegex_Aborted) {
            std::printf("search ended by the match limit\n");
            return 1;
        }
        if (result == eRegex_NoMatch) break;
        print(m.begin, m.end);
        at = m.end > m.begin ? m.end : m.begin + 1;
    }
    return 0;
}
