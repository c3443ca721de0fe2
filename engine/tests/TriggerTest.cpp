#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/LineInfoCache.h"
#include "engine/VirtualLineFile.h"
#include "engine/internal/TriggerState.h"
#include "testsupport/RecordingView.h"

using namespace vuna;

namespace {

TriggerPattern Rule(std::u16string text, std::int32_t type = eMatchMode_Text, bool matchCase = true,
                    std::int32_t flags = TriggerPattern::kHaltOutput) {
    TriggerPattern p;
    p.text = std::move(text);
    p.encodedText = std::string(p.text.begin(), p.text.end());
    p.findType = type;
    p.matchCase = matchCase;
    p.flags = flags;
    return p;
}

// Feeds text to the analysis as the line file does while a file grows: block by block, each
// block again while it fills up (every `step` bytes), and takes the match after each feed.
std::vector<std::int64_t> Scan(TriggerState& state, const std::string& text, std::int64_t blockSize,
                               std::int64_t step) {
    std::vector<std::int64_t> taken;
    for (std::int64_t size = step;; size += step) {
        const std::int64_t known = std::min<std::int64_t>(size, std::int64_t(text.size()));
        const std::int64_t lastBlock = (known - 1) / blockSize;
        // The block that was partial before is analysed again, then the new ones.
        const std::int64_t firstBlock = std::max<std::int64_t>((known - step - 1) / blockSize, 0);
        for (std::int64_t b = firstBlock; b <= lastBlock; ++b) {
            const std::int64_t offset = b * blockSize;
            const std::int64_t length = std::min(blockSize, known - offset);
            state.AnalyzeBlock(reinterpret_cast<const std::uint8_t*>(text.data() + offset), length, offset,
                               blockSize, length == blockSize, false);
            const TriggerMatch m = state.Take();
            if (m.position >= 0) taken.push_back(m.position);
        }
        if (known == std::int64_t(text.size())) break;
    }
    return taken;
}

}  // namespace

// What the search reports of a growing text: every match once, at the position of the match,
// whatever the block boundaries and however the text arrives.
TEST(TriggerStateTest, ReportsEachMatchOnceAcrossBlocksAndGrowth) {
    const std::string lines = "alpha one\nbeta HALT two\ngamma three\n";
    struct Case {
        const char* what;
        std::vector<TriggerPattern> rules;
        std::string text;
        std::int64_t blockSize;
        std::int64_t step;
        std::int64_t start;
        std::vector<std::int64_t> expected;
    };
    const std::string cut = std::string(14, 'x') + "\nzz HA" + "LT end\n";  // block of 20 ends inside HALT
    const Case cases[] = {
        {"plain text", {Rule(u"HALT")}, lines, 4096, 4096, 0, {15}},
        {"arriving a byte at a time", {Rule(u"HALT")}, lines, 8, 1, 0, {15}},
        {"cut by the block boundary", {Rule(u"HALT")}, cut, 20, 20, 0, {18}},
        {"cut, growing slowly", {Rule(u"HALT")}, cut, 20, 3, 0, {18}},
        {"text before the start is old", {Rule(u"HALT")}, lines + lines, 4096, 4096, 36, {51}},
        {"ignoring case", {Rule(u"halt", eMatchMode_Text, false)}, lines, 4096, 4096, 0, {15}},
        {"matching case", {Rule(u"halt", eMatchMode_Text, true)}, lines, 4096, 4096, 0, {}},
        {"regular expression", {Rule(u"g[a-z]+a", eMatchMode_Regex)}, lines, 4096, 4096, 0, {24}},
        {"wildcards", {Rule(u"t*e", eMatchMode_WildCards)}, lines, 4096, 4096, 0, {30}},
        // The largest position of one search wins.
        {"two lines in one block", {Rule(u"a")}, lines, 4096, 4096, 0, {28}},
        {"two lines, one block each", {Rule(u"HALT")}, "HALT 1\nHALT 2\n", 7, 7, 0, {0, 7}},
    };
    for (const Case& c : cases) {
        TriggerState state;
        state.Set(c.rules, 0, c.start, nullptr);
        EXPECT_EQ(Scan(state, c.text, c.blockSize, c.step), c.expected) << c.what;
    }
}

