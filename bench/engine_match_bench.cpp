// What a search costs per byte of a chunk: plain text through the chunk searcher against a bare
// memmem loop, regular expressions with and without the JIT (8-bit and UTF-16), and a simple
// pattern; each counts matching lines of a generated log held in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "engine/TextSearcher.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Also the point where generation stops; the last line may run past it, which the extra 256 bytes
// in the reserve cover.
constexpr std::size_t kLogSize = 64 << 20;

// Generated once with fixed arithmetic, so the line counts are the same on each run. The level
// depends on i % 7 alone, and ERROR stands at index 4, so one line in seven carries it.
const std::string& log8() {
    static const std::string text = [] {
        std::string out;
        out.reserve(kLogSize + 256);
        const char* levels[] = {"INFO", "DEBUG", "WARN", "INFO", "ERROR", "INFO", "TRACE"};
        unsigned x = 12345;
        for (unsigned i = 0; out.size() < kLogSize; ++i) {
            // Unsigned overflow wraps, which this generator relies on.
            x = x * 1103515245u + 12345u;
            out += "2026-12-31 01:" + std::to_string(i % 60) + ":" + std::to_string((i / 60) % 60) + "." +
                   std::to_string(x % 1000) + " [" + levels[i % 7] + "] worker-" + std::to_string(x % 16) +
                   " request id=" + std::to_string(i) + " user" + std::to_string((x >> 8) % 1000) + " took " +
                   std::to_string((x >> 4) % 5000) + " ms\n";
        }
        return out;
    }();
    return text;
}

// The log is plain ASCII, so this copy has the same number of characters and twice the bytes,
// about 128 MiB.
const std::u16string& log16() {
    static const std::u16string text = Orvik::fromUtf8(log8());
    return text;
}

// Regular expressions run over chunks of whole lines of about 128 KiB, as the engine cuts them.
template <class CharT>
void countLines(benchmark::State& state, const std::basic_string<CharT>& text, const Regex<CharT>& re) {
    // Counted in characters, so that a chunk is 128 KiB in either width: 131072 for char, 65536
    // for char16_t.
    constexpr std::size_t kChunk = 128 * 1024 / sizeof(CharT);
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (std::size_t begin = 0; begin < text.size();) {
            std::size_t end = std::min(text.size(), begin + kChunk);
            // Moves the end back to just after the last line feed in the chunk, so no line is
            // split between two subjects. This needs lines shorter than a chunk, or the loop would
            // not advance; generated lines stay under 100 characters.
            if (end < text.size()) end = text.rfind(CharT('\n'), end - 1) + 1;
            const std::basic_string_view<CharT> subject(text.data() + begin, end - begin);
            RegexMatch m;
            // Offsets are relative to the chunk. After a match the search resumes behind the next
            // line feed, so a line with several matches counts once. Without a further feed, at
            // becomes the subject's size and the loop ends.
            for (std::size_t at = 0; at < subject.size() && re.Search(subject, at, m) == eRegex_Match;) {
                ++lines;
                const std::size_t feed = subject.find(CharT('\n'), m.end);
                at = feed == subject.npos ? subject.size() : feed + 1;
            }
            begin = end;
        }
        benchmark::DoNotOptimize(lines);
    }
    // The count of a single pass, as lines is reset in each iteration. Benchmarks that look for
    // the same thing can be checked against each other by it.
    state.counters["lines"] = static_cast<double>(lines);
    // Bytes, not characters: for the same lines the UTF-16 runs report twice as many.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(CharT)));
}

