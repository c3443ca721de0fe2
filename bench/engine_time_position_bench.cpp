// What a view pays to find the line of a time (go to a time, and every move of a synchronised
// view, at random times and one line after the other) and the time at a position (what a synchronising view
// sends), over an indexed log of 256 MiB with the page size of the default settings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"

namespace {

constexpr std::int64_t kFileSize = 256 << 20;
constexpr std::int64_t kLineStep = 1000;  // microseconds between two lines
// 2024-01-15 00:00:00 in the stamps' count from 1601.
constexpr std::int64_t kDate = 13349750400000000LL;
constexpr std::uint32_t kPageSize = 2048 * 1024;

char g_benchPath[] = "/tmp/vuna-time-bench-XXXXXX";

struct QuietView : vuna::VirtualLineFileCallback {
    void OnEvent(const vuna::CallbackEvent&) override {}
    void OnLinesAdded(std::int32_t, std::int32_t) override {}
    void OnNotify(vuna::eFileNotify, std::int64_t) override {}
};

std::int64_t g_lines = 0;

// One generated log for the whole run, removed at exit: a stamp every millisecond from 00:00.
const std::string& benchFile() {
    static const std::string path = [] {
        const int fd = ::mkstemp(g_benchPath);
        std::string chunk;
        std::int64_t written = 0;
        char line[128];
        while (written < kFileSize) {
            const std::int64_t t = g_lines * kLineStep;
            const int n =
                std::snprintf(line, sizeof line,
                              "2024-01-15 %02d:%02d:%02d.%03d INFO worker %lld did the next bit of work\n",
                              int(t / 3600000000LL), int(t / 60000000 % 60), int(t / 1000000 % 60),
                              int(t / 1000 % 1000), static_cast<long long>(g_lines % 97));
            chunk.append(line, static_cast<std::size_t>(n));
            ++g_lines;
            if (chunk.size() >= (1 << 20)) {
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

vuna::VirtualLineFile& indexedFile() {
    static QuietView view;
    static std::unique_ptr<vuna::VirtualLineFile> file = [] {
        auto f = std::make_unique<vuna::VirtualLineFile>(false, benchFile(), kPageSize, -1, true, false);
        f->Open(&view, false, {u"YYYY-MM-DD hh:mm:ss.lll"}, false, true);
        f->BuildLineInfo();
        f->CommitBlockUpdates();
        return f;
    }();
    return *file;
}

void BM_FindTimePosition(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> lines(0, g_lines - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.FindTimePosition(kDate + lines(random) * kLineStep + 1));
    }
}
BENCHMARK(BM_FindTimePosition);

// A synchronised view following the moves of another: each time a little after the last one.
void BM_FindNearbyTimePosition(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    std::int64_t line = g_lines / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.FindTimePosition(kDate + line * kLineStep + 1));
        line = line + 1 < g_lines ? line + 1 : 0;
    }
}
BENCHMARK(BM_FindNearbyTimePosition);

void BM_GetTimeAtPosition(benchmark::State& state) {
    vuna::VirtualLineFile& file = indexedFile();
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> positions(0, kFileSize - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.GetTimeAtPosition(positions(random)));
    }
}
BENCHMARK(BM_GetTimeAtPosition);

}  // namespace

BENCHMARK_MAIN();
