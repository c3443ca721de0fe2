/*
 * Checks that the tuning table picks its rows by processor count, gives a default for categories
 * it does not know, and swaps entries as a whole under a concurrent reader. All tests share one
 * process-wide instance, so each calls Init first to replace what an earlier test left behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/WorkTuningTable.h"

using namespace vuna;

namespace {

TEST(WorkTuningTable, RowsByProcessorCount) {
    struct Case {
        std::uint64_t cpus;
        WorkTuning category0, category2, category5;
    };
    // The counts sit on both sides of the steps: 7 and 8, 11 and 12, 23 and 24. Zero gets the same
    // rows as 4, and 256 the same as 24.
    const Case cases[] = {
        {0, {2, 5, 2, 3}, {2, 5, 4, 3}, {4, 2, 4, 1}},    {4, {2, 5, 2, 3}, {2, 5, 4, 3}, {4, 2, 4, 1}},
        {7, {2, 5, 2, 3}, {2, 5, 4, 3}, {4, 2, 4, 1}},    {8, {4, 2, 4, 1}, {4, 6, 7, 2}, {3, 7, 7, 4}},
        {11, {4, 2, 4, 1}, {4, 6, 7, 2}, {3, 7, 7, 4}},   {12, {3, 2, 6, 2}, {8, 2, 12, 2}, {3, 3, 12, 4}},
        {16, {4, 2, 8, 1}, {4, 6, 9, 4}, {5, 4, 10, 3}},  {23, {4, 2, 8, 1}, {4, 6, 9, 4}, {5, 4, 10, 3}},
        {24, {2, 3, 8, 4}, {6, 5, 11, 5}, {5, 4, 12, 4}}, {256, {2, 3, 8, 4}, {6, 5, 11, 5}, {5, 4, 12, 4}},
    };
    WorkTuningTable& table = WorkTuningTable::Instance();
    for (const Case& c : cases) {
        table.Init(c.cpus);
        EXPECT_EQ(table.Get(0), c.category0) << c.cpus;
        EXPECT_EQ(table.Get(2), c.category2) << c.cpus;
        EXPECT_EQ(table.Get(5), c.category5) << c.cpus;
        EXPECT_EQ(WorkTuningTable::RowsFor(c.cpus).size(), 6u);
    }
    table.Init(16);
    EXPECT_EQ(table.Get(3), (WorkTuning{4, 3, 8, 3}));
    EXPECT_EQ(table.Get(4), (WorkTuning{3, 3, 2, 1}));
}

TEST(WorkTuningTable, UnknownCategoryGetsTheDefault) {
    WorkTuningTable& table = WorkTuningTable::Instance();
    table.Init(8);
    EXPECT_EQ(table.Get(42), (WorkTuning{4, 10, 5, 4}));
    EXPECT_EQ(table.Get(-1), (WorkTuning{4, 10, 5, 4}));
    EXPECT_EQ(table.Get(1), (WorkTuning{4, 2, 6, 1})) << "known rows untouched";
}

}  // namespace

// Set replaces a whole entry: readers on another thread see the old or the new one, never a mix.
TEST(WorkTuningTable, SetReplacesWholeEntries) {
    WorkTuningTable& table = WorkTuningTable::Instance();
    table.Init(8);
    table.Set(7, WorkTuning{1, 2, 3, 4});
    EXPECT_EQ(table.Get(7), (WorkTuning{1, 2, 3, 4})) << "added when absent";
    // Every entry the reader may see has four equal values.
    table.Set(3, WorkTuning{0, 0, 0, 0});
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (writing.load()) {
            const WorkTuning t = table.Get(3);
            if (!(t.blocks == t.size && t.size == t.threads && t.threads == t.divider)) ++mixed;
        }
    });
    for (std::int32_t i = 0; i < 20000; ++i) table.Set(3, WorkTuning{i, i, i, i});
    writing = false;
    // Joining first means the reader can no longer add to the count when it is checked.
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(table.Get(3), (WorkTuning{19999, 19999, 19999, 19999}));
    EXPECT_EQ(table.Get(2), (WorkTuning{4, 6, 7, 2})) << "other entries untouched";
    // Puts the shared table back to regular rows, since category 3 now holds the loop's last
    // value.
    table.Init(8);
}
