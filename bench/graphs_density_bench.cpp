// What the density chart of a file costs (lines per time interval, n intervals): built over the
// line-time index, taken from the cache, and a full pass over every line's time for comparison.
// The generated log is 2 GiB unless VUNA_DENSITY_BENCH_MIB says otherwise; it is removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/LineRecord.h"
#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"
#include "graphs/GraphEvaluation.h"
#include "graphs/LineFileQuerySource.h"

namespace {

constexpr std::int64_t kLineStep = 1000;  // microseconds between two lines
constexpr std::uint32_t kPageSize = 2048 * 1024;

char g_benchPath[] = "/tmp/vuna-density-bench-XXXXXX";

struct QuietView : vuna::VirtualLineFileCallback {
    void OnEvent(const vuna::CallbackEvent&) override {}
    void OnLinesAdded(std::int32_t, std::int32_t) override {}
    void OnNotify(vuna::eFileNotify, std::int64_t) override {}
};

std::int64_t FileSize() {
    const char* mib = std::getenv("VUNA_DENSITY_BENCH_MIB");
    const long long value = mib && *mib ? std::atoll(mib) : 2048;
    return std::int64_t(value > 0 ? value : 2048) << 20;
}

const std::string& benchFile() {
    static const std::string path = [] {
        const int fd = ::mkstemp(g_benchPath);
        const std::int64_t size = FileSize();
        std::string chunk;
        std::int64_t written = 0;
        std::int64_t lines = 0;
        char line[128];
        while (written < size) {
            const std::int64_t t = lines * kLineStep;
            const int n =
                std::snprintf(line, sizeof line,
                              "2024-01-15 %02d:%02d:%02d.%03d INFO worker %lld did the next bit of work\n",
                              int(t / 3600000000LL % 24), int(t / 60000000 % 60), int(t / 1000000 % 60),
                              int(t / 1000 % 1000), static_cast<long long>(lines % 97));
            chunk.append(line, static_cast<std::size_t>(n));
            ++lines;
            if (chunk.size() >= (4 << 20)) {
                if (::write(fd, chunk.data(), chunk.size()) < 0) break;
                written += static_cast<std::int64_t>(chunk.size());
                chunk.clear();
            }
        }
        ::close(fd);
        std::atexit([] { ::unlink(g_benchPath); });
        return std::string(g_benchPath);
    }();
    return path;
}

QuietView g_view;
// Closed by main before the exit handlers run: closing stores the line information under a hashed
// name, and the hashing library is gone by the time a static would be destroyed.
std::unique_ptr<vuna::VirtualLineFile> g_file;

vuna::VirtualLineFile& indexedFile() {
    if (!g_file) {
        g_file = std::make_unique<vuna::VirtualLineFile>(false, benchFile(), kPageSize, -1, true, false);
        g_file->Open(&g_view, false, {u"YYYY-MM-DD hh:mm:ss.lll"}, false, true);
        g_file->BuildLineInfo();
        g_file->CommitBlockUpdates();
    }
    return *g_file;
}

// Built afresh each time: no cached data, no stored points.
void BM_DensityBuild(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    vuna::LineFileQuerySource source(file);
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        vuna::GraphDataCache cache;
        source.SetDensityPoints({});
        benchmark::DoNotOptimize(vuna::BuildDensityData(source, cache, n).data);
    }
    state.counters["lines"] = double(file.GetLineCount());
}

// What a view pays while n stays: the cached data.
void BM_DensityCached(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    vuna::LineFileQuerySource source(file);
    const auto n = static_cast<std::int32_t>(state.range(0));
    vuna::GraphDataCache cache;
    vuna::BuildDensityData(source, cache, n);
    for (auto _ : state) benchmark::DoNotOptimize(vuna::BuildDensityData(source, cache, n).data);
}

// The reference: every line's time read once and counted into n buckets.
void BM_FullPassOverLineTimes(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::int64_t lines = file.GetLineCount();
    const std::int64_t first = file.GetFirstTimestamp();
    const std::int64_t last = file.GetLastTimestamp();
    const double width = double(last - first) / double(n);
    for (auto _ : state) {
        std::vector<std::int64_t> buckets(n, 0);
        for (std::int64_t i = 0; i < lines; ++i) {
            const vuna::LineRecord* line = file.GetLine(i);
            if (!line || line->time < 0 || width <= 0) continue;
            auto b = static_cast<std::size_t>(double(line->time - first) / width);
            if (b >= n) b = n - 1;
            ++buckets[b];
        }
        benchmark::DoNotOptimize(buckets.data());
    }
}

}  // namespace

BENCHMARK(BM_DensityBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensityCached)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPassOverLineTimes)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_file.reset();
    return 0;
}
