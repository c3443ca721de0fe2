// Codecs against the libraries they are measured by: CRC-32 members against zlib's crc32,
// Base64 against OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock, deflate/inflate against zlib.
#define crc32_combine zlib_crc32_combine_hidden  // zlib has its own prototype of this name
#include <zlib.h>
#undef crc32_combine

#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvik/Base64.h"
#include "orvik/Compress.h"
#include "orvik/Crc32.h"

namespace {

// Built once on the first call and shared by the CRC and Base64 benchmarks. The fixed seed gives
// the same bytes on each run, so results can be compared between runs.
const std::vector<unsigned char>& randomData() {
    static const std::vector<unsigned char> data = [] {
        std::mt19937 rng(1);
        // The 64 spare bytes let a benchmark start past the beginning and still read a full 1 MiB:
        // BM_Crc starts at offset 1, so its largest run ends at index 1048576, inside the vector.
        std::vector<unsigned char> v((1 << 20) + 64);
        for (auto& b : v) b = static_cast<unsigned char>(rng());
        return v;
    }();
    return data;
}

// Log-like text: what the program actually compresses.
const std::vector<unsigned char>& logText() {
    static const std::vector<unsigned char> data = [] {
        std::mt19937 rng(2);
        std::string s;
        const char* levels[] = {"INFO", "WARN", "DEBUG", "ERROR"};
        // The loop tests the size before adding a whole line, so the text ends a little over 1
        // MiB. Callers therefore use data.size() and not a constant.
        while (s.size() < (1u << 20)) {
            s += "2026-12-31 01:" + std::to_string(rng() % 60) + ":" + std::to_string(rng() % 60) + "." +
                 std::to_string(rng() % 1000) + " [" + levels[rng() % 4] + "] worker-" +
                 std::to_string(rng() % 16) + " request " + std::to_string(rng()) + " done in " +
                 std::to_string(rng() % 5000) + " ms\r\n";
        }
        return std::vector<unsigned char>(s.begin(), s.end());
    }();
    return data;
}

// The function under test is a template argument, so a candidate must have exactly this signature:
// data, length, previous CRC. Functions with another parameter list go through a small adapter
// such as zlibCrc or prefetch.
template <std::uint32_t (*Fn)(const void*, std::uint64_t, std::uint32_t)>
void BM_Crc(benchmark::State& state) {
    const auto& data = randomData();
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Fn(data.data() + 1, n, 0));  // odd address on purpose
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// zlib takes the running CRC first and the length last; this adapter puts the arguments in the
// order BM_Crc expects.
std::uint32_t zlibCrc(const void* d, std::uint64_t n, std::uint32_t prev) {
    return static_cast<std::uint32_t>(crc32_z(prev, static_cast<const Bytef*>(d), static_cast<z_size_t>(n)));
}
// Fixes the fourth argument at 256, since BM_Crc can pass only three.
std::uint32_t prefetch(const void* d, std::uint64_t n, std::uint32_t prev) {
    return crc32_16bytes_prefetch(d, n, prev, 256);
}

// The function's name becomes part of the benchmark's name, and the library appends the length:
// CRC_BENCH(crc32_fast) yields crc32/crc32_fast/4096 and crc32/crc32_fast/1048576.
#define CRC_BENCH(fn) BENCHMARK_TEMPLATE(BM_Crc, fn)->Name("crc32/" #fn)->Arg(4096)->Arg(1 << 20)
CRC_BENCH(zlibCrc);
CRC_BENCH(crc32_bitwise);
CRC_BENCH(crc32_halfbyte);
CRC_BENCH(crc32_1byte);
CRC_BENCH(crc32_1byte_tableless);
CRC_BENCH(crc32_4bytes);
CRC_BENCH(crc32_8bytes);
CRC_BENCH(crc32_4x8bytes);
CRC_BENCH(crc32_16bytes);
CRC_BENCH(prefetch);
CRC_BENCH(crc32_fast);

void BM_Base64Encode(benchmark::State& state) {
    const auto& data = randomData();
    for (auto _ : state) benchmark::DoNotOptimize(Orvik::Base64::encode(data.data(), 1 << 20));
    // Shifting by 20 multiplies by the 1 MiB of raw input. The Base64 benchmarks all count raw
    // bytes, not characters of text, so encoding and decoding rates share one scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_Base64Encode)->Name("base64/encode/orvik");

void BM_Base64EncodeOpenSsl(benchmark::State& state) {
    const auto& data = randomData();
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends: 4 * 1048578 / 3 + 1 = 1398105 bytes. The returned n leaves the NUL out.
    std::vector<unsigned char> out(4 * ((1 << 20) + 2) / 3 + 1);
    for (auto _ : state) {
        // Comparable work: the result ends up in a string, as orvik's does.
        const int n = EVP_EncodeBlock(out.data(), data.data(), 1 << 20);
        std::string s(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_Base64EncodeOpenSsl)->Name("base64/encode/openssl");

void BM_Base64Decode(benchmark::State& state) {
    // The text is encoded once before the timed loop, so only decoding is measured.
    const std::string text = Orvik::Base64::encode(randomData().data(), 1 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(Orvik::Base64::decode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_Base64Decode)->Name("base64/decode/orvik");

void BM_Base64DecodeOpenSsl(benchmark::State& state) {
    const std::string text = Orvik::Base64::encode(randomData().data(), 1 << 20);
    // Decoding yields three bytes for four characters, so a buffer as long as the text is more
    // than enough.
    std::vector<unsigned char> out(text.size());
    for (auto _ : state) {
        // EVP_DecodeBlock counts padding as decoded zero bytes. 1 MiB leaves one byte over after
        // 349525 groups of three, so n is 1048578, two more than the raw input.
        const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
        std::string s(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_Base64DecodeOpenSsl)->Name("base64/decode/openssl");

void BM_Deflate(benchmark::State& state) {
    const auto& data = logText();
    for (auto _ : state) benchmark::DoNotOptimize(Compress::deflate(data));
    // Counts the uncompressed size, as the inflate benchmarks do too, so the rates do not depend
    // on how well the text packs.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Deflate)->Name("deflate/orvik")->Unit(benchmark::kMillisecond);

void BM_DeflateZlib(benchmark::State& state) {
    const auto& data = logText();
    // compressBound is the worst case for this input, so compress2 cannot run out of room. The
    // buffer is made once, outside the timing.
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(data.size())));
    for (auto _ : state) {
        // Has to be set anew in each iteration: compress2 reads it as the capacity and overwrites
        // it with the compressed length.
        uLongf n = static_cast<uLongf>(out.size());
        benchmark::DoNotOptimize(compress2(out.data(), &n, data.data(), static_cast<uLong>(data.size()), 9));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DeflateZlib)->Name("deflate/zlib")->Unit(benchmark::kMillisecond);

void BM_Inflate(benchmark::State& state) {
    const auto& data = logText();
    const std::vector<unsigned char> packed = Compress::deflate(data);
    for (auto _ : state) benchmark::DoNotOptimize(Compress::inflate(packed));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Inflate)->Name("inflate/orvik")->Unit(benchmark::kMillisecond);

void BM_InflateZlib(benchmark::State& state) {
    const auto& data = logText();
    // Packed by the same call as in BM_Inflate, so both decoders work on the same compressed data.
    const std::vector<unsigned char> packed = Compress::deflate(data);
    for (auto _ : state) {
        // Allocating and zeroing the output is part of the measured time here, unlike in
        // BM_DeflateZlib. The size is that of the original text, which uncompress needs as
        // capacity.
        std::vector<unsigned char> out(data.size());
        uLongf n = static_cast<uLongf>(out.size());
        // The first four bytes of the packed data are not part of the zlib stream, so both the
        // pointer and the length step over them.
        benchmark::DoNotOptimize(
            uncompress(out.data(), &n, packed.data() + 4, static_cast<uLong>(packed.size() - 4)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_InflateZlib)->Name("inflate/zlib")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
