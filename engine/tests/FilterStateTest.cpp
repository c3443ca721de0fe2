/*
 * Checks the table of filtered line runs first on its own, then inside the state that owns it
 * together with the output file and the filter entries. Small fixed inputs pin down merging and
 * the limit. The remaining tests set a second thread against the main one and use atomic flags to
 * order the two sides, so that a half-made change would show up as a mismatch. Threads are joined
 * before the final state is read.
 */
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/internal/FilterRunTable.h"
#include "engine/internal/FilterState.h"

using namespace vuna;

namespace {

// `first` is loaded with Set and `second` is added with Append under `limit`; `expected` is the
// whole table afterwards, not just the added part.
struct AppendCase {
    const char* name;
    std::vector<FilterRun> first;
    std::vector<FilterRun> second;
    std::uint64_t limit;
    std::vector<FilterRun> expected;
};

bool SameRuns(const std::vector<FilterRun>& a, const std::vector<FilterRun>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].firstSource != b[i].firstSource || a[i].firstFiltered != b[i].firstFiltered ||
            a[i].count != b[i].count)
            return false;
    return true;
}

FilterRun MakeRun(std::uint32_t source, std::uint32_t filtered, std::uint32_t count) {
    FilterRun run;
    run.firstSource = source;
    run.firstFiltered = filtered;
    run.count = count;
    return run;
}

}  // namespace

TEST(FilterRunTableTest, AppendMergesJoiningRunsAndKeepsTheLimit) {
    // A run joins when it continues both numberings: {0,0,2} ends before source 2 and filtered 2,
    // so {2,2,3} extends it to {0,0,5}, while source 5 leaves a gap and stays separate. The limit
    // counts runs, not lines, which is why the last case may grow one run to two lines under a
    // limit of 1.
    const AppendCase cases[] = {
        {"joining run merges", {MakeRun(0, 0, 2)}, {MakeRun(2, 2, 3)}, 10, {MakeRun(0, 0, 5)}},
        {"gap in the source",
         {MakeRun(0, 0, 2)},
         {MakeRun(5, 2, 1)},
         10,
         {MakeRun(0, 0, 2), MakeRun(5, 2, 1)}},
        {"limit drops new runs",
         {MakeRun(0, 0, 1)},
         {MakeRun(4, 1, 1), MakeRun(8, 2, 1)},
         2,
         {MakeRun(0, 0, 1), MakeRun(4, 1, 1)}},
        {"merge past the limit", {MakeRun(0, 0, 1)}, {MakeRun(1, 1, 1)}, 1, {MakeRun(0, 0, 2)}},
    };
    for (const AppendCase& c : cases) {
        FilterRunTable table;
        table.SetLimit(c.limit);
        table.Set(c.first, 0, 0);
        // The 7 matches none of the run lengths on purpose: the line count comes from this
        // argument, even when the limit drops runs.
        table.Append(c.second, 7, 99);
        EXPECT_TRUE(SameRuns(table.Runs(), c.expected)) << c.name;
        EXPECT_EQ(table.LineCount(), 7u) << c.name;
        EXPECT_EQ(table.LastPosition(), 99) << c.name;
    }
}

// The runtime filter appends while the view reads: every copy is a table that was whole at some
// moment, and the count read first never exceeds the runs read after it.
TEST(FilterRunTableTest, ReadersSeeWholeStepsWhileTheTableGrows) {
    FilterRunTable table;
    constexpr std::uint32_t kSteps = 2000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Sources advance by 2 and filtered lines by 1, so no run joins the one before it and the
        // number of runs equals the number of steps.
        for (std::uint32_t i = 0; i < kSteps; ++i) table.Append({MakeRun(2 * i, i, 1)}, 1, 2 * i + 2);
        done = true;
    });
    std::uint64_t checks = 0;
    // The second condition guarantees one round of checks even if the writer finishes before the
    // loop is reached.
    while (!done.load() || checks == 0) {
        // The count has to be read before the runs. A step landing between the two reads then only
        // makes the runs longer; in the other order it could make the count the larger one.
        const std::uint32_t lines = table.LineCount();
        const std::vector<FilterRun> runs = table.Runs();
        EXPECT_GE(runs.size(), lines);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            ASSERT_EQ(runs[i].firstSource, 2 * i);
            ASSERT_EQ(runs[i].firstFiltered, i);
            ASSERT_EQ(runs[i].count, 1u);
        }
        ++checks;
    }
    writer.join();
    EXPECT_EQ(table.LineCount(), kSteps);
    EXPECT_EQ(table.FilteredToSource(kSteps - 1, nullptr), 2 * (kSteps - 1));
}

