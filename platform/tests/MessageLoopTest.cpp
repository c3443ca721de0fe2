/*
 * Drives the message loop through a real window: a test posts messages, lets MessageLoop::Run or a
 * local pump deliver them, and compares a log of what filters, window and idle handlers saw with
 * the expected order. The window's part is a lambda set as its handler, which returns true for a
 * message it deals with itself. A handler also ends the loop by posting a quit, and Run returns
 * the quit's code. The later tests add worker threads that set a wait event, call over to the UI
 * thread or post owned records, while the test's own thread keeps pumping.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/IdleHandler.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageFilter.h"
#include "platform/windows/MessageLoop.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/PostedRecord.h"
#include "platform/core/Styles.h"
#include "platform/windows/UiCall.h"
#include "platform/windows/UiWaitEvent.h"

namespace plat {
namespace {

using test::RecordingWindow;

constexpr MsgId kPing = WM_USER + 1;
constexpr MsgId kInput = WM_USER + 2;
// A loop that never ends would hang the whole test program; this ends it with a code no test expects.
constexpr int32_t kWatchdogCode = -99;

// One event log shared by windows, filters and idle handlers, to check their order.
using Trace = std::vector<std::string>;

class TracingFilter : public MessageFilter {
public:
    // The trace is held by reference and must outlive the filter. An eatsKey of 0 matches neither
    // of the keys posted here, so such a filter only watches.
    TracingFilter(std::string name, Trace& trace, uint32_t eatsKey)
        : m_name(std::move(name)), m_trace(trace), m_eats(eatsKey) {}
    bool PreTranslateMessage(Msg& msg) override {
        if (msg.message != WM_KEYDOWN) {
            return false;
        }
        m_trace.push_back(m_name + ":" + std::to_string(msg.wParam));
        // True swallows the key: the window gets no WM_KEYDOWN for it.
        return msg.wParam == m_eats;
    }

private:
    std::string m_name;
    Trace& m_trace;
    uint32_t m_eats;
};

// Hands each idle call its running number, so one callback can act differently on the first call
// and on later ones.
class CountingIdle : public IdleHandler {
public:
    explicit CountingIdle(std::function<void(int)> onIdle) : m_onIdle(std::move(onIdle)) {}
    bool OnIdle() override {
        // Counted before the callback runs, so the first call is number 1.
        m_onIdle(++calls);
        return false;
    }
    int calls = 0;

private:
    std::function<void(int)> m_onIdle;
};

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty parent handle makes this a top-level window, independent of any host window.
        ASSERT_TRUE(window.Create(Hwnd(), {0, 0, 100, 60}, u"", WS_POPUP | WS_VISIBLE));
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { PostQuitMessage(kWatchdogCode); });
        // Ten seconds is far more than a test needs. If it runs out, Run returns -99 and the
        // comparison with the expected code fails.
        watchdog.start(10000);
    }
    void TearDown() override {
        // Stopped first, so that it can't post a new quit after the queue has been cleaned.
        watchdog.stop();
        DestroyWindow(window.GetHwnd());
        // Leaves no quit behind for the next test.
        Msg msg;
        // Ends either on an empty queue or on having taken a quit; messages ahead of the quit are
        // still dispatched.
        while (PeekMessage(msg, PM_REMOVE) && msg.message != WM_QUIT) {
            DispatchMessage(msg);
        }
        test::Drain();
    }
    Hwnd Win() const { return window.GetHwnd(); }

    RecordingWindow window;
    MessageLoop loop;
    // Ends a loop that would otherwise never end, only within its own test.
    QTimer watchdog;
};

TEST_F(MessageLoopTest, FiltersSeeKeysBeforeTheWindowLastRegisteredFirst) {
    Trace trace;
    TracingFilter first("first", trace, VK_F2);
    TracingFilter second("second", trace, 0);
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    // The refused second registration must also leave no trace: below, each key shows up once per
    // filter.
    EXPECT_FALSE(loop.AddMessageFilter(&first)) << "registered once";
    window.handler = [&](MsgId msg, WParam wParam, LParam, LResult&) {
        if (msg == WM_KEYDOWN) {
            trace.push_back("window:" + std::to_string(wParam));
        }
        if (msg == kPing) {
            // Posted last, so both keys have passed through the filters before the loop is told to
            // end.
            PostQuitMessage(3);
        }
        return false;
    };

    PostMessage(Win(), WM_KEYDOWN, VK_F2, 0);
    PostMessage(Win(), WM_KEYDOWN, VK_F3, 0);
    PostMessage(Win(), kPing);
    EXPECT_EQ(loop.Run(), 3);

    const std::string f2 = std::to_string(VK_F2);
    const std::string f3 = std::to_string(VK_F3);
    // F2 passes "second" and is eaten by "first", so no window entry follows it. F3 passes both
    // and reaches the window.
    EXPECT_EQ(trace, (Trace{"second:" + f2, "first:" + f2, "second:" + f3, "first:" + f3, "window:" + f3}));

    EXPECT_TRUE(loop.RemoveMessageFilter(&second));
    EXPECT_FALSE(loop.RemoveMessageFilter(&second));
    // Given to the loop directly, without the queue. Only "first" is left, and it eats F2, hence
    // true.
    Msg key{Win(), WM_KEYDOWN, VK_F2, 0};
    EXPECT_TRUE(loop.PreTranslateMessage(key));
}

TEST_F(MessageLoopTest, IdleRunsOnceAfterABurstAndAgainOnlyAfterNewInput) {
    Trace trace;
    // The first call creates work that must not lead to another idle call; the second one ends the
    // loop.
    CountingIdle idle([&](int call) {
        trace.push_back("idle");
        if (call == 1) {
            // Mouse moves and paints are no input for idle processing.
            PostMessage(Win(), WM_MOUSEMOVE);
            InvalidateRect(Win(), nullptr, false);
        } else {
            PostQuitMessage(0);
        }
    });
    loop.AddIdleHandler(&idle);
    window.handler = [&](MsgId msg, WParam, LParam, LResult&) {
        switch (msg) {
            case kPing:
                trace.push_back("ping");
                break;
            case WM_MOUSEMOVE:
                trace.push_back("move");
                // Fires only once the loop waits with an empty queue, where a second idle call would
                // already have happened.
                QTimer::singleShot(0, QCoreApplication::instance(), [this] { PostMessage(Win(), kInput); });
                break;
            case WM_PAINT:
                trace.push_back("paint");
                // Marks the window as painted. The log expects a single paint for the one
                // invalidation.
                ValidateRect(Win(), nullptr);
                return true;
            case kInput:
                trace.push_back("input");
                break;
            default:
                break;
        }
        return false;
    };
    // Delivers what creating the window left pending, such as its first paint, which the handler
    // would otherwise log among the expected entries.
    test::Drain();
    trace.clear();

    for (int i = 0; i < 3; ++i) {
        PostMessage(Win(), kPing);
    }
    EXPECT_EQ(loop.Run(), 0);
    // Three pings give one idle call, not three. Move and paint follow with no idle after them;
    // the input brings the second call, which quits with 0.
    EXPECT_EQ(trace, (Trace{"ping", "ping", "ping", "idle", "move", "paint", "input", "idle"}));
}

TEST_F(MessageLoopTest, LocalPumpPostsTheQuitItTakesAgain) {
    Trace trace;
    bool pumpSawQuit = false;
    window.handler = [&](MsgId msg, WParam, LParam, LResult&) {
        if (msg == kPing) {
            trace.push_back("ping");
            PostMessage(Win(), kInput);
            PostQuitMessage(5);
            // Posted after the quit and still delivered before it.
            PostMessage(Win(), kInput);
            // A quit comes due only once the queue is empty, so the pump delivers both inputs first.
            pumpSawQuit = !PumpPendingMessages();
            trace.push_back("pumped");
        } else if (msg == kInput) {
            trace.push_back("input");
        }
        return false;
    };
    PostMessage(Win(), kPing);
    // The pump inside the handler has already taken the quit, so Run can return 5 only because the
    // pump posted it again.
    EXPECT_EQ(loop.Run(), 5);
    EXPECT_TRUE(pumpSawQuit);
    EXPECT_EQ(trace, (Trace{"ping", "input", "input", "pumped"}));
}

TEST_F(MessageLoopTest, PeekWithoutRemovalLeavesTheMessage) {
    PostMessage(Win(), kPing, 7);
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, PM_NOREMOVE));
    EXPECT_EQ(msg.message, kPing);
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    // One post gives one message: the look without removal added no second copy.
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));

    PostQuitMessage(9);
    ASSERT_TRUE(PeekMessage(msg, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // GetMessage returns 0 for a quit and puts the exit code into wParam. It also takes the quit,
    // which the peek before had left pending.
    EXPECT_EQ(GetMessage(msg), 0) << "the quit was still pending";
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessageLoopTest, WaitOnAWorkersEventKeepsPainting) {
    // Atomic because the handler counts on the UI thread while the worker reads.
    std::atomic<int> paints{0};
    window.handler = [&](MsgId msg, WParam, LParam, LResult&) {
        if (msg == WM_PAINT) {
            ++paints;
            ValidateRect(Win(), nullptr);
            return true;
        }
        return false;
    };
    test::Drain();
    // Paints from creating the window don't count; only the invalidation below may release the
    // worker.
    paints = 0;
    InvalidateRect(Win(), nullptr, false);

    UiWaitEvent event;
    // The worker sets the event only once the waiting thread has painted.
    std::thread worker([&] {
        // The limit of 5000 sleeps lets the worker end even if no paint comes. The event then
        // stays unset, the wait fails at its timeout, and join still returns.
        for (int i = 0; i < 5000 && paints.load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (paints.load() > 0) {
            event.Set();
        }
    });
    EXPECT_TRUE(WaitPumping(event, 10000));
    worker.join();
    EXPECT_EQ(paints.load(), 1);
}

TEST_F(MessageLoopTest, WaitEndsAtItsDeadlineWhenNobodySets) {
    UiWaitEvent event;
    EXPECT_FALSE(WaitPumping(event, 20));
}

TEST_F(MessageLoopTest, WorkerCallsTheUiThreadAndGetsTheResult) {
    window.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult& result) {
        if (msg == kPing) {
            // Windows answer sends only on their own thread.
            result = MessageQueue::IsUiThread() ? LResult(wParam) * lParam : -1;
            return true;
        }
        return false;
    };
    UiWaitEvent finished;
    std::optional<LResult> answer;
    std::thread worker([&] {
        // The worker needs the UI thread to run this call, so the test must pump while it waits. A
        // plain join here would leave both threads waiting for each other. The answer is stored
        // before the event is set.
        answer = CallOnUiThread([&] { return SendMessage(Win(), kPing, 6, 7); });
        finished.Set();
    });
    EXPECT_TRUE(WaitPumping(finished, 10000));
    worker.join();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 42);
    EXPECT_EQ(CallOnUiThread([] { return 1; }), 1) << "on the UI thread it runs at once";
}

// Counts its living instances, so a leaked or doubly freed record shows as a count other than 0.
// The count is atomic because records are made on the worker and may be freed on the UI thread.
struct Record {
    explicit Record(int v) : value(v) { ++alive; }
    ~Record() { --alive; }
    int value;
    static inline std::atomic<int> alive{0};
};

TEST_F(MessageLoopTest, PostedRecordsAreFreedWhenNotTakenOrTheirWindowIsGone) {
    std::vector<int> taken;
    RecordingWindow doomed;
    ASSERT_TRUE(doomed.Create(Hwnd(), {0, 0, 10, 10}));
    window.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult&) {
        if (msg == kPing && wParam == 1) {
            // Taking the record makes this block its owner, and it is freed when the block ends.
            if (auto record = PostedRecord::Take<Record>(Win(), msg, lParam)) {
                taken.push_back(record->value);
            }
        }
        return false;
    };
    std::thread worker([&] {
        PostedRecord::Post(Win(), kPing, 1, std::make_unique<Record>(1));  // taken by its handler
        PostedRecord::Post(Win(), kPing, 0, std::make_unique<Record>(2));  // left by its handler
        PostedRecord::Post(doomed.GetHwnd(), kPing, 1, std::make_unique<Record>(3));
        PostedRecord::Post(Hwnd(), kPing, 1, std::make_unique<Record>(4));  // refused
    });
    worker.join();
    // Nothing has been delivered yet: records 1, 2 and 3 wait in the queue, while the refused
    // record 4 is already freed.
    EXPECT_EQ(Record::alive.load(), 3);
    // Destroyed before the queue is drained, so the message with record 3 no longer has a window
    // to go to.
    DestroyWindow(doomed.GetHwnd());
    test::Drain();
    EXPECT_EQ(taken, std::vector<int>{1});
    EXPECT_EQ(Record::alive.load(), 0);
    EXPECT_EQ(PostedRecord::Pending(), 0u);
}

}  // namespace
}  // namespace plat