TEST(TriggerStateTest, RulesAtOnePositionReportTheFirstListedAndDropWhatDoesNotCompile) {
    TriggerState state;
    const std::vector<TriggerPattern> rules = {
        Rule(u"(unclosed", eMatchMode_Regex), Rule(u""),
        Rule(u"ERR", eMatchMode_Text, true, TriggerPattern::kExtensionTrigger), Rule(u"ERROR")};
    state.Set(rules, 0, 0, nullptr);
    const std::string text = "ok\nERROR here\n";
    state.AnalyzeBlock(reinterpret_cast<const std::uint8_t*>(text.data()), std::int64_t(text.size()), 0, 4096,
                       false, false);
    const TriggerMatch m = state.Take();
    EXPECT_EQ(m.position, 3);
    // The index in the list handed over, not among the rules kept.
    EXPECT_EQ(m.index, 2);
    EXPECT_EQ(m.flags, TriggerPattern::kExtensionTrigger);
    EXPECT_EQ(state.GetMatchCount(), 1);
}

TEST(TriggerStateTest, UsesTheUtf16FormOfAWideText) {
    TriggerState state;
    state.Set({Rule(u"Stopp", eMatchMode_Text, false)}, 0, 0, nullptr);
    const std::u16string text = u"a\u00e9\nSTOPP now\n";
    state.AnalyzeBlock(reinterpret_cast<const std::uint8_t*>(text.data()), std::int64_t(text.size() * 2), 0,
                       4096, false, true);
    EXPECT_EQ(state.Take().position, 6);
}

// The view takes a match once; after the file was replaced a match at the same position is new.
TEST(TriggerStateTest, TakeAnswersNoneForTheMatchTakenLastUntilARestart) {
    TriggerState state;
    state.Set({Rule(u"HALT")}, 0, 0, nullptr);
    const std::string text = "a\nHALT\n";
    const auto feed = [&] {
        state.AnalyzeBlock(reinterpret_cast<const std::uint8_t*>(text.data()), std::int64_t(text.size()), 0,
                           4096, false, false);
    };
    feed();
    EXPECT_EQ(state.Take().position, 2);
    EXPECT_EQ(state.Take().position, -1);
    feed();  // analysed again: searched already
    EXPECT_EQ(state.Take().position, -1);
    state.Restart();
    feed();
    EXPECT_EQ(state.Take().position, 2);
}

class TriggerLineFileTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        LineInfoCache::SetCacheFolder(Path("cache"));
    }
    TriggerMatch WaitForMatch(RecordingView& view, VirtualLineFile& file) {
        TriggerMatch m;
        view.Until(file, [&] {
            m = file.TakeTriggerMatch();
            return m.position >= 0;
        });
        return m;
    }
};

// The rules apply to what the file gains after they were set, and to a rotated file anew.
TEST_F(TriggerLineFileTest, GrowingAndRotatedFileReportTheirMatches) {
    const std::string path = Path("t.log");
    WriteFile(path, "old HALT\nx\n");
    RecordingView view;
    auto file = std::make_unique<VirtualLineFile>(false, path, 4096, 10, false, false);
    file->Open(&view, false, {}, true, false);
    ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
    file->SetTriggers({Rule(u"HALT")});
    EXPECT_TRUE(file->HasTriggers());
    AppendFile(path, "y\nnew HALT\n");
    const TriggerMatch first = WaitForMatch(view, *file);
    EXPECT_EQ(first.position, 11 + 2 + 4);

    // Rotated: the new file reaches the same offset. It appears with its content at once, so
    // that content is read as the new file's start (an empty file seen first would make all
    // of it growth, and its first match would be reported).
    ASSERT_EQ(::rename(path.c_str(), (path + ".1").c_str()), 0);
    WriteFile(path + ".new", "old HALT\nx\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ASSERT_TRUE(view.Until(*file, [&] { return view.Notified(eFileNotify_Recreated); }));
    file->AcknowledgeChange();
    AppendFile(path, "y\nnew HALT\n");
    EXPECT_EQ(WaitForMatch(view, *file).position, first.position);

    file->SetTriggers({});
    EXPECT_FALSE(file->HasTriggers());
}
