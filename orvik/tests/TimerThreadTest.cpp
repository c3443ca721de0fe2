/*
 * Tests in which order a timer thread fires its actions, and how it reschedules, removes and shuts
 * down. Most tests stop the clock with ClockedTimer, list some RecordingActions, start the thread
 * with init() and block on FireLog until enough ids have arrived. The actions are listed by plain
 * pointer, so a repeating one is taken off the list, or its timer is ended, before it goes out of
 * scope.
 */
#include "orvik/TimerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestSupport.h"
#include "orvik/EventEx.h"
#include "orvik/TimerAction.h"

using namespace std::chrono_literals;
using Orvik::TimerAction;
using Orvik::TimerThread;
using orvik_test::lineAbout;
using orvik_test::LogCapture;

namespace {

// A timer whose clock a test can stop at a value (due times then depend on nothing else) or
// shift ahead of the real one.
class ClockedTimer : public TimerThread {
public:
    // Ends the thread while this part of the object still exists: the thread calls the tickCount()
    // override, which reads the two atomics below.
    ~ClockedTimer() override { end(); }
    // Zero stands for a running clock, so a test can only freeze at a nonzero time.
    void freeze(std::uint64_t ms) { m_frozen = ms; }
    void shift(std::uint64_t ms) {
        m_frozen = 0;
        m_shift = ms;
    }
    std::uint64_t now() const { return tickCount(); }

protected:
    std::uint64_t tickCount() const override {
        // Loaded once, so the value tested is the value returned even if another thread changes
        // the clock in between.
        const std::uint64_t frozen = m_frozen.load();
        return frozen ? frozen : TimerThread::tickCount() + m_shift.load();
    }

private:
    std::atomic<std::uint64_t> m_frozen{0};
    std::atomic<std::uint64_t> m_shift{0};
};

// Ids of the actions in the order they fired.
class FireLog {
public:
    void add(int id) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_order.push_back(id);
        m_cv.notify_all();
    }
    // Blocks until at least n ids are there, without a time limit, and returns a copy of the whole
    // order, which may hold more than n.
    std::vector<int> waitFor(std::size_t n) {
        std::unique_lock<std::mutex> lk(m_mutex);
        m_cv.wait(lk, [&] { return m_order.size() >= n; });
        return m_order;
    }
    std::size_t count() {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_order.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int> m_order;
};

// Runs the optional callback first and logs the id afterwards. When waitFor() sees the id, the
// callback of that firing has therefore finished, though the timer may still be busy rescheduling
// the action. The log is held by reference and must outlive the action.
class RecordingAction : public TimerAction {
public:
    RecordingAction(FireLog& log, int id, std::uint32_t interval,
                    std::function<void(RecordingAction&)> onRun = {})
        : TimerAction(interval), m_log(log), m_id(id), m_onRun(std::move(onRun)) {}
    void run() override {
        if (m_onRun) m_onRun(*this);
        m_log.add(m_id);
    }

private:
    FireLog& m_log;
    int m_id;
    std::function<void(RecordingAction&)> m_onRun;
};

// With the clock at 1000 and interval 0, all three are due at 1000. Adding them before init()
// makes sure the thread finds the complete list, so the order shows how ties are placed and not
// how fast the test adds.
TEST(TimerThread, EqualDueTimesFireNewestFirstAndIntervalZeroOnce) {
    FireLog log;
    ClockedTimer timer;
    timer.freeze(1000);
    RecordingAction a(log, 1, 0), b(log, 2, 0), c(log, 3, 0);
    for (RecordingAction* x : {&a, &b, &c}) EXPECT_TRUE(timer.addAction(x));
    timer.init();
    EXPECT_EQ(log.waitFor(3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(timer.getNextTimeout(), TimerThread::kInfinite);  // none is listed again
}

TEST(TimerThread, ManyActionsFireInOrderOfDueTime) {
    FireLog log;
    ClockedTimer timer;
    timer.freeze(1000);
    std::vector<std::unique_ptr<RecordingAction>> actions;
    std::vector<std::uint32_t> intervals;
    for (int i = 0; i < 300; ++i) {
        // 37 and 101 share no factor, so each run of 101 ids takes every interval from 1 to 101
        // once, starting 1, 38, 75, 11. Over 300 ids each interval occurs two or three times.
        intervals.push_back(static_cast<std::uint32_t>(1 + (i * 37) % 101));  // with many ties
        actions.push_back(std::make_unique<RecordingAction>(log, i, intervals.back()));
        timer.addAction(actions.back().get());
    }
    std::vector<int> want(300);
    std::iota(want.begin(), want.end(), 0);
    // Shorter intervals come first and, among equals, the id added last. Ids 0, 101 and 202 all
    // have interval 1, so the expected order starts 202, 101, 0.
    std::stable_sort(want.begin(), want.end(), [&](int x, int y) {
        return intervals[x] < intervals[y] || (intervals[x] == intervals[y] && x > y);
    });
    // Everything is due at once; the rescheduled ones are not due again while the clock stands.
    timer.freeze(1200);
    // The due times lie between 1001 and 1101, all before 1200. The earliest second due time is
    // 1200 + 1 = 1201, which the stopped clock never reaches, so each action fires exactly once.
    timer.init();
    EXPECT_EQ(log.waitFor(300), want);
    timer.end();
    EXPECT_EQ(log.count(), 300u);
    // The actions are declared after the timer and destroyed before it, so they must leave its
    // list first.
    for (auto& a : actions) timer.removeAction(a.get());
}

TEST(TimerThread, PushActionFiresAListedActionAtOnce) {
    FireLog log;
    ClockedTimer timer;
    timer.freeze(1000);
    RecordingAction a(log, 1, 1000), b(log, 2, 500), c(log, 3, 100);
    timer.addAction(&a);
    timer.addAction(&b);
    timer.init();
    timer.pushAction(&a);  // ahead of b, which is due earlier
    EXPECT_EQ(log.waitFor(1), std::vector<int>{1});
    // The timer is asked through its lock, so the answer comes after the firing of a is complete:
    // 1500 - 1000 = 500.
    EXPECT_EQ(timer.getNextTimeout(), 500u);  // b; a is due again at 2000

    // c is not listed: only a wake. Listed (due now) or fired (due at 1100) it would be first.
    timer.pushAction(&c);
    EXPECT_EQ(timer.getNextTimeout(), 500u);
    timer.end();
    EXPECT_EQ(log.count(), 1u);
    timer.removeAction(&a);
    timer.removeAction(&b);
}

// Listing an action again must not restart its interval. At 1050, a is still due at 1000 + 100 =
// 1100, which leaves 50.
TEST(TimerThread, ScheduleOrAddOfAListedActionKeepsPlaceAndDueTime) {
    FireLog log;
    ClockedTimer timer;
    timer.freeze(1000);
    RecordingAction a(log, 1, 100), b(log, 2, 200);
    timer.addAction(&a);
    timer.addAction(&b);
    EXPECT_EQ(a.getDueTime(), 1100u);
    timer.freeze(1050);
    timer.scheduleAction(&a);
    timer.addAction(&a);
    timer.scheduleAction(&b);
    EXPECT_EQ(a.getDueTime(), 1100u);
    EXPECT_EQ(b.getDueTime(), 1200u);
    EXPECT_EQ(timer.getNextTimeout(), 50u);

    // Both are overdue at 5000 but still fire by due time, 1100 before 1200. Their next due times,
    // 5100 and 5200, stay out of reach.
    timer.freeze(5000);
    timer.init();
    EXPECT_EQ(log.waitFor(2), (std::vector<int>{1, 2}));
    timer.end();
    timer.removeAction(&a);
    timer.removeAction(&b);
}

TEST(TimerThread, GetNextTimeout) {
    FireLog log;
    ClockedTimer timer;
    timer.freeze(10000);
    EXPECT_EQ(timer.getNextTimeout(), TimerThread::kInfinite);
    RecordingAction a(log, 1, 250);
    timer.addAction(&a);
    struct Case {
        std::uint64_t now;
        std::uint64_t want;
    };
    // The action is due at 10250, so 150 are left at 10100. Past the due time the answer stays 0,
    // where an unsigned 10250 - 10400 would wrap to a huge wait. The thread is not started, so the
    // overdue action stays listed.
    for (const Case c : {Case{10000, 250}, Case{10100, 150}, Case{10250, 0}, Case{10400, 0}}) {
        timer.freeze(c.now);
        EXPECT_EQ(timer.getNextTimeout(), c.want) << "at " << c.now;
    }
    timer.removeAction(&a);
    EXPECT_EQ(timer.getNextTimeout(), TimerThread::kInfinite);
}

TEST(TimerThread, RemoveActionFromItsOwnRunStopsRescheduling) {
    LogCapture capture;
    FireLog log;
    TimerThread timer;
    timer.init();
    // The callback runs on the timer's own thread in the middle of a firing, so this removal must
    // not wait for that firing to end.
    RecordingAction a(log, 1, 1, [&](RecordingAction& self) { timer.removeAction(&self); });
    timer.addAction(&a);
    EXPECT_EQ(log.waitFor(1), std::vector<int>{1});
    // Taking the lock waits for the rest of that firing.
    EXPECT_EQ(timer.getNextTimeout(), TimerThread::kInfinite);
    timer.end();
    EXPECT_EQ(log.count(), 1u);

    // The removal inside run() found the action listed and logged no miss; the second removal must
    // log one, which shows that the first took effect.
    EXPECT_FALSE(capture.contains("failed (not found)"));
    timer.removeAction(&a);
    EXPECT_TRUE(capture.contains(lineAbout(u"Remove of %p failed (not found)", &a)));
}

TEST(TimerThread, RemoveActionFromAnotherThreadWaitsForTheRunningAction) {
    FireLog log;
    TimerThread timer;
    timer.init();
    EventEx entered(true, false), gate(true, false);
    std::atomic<bool> inRun{false};
    RecordingAction a(log, 1, 1, [&](RecordingAction&) {
        inRun = true;
        entered.set();
        gate.wait();
        inRun = false;
    });
    timer.addAction(&a);
    // Makes sure the removal below meets an action that is already inside run().
    ASSERT_TRUE(entered.wait());
    // Needs a thread of its own, because the test's thread is held in removeAction() until the
    // gate opens.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);  // removeAction is blocked by now
        gate.set();
    });
    timer.removeAction(&a);
    // False only once the callback has passed the gate, so removeAction() did wait for it.
    EXPECT_FALSE(inRun.load());
    EXPECT_EQ(timer.getNextTimeout(), TimerThread::kInfinite);
    opener.join();
    const std::size_t fired = log.count();
    timer.end();
    EXPECT_EQ(log.count(), fired);
}

TEST(TimerThread, NoActionIsCalledAfterEnd) {
    FireLog log;
    std::atomic<bool> ended{false};
    std::atomic<int> lateCalls{0};
    auto check = [&](RecordingAction&) {
        if (ended) ++lateCalls;
    };
    // Held by pointer so the timer can be destroyed while the actions, the log and the counters
    // still live.
    auto timer = std::make_unique<TimerThread>();
    RecordingAction a(log, 1, 1, check), b(log, 2, 2, check), c(log, 3, 0, check);
    timer->init();
    timer->addAction(&a);
    timer->addAction(&b);
    log.waitFor(10);
    timer->end();
    // Set only after end() has returned, so a run that starts later is counted in lateCalls.
    ended = true;
    const std::size_t fired = log.count();
    // Still listed, due at once, and the thread is woken: nothing may fire.
    timer->pushAction(&a);
    timer->addAction(&c);
    timer.reset();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(log.count(), fired);
}

TEST(TimerThread, FiresAtItsIntervalsBeyondThirtyTwoBitTicks) {
    // 50 days are 4,320,000,000 ms, above the 32-bit maximum of 4,294,967,295. A tick or due time
    // cut to 32 bits would fall below kFiftyDays and fail the checks at the end.
    constexpr std::uint64_t kFiftyDays = 50ull * 24 * 3600 * 1000;
    static_assert(kFiftyDays > 0xFFFFFFFFull);
    FireLog log;
    ClockedTimer timer;
    timer.shift(kFiftyDays);
    struct Seen {
        std::uint64_t due, now;
    };
    // Guards seen, which the callback fills on the timer's thread and the test reads at the end.
    std::mutex m;
    std::vector<Seen> seen;
    RecordingAction a(log, 1, 5, [&](RecordingAction& self) {
        std::lock_guard<std::mutex> g(m);
        seen.push_back({self.getDueTime(), timer.now()});
    });
    RecordingAction far(log, 2, 1000);
    timer.addAction(&far);
    // The shifted clock keeps running, so slightly less than 1000 may be left; the lower bound
    // tolerates a delay of almost 100 ms.
    const std::uint64_t next = timer.getNextTimeout();
    EXPECT_GT(next, 900u);
    EXPECT_LE(next, 1000u);
    timer.removeAction(&far);

    timer.init();
    timer.addAction(&a);
    log.waitFor(4);
    timer.end();
    timer.removeAction(&a);
    std::lock_guard<std::mutex> g(m);
    ASSERT_GE(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GT(seen[i].due, kFiftyDays);
        EXPECT_GE(seen[i].now, seen[i].due);
        if (i > 0) {
            EXPECT_GE(seen[i].due, seen[i - 1].now + 5);  // counted from the end of the last run
        }
    }
}

TEST(TimerThread, StandardTimerThread) {
    // Eight threads may race to make the first call, and every one of them must get the same
    // instance.
    std::vector<std::future<TimerThread*>> callers;
    for (int i = 0; i < 8; ++i)
        callers.push_back(
            std::async(std::launch::async, [] { return &TimerThread::getStandardTimerThread(); }));
    TimerThread* standard = &TimerThread::getStandardTimerThread();
    for (auto& c : callers) EXPECT_EQ(c.get(), standard);
    EXPECT_EQ(TimerThread::m_standardTimerThread.load(), standard);

    FireLog log;
    std::atomic<bool> ended{false};
    std::atomic<int> lateCalls{0};
    RecordingAction periodic(log, 1, 1, [&](RecordingAction&) {
        if (ended) ++lateCalls;
    });
    standard->addAction(&periodic);
    log.waitFor(3);
    TimerThread::staticEnd();
    ended = true;
    EXPECT_EQ(TimerThread::m_standardTimerThread.load(), nullptr);
    TimerThread::staticEnd();  // nothing left to end

    RecordingAction once(log, 2, 0);
    TimerThread& fresh = TimerThread::getStandardTimerThread();
    // Taken before the action is added, as it may fire at once. The log already holds the periodic
    // firings, so waiting for one more entry finds id 2 at the back.
    const std::size_t before = log.count();
    fresh.addAction(&once);
    EXPECT_EQ(log.waitFor(before + 1).back(), 2);
    EXPECT_EQ(lateCalls.load(), 0);
    // Ends the shared thread while the action and the log it refers to still exist.
    TimerThread::staticEnd();
}

}  // namespace
