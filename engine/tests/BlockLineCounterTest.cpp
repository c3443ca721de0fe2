#include "engine/BlockLineCounter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using vuna::BlockLineCount;
using vuna::BlockLineCounter;

namespace {

// The plain definition the SIMD passes must agree with.
BlockLineCount reference(const std::string& text, bool wide) {
    BlockLineCount r;
    const std::size_t unit = wide ? 2 : 1;
    const std::size_t units = text.size() / unit * unit;
    std::int64_t start = 0;
    std::int64_t longest = 0;
    for (std::size_t i = 0; i < units; i += unit) {
        const bool lf = text[i] == '\n' && (!wide || text[i + 1] == 0);
        const bool nul = text[i] == 0 && (!wide || text[i + 1] == 0);
        if (nul) r.hasNul = true;
        if (!lf) continue;
        ++r.lineFeeds;
        if (r.firstLineFeed < 0) r.firstLineFeed = static_cast<std::int64_t>(i);
        r.lastLineFeed = static_cast<std::int64_t>(i);
        longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(i) - start);
        start = static_cast<std::int64_t>(i + unit);
    }
    longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(units) - start);
    r.longest = static_cast<std::uint32_t>(longest);
    r.endsWithLineFeed =
        units == text.size() && units > 0 && text[units - unit] == '\n' && (!wide || text[units - 1] == 0);
    return r;
}

void expectSame(const BlockLineCount& got, const BlockLineCount& want, const std::string& what) {
    EXPECT_EQ(got.lineFeeds, want.lineFeeds) << what;
    EXPECT_EQ(got.firstLineFeed, want.firstLineFeed) << what;
    EXPECT_EQ(got.lastLineFeed, want.lastLineFeed) << what;
    EXPECT_EQ(got.longest, want.longest) << what;
    EXPECT_EQ(got.hasNul, want.hasNul) << what;
    EXPECT_EQ(got.endsWithLineFeed, want.endsWithLineFeed) << what;
}

struct Baseline {
    explicit Baseline(bool on) { BlockLineCounter::ForceBaseline(on); }
    ~Baseline() { BlockLineCounter::ForceBaseline(false); }
};

}  // namespace

// Every length around the vector widths, every alignment, dense and sparse line feeds, NULs and
// line feeds at the odd byte of UTF-16 units (which are not line feeds there).
TEST(BlockLineCounter, AgreesWithThePlainDefinition) {
    std::mt19937 rng(7);
    const std::string alphabet[] = {
        std::string("ab\n"), std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"),
        std::string("a\n\0", 3), std::string("\n"), std::string("xyz")};
    std::vector<char> storage(4096 + 64);
    for (bool baseline : {false, true}) {
        Baseline force(baseline);
        for (const std::string& letters : alphabet) {
            for (std::size_t length :
                 {0, 1, 2, 3, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 1000, 4096}) {
                for (std::size_t align = 0; align < 3; ++align) {
                    std::string text(length, 'q');
                    for (auto& c : text) c = letters[rng() % letters.size()];
                    char* at = storage.data() + align;
                    std::copy(text.begin(), text.end(), at);
                    const auto* p = reinterpret_cast<const std::uint8_t*>(at);
                    const std::string what = std::string(BlockLineCounter::Implementation()) + " length " +
                                             std::to_string(length) + " align " + std::to_string(align);
                    expectSame(BlockLineCounter::Count8(p, length), reference(text, false), what + " narrow");
                    expectSame(BlockLineCounter::Count16(p, length), reference(text, true), what + " wide");
                }
            }
        }
    }
}

TEST(BlockLineCounter, LongLinesAndTheTextAroundTheLineFeeds) {
    std::string text(300000, 'x');
    text[1000] = '\n';
    text[250000] = '\n';
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    for (bool baseline : {false, true}) {
        Baseline force(baseline);
        const BlockLineCount c = BlockLineCounter::Count8(p, text.size());
        EXPECT_EQ(c.lineFeeds, 2u);
        EXPECT_EQ(c.firstLineFeed, 1000);
        EXPECT_EQ(c.lastLineFeed, 250000);
        EXPECT_EQ(c.longest, 248999u);
        EXPECT_FALSE(c.endsWithLineFeed);
        // No line feed at all: the whole text is one run.
        const BlockLineCount none = BlockLineCounter::Count8(p, 999);
        EXPECT_EQ(none.lineFeeds, 0u);
        EXPECT_EQ(none.firstLineFeed, -1);
        EXPECT_EQ(none.longest, 999u);
        // Once a long line was seen, rounds full of short lines and a later longer line.
        std::string mixed = std::string(100, 'x') + "\n";
        for (int i = 0; i < 100; ++i) mixed += "ab\n";
        mixed += std::string(150, 'y') + "\n" + std::string(120, 'z');
        const auto* m = reinterpret_cast<const std::uint8_t*>(mixed.data());
        expectSame(BlockLineCounter::Count8(m, mixed.size()), reference(mixed, false), "mixed");
        EXPECT_EQ(BlockLineCounter::Count8(m, mixed.size()).longest, 150u);
    }
}
