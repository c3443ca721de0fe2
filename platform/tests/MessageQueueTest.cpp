/*
 * Checks the rules by which messages reach a window. Posts may come from any thread and wait until
 * the UI thread delivers them, in the order each thread posted them; sends run the handler at once
 * and work only on the windows' own thread. A handle whose window is gone reaches nobody, even
 * when a new window has taken its slot. The tests read the log of a RecordingWindow, mostly before
 * and after test::Drain, which delivers what is waiting. Registered message names are tested apart
 * from windows.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <array>
#include <map>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"

namespace plat {
namespace {

using test::RecordingWindow;

// Builds names such as "Queue::Event7". The number's digits are ASCII, so widening them one by one
// is enough.
std::u16string Name(int i) {
    std::u16string name = u"Queue::Event";
    for (char c : std::to_string(i)) {
        name += char16_t(c);
    }
    return name;
}

TEST(RegisterWindowMessage, SameNameSameIdOnEveryThread) {
    constexpr int kNames = 200;
    // Both threads register the same names, one forwards and one backwards, at the same time.
    std::array<std::vector<MsgId>, 2> ids;
    std::thread forwards([&] {
        for (int i = 0; i < kNames; ++i) {
            ids[0].push_back(RegisterWindowMessage(Name(i)));
        }
    });
    std::thread backwards([&] {
        // Sized beforehand because this thread fills it from the end; index i then means the same
        // name in both vectors.
        ids[1].resize(kNames);
        for (int i = kNames - 1; i >= 0; --i) {
            ids[1][size_t(i)] = RegisterWindowMessage(Name(i));
        }
    });
    forwards.join();
    backwards.join();

    EXPECT_EQ(ids[0], ids[1]);
    std::map<MsgId, int> seen;
    for (int i = 0; i < kNames; ++i) {
        const MsgId id = ids[0][size_t(i)];
        // The range from 0xC000 to 0xFFFF is the one Windows sets aside for registered messages.
        EXPECT_GE(id, 0xC000u);
        EXPECT_LE(id, 0xFFFFu);
        // A failed insert means that an earlier name already has this id.
        EXPECT_TRUE(seen.emplace(id, i).second) << "two names share id " << id;
        EXPECT_EQ(RegisterWindowMessage(Name(i)), id) << "later calls on this thread";
    }
    EXPECT_EQ(RegisterWindowMessage(u"QUEUE::EVENT7"), ids[0][7]) << "names ignore ASCII case";
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

class MessageQueueTest : public test::ActiveWindowTest {
protected:
    Hwnd CreateChild(RecordingWindow& w) {
        return w.Create(Host(), {0, 0, 20, 20}, {}, WS_CHILD | WS_VISIBLE);
    }
};

TEST_F(MessageQueueTest, WorkerPostsArriveOnTheUiThreadInPostingOrder) {
    constexpr int kPerWorker = 500;
    constexpr MsgId kFromWorker = WM_APP + 1;
    RecordingWindow target;
    const Hwnd hwnd = CreateChild(target);
    ASSERT_TRUE(hwnd);

    QEventLoop loop;
    std::vector<std::pair<WParam, LParam>> received;
    bool offThread = false;
    target.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult&) {
        if (msg != kFromWorker) {
            return false;
        }
        // Stays true once set, so one delivery on a wrong thread is enough to fail the test. The
        // loop belongs to the thread that created it, the test's own.
        offThread = offThread || QThread::currentThread() != loop.thread();
        received.emplace_back(wParam, lParam);
        // Two workers with 500 messages each: the 1000th ends the loop.
        if (received.size() == 2 * kPerWorker) {
            loop.quit();
        }
        return true;
    };
    // Two workers post at once; each one's messages must keep their order.
    std::vector<std::thread> workers;
    for (LParam worker = 0; worker < 2; ++worker) {
        // Captured by value, since the loop variable changes and ends while the threads still run.
        workers.emplace_back([=] {
            for (int i = 0; i < kPerWorker; ++i) {
                PostMessage(hwnd, kFromWorker, WParam(i), worker);
            }
        });
    }
    // The event loop delivers them; the timer only ends a hung run.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    for (std::thread& t : workers) {
        // Joined before the checks: a failed ASSERT returns at once, and destroying a thread that
        // is still joinable ends the program.
        t.join();
    }

    EXPECT_FALSE(offThread);
    ASSERT_EQ(received.size(), size_t(2 * kPerWorker));
    // Holds the next number expected from each worker. The two may interleave freely: 0 from the
    // first, 0 from the second, then 1 from the first passes, but 1 before 0 from the same worker
    // fails.
    std::array<WParam, 2> next{0, 0};
    for (const auto& [seq, worker] : received) {
        EXPECT_EQ(seq, next[size_t(worker)]++) << "worker " << worker;
    }
}

TEST_F(MessageQueueTest, PostedMessagesOfADestroyedWindowAreDropped) {
    constexpr MsgId kLate = WM_APP + 2;
    RecordingWindow first;
    const Hwnd stale = CreateChild(first);
    ASSERT_TRUE(stale);
    // Joined at once, so this post is made before the window is destroyed. One message from each
    // kind of thread is then waiting for it.
    std::thread([stale] { PostMessage(stale, kLate, 1); }).join();
    PostMessage(stale, kLate, 2);
    ASSERT_TRUE(DestroyWindow(stale));

    // The next window takes the freed slot, under a new generation.
    RecordingWindow second;
    const Hwnd fresh = CreateChild(second);
    // Needed for the test to mean anything: only with the same slot could a message for the old
    // handle end up at the new window.
    ASSERT_EQ(fresh.Slot(), stale.Slot());
    EXPECT_NE(fresh, stale);
    PostMessage(stale, kLate, 3);
    // The answer is 0, as no handler runs.
    EXPECT_EQ(SendMessage(stale, kLate, 4), 0);
    test::Drain();

    EXPECT_EQ(first.Count(kLate), 0u);
    EXPECT_EQ(second.Count(kLate), 0u);
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_EQ(WindowFromHandle(stale), nullptr);
    EXPECT_FALSE(PostMessage({}, kLate));
}

TEST_F(MessageQueueTest, OtherThreadsReachWindowsOnlyByPosting) {
    RecordingWindow w;
    const Hwnd hwnd = CreateChild(w);
    test::Drain();
    // Creating the window has logged messages of its own, which would disturb the comparisons
    // below.
    w.log.clear();
    // A send from a worker is a programming error that debug builds report.
#ifdef NDEBUG
    const std::vector<std::pair<Hwnd, MsgId>> expectedReports;
#else
    const std::vector<std::pair<Hwnd, MsgId>> expectedReports{{hwnd, WM_USER}};
#endif
    std::mutex lock;
    std::vector<std::pair<Hwnd, MsgId>> reports;  // under lock
    SetWrongThreadSendHook([&](Hwnd to, MsgId msg) {
        std::lock_guard hold(lock);
        reports.emplace_back(to, msg);
    });
    // Apart from the last call, everything here must be refused with 0 or false and leave the
    // window as it was.
    std::thread([&] {
        EXPECT_EQ(SendMessage(hwnd, WM_USER), 0);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_FALSE(InvalidateRect(hwnd, nullptr, false));
        EXPECT_FALSE(SetTimer(hwnd, 1, 10));
        EXPECT_FALSE(DestroyWindow(hwnd));
        EXPECT_EQ(MessageQueue::ProcessPending(), 0u);
        EXPECT_TRUE(PostMessage(hwnd, WM_USER + 1));
    }).join();
    // The hook refers to locals of this test, so it has to be removed before they go out of scope.
    SetWrongThreadSendHook({});
    EXPECT_EQ(reports, expectedReports);
    // The worker's post is accepted but still waiting; it shows up only after the drain.
    EXPECT_TRUE(w.log.empty());
    test::Drain();
    EXPECT_EQ(w.Ids(), std::vector<MsgId>{WM_USER + 1});
    EXPECT_TRUE(IsWindow(hwnd));
    SendMessage(hwnd, WM_USER);
    EXPECT_EQ(reports, expectedReports) << "the windows' own thread sends freely";
}

TEST_F(MessageQueueTest, SendIsSynchronousAndPostWaitsForTheLoop) {
    constexpr MsgId kPosted = WM_APP + 3;
    constexpr MsgId kSent = WM_APP + 4;
    RecordingWindow w;
    const Hwnd hwnd = CreateChild(w);
    // A handler that sends to itself while a post is waiting: the send comes back at once, the post
    // only after the handler returned.
    w.handler = [&](MsgId msg, WParam, LParam, LResult& result) {
        if (msg == kPosted) {
            // The nested send has its answer, 41, before this line goes on, which makes the result
            // 42.
            result = SendMessage(hwnd, kSent) + 1;
            return true;
        }
        if (msg == kSent) {
            result = 41;
            return true;
        }
        return false;
    };
    test::Drain();
    w.log.clear();
    PostMessage(hwnd, kPosted);
    // The second post is already waiting while the first one's handler sends. If a send let posts
    // through, the log would show two kPosted in a row.
    PostMessage(hwnd, kPosted);
    EXPECT_EQ(w.Count(kPosted), 0u);
    test::Drain();
    const std::vector<MsgId> want{kPosted, kSent, kPosted, kSent};
    EXPECT_EQ(w.Ids(), want);
}

// A record travels by address: the receiver reads and fills the caller's own record, also when it
// hands the record on to another window before it answers (as notifications are reflected).
TEST_F(MessageQueueTest, SentRecordsAreTheCallersOwn) {
    constexpr MsgId kQuery = WM_APP + 5;
    struct Query {
        int32_t in = 0;
        int32_t out = 0;
    };
    RecordingWindow inner;
    RecordingWindow outer;
    const Hwnd innerHwnd = CreateChild(inner);
    const Hwnd outerHwnd = CreateChild(outer);
    inner.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult& result) {
        Query* query = UnpackPointer<Query>(lParam);
        const char16_t* label = UnpackPointer<const char16_t>(wParam);
        // The two pointers are unpacked for every message but mean something only for kQuery, so
        // nothing is read through them before this check.
        if (msg != kQuery || !query || !label) {
            return false;
        }
        query->out = query->in * 2;
        result = LResult(std::u16string_view(label).size());
        return true;
    };
    outer.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult& result) {
        if (msg != kQuery) {
            return false;
        }
        Query* query = UnpackPointer<Query>(lParam);
        // Passes on the very record it received, not a copy. The inner window answers 5, the
        // length of "five!", and 100 is added on the way back.
        result = SendRecord(innerHwnd, kQuery, wParam, *query) + 100;
        // Runs after the inner window has written 21 * 2 = 42, so the caller finds 43.
        query->out += 1;
        return true;
    };
    test::Drain();

    Query query{21, 0};
    EXPECT_EQ(SendRecord(outerHwnd, kQuery, PackPointer<WParam>(u"five!"), query), 105);
    EXPECT_EQ(query.in, 21);
    EXPECT_EQ(query.out, 43) << "both windows wrote into the caller's record";
    ASSERT_EQ(inner.Count(kQuery), 1u);
    // The inner window got the address of the test's own variable, although the message went
    // through the outer window.
    EXPECT_EQ(inner.Only(kQuery)[0].lParam, PackPointer(&query));
}

}  // namespace
}  // namespace plat
