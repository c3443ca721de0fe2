// What the line engine pays to read a file: windows moved along a file, reads served from a
// sharing window, reads through a network mirror that already holds the bytes, and the decoding
// of display lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/CodePages.h"
#include "engine/NetworkPath.h"
#include "engine/SectionFile.h"

namespace {

constexpr std::int64_t kFileSize = 64 << 20;

char g_benchPath[] = "/tmp/vuna-engine-bench-XXXXXX";

// One generated file for the whole run, removed at exit.
const std::string& benchFile() {
    static const std::string path = [] {
        const int fd = ::mkstemp(g_benchPath);
        std::string line;
        for (int i = 0; i < 80; ++i) line.push_back(static_cast<char>('a' + i % 26));
        line.push_back('\n');
        std::string block;
        while (block.size() < (1 << 20)) block += line;
        for (std::int64_t done = 0; done < kFileSize; done += static_cast<std::int64_t>(block.size()))
            if (::write(fd, block.data(), block.size()) < 0) break;
        ::close(fd);
        std::atexit([] { ::unlink(g_benchPath); });
        return std::string(g_benchPath);
    }();
    return path;
}

void BM_WindowAlongFile(benchmark::State& state) {
    vuna::SectionFile file(benchFile());
    const std::int64_t capacity = state.range(0);
    vuna::ReadBuffer* window = file.CreateReadBuffer(capacity, true);
    std::int64_t offset = 0;
    for (auto _ : state) {
        vuna::FillReadBuffer(window, offset, false);
        benchmark::DoNotOptimize(window->data[0]);
        offset += capacity / 2;  // half of every window is kept
        if (offset >= kFileSize) offset = 0;
    }
    state.SetBytesProcessed(state.iterations() * capacity / 2);
    file.ReleaseReadBuffer(window);
}
BENCHMARK(BM_WindowAlongFile)->Arg(1 << 20)->Arg(4 << 20);

void BM_ReadFromSharedWindow(benchmark::State& state) {
    vuna::SectionFile file(benchFile());
    vuna::ReadBuffer* window = file.CreateReadBuffer(4 << 20, true);
    vuna::FillReadBuffer(window, 1 << 20, false);
    // Readers hold a use over a pass; without one every read opens and closes the file.
    file.GetHandle().Acquire();
    std::string out(static_cast<std::size_t>(state.range(0)), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Read(out.data(), state.range(0), 2 << 20, true));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    file.GetHandle().ReleaseUse();
}
BENCHMARK(BM_ReadFromSharedWindow)->Arg(4096)->Arg(1 << 20);

void BM_ReadThroughWarmMirror(benchmark::State& state) {
    vuna::SetForceNetworkPaths(true);
    std::atomic<bool> mirror{true};
    vuna::SharedFileHandle handle(benchFile(), 0, 1, 0, &mirror);
    handle.Acquire();
    std::string out(1 << 20, '\0');
    for (std::int64_t at = 0; at < (8 << 20); at += 1 << 20) handle.Read(out.data(), 1 << 20, at);
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handle.Read(out.data(), 1 << 20, offset));
        offset = (offset + (1 << 20)) % (8 << 20);
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
    handle.ReleaseUse();
    vuna::SetForceNetworkPaths(false);
}
BENCHMARK(BM_ReadThroughWarmMirror);

void BM_DecodeLine(benchmark::State& state) {
    vuna::CodePageDecoder decoder;
    std::string line;
    for (int i = 0; i < 40; ++i) line += "t\xC3\xA9xt ";
    for (auto _ : state) benchmark::DoNotOptimize(vuna::decodeCodePage(decoder, line.data(), line.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_DecodeLine);

}  // namespace

BENCHMARK_MAIN();
