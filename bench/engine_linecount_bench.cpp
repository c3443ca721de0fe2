// The block line counter, the engine's hottest loop: in memory over 128 KiB blocks (AVX2 and the
// SSE2 baseline) against a memchr loop, and over a file in page cache read block by block, the
// way `wc -l` reads it. VUNA_LINECOUNT_FILE names the file; without it one is generated.
// To compare with wc on the same file:
//   VUNA_LINECOUNT_FILE=f.log engine_linecount_bench --benchmark_filter=OverFile
//   time (for i in $(seq 20); do wc -l f.log; done >/dev/null)
//   time (for i in $(seq 20); do vlf count f.log; done >/dev/null)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BlockLineCounter.h"

namespace {

constexpr std::size_t kBlock = 131072;
constexpr std::size_t kMemory = 64 << 20;

// Log-like lines of varied length, 20..180 bytes.
std::vector<std::uint8_t> makeText(std::size_t size) {
    std::vector<std::uint8_t> text(size);
    std::uint32_t x = 12345;
    std::size_t i = 0;
    while (i < size) {
        x = x * 1103515245u + 12345u;
        const std::size_t length = 20 + (x >> 16) % 160;
        for (std::size_t k = 0; k < length && i < size; ++k, ++i)
            text[i] = static_cast<std::uint8_t>('a' + (i + k) % 26);
        if (i < size) text[i++] = '\n';
    }
    return text;
}

const std::vector<std::uint8_t>& memoryText() {
    static const std::vector<std::uint8_t> text = makeText(kMemory);
    return text;
}

char g_path[] = "/tmp/vuna-linecount-bench-XXXXXX";

const std::string& benchFile() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VUNA_LINECOUNT_FILE")) return std::string(given);
        const int fd = ::mkstemp(g_path);
        const auto& text = memoryText();
        for (int round = 0; round < 4; ++round)  // 256 MiB
            if (::write(fd, text.data(), text.size()) < 0) break;
        ::close(fd);
        std::atexit([] { ::unlink(g_path); });
        return std::string(g_path);
    }();
    return path;
}

// Over the first range(0) bytes: one block stays in cache (the counter's own speed), 64 MiB
// come from memory.
template <class Count>
void countMemory(benchmark::State& state, Count count) {
    const auto& text = memoryText();
    const auto span = static_cast<std::size_t>(state.range(0));
    std::uint64_t lines = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < span; at += kBlock) lines += count(text.data() + at, kBlock);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * span));
}
#define SPANS ->Arg(kBlock)->Arg(kMemory)

void BM_CounterAvx2(benchmark::State& state) {
    vuna::BlockLineCounter::ForceBaseline(false);
    state.SetLabel(vuna::BlockLineCounter::Implementation());
    countMemory(state, [](const std::uint8_t* p, std::size_t n) {
        return vuna::BlockLineCounter::Count8(p, n).lineFeeds;
    });
}
BENCHMARK(BM_CounterAvx2) SPANS;

void BM_CounterSse2(benchmark::State& state) {
    vuna::BlockLineCounter::ForceBaseline(true);
    state.SetLabel(vuna::BlockLineCounter::Implementation());
    countMemory(state, [](const std::uint8_t* p, std::size_t n) {
        return vuna::BlockLineCounter::Count8(p, n).lineFeeds;
    });
    vuna::BlockLineCounter::ForceBaseline(false);
}
BENCHMARK(BM_CounterSse2) SPANS;

void BM_CounterWide(benchmark::State& state) {
    countMemory(state, [](const std::uint8_t* p, std::size_t n) {
        return vuna::BlockLineCounter::Count16(p, n).lineFeeds;
    });
}
BENCHMARK(BM_CounterWide) SPANS;

// Line feeds only, as `wc -l` counts them: no first, longest, NUL or last byte.
void BM_MemchrLoop(benchmark::State& state) {
    countMemory(state, [](const std::uint8_t* p, std::size_t n) {
        std::uint32_t count = 0;
        const std::uint8_t* end = p + n;
        while ((p = static_cast<const std::uint8_t*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++count;
            ++p;
        }
        return count;
    });
}
BENCHMARK(BM_MemchrLoop) SPANS;

// The whole file from page cache, block by block.
void BM_CounterOverFile(benchmark::State& state) {
    const std::string& path = benchFile();
    std::vector<std::uint8_t> block(kBlock);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::uint64_t lines = 0;
        ssize_t n = 0;
        while ((n = ::read(fd, block.data(), block.size())) > 0) {
            lines += vuna::BlockLineCounter::Count8(block.data(), static_cast<std::size_t>(n)).lineFeeds;
            bytes += n;
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CounterOverFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
