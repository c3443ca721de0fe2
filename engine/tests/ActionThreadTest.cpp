#include "engine/internal/ActionThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "orvik/ThreadPool.h"

using namespace vuna;

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

// Records the actions the thread ran. An action named in holdCode waits until released (or,
// when cancellable, until cancelled), so tests can act while it runs.
class Recorder {
public:
    explicit Recorder(ActionThread& thread) : m_thread(thread) {}

    void Run(std::int32_t code) {
        std::unique_lock<std::mutex> g(m_lock);
        bool canceled = false;
        if (code == holdCode) {
            ++m_entered;
            m_cv.notify_all();
            const auto until = std::chrono::steady_clock::now() + kDeadline;
            while (!m_released && std::chrono::steady_clock::now() < until) {
                if (ActionThread::IsCancellable(code) && m_thread.IsCanceled()) {
                    canceled = true;
                    break;
                }
                m_cv.wait_for(g, std::chrono::milliseconds(2));
            }
        }
        m_ran.push_back({code, canceled});
        m_cv.notify_all();
    }
    bool WaitEntered(int n = 1) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_for(g, kDeadline, [&] { return m_entered >= n; });
    }
    bool WaitRan(std::size_t n) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_for(g, kDeadline, [&] { return m_ran.size() >= n; });
    }
    void Release() {
        std::lock_guard<std::mutex> g(m_lock);
        m_released = true;
        m_cv.notify_all();
    }
    std::vector<std::pair<std::int32_t, bool>> Ran() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_ran;
    }

    std::atomic<std::int32_t> holdCode{eAsyncAction_none};

private:
    ActionThread& m_thread;
    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_entered = 0;
    bool m_released = false;
    std::vector<std::pair<std::int32_t, bool>> m_ran;  // code, saw the cancel flag
};

struct Fixture {
    ActionThread thread;
    Recorder recorder{thread};
    Fixture(std::int32_t hold) {
        recorder.holdCode = hold;
        thread.Start([this](std::int32_t code, Orvik::ThreadPool&) { recorder.Run(code); }, 2, u"test");
    }
};

using Ran = std::vector<std::pair<std::int32_t, bool>>;

}  // namespace

TEST(ActionThread, QueuedTwiceRunsOnce) {
    Fixture f(eAsyncAction_init);
    f.thread.QueueAction(eAsyncAction_init);
    ASSERT_TRUE(f.recorder.WaitEntered());
    f.thread.QueueAction(eAsyncAction_lines);
    f.thread.QueueAction(eAsyncAction_lines, true);  // already queued: does not wait either
    f.recorder.Release();
    ASSERT_TRUE(f.recorder.WaitRan(2));
    f.thread.QueueAction(eAsyncAction_append, true);
    EXPECT_EQ(f.recorder.Ran(),
              (Ran{{eAsyncAction_init, false}, {eAsyncAction_lines, false}, {eAsyncAction_append, false}}));
    EXPECT_EQ(f.thread.RunningAction(), eAsyncAction_none);
}

TEST(ActionThread, FindCancelsLinesAndLinesResumeAfterIt) {
    Fixture f(eAsyncAction_lines);
    f.thread.QueueAction(eAsyncAction_lines);
    ASSERT_TRUE(f.recorder.WaitEntered());
    f.thread.QueueAction(eAsyncAction_clear);
    f.recorder.holdCode = eAsyncAction_none;  // the resumed run goes through
    f.thread.QueueAction(eAsyncAction_find, true);
    // clear was dropped with the queue
    EXPECT_EQ(f.recorder.Ran(),
              (Ran{{eAsyncAction_lines, true}, {eAsyncAction_find, false}, {eAsyncAction_lines, false}}));
}

