// What the charts of a query cost per match record: the by-line histogram and the expression bars
// of the evaluation against a plain single-pass bucket loop over a flat array of the same lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "graphs/GraphEvaluation.h"
#include "graphs/QueryHelpers.h"

using namespace vuna;

namespace {

// A file of 2 n lines with a match on every other line.
class MemorySource : public IQuerySource {
public:
    // Fills result slot 0 with one match on each even line. For matches = 3 the lines are 0, 2 and
    // 4, the time stamps 0, 1,000,000 and 2,000,000, and the line count is 6. expressions must be
    // above zero, because it is the divisor that picks each match's expression number.
    explicit MemorySource(int64_t matches, int16_t expressions) : lines(2 * matches) {
        FindResultSlot& slot = results[0];
        slot.matches.resize(size_t(matches));
        uint32_t x = 12345;
        for (int64_t i = 0; i < matches; ++i) {
            // The unsigned product wraps at 32 bits, which is well defined, and the start value is
            // fixed, so each run spreads the matches over the expressions in the same way.
            x = x * 1103515245u + 12345u;
            FindMatch& m = slot.matches[size_t(i)];
            m.line = 2 * i;
            m.timeStamp = 1'000'000 * i;
            m.expression = int16_t(x % uint32_t(expressions));
        }
    }
    FileId GetFileId() const override { return {}; }
    void CommitFindResults() override {}
    // Looks the slot up with find, because operator[] would insert an empty slot for an unknown
    // number; such a number gets nullptr instead.
    const FindResultSlot* GetFindResultSlot(int32_t n) override {
        const auto it = results.find(n);
        return it == results.end() ? nullptr : &it->second;
    }
    const FindResultSlot* FindResultSlotById(std::u16string_view) override { return &results[0]; }
    int64_t GetLineCount() override { return lines; }
    bool HasTimePattern() override { return true; }
    int64_t GetFirstTimestamp() override { return 0; }
    // lines / 2 is the match count again, so the range ends one step of 1,000,000 after the last
    // match's time stamp.
    int64_t GetLastTimestamp() override { return 1'000'000 * (lines / 2); }
    int64_t FindTimePosition(int64_t) override { return -1; }
    int64_t PositionToLine(int64_t position) override { return position; }
    bool IsLineIndexComplete() override { return true; }
    std::vector<GraphPoint> GetDensityPoints() override { return {}; }
    void SetDensityPoints(const std::vector<GraphPoint>&) override {}

    int64_t lines;
    std::map<int32_t, FindResultSlot> results;
};

CIAppConfig& Root() {
    // Built on the first call only; the configuration is registered as the application's root
    // before any benchmark asks for a query.
    static CIAppConfig root = [] {
        CIAppConfig config(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        config::SetAppConfigRoot(config.get());
        return config;
    }();
    return root;
}

void BM_HistogramByLine(benchmark::State& state) {
    MemorySource source(state.range(0), 5);
    // Source, cache and query are made outside the timed loop, and the one cache serves all
    // iterations of a call.
    GraphDataCache cache;
    const CIQuerySetting query = GetBuiltInQuery(1, Root());
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateQuery(source, cache, query).data);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the same lines in a flat array, one division and one increment each.
void BM_FlatBucketLoop(benchmark::State& state) {
    std::vector<int64_t> lines(size_t(state.range(0)));
    for (size_t i = 0; i < lines.size(); ++i) lines[i] = int64_t(2 * i);
    // The lines span 2 n, cut into 100 buckets: for n = 1,000,000 a bucket is 20,000 lines wide,
    // and the last line, 1,999,998, gives 99.9999 and so bucket 99.
    const double width = double(2 * state.range(0)) / 100.0;
    for (auto _ : state) {
        std::vector<double> counts(100, 0.0);
        for (const int64_t line : lines) {
            auto b = int64_t(double(line) / width);
            // A line equal to the upper end of the span would index one past the array; it belongs
            // to the last bucket.
            if (b == 100) b = 99;
            counts[size_t(b)] += 1;
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExpressionBars(benchmark::State& state) {
    MemorySource source(state.range(0), 5);
    GraphDataCache cache;
    CIQuerySetting query(Root().get()->AddNewQuery(), false);
    query.setType(eQueryChart_BarChart);
    query.setMaxTopResults(3);
    // Five expressions, to agree with the 5 given to MemorySource, whose matches carry the
    // expression numbers 0 to 4.
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"}) {
        CISearchExpression e(query.get()->AddNewSearchExpression(), false);
        e.setExpression(text);
    }
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateQuery(source, cache, query).data);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_HistogramByLine)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatBucketLoop)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpressionBars)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
