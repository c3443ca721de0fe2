// The shared heap against the C runtime heap: one block at a time, a batch of mixed sizes held and
// released together, and both under eight threads at once (one lock for the shared heap).
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvik/MemoryAllocator.h"

namespace {

struct Heap {
    void* (*allocate)(std::size_t);
    void (*release)(void*);
};
const Heap kShared{f_malloc, f_free};
const Heap kSystem{std::malloc, std::free};

void singleBlock(benchmark::State& state, const Heap& heap) {
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* p = heap.allocate(size);
        benchmark::DoNotOptimize(p);
        heap.release(p);
    }
    state.SetItemsProcessed(state.iterations());
}

// 64 blocks from 8 bytes to 4 KB held at once, then released in allocation order.
void mixedBatch(benchmark::State& state, const Heap& heap) {
    std::size_t sizes[64];
    std::uint32_t seed = 7;
    for (std::size_t& s : sizes) {
        seed = seed * 1103515245u + 12345u;
        s = 8 + (seed >> 8) % 4089;
    }
    void* blocks[64];
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) blocks[i] = heap.allocate(sizes[i]);
        benchmark::DoNotOptimize(blocks);
        for (void* p : blocks) heap.release(p);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

// A buffer grown by 16 bytes at a time up to 64 KB: moves only when a class is full.
void growByAppending(benchmark::State& state, bool shared) {
    for (auto _ : state) {
        void* p = shared ? f_malloc(16) : std::malloc(16);
        for (std::size_t n = 32; n <= 65536; n += 16) p = shared ? f_realloc(p, n) : std::realloc(p, n);
        benchmark::DoNotOptimize(p);
        shared ? f_free(p) : std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * (65536 / 16));
}

void BM_f_malloc_free(benchmark::State& state) { singleBlock(state, kShared); }
void BM_malloc_free(benchmark::State& state) { singleBlock(state, kSystem); }
void BM_f_malloc_mixed64(benchmark::State& state) { mixedBatch(state, kShared); }
void BM_malloc_mixed64(benchmark::State& state) { mixedBatch(state, kSystem); }
void BM_f_realloc_grow(benchmark::State& state) { growByAppending(state, true); }
void BM_realloc_grow(benchmark::State& state) { growByAppending(state, false); }

}  // namespace

BENCHMARK(BM_f_malloc_free)->Arg(16)->Arg(100)->Arg(1000)->Arg(10000)->Threads(1)->Threads(8);
BENCHMARK(BM_malloc_free)->Arg(16)->Arg(100)->Arg(1000)->Arg(10000)->Threads(1)->Threads(8);
BENCHMARK(BM_f_malloc_mixed64)->Threads(1)->Threads(8);
BENCHMARK(BM_malloc_mixed64)->Threads(1)->Threads(8);
BENCHMARK(BM_f_realloc_grow);
BENCHMARK(BM_realloc_grow);

BENCHMARK_MAIN();