TEST(ActionThread, CancelWaitsForTheRunningActionOnly) {
    struct Case {
        eAsyncAction running;
        bool cancelled;
    } cases[] = {{eAsyncAction_lines, true},
                 {eAsyncAction_filter, true},
                 {eAsyncAction_init, false},
                 {eAsyncAction_append, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running);
        Fixture f(c.running);
        f.thread.CancelAction(eCancelReason_MakeRoom);  // nothing runs: returns at once
        f.thread.QueueAction(c.running);
        ASSERT_TRUE(f.recorder.WaitEntered());
        f.thread.QueueAction(eAsyncAction_clear);
        if (!c.cancelled) {
            // A non-cancellable action ends by itself; release it from another thread.
            std::thread releaser([&] {
                const auto until = std::chrono::steady_clock::now() + kDeadline;
                while (f.thread.QueuedActions() > 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                f.recorder.Release();
            });
            f.thread.CancelAction(eCancelReason_MakeRoom);
            releaser.join();
        } else {
            f.thread.CancelAction(eCancelReason_MakeRoom);
        }
        // Returned only after the action ended; the queued clear was dropped.
        ASSERT_EQ(f.recorder.Ran().size(), 1u);
        EXPECT_EQ(f.recorder.Ran()[0], std::make_pair(std::int32_t{c.running}, c.cancelled));
        f.thread.QueueAction(eAsyncAction_append, true);
        EXPECT_EQ(f.recorder.Ran().back().first, eAsyncAction_append);
    }
}

TEST(ActionThread, StopDuringLongActionCancelsItAndDropsTheQueue) {
    Fixture f(eAsyncAction_lines);
    f.thread.QueueAction(eAsyncAction_lines);
    ASSERT_TRUE(f.recorder.WaitEntered());
    f.thread.QueueAction(eAsyncAction_append);
    f.thread.Stop();
    EXPECT_FALSE(f.thread.IsRunning());
    EXPECT_EQ(f.recorder.Ran(), (Ran{{eAsyncAction_lines, true}}));
    f.thread.QueueAction(eAsyncAction_lines, true);  // after the stop: ignored, no hang
    f.thread.Stop();
}

TEST(ActionThread, WaitUntilIdleCancelsAndWaits) {
    Fixture f(eAsyncAction_lines);
    f.thread.QueueAction(eAsyncAction_lines);
    ASSERT_TRUE(f.recorder.WaitEntered());
    f.thread.WaitUntilIdle();
    EXPECT_EQ(f.recorder.Ran(), (Ran{{eAsyncAction_lines, true}}));
}

// Waiting for a filter: a running or queued line pass is cancelled or dropped, and told of;
// other work still ends first.
TEST(ActionThread, WaitUntilIdleWithoutLinePassLeavesThePassOut) {
    {
        Fixture f(eAsyncAction_lines);
        f.thread.QueueAction(eAsyncAction_lines);
        ASSERT_TRUE(f.recorder.WaitEntered());
        f.thread.QueueAction(eAsyncAction_append);
        EXPECT_TRUE(f.thread.WaitUntilIdleWithoutLinePass());
        EXPECT_EQ(f.recorder.Ran(), (Ran{{eAsyncAction_lines, true}, {eAsyncAction_append, false}}));
    }
    {
        // Queued behind a running action, the pass never starts.
        Fixture f(eAsyncAction_init);
        f.thread.QueueAction(eAsyncAction_init);
        ASSERT_TRUE(f.recorder.WaitEntered());
        f.thread.QueueAction(eAsyncAction_lines);
        std::thread releaser([&] {
            while (f.thread.QueuedActions() > 0) std::this_thread::yield();
            f.recorder.Release();
        });
        EXPECT_TRUE(f.thread.WaitUntilIdleWithoutLinePass());
        releaser.join();
        EXPECT_EQ(f.recorder.Ran(), (Ran{{eAsyncAction_init, false}}));
    }
    {
        Fixture f(eAsyncAction_none);
        f.thread.QueueAction(eAsyncAction_append, true);
        EXPECT_FALSE(f.thread.WaitUntilIdleWithoutLinePass());
        EXPECT_EQ(f.recorder.Ran(), (Ran{{eAsyncAction_append, false}}));
    }
}