void BM_PlainText_Memmem(benchmark::State& state) {
    const std::string& text = log8();
    const char* needle = "ERROR";
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        // When the last line has been passed, p equals end; memmem finds nothing in the empty rest
        // and the loop stops.
        while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle, 5)) {
            ++lines;
            const void* feed =
                std::memchr(hit, '\n', static_cast<std::size_t>(end - static_cast<const char*>(hit)));
            if (feed == nullptr) break;
            p = static_cast<const char*>(feed) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The counterpart of the memmem loop, for both character widths. The searcher is built before the
// timing starts.
template <class CharT>
void plainText(benchmark::State& state, const std::basic_string<CharT>& text, bool matchCase) {
    // Spelled out character by character because a string literal would fix the width.
    const std::basic_string<CharT> needle = {CharT('E'), CharT('R'), CharT('R'), CharT('O'), CharT('R')};
    const TextSearcher<CharT> searcher(needle, matchCase);
    std::size_t lines = 0;
    for (auto _ : state) {
        // The callback ignores its arguments, so it adds next to nothing to the cost of the
        // search. The returned value is used as the number of matching lines.
        lines = searcher.ForEachLine(text.data(), text.data() + text.size(),
                                     [](const CharT*, const CharT*, const CharT*) { return true; });
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(CharT)));
}

void BM_PlainText_Searcher(benchmark::State& state) { plainText<char>(state, log8(), true); }
// Finds the same lines as the case-sensitive run, since "error" occurs in the log only as the
// level ERROR. The difference in time is thus the price of ignoring case.
void BM_PlainText_SearcherNoCase(benchmark::State& state) { plainText<char>(state, log8(), false); }
void BM_PlainText_Searcher16(benchmark::State& state) { plainText<char16_t>(state, log16(), true); }
void BM_PlainText_Searcher16NoCase(benchmark::State& state) { plainText<char16_t>(state, log16(), false); }

// Needs an id of at least two digits ending in 7 and a user from 900 to 999: "id=1237 user950 "
// matches, "id=7 user950 " does not.
const char* const kPattern = "id=\\d+7 user9\\d\\d ";

void BM_Regex_Jit(benchmark::State& state) {
    countLines<char>(state, log8(), Regex8(kPattern, false, true, true));
}
void BM_Regex_NoJit(benchmark::State& state) {
    // Differs from BM_Regex_Jit in the last argument only, so the two times show what the JIT
    // gains. In both, the expression is compiled once, before the timed loop.
    countLines<char>(state, log8(), Regex8(kPattern, false, true, false));
}
void BM_Regex_JitNoCase(benchmark::State& state) {
    // The lower-case pattern can find the log's ERROR lines only with case ignored, which the
    // second argument switches on here.
    countLines<char>(state, log8(), Regex8("error.*took", true));
}
void BM_Regex16_Jit(benchmark::State& state) {
    countLines<char16_t>(state, log16(), Regex16(Orvik::fromUtf8(kPattern), false, true, true));
}
void BM_Regex16_NoJit(benchmark::State& state) {
    countLines<char16_t>(state, log16(), Regex16(Orvik::fromUtf8(kPattern), false, true, false));
}

void BM_SimplePattern(benchmark::State& state) {
    const std::string& text = log8();
    PatternItemList8 list;
    std::string error;
    // Compiled once outside the timing; the loop measures matching alone.
    list.compile("\\[ERROR\\] worker-[d1-2] request", error, true);
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        const char* end = text.data() + text.size();
        // Runs over the whole text without cutting it into chunks. The end of the last item's
        // match serves as the end of the whole match, and the search goes on after the line feed
        // that follows it, so a line counts once.
        for (const char* p = text.data(); p < end && list.Match(p, end);) {
            ++lines;
            const void* feed = std::memchr(list.items.back().matchEnd, '\n',
                                           static_cast<std::size_t>(end - list.items.back().matchEnd));
            if (feed == nullptr) break;
            p = static_cast<const char*>(feed) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

// Registration order is also the default run order. The shared texts are built by the first
// benchmark that asks for them, before its timed loop. One iteration covers the whole log, hence
// milliseconds.
BENCHMARK(BM_PlainText_Memmem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText_Searcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText_SearcherNoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText_Searcher16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText_Searcher16NoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex_Jit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex_NoJit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex_JitNoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex16_Jit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex16_NoJit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimplePattern)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
