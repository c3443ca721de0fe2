#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <utility>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Styles.h"
#include "platform/windows/TestClock.h"
#include "platform/windows/TimerService.h"

namespace plat {
namespace {

using test::RecordingWindow;

// Records (tick count relative to the start, timer id) for every WM_TIMER.
class TimerTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        m_hwnd = m_window.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD);
        ASSERT_TRUE(m_hwnd);
        m_start = GetTickCount();
        m_window.handler = [this](MsgId msg, WParam id, LParam, LResult&) {
            if (msg == WM_TIMER) {
                ticks.emplace_back(GetTickCount() - m_start, id);
                if (onTick) {
                    onTick(id);
                }
            }
            return msg == WM_TIMER;
        };
    }
    void Advance(uint64_t ms) { test::Clock().Advance(ms); }

    using Tick = std::pair<uint32_t, uintptr_t>;
    std::vector<Tick> ticks;
    std::function<void(uintptr_t)> onTick;
    RecordingWindow m_window;
    Hwnd m_hwnd;
    uint32_t m_start = 0;
};

TEST_F(TimerTest, ZeroIntervalTicksEveryTenMillisecondsAndIdZeroWorks) {
    ASSERT_TRUE(SetTimer(m_hwnd, 0, 0));
    Advance(9);
    EXPECT_TRUE(ticks.empty());
    Advance(46);
    const std::vector<Tick> want{{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
    EXPECT_EQ(ticks, want);
    EXPECT_TRUE(KillTimer(m_hwnd, 0));
}

TEST_F(TimerTest, DueTimersFireInTimeOrderThenInSettingOrder) {
    SetTimer(m_hwnd, 1, 30);
    SetTimer(m_hwnd, 2, 20);
    SetTimer(m_hwnd, 3, 20);
    SetTimer(m_hwnd, 4, 5);  // raised to 10
    Advance(60);
    const std::vector<Tick> want{{10, 4}, {20, 2}, {20, 3}, {20, 4}, {30, 1}, {30, 4}, {40, 2},
                                 {40, 3}, {40, 4}, {50, 4}, {60, 1}, {60, 2}, {60, 3}, {60, 4}};
    EXPECT_EQ(ticks, want);
}

TEST_F(TimerTest, SettingARunningIdRestartsItsPeriod) {
    SetTimer(m_hwnd, 7, 50);
    Advance(40);
    SetTimer(m_hwnd, 7, 50);
    Advance(40);
    EXPECT_TRUE(ticks.empty()) << "the first period was cut short";
    Advance(10);
    // A new interval takes over from the restart.
    SetTimer(m_hwnd, 7, 15);
    Advance(30);
    const std::vector<Tick> want{{90, 7}, {105, 7}, {120, 7}};
    EXPECT_EQ(ticks, want);
}

TEST_F(TimerTest, KillTimerStopsIt) {
    SetTimer(m_hwnd, 5, 10);
    SetTimer(m_hwnd, 6, 10);
    // Killing from its own handler stops it before its next period.
    onTick = [this](uintptr_t id) {
        if (id == 6) {
            KillTimer(m_hwnd, 6);
        }
    };
    Advance(10);
    EXPECT_TRUE(KillTimer(m_hwnd, 5));
    EXPECT_FALSE(KillTimer(m_hwnd, 5)) << "already gone";
    EXPECT_FALSE(KillTimer(m_hwnd, 6));
    Advance(100);
    const std::vector<Tick> want{{10, 5}, {10, 6}};
    EXPECT_EQ(ticks, want);
}

TEST_F(TimerTest, TimersEndWithTheirWindow) {
    RecordingWindow other;
    const Hwnd hwnd = other.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD);
    SetTimer(hwnd, 1, 10);
    SetTimer(m_hwnd, 1, 10);
    DestroyWindow(hwnd);
    // A window taking the freed slot does not inherit the timer.
    RecordingWindow next;
    const Hwnd reused = next.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD);
    ASSERT_EQ(reused.Slot(), hwnd.Slot());
    Advance(30);
    EXPECT_EQ(other.Count(WM_TIMER) + next.Count(WM_TIMER), 0u);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_FALSE(SetTimer(hwnd, 1, 10));
}

TEST_F(TimerTest, TickCountWrapsAndTimersCarryOn) {
    TestClock nearWrap(0xFFFFFFF0ull);
    TimerService::UseClock(&nearWrap);
    m_start = GetTickCount();
    SetTimer(m_hwnd, 1, 10);
    nearWrap.Advance(35);
    TimerService::UseClock(&test::Clock());
    KillTimer(m_hwnd, 1);

    const std::vector<Tick> want{{10, 1}, {20, 1}, {30, 1}};
    EXPECT_EQ(ticks, want) << "differences of 32-bit counts stay right across the wrap";
    EXPECT_EQ(uint32_t(nearWrap.NowMs()), 0x13u);
}

// The real clock, for the one property the test clock cannot show: a 0 ms timer waits for its
// 10 ms like any other, instead of spinning the event loop. Ticks can only come later than due,
// never earlier, so the check cannot fail on a slow or busy machine.
TEST_F(TimerTest, RealClockKeepsTheMinimumIntervalOfAZeroTimer) {
    TimerService::UseClock(nullptr);
    QEventLoop loop;
    std::vector<uint32_t> at;
    m_window.handler = [&](MsgId msg, WParam, LParam, LResult&) {
        if (msg == WM_TIMER) {
            at.push_back(GetTickCount());
            if (at.size() == 6) {
                loop.quit();
            }
        }
        return msg == WM_TIMER;
    };
    const uint32_t start = GetTickCount();
    SetTimer(m_hwnd, 0, 0);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // ends a hung run only
    loop.exec();
    KillTimer(m_hwnd, 0);
    TimerService::UseClock(&test::Clock());

    ASSERT_EQ(at.size(), 6u);
    EXPECT_GE(at[0] - start, 10u);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 10u) << "tick " << i;
    }
}

}  // namespace
}  // namespace plat
