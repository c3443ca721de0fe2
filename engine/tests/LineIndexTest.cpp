#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TracedLock.h"
#include "engine/internal/LineIndex.h"

using namespace vuna;

namespace {

constexpr std::int64_t kBlock = 100;

BlockEntry Counted(std::uint32_t lineEnds, bool full = true) {
    BlockEntry e;
    e.lineEnds = lineEnds;
    e.firstLineOffset = 0;
    e.flags = full ? BlockEntry::kFull : BlockEntry::kUnterminated;
    return e;
}

// A table of blocks blocks as an open builds it: block 0 and the last two counted, the rest
// estimated from block 0.
void Open(LineIndex& index, std::int32_t blocks, std::uint32_t lineEnds) {
    TracedLock hold(index.Lock());
    const std::int32_t n = index.Reset(blocks * kBlock, kBlock, INT32_MAX);
    ASSERT_EQ(n, blocks);
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == 0 || i >= n - 2)
            index.Store(LineIndex::Which::kLive, i, Counted(lineEnds), true);
        else
            index.AppendEstimate(lineEnds);
    }
    index.FinishReset();
}

}  // namespace

// What a commit makes of the background table: blocks renumbered from their predecessors, the
// exact prefix grown over the committed range, the finished event due once.
TEST(LineIndexTest, CommitRenumbersAndTellsOfCompletionOnce) {
    LineIndex index;
    Open(index, 6, 10);
    EXPECT_FALSE(index.IsAllAnalysed());
    EXPECT_EQ(index.LastContiguous(), 0);

    TracedLock hold(index.Lock());
    // Blocks 1-3 hold fewer lines than estimated.
    std::vector<BlockEntry> counted = {Counted(3), Counted(4), Counted(5)};
    index.PublishCounted(1, counted.data(), counted.data() + counted.size());
    index.AddPending(1, 3);
    LineIndex::CommitResult result = index.Commit(true);
    EXPECT_TRUE(result.committed);
    EXPECT_TRUE(result.sendFinished);
    EXPECT_TRUE(index.IsAllAnalysed());
    EXPECT_EQ(index.LastContiguous(), 5);
    const std::vector<std::int64_t> firsts = {0, 10, 13, 17, 22, 32};
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        const std::int64_t first = index.Live()[i].first;  // a packed member: no reference to it
        EXPECT_EQ(first, firsts[i]) << i;
    }
    EXPECT_EQ(index.LiveLineCount(), 42u);
    EXPECT_EQ(index.LineToBlock(0), 0);
    EXPECT_EQ(index.LineToBlock(13), 1);  // after block 1's last line end (line end 12)
    EXPECT_EQ(index.LineToBlock(14), 2);

    // Nothing new: no commit and no second finished event.
    result = index.Commit(true);
    EXPECT_FALSE(result.committed);
    EXPECT_FALSE(result.sendFinished);
}

// A range inside a registered one is not registered twice, one that covers it replaces it; a
// range past the background table is left out of the commit.
TEST(LineIndexTest, PendingRangesMergeAndStayInsideTheTable) {
    LineIndex index;
    Open(index, 4, 2);
    TracedLock hold(index.Lock());
    std::vector<BlockEntry> counted = {Counted(1), Counted(1)};
    index.PublishCounted(1, counted.data(), counted.data() + counted.size());
    index.AddPending(1, 1);
    index.AddPending(1, 2);  // covers the first
    index.AddPending(2, 1);  // inside the second
    index.AddPending(7, 3);  // past the table
    EXPECT_TRUE(index.Commit(false).committed);
    EXPECT_EQ(index.Live().size(), 4u);
    EXPECT_EQ(index.LiveLineCount(), 2u + 1 + 1 + 2);
}

// The estimate follows the counted full blocks, and a table that would need more blocks than
// the table can number stays empty.
TEST(LineIndexTest, EstimatesAndTheBlockLimit) {
    LineIndex index;
    {
        TracedLock hold(index.Lock());
        EXPECT_EQ(index.Reset(10 * kBlock, kBlock, 5), 0);
        EXPECT_TRUE(index.HasTooManyBlocks());
        EXPECT_EQ(index.LiveLineCount(), 0u);
        EXPECT_EQ(index.LineToBlock(0), -1);
    }
    Open(index, 5, 8);
    EXPECT_FALSE(index.HasTooManyBlocks());
    TracedLock hold(index.Lock());
    // Block 1 analysed: the estimated block 2 gets the average of the analysed full blocks
    // (8 + 2 + 8 + 8) / 4.
    index.Store(LineIndex::Which::kBackground, 1, Counted(2), false);
    index.AddPending(1, 1);
    index.Commit(true);
    EXPECT_TRUE(index.Live()[2].IsEstimate());
    const std::uint32_t estimate = index.Live()[2].lineEnds;
    EXPECT_EQ(estimate, 6u);
    EXPECT_EQ(index.LastContiguous(), 1);
    EXPECT_FALSE(index.IsAllAnalysed());
}

// A pass publishes and commits blocks while views read line numbers under the lock and the
// checker reads the exact prefix without it: a reader never sees the prefix shrink or a table
// whose numbers do not follow from the blocks before.
TEST(LineIndexTest, ReadersSeeWholeCommitsWhileAPassPublishes) {
    constexpr std::int32_t kBlocks = 400;
    LineIndex index;
    Open(index, kBlocks, 7);
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            std::int32_t lastSeen = 0;
            while (!done.load()) {
                const std::int32_t contiguous = index.LastContiguous();
                EXPECT_GE(contiguous, lastSeen);
                lastSeen = contiguous;
                TracedLock hold(index.Lock());
                const LineIndex::Table& live = index.Live();
                for (std::size_t i = 1; i < live.size(); ++i) {
                    const std::int64_t first = live[i].first;
                    const std::int64_t expected = live[i - 1].first + live[i - 1].lineEnds;
                    ASSERT_EQ(first, expected);
                }
                ASSERT_EQ(index.LineToBlock(0), 0);
            }
        });
    for (std::int32_t i = 1; i < kBlocks - 2; ++i) {
        TracedLock hold(index.Lock());
        const BlockEntry entry = Counted(static_cast<std::uint32_t>(i % 5 + 1));
        index.PublishCounted(i, &entry, &entry + 1);
        index.AddPending(i, 1);
        index.Commit(true);
    }
    done = true;
    for (std::thread& t : readers) t.join();
    EXPECT_TRUE(index.IsAllAnalysed());
    EXPECT_EQ(index.LastContiguous(), kBlocks - 1);
}
