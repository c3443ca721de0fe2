// The cost of one call into the .NET connector: a formatter run by name with one line and one
// colour converted back to native records.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvik/TextConvert.h"
#include "vncsload/CsConnector.h"

namespace {

constexpr char kFormatter[] = R"(using Vuna;
public class Bench : VunaFormatter {
    public override LineFormatInfo[] Format(string input, int width) {
        return new[] { new LineFormatInfo { Content = input, Colors = new[] { new ColorInfo { Offset = 0, Length = width } } } };
    }
}
)";

CsConnector* connector() {
    static CsConnector* one = [] {
        void* library = dlopen(VNCSLOAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto get =
            library ? reinterpret_cast<GetCsConnectorFunction>(dlsym(library, "GetCsConnector")) : nullptr;
        if (!get) return static_cast<CsConnector*>(nullptr);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vncsload_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "bench");
        std::ofstream(folder / "bench" / "Bench.cs") << kFormatter;
        CsConnector* c = get();
        c->compileMacros(Orvik::fromUtf8(folder.string()).c_str(), false, false, u"");
        std::filesystem::remove_all(folder);
        return c;
    }();
    return one;
}

void BM_RunFormatter(benchmark::State& state) {
    CsConnector* c = connector();
    if (!c || c->runFormatter(u"Bench", u"x", 1).empty()) {
        state.SkipWithError("the connector or its formatter is missing");
        return;
    }
    for (auto _ : state) {
        auto lines = c->runFormatter(u"Bench", u"2027-01-01 12:00:00 a line of a log file", 12);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_RunFormatter);

}  // namespace

BENCHMARK_MAIN();
