// The chunks subcommand: a file cut by a DataProvider, consumed by work packages on a pool.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "engine/DataProvider.h"
#include "orvik/ThreadPool.h"
#include "orvik/WorkPackage.h"

using namespace vuna;

namespace {

// Reads the file twice: once whole into memory, to look for a byte order mark and for line ends,
// and once through a provider that hands out chunks. The main thread fetches chunks and queues one
// package for each; pool threads count its line feeds, copy its text if wanted, give the chunk
// back and append a record to a shared collector. Packages can finish in any order, so the records
// are sorted by sequence once the pool is idle, then printed and, on request, joined into an
// output file.
struct ChunkRecord {
    std::int64_t sequence;
    std::int64_t position;
    std::int64_t length;
    int wrapped;
    // Line feeds inside the text plus one, because the line end after a chunk is not part of its
    // text: "a\nb" counts as 2.
    std::int64_t lines;
    std::string bytes;  // the text as it lies in the file
};

// The lock guards records only; keepText and slowMs are set before the pool starts and are just
// read afterwards.
struct Collector {
    std::mutex lock;
    std::vector<ChunkRecord> records;
    bool keepText = false;
    int slowMs = 0;
};

// Keeps references to the provider and the collector, so both must outlive every queued package;
// runProvider ensures this by waiting for the pool.
template <class CharT>
class ChunkPackage : public Orvik::WorkPackage {
public:
    ChunkPackage(DataProvider<CharT>& provider, Chunk<CharT>* chunk, Collector& out)
        : WorkPackage(true), m_provider(provider), m_chunk(chunk), m_out(out) {}

    void run(std::int32_t) override {
        ChunkRecord r{m_chunk->sequence, m_chunk->position, m_chunk->length, m_chunk->final, 1, {}};
        for (std::int64_t i = 0; i < m_chunk->length; ++i)
            if (m_chunk->text[i] == CharT('\n')) ++r.lines;
        // The length counts characters, not bytes: 5 units of char16_t are copied as 10 bytes.
        if (m_out.keepText)
            r.bytes.assign(reinterpret_cast<const char*>(m_chunk->text),
                           static_cast<std::size_t>(m_chunk->length) * sizeof(CharT));
        // The delay comes before the release, so a slow consumer holds on to its chunk, and
        // outside the lock, so it does not hold up the others.
        if (m_out.slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_out.slowMs));
        // From here on m_chunk must not be read; the record already has its own copies.
        m_provider.ReleaseChunk(m_chunk);
        std::lock_guard<std::mutex> hold(m_out.lock);
        m_out.records.push_back(std::move(r));
    }

private:
    DataProvider<CharT>& m_provider;
    Chunk<CharT>* m_chunk;
    Collector& m_out;
};

template <class CharT>
void runProvider(const std::string& path, std::uint64_t skip, std::int64_t start, std::int64_t section,
                 std::uint64_t block, std::int32_t budget, std::uint32_t ring, bool ownPool, int threads,
                 long long cancelAfter, Collector& out, bool& cancelled) {
    // Declared outside the inner block because the provider keeps its address and must be
    // destroyed first.
    std::atomic<bool> cancel{false};
    Orvik::ThreadPool pool(threads, false, u"chunks");
    {
        DataProvider<CharT> provider(path, skip, nullptr, true, start, section, block, 0, budget, ring,
                                     ownPool, &cancel);
        long long handed = 0;
        while (!provider.IsExhausted() && !cancel.load()) {
            Chunk<CharT>* chunk = provider.NextChunk();
            // A null chunk does not end this loop; only IsExhausted or the cancel flag does.
            if (chunk == nullptr) continue;
            pool.addPackage(new ChunkPackage<CharT>(provider, chunk, out));
            // With 3, the third chunk is still queued before the flag is set. The default of -1
            // never matches, as the count starts at 1.
            if (++handed == cancelAfter) cancel.store(true);
        }
        // After a cancel nothing more comes, however long the consumers take.
        while (cancel.load()) {
            Chunk<CharT>* chunk = provider.NextChunk();
            if (chunk == nullptr) break;
            // A chunk that still arrives after the cancel is consumed like the others, so that it
            // is released and recorded.
            pool.addPackage(new ChunkPackage<CharT>(provider, chunk, out));
        }
        // Queued packages still use the provider, which is destroyed at the end of this block.
        pool.waitForFinished();
        cancelled = cancel.load();
    }
}

}  // namespace

