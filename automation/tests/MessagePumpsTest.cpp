/*
 * Posts a counted message to a real window and checks how many of them a budgeted pump round, an
 * unbudgeted round and a full drain deliver, with the queue emptied before and after each test so
 * that no leftover message eats into a budget.
 */
#include <gtest/gtest.h>

#include "TestHarness.h"
#include "automation/MessagePumps.h"
#include "platform/core/Messages.h"
#include "platform/core/Msg.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

constexpr plat::MsgId kTick = plat::WM_USER + 7;

class Counter : public plat::Window {
public:
    int ticks = 0;

protected:
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result,
                              uint32_t) override {
        // Other messages are reported as unhandled and leave the count alone, so creating the
        // window adds no tick.
        if (msg != kTick) return false;
        ++ticks;
        result = 0;
        return true;
    }
};

class MessagePumpsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_counter.Create({}, plat::Rect::FromSize(0, 0, 20, 20)));
        plat::test::Drain();
    }
    void TearDown() override {
        plat::DestroyWindow(m_counter.GetHwnd());
        plat::test::Drain();
    }
    void Post(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(plat::PostMessage(m_counter.GetHwnd(), kTick));
    }

    Counter m_counter;
};

TEST_F(MessagePumpsTest, RoundStopsAtItsBudgetAndDrainTakesAll) {
    // Twenty more than the budget: the first round must leave exactly those, the second takes
    // them, and the five posted later bring the total to the budget plus 25.
    Post(kSleepPumpBudget + 20);
    EXPECT_TRUE(PumpMessageRound(kSleepPumpBudget));
    EXPECT_EQ(m_counter.ticks, kSleepPumpBudget);
    EXPECT_TRUE(PumpMessageRound(0)) << "no budget: everything waiting";
    EXPECT_EQ(m_counter.ticks, kSleepPumpBudget + 20);
    Post(5);
    DrainMessages();
    EXPECT_EQ(m_counter.ticks, kSleepPumpBudget + 25);
    // With nothing waiting both return after their short wait.
    DrainMessages();
    EXPECT_TRUE(PumpMessageRound(kSleepPumpBudget));
}

TEST_F(MessagePumpsTest, RoundConsumesTheQuitMessage) {
    // The ticks are queued ahead of the quit message, so both are dispatched before the round
    // reports false.
    Post(2);
    plat::PostQuitMessage(3);
    EXPECT_FALSE(PumpMessageRound(kSleepPumpBudget));
    EXPECT_EQ(m_counter.ticks, 2);
    plat::Msg msg{};
    EXPECT_FALSE(plat::PeekMessage(msg, plat::PM_NOREMOVE)) << "the quit message was taken";
}

}  // namespace
}  // namespace vuna