using FilterStateTest = TestFolder;

TEST_F(FilterStateTest, OutputThatCannotBeCreatedEmptiesTheTable) {
    FilterState state;
    // Filled beforehand, so that the empty table below is the work of the failed open.
    state.RunTable().Set({MakeRun(0, 0, 3)}, 3, 30);
    EXPECT_FALSE(state.OpenOutput([] { return std::string(); }));
    EXPECT_EQ(state.OutputFd(), -1);
    EXPECT_TRUE(state.RunTable().Runs().empty());
    EXPECT_EQ(state.RunTable().LineCount(), 0u);
}

// Closing the output while a pass writes it: the pass is cancelled and waited for, and only then
// is the output closed and removed.
TEST_F(FilterStateTest, CloseWaitsForTheRunningPass) {
    FilterState state;
    const std::string path = Path("out.txt");
    WriteFile(path, "");
    ASSERT_TRUE(state.OpenOutput([&] { return path; }));
    const int fd = state.OutputFd();
    ASSERT_GE(fd, 0);
    state.RunTable().Set({MakeRun(0, 0, 1)}, 1, 10);
    // Begun before the thread exists, so that Stop finds a running pass however late the thread is
    // scheduled.
    state.BeginPass();

    std::atomic<bool> cancelled{false};
    std::atomic<bool> passEnded{false};
    std::thread pass([&] {
        while (!cancelled.load()) std::this_thread::yield();
        // Still open while the pass runs.
        EXPECT_EQ(state.OutputFd(), fd);
        EXPECT_EQ(::access(path.c_str(), F_OK), 0);
        // Set ahead of EndPass, which releases the waiting Stop; the other way round, the check
        // after Stop could still read false.
        passEnded = true;
        state.EndPass(true);
    });
    // The pass spins until this callback sets the flag, so Stop must call it before it starts to
    // wait, or neither side would go on.
    state.Stop(true, [&] { cancelled = true; });
    EXPECT_TRUE(passEnded.load());
    pass.join();
    EXPECT_EQ(state.OutputFd(), -1);
    EXPECT_TRUE(state.RunTable().OutputPath().empty());
    EXPECT_TRUE(state.RunTable().Runs().empty());
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(FilterStateTest, EntriesAreCopiedWholeForAPass) {
    FilterState state;
    std::vector<FilterEntry> entries{FilterEntry(u"abc", "abc", eMatchMode_Text, true),
                                     FilterEntry(u"xyz", "xyz", eMatchMode_Text, true)};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            std::vector<FilterEntry> copy;
            bool exclude = false;
            state.CopyEntries(copy, exclude);
            // A start replaces the list and its mode together.
            if (!copy.empty()) {
                // The two settings are two entries with false and one entry with true. A list
                // paired with the other setting's mode breaks this equality. An empty copy comes
                // from before the first SetEntries and is skipped.
                EXPECT_EQ(copy.size() == 1, exclude);
            }
        }
    });
    for (int i = 0; i < 500; ++i) {
        if (i % 2 == 0)
            state.SetEntries(entries, false);
        else
            state.SetEntries({entries[0]}, true);
    }
    stop = true;
    reader.join();
    // The last round is i = 499, an odd one, so the single entry "abc" is what remains.
    ASSERT_EQ(state.Texts16().size(), 1u);
    EXPECT_EQ(*state.Texts16()[0], u"abc");
}