int cmdChunks(const Args& argsIn) {
    Args args = argsIn;
    long long block = 1 << 20, budget = 4, start = 0, section = 0, ring = 3, threads = 4, slow = 0,
              cancelAfter = -1;
    std::string value, joinPath;
    // An absent option keeps its default and counts as success; only a value that does not parse
    // gives false.
    auto number = [&](const char* name, long long& target) {
        if (!takeOption(args, name, value)) return true;
        return parseNumber(value, target);
    };
    const bool ok = number("--block", block) && number("--budget", budget) && number("--start", start) &&
                    number("--section", section) && number("--ring", ring) && number("--threads", threads) &&
                    number("--slow", slow) && number("--cancel-after", cancelAfter);
    const bool ownPool = takeFlag(args, "--own-pool");
    bool utf16 = takeFlag(args, "--utf16");
    takeOption(args, "--join", joinPath);
    // The options have been taken out by now, so an unknown one is left over and makes the count
    // differ from 1.
    if (!ok || args.size() != 1 || block <= 0 || threads <= 0) {
        std::fputs(
            "usage: vlf chunks FILE [--block B] [--budget K] [--start P] [--section S] [--ring N]\n"
            "       [--threads T] [--own-pool] [--utf16] [--join OUT] [--slow MS] [--cancel-after N]\n",
            stderr);
        return 2;
    }
    if (sourceFailed("chunks", args[0], sourceError(args[0]))) return 1;
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vlf: cannot open %s\n", args[0].c_str());
        return 1;
    }
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t skip = 0;
    // A byte order mark can only stand at the start of the file, so a section that starts later
    // skips nothing. The UTF-16 mark also selects 16-bit text without the flag.
    if (section == 0 && file.compare(0, 3, "\xEF\xBB\xBF") == 0) skip = 3;
    if (section == 0 && file.compare(0, 2, "\xFF\xFE") == 0) {
        skip = 2;
        utf16 = true;
    }

    Collector out;
    out.keepText = !joinPath.empty();
    out.slowMs = static_cast<int>(slow);
    bool cancelled = false;
    if (utf16)
        runProvider<char16_t>(args[0], skip, start, section, static_cast<std::uint64_t>(block),
                              static_cast<std::int32_t>(budget), static_cast<std::uint32_t>(ring), ownPool,
                              static_cast<int>(threads), cancelAfter, out, cancelled);
    else
        runProvider<char>(args[0], skip, start, section, static_cast<std::uint64_t>(block),
                          static_cast<std::int32_t>(budget), static_cast<std::uint32_t>(ring), ownPool,
                          static_cast<int>(threads), cancelAfter, out, cancelled);

    std::sort(out.records.begin(), out.records.end(),
              [](const ChunkRecord& a, const ChunkRecord& b) { return a.sequence < b.sequence; });
    std::int64_t lines = 0;
    std::FILE* join = joinPath.empty() ? nullptr : std::fopen(joinPath.c_str(), "wb");
    const std::size_t unit = utf16 ? 2 : 1;
    for (const auto& r : out.records) {
        std::printf("%lld %lld %lld %d\n", static_cast<long long>(r.sequence),
                    static_cast<long long>(r.position), static_cast<long long>(r.length), r.wrapped);
        lines += r.lines;
        if (join == nullptr) continue;
        std::fwrite(r.bytes.data(), 1, r.bytes.size(), join);
        // The line end after the chunk, as the file has it.
        const std::size_t after = static_cast<std::size_t>(r.position) + r.bytes.size();
        // At position 0 with 5 bytes, the byte at 5 is tested; 5 UTF-16 units at position 2 lead
        // to the pair at 12 and 13. A chunk cut inside a line has no line feed there, so the next
        // chunk joins on directly. The size test covers a last line without a line end.
        if (after + unit <= file.size() && file[after] == '\n' && (unit == 1 || file[after + 1] == '\0'))
            std::fwrite(file.data() + after, 1, unit, join);
    }
    if (join != nullptr) std::fclose(join);
    std::printf("chunks %zu lines %lld%s\n", out.records.size(), static_cast<long long>(lines),
                cancelled ? " cancelled" : "");
    return 0;
}
