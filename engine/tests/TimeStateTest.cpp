/*
 * Checks the time settings and the list of deltas that threads share through TimeState. Two tests
 * run a writer against a reader, with values whose parts depend on each other, so that a
 * half-written state shows up as a broken relation. The others check single-threaded rules: a
 * shift counts only while switched on, and a pass plan is absent until set.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/internal/TimeState.h"

using namespace vuna;

// The view sets the next range while a search reads the last one: a read never mixes the two.
TEST(TimeStateTest, DeltaRangeIsReadWhole) {
    TimeState state;
    std::atomic<bool> stop{false};
    std::thread search([&] {
        while (!stop.load()) {
            const TimeState::DeltaRange range = state.GetDeltaRange();
            // A minimum of -1 is the state before the first range is set, where the relations do
            // not hold yet.
            if (range.minimum != -1) {
                // A mix of two ranges breaks a relation: minimum 5 belongs with maximum 10 and 6
                // matches.
                EXPECT_EQ(range.maximum, range.minimum * 2);
                EXPECT_EQ(range.maxMatches, range.minimum + 1);
            }
        }
    });
    for (std::int64_t i = 1; i < 2000; ++i) state.SetDeltaRange({i, 2 * i, i + 1});
    stop = true;
    search.join();
    EXPECT_EQ(state.GetDeltaRange().minimum, 1999);
}

// A collection appends steps while the view copies: every copy is a prefix of whole steps, and
// the changed flag is seen once per change.
TEST(TimeStateTest, DeltasGrowByWholeStepsAndReportChanges) {
    TimeState state;
    EXPECT_FALSE(state.TakeDeltasChanged());
    state.ClearDeltas();
    EXPECT_TRUE(state.TakeDeltasChanged());
    EXPECT_FALSE(state.TakeDeltasChanged());

    std::atomic<bool> done{false};
    std::thread collect([&] {
        // The count returned includes the new step: 3 after the first call, 3000 after the last.
        for (std::int64_t i = 0; i < 1000; ++i) EXPECT_EQ(state.AppendDeltas({i, i, i}), 3 * (i + 1));
        done = true;
    });
    bool sawChange = false;
    while (!done.load()) {
        // The flag is taken first, so it is read in each round even when a change was already
        // seen.
        sawChange = state.TakeDeltasChanged() || sawChange;
        const std::vector<std::int64_t> copy = state.CopyDeltas();
        ASSERT_EQ(copy.size() % 3, 0u);
        // Entries 6, 7 and 8 must all be 2, the third step.
        for (std::size_t k = 0; k < copy.size(); ++k) ASSERT_EQ(copy[k], static_cast<std::int64_t>(k / 3));
    }
    collect.join();
    EXPECT_EQ(state.DeltaCount(), 3000);
    // The loop may already have consumed the last change, hence either source will do.
    EXPECT_TRUE(state.TakeDeltasChanged() || sawChange);
}

TEST(TimeStateTest, ShiftAppliesOnlyWhenSwitchedOn) {
    struct Case {
        std::int64_t shift;
        bool on;
        std::int64_t expected;
    };
    const Case cases[] = {{0, true, 0}, {5, false, 0}, {5, true, 5}, {-7, true, -7}};
    for (const Case& c : cases) {
        TimeState state;
        state.SetShift(c.shift);
        state.SetShiftOn(c.on);
        EXPECT_EQ(state.EffectiveShift(), c.expected) << c.shift << " " << c.on;
    }
}

TEST(TimeStateTest, PassPlanIsNoneUntilSet) {
    TimeState state;
    EXPECT_FALSE(state.GetPassPlan().has_value());
    TimePassPlan plan;
    plan.blockSize = 4096;
    plan.chunkSize = 512;
    state.SetPassPlan(plan);
    ASSERT_TRUE(state.GetPassPlan().has_value());
    EXPECT_EQ(state.GetPassPlan()->blockSize, 4096u);
    EXPECT_EQ(state.GetPassPlan()->chunkSize, 512u);
}
