/*
 * Runs a DataProvider over files written for the test and checks that its chunks cover the text
 * exactly once with no line cut. Provide takes chunks on the test thread and hands each to a
 * thread pool, where Consume copies the text into a Got and releases the chunk. The copies are
 * sorted by sequence, and Rejoin and LineCount make them comparable with the file. Other tests
 * look at the block plan, a start in the middle of the file, and a cancel.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/DataProvider.h"
#include "orvik/ThreadPool.h"
#include "orvik/WorkPackage.h"

using namespace vuna;

namespace {

struct Got {
    std::int64_t sequence;
    std::int64_t position;
    std::string bytes;
    int wrapped;
};

struct RunOptions {
    std::uint64_t block = 4096;
    std::int32_t budget = 2;
    std::uint32_t ring = 3;
    int threads = 1;
    bool ownPool = false;
    std::int64_t start = 0;
    std::int64_t section = 0;
    std::uint64_t skip = 0;
    int slowMs = 0;
    // The count of chunks handed out is 1 at its first comparison, so -1 never matches and the run
    // is not cancelled.
    long cancelAfter = -1;
};

template <class CharT>
class Consume : public Orvik::WorkPackage {
public:
    Consume(DataProvider<CharT>& p, Chunk<CharT>* c, std::vector<Got>& out, std::mutex& lock, int slowMs)
        : WorkPackage(true), m_p(p), m_c(c), m_out(out), m_lock(lock), m_slow(slowMs) {}
    void run(std::int32_t) override {
        EXPECT_EQ(m_c->text[m_c->length], CharT(0));  // every chunk ends in a 0
        Got g{m_c->sequence, m_c->position,
              std::string(reinterpret_cast<const char*>(m_c->text),
                          static_cast<std::size_t>(m_c->length) * sizeof(CharT)),
              m_c->final};
        // The sleep comes before the release, so a slow consumer keeps holding its chunk
        // meanwhile.
        if (m_slow > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_slow));
        // The text was copied above because the chunk must not be touched after its release. The
        // lock guards only the shared list.
        m_p.ReleaseChunk(m_c);
        std::lock_guard<std::mutex> hold(m_lock);
        m_out.push_back(std::move(g));
    }

private:
    DataProvider<CharT>& m_p;
    Chunk<CharT>* m_c;
    std::vector<Got>& m_out;
    std::mutex& m_lock;
    int m_slow;
};

template <class CharT>
std::vector<Got> Provide(const std::string& path, const RunOptions& o, bool* cancelled = nullptr) {
    std::vector<Got> out;
    std::mutex lock;
    std::atomic<bool> cancel{false};
    Orvik::ThreadPool pool(o.threads, false, u"test");
    {
        DataProvider<CharT> provider(path, o.skip, nullptr, true, o.start, o.section, o.block, 0, o.budget,
                                     o.ring, o.ownPool, &cancel);
        long handed = 0;
        while (!provider.IsExhausted() && !cancel.load()) {
            Chunk<CharT>* c = provider.NextChunk();
            // A null chunk does not mean the end here; only IsExhausted or the cancel flag ends
            // the loop.
            if (c == nullptr) continue;
            pool.addPackage(new Consume<CharT>(provider, c, out, lock, o.slowMs));
            if (++handed == o.cancelAfter) cancel.store(true);
        }
        // After a cancel, chunks that NextChunk still returns have to be consumed and released
        // too, until it gives null.
        while (cancel.load()) {
            Chunk<CharT>* c = provider.NextChunk();
            if (c == nullptr) break;
            pool.addPackage(new Consume<CharT>(provider, c, out, lock, o.slowMs));
        }
        // Each package holds a reference to provider, so the packages must be done before this
        // scope ends and destroys it.
        pool.waitForFinished();
    }
    if (cancelled != nullptr) *cancelled = cancel.load();
    // Pool threads finish in any order; sorting by sequence restores the order in which the text
    // was read.
    std::sort(out.begin(), out.end(), [](const Got& a, const Got& b) { return a.sequence < b.sequence; });
    return out;
}

// The chunk texts with the line ends the file has after them.
std::string Rejoin(const std::vector<Got>& chunks, const std::string& file, std::size_t unit) {
    std::string out;
    for (const auto& g : chunks) {
        out += g.bytes;
        const auto after = static_cast<std::size_t>(g.position) + g.bytes.size();
        // A chunk's text leaves out the line feed that ends it, so the feed is taken from the
        // file: "one" at 0 in "one\ntwo" ends at 3, where the feed stands. In UTF-16 the feed is
        // two bytes, 0A 00. At the end of a file without a final feed nothing is added.
        if (after + unit <= file.size() && file[after] == '\n' && (unit == 1 || file[after + 1] == '\0'))
            out.append(file, after, unit);
    }
    return out;
}

std::int64_t LineCount(const std::vector<Got>& chunks, std::size_t unit) {
    std::int64_t lines = 0;
    for (const auto& g : chunks) {
        // The last line of a chunk has no feed in its text, so a chunk counts one line more than
        // its feeds: "a\nb" is two lines, and the empty chunk of an empty line is one.
        ++lines;
        for (std::size_t i = 0; i + unit <= g.bytes.size(); i += unit)
            if (g.bytes[i] == '\n' && (unit == 1 || g.bytes[i + 1] == '\0')) ++lines;
    }
    return lines;
}

std::int64_t ReferenceLines(const std::string& text) {
    if (text.empty()) return 0;
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    return feeds + (text.back() == '\n' ? 0 : 1);
}

// Works for ASCII only: each character becomes its own byte and a zero byte, which is UTF-16 in
// little-endian order.
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class DataProviderTest : public TestFolder {};

TEST_F(DataProviderTest, ChunksRejoinToTheFileForAnyBlockSizeAndThreads) {
    std::mt19937 rng(5);
    std::string mixed;
    for (int i = 0; i < 1500; ++i) {
        const int kind = static_cast<int>(rng() % 10);
        if (kind == 0)
            mixed += "\n";  // empty line
        else if (kind == 1)
            mixed += std::string(4000 + rng() % 6000, 'L') + "\n";  // longer than a block
        else
            mixed += "line " + std::to_string(i) + (kind == 2 ? "\r\n" : "\n");
    }
    const std::string files[] = {
        mixed,
        mixed + "no final line feed",
        std::string(20000, 'x'),  // one line over several blocks, no line feed at all
        "\n",
        "a",
        "\n\n\nx\n\n",
        mixed.substr(0, 30000),
        std::string(4096, 'y') + "\n" + std::string(4095, 'z') + "\n" + "tail",  // edges at block ends
    };
    struct Config {
        std::uint64_t block;
        int threads;
        std::uint32_t ring;
        bool ownPool;
    };
    const Config configs[] = {
        {4096, 1, 2, false}, {4096, 6, 3, false}, {1000, 4, 2, true}, {65536, 3, 4, false}, {7, 2, 2, false}};
    int n = 0;
    for (const auto& text : files) {
        for (const bool wide : {false, true}) {
            const std::string content = wide ? Utf16(text) : text;
            const std::string path = Path("f" + std::to_string(n++));
            WriteFile(path, content);
            std::string first;
            for (const auto& c : configs) {
                if (c.block < 100 && content.size() > 100000) continue;  // tiny blocks: small files only
                RunOptions o;
                o.block = c.block;
                o.threads = c.threads;
                o.ring = c.ring;
                o.ownPool = c.ownPool;
                const auto got = wide ? Provide<char16_t>(path, o) : Provide<char>(path, o);
                const std::size_t unit = wide ? 2 : 1;
                SCOPED_TRACE("file " + std::to_string(n - 1) + " block " + std::to_string(c.block));
                EXPECT_EQ(Rejoin(got, content, unit), content);
                EXPECT_EQ(LineCount(got, unit), ReferenceLines(text));
                for (std::size_t i = 0; i < got.size(); ++i)
                    EXPECT_EQ(got[i].sequence, static_cast<std::int64_t>(i));
            }
        }
    }
}

TEST_F(DataProviderTest, SplitBudgetHalvesAtLineFeeds) {
    std::string lines;
    while (lines.size() < 300000) lines += std::string(99, 'a') + "\n";
    lines.resize(300000);
    std::string firstHalfWithout = std::string(160000, 'b') + "\n";
    while (firstHalfWithout.size() < 300000) firstHalfWithout += "cc\n";
    const std::string path = Path("split");
    struct Case {
        const std::string* text;
        std::int32_t budget;
        std::size_t chunks;
    };
    // The block size below holds the whole file, so the number of chunks comes from the splits
    // alone: budgets 0, 1 and 2 give 1, 2 and 4. The middle of the last text, near 150000, lies in
    // a run of 160000 characters without a feed, so even a budget of 3 leaves one chunk.
    const Case cases[] = {{&lines, 0, 1}, {&lines, 1, 2}, {&lines, 2, 4}, {&firstHalfWithout, 3, 1}};
    for (const auto& c : cases) {
        WriteFile(path, *c.text);
        RunOptions o;
        o.block = 1 << 20;
        o.budget = c.budget;
        const auto got = Provide<char>(path, o);
        ASSERT_EQ(got.size(), c.chunks) << "budget " << c.budget;
        for (const auto& g : got) {
            if (c.chunks > 1) {
                // The feeds stand 100 bytes apart, so a halving can miss the exact middle by up to
                // a line. After two halvings a chunk of 75000 bytes is still within 200 of that
                // size.
                EXPECT_NEAR(static_cast<double>(g.bytes.size()), 300000.0 / static_cast<double>(c.chunks),
                            200.0);
            }
        }
        EXPECT_EQ(Rejoin(got, *c.text, 1), *c.text);
    }
}

TEST_F(DataProviderTest, BlockPlan) {
    const std::string path = Path("plan");
    WriteFile(path, std::string(10000, 'x'));
    struct Case {
        std::int64_t start;
        std::int64_t section;
        std::vector<std::vector<std::uint32_t>> plan;  // index, start offset, size, flags
    };
    // 10000 bytes make blocks of 4096, 4096 and 1808. The start counts from the section: 100 in
    // section 4000 is byte 4100, offset 4 in block 1. After the file end the plan wraps to the
    // section start and stops where it began, so block 0 from 4000 and the first 4 bytes of block
    // 1 follow. The size counts from the beginning of the block, not from the start offset. With
    // start 0 there is nothing to wrap to.
    const Case cases[] = {
        {0, 0, {{0, 0, 4096, 1}, {1, 0, 4096, 0}, {2, 0, 1808, 8}}},
        {0, 5000, {{1, 904, 4096, 1}, {2, 0, 1808, 8}}},
        {5000, 0, {{1, 904, 4096, 1}, {2, 0, 1808, 8}, {0, 0, 4096, 21}, {1, 0, 904, 4}}},
        {100, 4000, {{1, 4, 4096, 1}, {2, 0, 1808, 8}, {0, 4000, 4096, 21}, {1, 0, 4, 4}}},
        {4192, 0, {{1, 96, 4096, 1}, {2, 0, 1808, 8}, {0, 0, 4096, 21}, {1, 0, 96, 4}}},
    };
    for (const auto& c : cases) {
        std::atomic<bool> cancel{false};
        DataProvider<char> provider(path, 0, nullptr, true, c.start, c.section, 4096, 0, 1, 2, false,
                                    &cancel);
        std::vector<std::vector<std::uint32_t>> plan;
        for (const auto& d : provider.GetBlockPlan())
            plan.push_back({d.blockIndex, d.startOffset, d.size, d.flags});
        EXPECT_EQ(plan, c.plan) << "start " << c.start << " section " << c.section;
    }
    const std::string small = Path("small");
    WriteFile(small, "tiny\n");
    std::atomic<bool> cancel{false};
    DataProvider<char> provider(small, 0, nullptr, true, 0, 0, 4096, 0, 1, 2, false, &cancel);
    ASSERT_EQ(provider.GetBlockPlan().size(), 1u);
    // 9 is 1 plus 8, the flags of the first and the last block in the first case above; here one
    // block is both.
    EXPECT_EQ(provider.GetBlockPlan()[0].flags, 9u);
    // A file that cannot be opened has no plan: no chunk, and the run ends at once.
    DataProvider<char> missing(Path("missing"), 0, nullptr, true, 0, 0, 4096, 0, 1, 2, true, &cancel);
    EXPECT_TRUE(missing.GetBlockPlan().empty());
    EXPECT_EQ(missing.NextChunk(), nullptr);
    EXPECT_TRUE(missing.IsExhausted());
}

TEST_F(DataProviderTest, MidFileStartWrapsAndByteOrderMarksAreSkipped) {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < 2000; ++i) text += "row " + std::to_string(i) + "\n";
    const std::string path = Path("bom");
    WriteFile(path, text);
    RunOptions o;
    o.skip = 3;
    o.threads = 3;
    const auto whole = Provide<char>(path, o);
    ASSERT_FALSE(whole.empty());
    // Positions are offsets in the file with the byte order mark counted, so the first text lies
    // at 3.
    EXPECT_EQ(whole.front().position, 3);
    EXPECT_EQ(Rejoin(whole, text, 1), text.substr(3));
    // From a line start in the middle: forward to the end, then from the start up to it.
    const auto p = static_cast<std::int64_t>(text.find("row 1234\n"));
    o.start = p;
    const auto wrapped = Provide<char>(path, o);
    ASSERT_FALSE(wrapped.empty());
    EXPECT_EQ(wrapped.front().position, p);
    EXPECT_EQ(wrapped.back().wrapped, 1);
    // The last wrapped chunk ends just before the line feed in front of p. Adding 1 for that feed
    // meets the start again, so no line is missing or read twice.
    EXPECT_EQ(wrapped.back().position + static_cast<std::int64_t>(wrapped.back().bytes.size()) + 1, p);
    std::string expected =
        text.substr(static_cast<std::size_t>(p)) + text.substr(3, static_cast<std::size_t>(p) - 3);
    EXPECT_EQ(Rejoin(wrapped, text, 1), expected);
    EXPECT_EQ(LineCount(wrapped, 1), 2000);
    // UTF-16 with its mark.
    const std::string wide = "\xFF\xFE" + Utf16("one\ntwo\n");
    WriteFile(path, wide);
    RunOptions w;
    w.skip = 2;
    const auto got = Provide<char16_t>(path, w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].position, 2);
    EXPECT_EQ(got[0].bytes, Utf16("one\ntwo"));
}

TEST_F(DataProviderTest, CancelWithSlowConsumersEnds) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "entry " + std::to_string(i) + "\n";
    const std::string path = Path("cancel");
    WriteFile(path, text);
    for (const bool ownPool : {false, true}) {
        RunOptions o;
        o.block = 4096;
        o.budget = 0;
        o.ring = 2;
        o.threads = 3;
        o.slowMs = 2;
        o.ownPool = ownPool;
        o.cancelAfter = 5;
        bool cancelled = false;
        const auto got = Provide<char>(path, o, &cancelled);
        EXPECT_TRUE(cancelled);
        // Only what the two ring blocks held can have been handed out.
        EXPECT_LT(got.size(), 12u) << ownPool;
        // The text has 228890 bytes, 56 blocks of 4096, so a run that ignored the cancel would
        // give far more than 11 chunks. The five handed out up to the cancel must still arrive.
        EXPECT_GE(got.size(), 5u);
    }
}

TEST_F(DataProviderTest, ACancelNeverHandsOverTheStartOfALineAsAWholeLine) {
    // Every line is longer than a block, so every chunk is a line carried over block borders.
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::to_string(i) + std::string(6000, 'x') + "\n";
    const std::string path = Path("long");
    WriteFile(path, text);
    // A cancel can fall at different points of a carried line, so each count up to 40 is tried.
    for (long after = 1; after <= 40; ++after) {
        for (const bool ownPool : {false, true}) {
            RunOptions o;
            o.block = 4096;
            o.ring = 2;
            o.threads = 3;
            o.ownPool = ownPool;
            o.cancelAfter = after;
            for (const Got& g : Provide<char>(path, o)) {
                const auto at = static_cast<std::size_t>(g.position);
                const std::size_t end = at + g.bytes.size();
                ASSERT_TRUE(at == 0 || text[at - 1] == '\n') << after;
                // The text ends in a line feed, so even the last line has one behind it. A chunk
                // that stops at an x would hold a line cut by the cancel.
                ASSERT_TRUE(end < text.size() && text[end] == '\n')
                    << "a cut line at " << at << ", cancel after " << after;
            }
        }
    }
}

}  // namespace
