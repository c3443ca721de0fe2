#include "platform/windows/FdWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/UiWaitEvent.h"

namespace plat {
namespace {

class FdWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK), 0);
        ASSERT_TRUE(m_window.Create({}, {0, 0, 1, 1}, u"fd watch", WS_POPUP));
    }
    void TearDown() override {
        DestroyWindow(m_window.GetHwnd());
        close(m_pipe[0]);
        close(m_pipe[1]);
    }
    // Runs the loop until the window has n of the messages, or a few seconds have passed.
    size_t PumpFor(size_t n) {
        for (int i = 0; i < 400 && m_window.Count(m_message) < n; ++i) {
            UiWaitEvent never;
            WaitPumping(never, 5);
        }
        return m_window.Count(m_message);
    }
    // A few rounds of the loop, for what must not come.
    size_t PumpRounds(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            UiWaitEvent never;
            WaitPumping(never, 2);
        }
        return m_window.Count(m_message);
    }

    int m_pipe[2] = {-1, -1};
    test::RecordingWindow m_window;
    MsgId m_message = RegisterWindowMessage(u"FdWatchTest::Ready");
};

TEST_F(FdWatchTest, PostsOncePerArmingWhileTheDescriptorStaysReady) {
    FdWatch watch(m_pipe[0], m_window.GetHwnd(), m_message);
    ASSERT_EQ(write(m_pipe[1], "x", 1), 1);
    EXPECT_EQ(PumpRounds(10), 0u) << "not armed yet";
    watch.Rearm(false);
    ASSERT_EQ(PumpFor(1), 1u);
    EXPECT_EQ(m_window.Only(m_message)[0].wParam, WParam(m_pipe[0]));
    // Still readable: nothing more until the handler has taken its turn and rearms.
    EXPECT_EQ(PumpRounds(20), 1u);
    watch.Rearm(false);
    EXPECT_EQ(PumpFor(2), 2u);
    watch.Pause();
    EXPECT_EQ(PumpRounds(10), 2u);
}

TEST_F(FdWatchTest, WaitsForWritingOnlyWhenAsked) {
    // The write end of an empty pipe can always be written.
    FdWatch watch(m_pipe[1], m_window.GetHwnd(), m_message);
    watch.Rearm(false);
    EXPECT_EQ(PumpRounds(10), 0u);
    watch.Rearm(true);
    EXPECT_EQ(PumpFor(1), 1u);
}

}  // namespace
}  // namespace plat
