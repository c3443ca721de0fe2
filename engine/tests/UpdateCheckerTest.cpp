/*
 * Drives the update checker with hooks that log one letter each, so one string comparison shows
 * both the order of the calls and the absence of others. Hooks run on the checker's thread, which
 * is why the log has a lock and tests wait for a count instead of sleeping. The log's text and
 * counter are read without that lock at the end, which relies on Stop having ended the hook calls.
 */
#include "engine/internal/UpdateChecker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

using namespace vuna;

namespace {

// Logs the hooks in the order they ran.
struct Log {
    std::mutex lock;
    std::condition_variable cv;
    std::string text;
    int checks = 0;
    void Add(char c) {
        std::lock_guard<std::mutex> g(lock);
        // How many checks run depends on timing, so they are only counted; the text stays exact
        // enough to compare.
        if (c == 'k')
            ++checks;
        else
            text.push_back(c);
        cv.notify_all();
    }
    bool WaitChecks(int n) {
        std::unique_lock<std::mutex> g(lock);
        // The limit turns a check that never comes into a failed test instead of a hang.
        return cv.wait_for(g, std::chrono::seconds(20), [&] { return checks >= n; });
    }
    UpdateChecker::Hooks Hooks() {
        UpdateChecker::Hooks h;
        h.started = [this] { Add('s'); };
        h.ended = [this] { Add('e'); };
        h.check = [this] { Add('k'); };
        h.connect = [this] { Add('c'); };
        h.disconnect = [this] { Add('d'); };
        h.stop = [this] { Add('x'); };
        return h;
    }
};

}  // namespace

TEST(UpdateChecker, CommandsRunInOrderAndNoneAfterStop) {
    Log log;
    UpdateChecker checker;
    checker.Start(log.Hooks(), -1, true);
    EXPECT_EQ(checker.PostCommand(eAsyncCommand_connect, false), 0);
    // Waiting for this second command also covers the first, since commands run in the order
    // posted.
    EXPECT_EQ(checker.PostCommand(eAsyncCommand_disconnect, true), 0);
    checker.Stop();
    EXPECT_EQ(checker.PostCommand(eAsyncCommand_connect, true), -1);  // denied, does not hang
    EXPECT_EQ(log.text, "scdxe");
    EXPECT_EQ(log.checks, 0);  // no interval, not woken
}

TEST(UpdateChecker, ChecksPeriodicallyAndWhenWoken) {
    Log log;
    UpdateChecker checker;
    checker.Start(log.Hooks(), 1, true);
    ASSERT_TRUE(log.WaitChecks(3));  // the interval alone
    // With the interval off, the wait below depends on its own wake-up.
    checker.SetInterval(-1);
    EXPECT_TRUE(checker.WakeAndWaitForCheck(20000));
    checker.Wake();
    checker.PostCommand(eAsyncCommand_check, true);  // a check as a command, too
    checker.Stop();
}

TEST(UpdateChecker, WithoutCheckingOnlyCommandsCount) {
    Log log;
    UpdateChecker checker;
    checker.Start(log.Hooks(), 1, false);
    checker.Wake();
    EXPECT_FALSE(checker.WakeAndWaitForCheck(50));
    checker.PostCommand(eAsyncCommand_connect, true);
    checker.Stop();
    EXPECT_EQ(log.checks, 0);
    EXPECT_EQ(log.text, "scxe");
}

TEST(UpdateChecker, StopReleasesCommandsQueuedBehindIt) {
    Log log;
    std::mutex gate;
    std::unique_lock<std::mutex> hold(gate);
    auto hooks = log.Hooks();
    hooks.connect = [&] {
        std::lock_guard<std::mutex> wait(gate);
        log.Add('c');
    };
    UpdateChecker checker;
    checker.Start(hooks, -1, true);
    checker.PostCommand(eAsyncCommand_connect, false);  // holds the thread
    checker.PostCommand(eAsyncCommand_stopAndExit, false);
    // Starts above 0, so the expectation holds only if PostCommand has returned a result.
    std::int32_t result = 1;
    std::thread late([&] { result = checker.PostCommand(eAsyncCommand_disconnect, true); });
    hold.unlock();
    late.join();
    // Which of the two comes back depends on whether the late post arrives before or after the
    // thread has handled the stop command.
    EXPECT_LE(result, 0);  // released (0) or denied (-1), never run
    checker.Stop();
    EXPECT_EQ(log.text.find('d'), std::string::npos);
}

TEST(UpdateChecker, AShorterIntervalCountsAtOnce) {
    Log log;
    UpdateChecker checker;
    checker.Start(log.Hooks(), 3600000, true);
    checker.SetInterval(1);
    EXPECT_TRUE(log.WaitChecks(2));  // not an hour later
    checker.Stop();
}
