#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/FileState.h"
#include "engine/internal/ChangeState.h"

using namespace vuna;

// The level an acknowledgment finds is the highest change seen since the last one.
TEST(ChangeStateTest, AcknowledgmentReturnsTheHighestChangeSinceTheLast) {
    struct Case {
        std::vector<std::int32_t> raised;
        std::int32_t acknowledged;
    };
    const Case cases[] = {
        {{}, 1},
        {{eFileState_Continued}, eFileState_Continued},
        {{eFileState_Recreated, eFileState_Continued}, eFileState_Recreated},
        {{eFileState_Deleted, eFileState_Recreated, eFileState_Deleted}, eFileState_Recreated},
    };
    for (const Case& c : cases) {
        ChangeState state;
        state.Acknowledge();
        for (std::int32_t s : c.raised) state.Raise(s);
        if (!c.raised.empty()) {
            EXPECT_EQ(state.FileState(), c.raised.back());
        }
        EXPECT_EQ(state.Acknowledge(), c.acknowledged);
        EXPECT_EQ(state.Level(), 1);
    }
}

// The update checker raises while the view acknowledges: no raise is lost between the two.
TEST(ChangeStateTest, NoRaiseIsLostToAConcurrentAcknowledgment) {
    constexpr int kRounds = 2000;
    ChangeState state;
    std::atomic<int> raised{0};
    std::thread checker([&] {
        for (int i = 0; i < kRounds; ++i) {
            state.Raise(eFileState_Recreated);
            state.AddRequest();
            raised.fetch_add(1);
        }
    });
    int seen = 0;
    std::int64_t requests = 0;
    while (raised.load() < kRounds || state.Level() != 1 || state.Requests() != 0) {
        if (state.Acknowledge() == eFileState_Recreated) ++seen;
        requests += state.TakeRequests();
    }
    checker.join();
    requests += state.TakeRequests();
    EXPECT_GE(seen, 1);
    EXPECT_EQ(requests, kRounds);
    EXPECT_EQ(state.FileState(), eFileState_Recreated);
}
