#include <functional>
#include <thread>

#include "ViewFixture.h"

namespace vuna::test {
namespace {

// Notifications of the line engine reach the view from a worker thread. The view's window exists
// but its line file is not opened, so nothing but the test notifies it.
class ViewNotificationTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        const std::string path = WriteLines("small.log", 10, NumberedLine);
        OpenView(path, NewEntry(path), false);
        TakePosted();
    }
    // Runs the notifications on a thread of their own, as the engine does.
    void FromWorker(const std::function<void()>& body) {
        std::thread worker(body);
        worker.join();
    }
    void Events(CLargeFileView& v, int n) {
        FromWorker([&v, n] {
            CallbackEvent e;
            e.kind = eCallbackEvent_AsyncActionProgress;
            e.action = eAsyncActionType_Find;
            for (int i = 0; i < n; ++i) v.OnEvent(e);
        });
    }
};

TEST_F(ViewNotificationTest, LinePositionUpdatesKeepOneMessageQueued) {
    FromWorker([this] {
        for (int i = 0; i < 1000; ++i) view->OnLinesAdded(i, 1);
    });
    std::vector<plat::Msg> posted = TakePosted();
    ASSERT_EQ(CountOf(posted, LinePositionUpdateMessageId()), 1u);
    // Handling it lets the next notification post again.
    for (const plat::Msg& m : posted) plat::DispatchMessage(m);
    FromWorker([this] { view->OnLinesAdded(1000, 1); });
    posted = TakePosted();
    EXPECT_EQ(CountOf(posted, LinePositionUpdateMessageId()), 1u);
    // Not yet handled: a further notification finds it waiting.
    FromWorker([this] { view->OnLinesAdded(1001, 1); });
    EXPECT_EQ(CountOf(TakePosted(), LinePositionUpdateMessageId()), 0u);
}

TEST_F(ViewNotificationTest, EveryEventPostsAndTheFirstMessageDrainsTheQueue) {
    Events(*view, 1000);
    const std::vector<plat::Msg> posted = TakePosted();
    ASSERT_EQ(CountOf(posted, OnEventMessageId()), 1000u);
    EXPECT_EQ(view->EventQueueSize(), 1000u);
    for (const plat::Msg& m : posted) {
        if (m.message == OnEventMessageId()) {
            plat::DispatchMessage(m);
            break;
        }
    }
    EXPECT_EQ(view->EventQueueSize(), 0u);
}

TEST_F(ViewNotificationTest, QueueGrowsFrom128ByDoubling) {
    struct Case {
        int events;
        size_t capacity;
    };
    const Case cases[] = {{1, 128}, {127, 128}, {1, 256}, {127, 256}, {1, 512}};
    for (const Case& c : cases) {
        Events(*view, c.events);
        EXPECT_EQ(view->EventQueueCapacity(), c.capacity) << view->EventQueueSize();
    }
    EXPECT_EQ(view->EventQueueSize(), 257u);
    TakePosted();
}

// Past the window's end nothing is queued or posted, whichever callback is called.
TEST_F(ViewNotificationTest, NotificationsAfterTheWindowEndedAreDropped) {
    const plat::Hwnd hwnd = view->GetHwnd();
    plat::DestroyWindow(hwnd);
    TakePosted();
    const std::function<void(CLargeFileView&)> notifications[] = {
        [](CLargeFileView& v) { v.OnEvent(CallbackEvent()); },
        [](CLargeFileView& v) { v.OnLinesAdded(0, 1); },
        [](CLargeFileView& v) { v.OnNotify(eFileNotify_Continued, 0); },
    };
    for (const auto& notify : notifications) {
        FromWorker([&] { notify(*view); });
        EXPECT_TRUE(TakePosted().empty());
        EXPECT_EQ(view->EventQueueSize(), 0u);
    }
}

TEST_F(ViewNotificationTest, DialogCodeAndCloseLeaveTheWindow) {
    const plat::Hwnd hwnd = view->GetHwnd();
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_GETDLGCODE, 0, 0), 0x81);
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0), 0);
    plat::test::Drain();
    EXPECT_TRUE(plat::IsWindow(hwnd));
}

}  // namespace
}  // namespace vuna::test
