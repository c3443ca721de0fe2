// The interpreter's cost per simple statement: a loop of additions and a long string
// concatenation, each run as a macro's global code would be.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/vbscript/ScriptEngine.h"

namespace {

class QuietSite : public plat::vbs::ScriptSite {
public:
    void onScriptError(int32_t, int32_t, std::u16string_view, std::u16string_view, std::u16string_view,
                       int32_t) override {
        ++errors;
    }
    int errors = 0;
};

// statements: the simple statements one run executes (the loop's step counts as one).
void RunScript(benchmark::State& state, const std::u16string& text, double statements) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QuietSite site;
        plat::vbs::ScriptEngine engine;
        engine.setSite(site);
        engine.setInterruptCheck([] { return false; });
        engine.parseScriptText(text, 1, 0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (site.errors) state.SkipWithError("the script failed");
    }
    state.counters["ns_per_statement"] = seconds * 1e9 / (statements * double(state.iterations()));
}

void BM_TenMillionAdditions(benchmark::State& state) {
    RunScript(state, u"Dim i, total\r\nFor i = 1 To 10000000\r\n  total = total + i\r\nNext\r\n",
              2.0 * 10000000);
}
BENCHMARK(BM_TenMillionAdditions)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConcatenateHundredThousandParts(benchmark::State& state) {
    RunScript(state, u"Dim i, s\r\nFor i = 1 To 100000\r\n  s = s & \"x\"\r\nNext\r\n", 2.0 * 100000);
}
BENCHMARK(BM_ConcatenateHundredThousandParts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
