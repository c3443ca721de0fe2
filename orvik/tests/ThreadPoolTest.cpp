/*
 * Exercises events, the worker thread class and the thread pool, mostly by holding packages at a
 * gate so that the number of running and queued ones is known, not guessed. A TestPackage records
 * what it sees in a Probe, signals that it has started and then waits at its gate if it has one. A
 * typical test waits for that signal, checks the pool while the package is held, opens the gate,
 * calls waitForFinished and reads the Probe. Gates and probes must outlive the packages that use
 * them, so they are declared before the pool.
 */
#include "orvik/ThreadPool.h"

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestSupport.h"
#include "orvik/EventEx.h"
#include "orvik/OrvikThread.h"
#include "orvik/ThreadId.h"
#include "orvik/TimerAction.h"
#include "orvik/TimerThread.h"
#include "orvik/WorkPackage.h"

using namespace std::chrono_literals;
using Orvik::ThreadPool;
using Orvik::WorkPackage;
using orvik_test::lineAbout;
using orvik_test::LogCapture;

namespace {

// ---- EventEx and OrvikThread ----

TEST(EventEx, ManualAndAutoReset) {
    struct Case {
        bool manual;
        bool initial;
        // A manual event stays signalled until reset, while an automatic one is used up by the
        // first wait that succeeds. So an automatic event created as set gives true, then false.
        bool firstWait, secondWait;  // two waits of 0 ms right after creation
        bool afterSet1, afterSet2;   // the same after set()
    };
    const Case cases[] = {
        {true, true, true, true, true, true},
        {true, false, false, false, true, true},
        {false, true, true, false, true, false},
        {false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
        EventEx e(c.manual, c.initial);
        EXPECT_EQ(e.wait(0), c.firstWait);
        EXPECT_EQ(e.wait(0), c.secondWait);
        EXPECT_EQ(e.set(), 0);
        EXPECT_EQ(e.wait(0), c.afterSet1);
        EXPECT_EQ(e.wait(0), c.afterSet2);
        EXPECT_EQ(e.reset(), 0);
        EXPECT_FALSE(e.wait(0));
    }
}

TEST(EventEx, WithoutEventOperationsFail) {
    // An event object without an event reports EBADF as a return value instead of throwing.
    // Closing an event puts it into the same state.
    EventEx none;
    EXPECT_EQ(none.set(), EBADF);
    EXPECT_EQ(none.reset(), EBADF);
    EXPECT_EQ(none.close(), EBADF);
    EXPECT_FALSE(none.wait(0));
    EventEx e(true, true);
    EXPECT_EQ(e.close(), 0);
    EXPECT_EQ(e.close(), EBADF);
    EventEx* both[] = {&none, &e};
    // Even with a timeout of 0, unusable events give a failure and not a timeout, so a caller can
    // tell the two apart.
    EXPECT_EQ(EventEx::waitAny(both, 2, 0), EventEx::kWaitFailed);
}

TEST(EventEx, WaitAnyGivesTheFirstSignalledAndTimesOut) {
    EventEx a(false, false), b(false, false);
    EventEx* both[] = {&a, &b};
    // Both events reset themselves. The first wait may take only the signal of a; if it took both,
    // the second would time out instead of giving 1.
    a.set();
    b.set();
    EXPECT_EQ(EventEx::waitAny(both, 2, 0), 0);
    EXPECT_EQ(EventEx::waitAny(both, 2, 0), 1);
    EXPECT_EQ(EventEx::waitAny(both, 2, 10), EventEx::kWaitTimeout);

    // A set from another thread wakes a waiter blocked on both.
    auto waiter = std::async(std::launch::async, [&] { return EventEx::waitAny(both, 2); });
    // It does not matter whether the waiter is blocked yet: the signal stays until a wait takes
    // it.
    b.set();
    EXPECT_EQ(waiter.get(), 1);
}

TEST(EventEx, TraceFlagWritesFireFrom) {
    LogCapture log;
    EventEx e(true, false);
    e.set();
    EXPECT_FALSE(log.contains("Fire from"));
    e.setTrace(true);
    e.set();
    EXPECT_TRUE(log.contains(Orvik::toUtf8(Orvik::format(u"Fire from %X", Orvik::currentThreadId()))));
}

// run() blocks on a gate so that stop and wake can both be signalled while it is busy.
class GatedThread : public OrvikThread {
public:
    // The events are members and so are ready before this body starts the thread that uses them.
    GatedThread() { start(); }
    // Stopping must happen here, while the events and this run() still exist. In a base class
    // destructor it would be too late.
    ~GatedThread() override { stop(); }
    EventEx entered{false, false};
    EventEx gate{true, false};
    std::atomic<int> runs{0};

protected:
    void run() override {
        ++runs;
        entered.set();
        gate.wait();
    }
};

TEST(OrvikThread, StopWinsOverPendingWake) {
    GatedThread t;
    t.wake();
    ASSERT_TRUE(t.entered.wait());
    // Signals the stop without waiting for the thread, which is still held at the gate. Together
    // with the wake below, both signals are pending when run() returns, and a count of 1 shows
    // that the stop was taken first.
    t.getStopEvent().set();
    t.wake();
    t.gate.set();
    t.stop();
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.runs.load(), 1);
}

// ---- thread pool ----

// What the packages of a test saw.
struct Probe {
    std::atomic<int> ran{0};
    std::atomic<int> deleted{0};
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    // Counts packages destroyed before their run() got past the gate.
    std::atomic<int> deletedBeforeRun{0};
    // Guards the two containers below while pool threads write them. Tests read them only after
    // the pool has finished.
    std::mutex mutex;
    std::vector<int> order;
    std::set<std::int32_t> indexes;
};

class TestPackage : public WorkPackage {
public:
    TestPackage(Probe& probe, bool deleteAfterRun = false, EventEx* gate = nullptr, int id = 0)
        : WorkPackage(deleteAfterRun), m_probe(probe), m_gate(gate), m_id(id) {}
    ~TestPackage() override {
        if (!m_ran) ++m_probe.deletedBeforeRun;
        ++m_probe.deleted;
    }
    // Manual, so a test that looks late still finds it set.
    EventEx started{true, false};
    bool throws = false;

    void run(std::int32_t index) override {
        const int now = ++m_probe.running;
        // Raises the maximum without a lock. If another thread changes it in between, the exchange
        // fails and loads the new value into "seen": with now = 3 and a stored 1 that becomes 2,
        // the next round compares 3 with 2 and stores 3.
        int seen = m_probe.maxRunning.load();
        while (now > seen && !m_probe.maxRunning.compare_exchange_weak(seen, now)) {
        }
        {
            std::lock_guard<std::mutex> g(m_probe.mutex);
            m_probe.order.push_back(m_id);
            m_probe.indexes.insert(index);
        }
        // Comes after the records above, so a test that has waited for "started" can rely on them.
        // From here until the gate opens the package counts as running.
        started.set();
        if (m_gate) m_gate->wait();
        m_ran = true;
        --m_probe.running;
        ++m_probe.ran;
        // Comes last, so a package that throws has counted its run in full, like any other.
        if (throws) throw std::runtime_error("package broke");
    }

private:
    Probe& m_probe;
    EventEx* m_gate;
    int m_id;
    bool m_ran = false;
};

// Runs the standard timer's tick of a pool on the timer thread, in the timer's lock order, and
// waits until it is done.
class TickAction : public Orvik::TimerAction {
public:
    explicit TickAction(ThreadPool& pool) : m_pool(pool) {}
    void run() override {
        m_pool.run();
        // Set after the pool's tick is complete, so whoever waits for it sees the result.
        done.set();
    }
    EventEx done{false, false};

private:
    ThreadPool& m_pool;
};

void tick(ThreadPool& pool) {
    TickAction t(pool);
    Orvik::TimerThread& timer = Orvik::TimerThread::getStandardTimerThread();
    timer.addAction(&t);
    ASSERT_TRUE(t.done.wait());
    timer.removeAction(&t);  // returns once the firing is over, so t may go
}

class PoolTest : public testing::Test {
protected:
    // Makes the pool create n threads (each package holds its thread until all have started)
    // and leaves them idle.
    void fillThreads(ThreadPool& pool, int n) {
        EventEx gate(true, false);
        std::vector<std::unique_ptr<TestPackage>> packages;
        for (int i = 0; i < n; ++i) {
            packages.push_back(std::make_unique<TestPackage>(probe, false, &gate));
            pool.addPackage(packages.back().get());
            // Each package must hold its thread before the next one is added. Otherwise an idle
            // thread could take it, and fewer than n threads would be created.
            ASSERT_TRUE(packages.back()->started.wait());
        }
        gate.set();
        // The pool does not delete these packages; they belong to the local vector, so every run
        // must be over before it goes.
        pool.waitForFinished();
    }

    Probe probe;
};

TEST_F(PoolTest, NeverRunsMoreThreadsThanItsSize) {
    struct Case {
        int size;
        bool dynamic;
    };
    for (const Case c : {Case{2, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " dynamic " << c.dynamic);
        Probe p;
        EventEx gate(true, false);
        ThreadPool pool(c.size, c.dynamic, u"test");
        for (int i = 0; i < 10; ++i) {
            pool.addPackage(new TestPackage(p, true, &gate));
            // With size 3, the first three packages each bring a thread and the other seven wait
            // in the queue.
            EXPECT_LE(pool.size(), static_cast<std::size_t>(c.size));
        }
        // Each call found no idle thread while the earlier packages were held.
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(c.size));
        gate.set();
        pool.waitForFinished();
        EXPECT_EQ(p.ran.load(), 10);
        EXPECT_LE(p.maxRunning.load(), c.size);
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(c.size));
    }
}

TEST_F(PoolTest, AnIdleThreadIsReusedInsteadOfCreatingOne) {
    for (const bool dynamic : {false, true}) {
        ThreadPool pool(4, dynamic, nullptr);
        for (int i = 0; i < 5; ++i) {
            pool.addPackage(new TestPackage(probe, true));
            // Makes the only thread idle again before the next package comes.
            pool.waitForFinished();
        }
        EXPECT_EQ(pool.size(), 1u) << "dynamic " << dynamic;
    }
    EXPECT_EQ(probe.ran.load(), 10);
}

// Each package adds `fanOut` children down to `depth`.
class TreePackage : public WorkPackage {
public:
    TreePackage(ThreadPool& pool, std::atomic<int>& ran, int depth)
        : WorkPackage(true), m_pool(pool), m_ran(ran), m_depth(depth) {}
    void run(std::int32_t) override {
        if (m_depth > 0) {
            // The children are added while their parent is still running, so the pool never looks
            // finished before the whole tree is done.
            for (int i = 0; i < 3; ++i) m_pool.addPackage(new TreePackage(m_pool, m_ran, m_depth - 1));
        }
        ++m_ran;
    }

private:
    ThreadPool& m_pool;
    std::atomic<int>& m_ran;
    int m_depth;
};

TEST_F(PoolTest, WaitForFinishedCoversPackagesAddedByPackages) {
    ThreadPool pool(3, true, u"tree");
    pool.waitForFinished();  // a new pool is finished
    std::atomic<int> ran{0};
    pool.addPackage(new TreePackage(pool, ran, 3));
    pool.waitForFinished();
    EXPECT_EQ(ran.load(), 1 + 3 + 9 + 27);
    EXPECT_FALSE(pool.isWorking());
    EXPECT_EQ(pool.getTodoCount(), 0u);
}

TEST_F(PoolTest, DeleteAfterRunAndThrowingPackages) {
    struct Case {
        bool deleteAfterRun;
        bool throws;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "delete " << c.deleteAfterRun << " throws " << c.throws);
        LogCapture log;
        Probe p;
        ThreadPool pool(1, false, nullptr);
        auto* package = new TestPackage(p, c.deleteAfterRun);
        package->throws = c.throws;
        pool.addPackage(package);
        pool.waitForFinished();
        EXPECT_EQ(p.ran.load(), 1);
        // The flag alone decides who deletes the package, even after an exception: the pool if it
        // is set, otherwise the test below.
        EXPECT_EQ(p.deleted.load(), c.deleteAfterRun ? 1 : 0);
        EXPECT_EQ(p.deletedBeforeRun.load(), 0);
        // The package may already be gone, so only its address is used for the expected text.
        EXPECT_EQ(log.contains(" error(!) " +
                               lineAbout(u"Work package %p failed with exception: package broke", package)),
                  c.throws);
        if (!c.deleteAfterRun) delete package;

        // The thread that caught the exception still serves the pool.
        pool.addPackage(new TestPackage(p, true));
        pool.waitForFinished();
        EXPECT_EQ(p.ran.load(), 2);
        EXPECT_EQ(pool.size(), 1u);
    }
}

TEST_F(PoolTest, ClearDeletesQueuedPackagesAndLeavesRunningOnes) {
    EventEx gate(true, false);
    ThreadPool pool(1, false, nullptr);
    // Lives on the stack, so its flag is false and the pool must not delete it. The id -1 sets it
    // apart from the queued packages, which have 0.
    TestPackage running(probe, false, &gate, -1);
    pool.addPackage(&running);
    ASSERT_TRUE(running.started.wait());
    for (int i = 0; i < 5; ++i)
        pool.addPackage(new TestPackage(probe, i % 2 == 0));  // the flag does not matter
    EXPECT_EQ(pool.getTodoCount(), 5u);

    pool.clear();
    // All five are deleted, the three with the flag and the two without: clearing ends the
    // caller's ownership of packages that never ran.
    EXPECT_EQ(probe.deleted.load(), 5);
    EXPECT_EQ(pool.getTodoCount(), 0u);
    EXPECT_TRUE(pool.isWorking());
    auto finished = std::async(std::launch::async, [&] { pool.waitForFinished(); });
    EXPECT_EQ(finished.wait_for(50ms), std::future_status::timeout) << "finished while a package runs";

    gate.set();
    finished.get();
    EXPECT_EQ(probe.ran.load(), 1);
    EXPECT_EQ(probe.order, std::vector<int>{-1});
}

TEST_F(PoolTest, WaitForFillLevel) {
    struct Case {
        int queued;
        int level;
        bool returnsAtOnce;
    };
    for (const Case c :
         {Case{2, 3, true}, Case{3, 3, true}, Case{0, 0, true}, Case{0, -1, true}, Case{5, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.queued << " queued, level " << c.level);
        Probe p;
        EventEx gate0(true, false), gate1(true, false);
        ThreadPool pool(1, false, nullptr);
        auto* first = new TestPackage(p, true, &gate0);
        pool.addPackage(first);
        // Once it has started, the first package is out of the queue, so the count covers only
        // those added below.
        ASSERT_TRUE(first->started.wait());
        for (int i = 0; i < c.queued; ++i)
            pool.addPackage(new TestPackage(p, true, i == 0 ? &gate1 : nullptr));

        if (c.returnsAtOnce) {
            pool.waitForFillLevel(c.level);
        } else {
            // With five queued and level 3, the call waits at first, since the only thread is held
            // and nothing can be taken.
            auto waiter = std::async(std::launch::async, [&] {
                pool.waitForFillLevel(c.level);
                return pool.getTodoCount();
            });
            EXPECT_EQ(waiter.wait_for(100ms), std::future_status::timeout)
                << "returned while nothing was taken";
            // One take is enough to bring the waiter back, with four still queued. The call slows
            // a producer down; it does not promise a count at or below the level.
            gate0.set();
            // The next package is taken and holds its thread, so the count stays where the take left it.
            EXPECT_EQ(waiter.get(), static_cast<std::size_t>(c.queued - 1));
        }
        gate0.set();
        gate1.set();
        pool.waitForFinished();
        EXPECT_EQ(p.ran.load(), c.queued + 1);
    }
}

TEST_F(PoolTest, ClearReleasesAProducerWaitingForTheFillLevel) {
    EventEx gate(true, false);
    ThreadPool pool(1, false, nullptr);
    TestPackage running(probe, false, &gate);
    pool.addPackage(&running);
    ASSERT_TRUE(running.started.wait());
    for (int i = 0; i < 5; ++i) pool.addPackage(new TestPackage(probe, true));
    // The only thread is held, so no take can lower the queue and only clear() can end this wait.
    auto producer = std::async(std::launch::async, [&] { pool.waitForFillLevel(2); });
    EXPECT_EQ(producer.wait_for(50ms), std::future_status::timeout);
    pool.clear();
    producer.get();
    gate.set();
    pool.waitForFinished();
    EXPECT_EQ(probe.deleted.load(), 5);
}

TEST_F(PoolTest, IncreaseAndReduceStayWithinOneAndTheProcessorCount) {
    const int cpus = static_cast<int>(ThreadPool::getCpuCount());
    ThreadPool one(1, false, nullptr);
    // Both calls return the size that holds afterwards, and at a limit it stays unchanged.
    EXPECT_EQ(one.reduce(), 1);
    EXPECT_EQ(one.maxSize(), 1u);
    ThreadPool full(cpus, false, nullptr);
    EXPECT_EQ(full.increase(), cpus);
    EXPECT_EQ(full.maxSize(), static_cast<std::size_t>(cpus));
    ThreadPool above(cpus + 2, false, nullptr);  // a larger size may be asked for, but not grown into
    EXPECT_EQ(above.increase(), cpus + 2);
    // With 4 processors, a pool asked to have 6 stays at 6 on increase and goes down to 5 on
    // reduce, one step at a time.
    EXPECT_EQ(above.reduce(), cpus + 1);
}

TEST_F(PoolTest, ReduceParksSurplusThreadsAndIncreaseBringsThemBack) {
    if (ThreadPool::getCpuCount() < 2) GTEST_SKIP() << "increase cannot go above one processor";
    ThreadPool pool(2, false, nullptr);
    fillThreads(pool, 2);
    EXPECT_EQ(pool.reduce(), 1);
    // Two threads are active but only one is allowed now. Idle threads are not parked at once;
    // that happens when the next package wakes them.
    EXPECT_TRUE(pool.shallReduce());

    // Both threads are woken; one parks, the other runs everything one after the other.
    probe.maxRunning = 0;
    EventEx gate(true, false);
    auto* a = new TestPackage(probe, true, &gate);
    pool.addPackage(a);
    ASSERT_TRUE(a->started.wait());
    pool.addPackage(new TestPackage(probe, true));
    EXPECT_EQ(pool.size(), 2u);
    gate.set();
    pool.waitForFinished();
    EXPECT_EQ(probe.maxRunning.load(), 1);
    // The parked thread still exists and counts in size(), but not in activeSize(). With one
    // active thread the limit is met, so shallReduce() turns false.
    EXPECT_EQ(pool.activeSize(), 1u);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_FALSE(pool.shallReduce());
    EXPECT_FALSE(pool.isWorking());  // the parked thread is not busy

    EXPECT_EQ(pool.increase(), 2);
    EXPECT_EQ(pool.activeSize(), 2u);
    probe.maxRunning = 0;
    fillThreads(pool, 2);  // needs both threads at once
    EXPECT_EQ(probe.maxRunning.load(), 2);
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(PoolTest, SetSizeReleasesIdleThreadsAndRenumbers) {
    ThreadPool pool(4, false, nullptr);
    fillThreads(pool, 4);
    EXPECT_EQ(pool.size(), 4u);
    pool.setSize(2);
    // Checked right after the call: idle surplus threads are gone by the time setSize returns.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.maxSize(), 2u);

    // The first fill recorded the indexes 0 to 3. After clearing, the set shows how the two
    // remaining threads are numbered, and that must be 0 and 1 whichever two were kept.
    probe.indexes.clear();
    fillThreads(pool, 2);
    EXPECT_EQ(probe.indexes, (std::set<std::int32_t>{0, 1}));
    EXPECT_EQ(pool.size(), 2u);

    // A size of 0 stands for one thread per processor.
    pool.setSize(0);
    EXPECT_EQ(pool.maxSize(), ThreadPool::getCpuCount());
}

TEST_F(PoolTest, TimerTickHalvesThreadsThatStayedIdle) {
    LogCapture log;
    auto pool = std::make_unique<ThreadPool>(4, true, u"shrinking");
    fillThreads(*pool, 4);
    // Registering only tries the timer's lock: while the timer fires other actions (other pools
    // of the process) the next thread tries again.
    const std::size_t registered = log.count(lineAbout(u"Register at timer %p", pool.get()));
    EXPECT_GE(registered, 1u);

    // The first tick only notes how many are idle; from then on idle threads are halved.
    const std::size_t sizes[] = {4, 2, 1, 0};
    for (std::size_t want : sizes) {
        // After the first tick 4 threads become 2, then 1, and the last one goes as well.
        tick(*pool);
        EXPECT_EQ(pool->size(), want);
    }
    EXPECT_TRUE(log.contains(lineAbout(u"Unregister at timer %p", pool.get())));
    // The pool has taken itself off the timer with its last thread, so this removal must find
    // nothing.
    Orvik::TimerThread::getStandardTimerThread().removeAction(pool.get());
    EXPECT_TRUE(log.contains(lineAbout(u"Remove of %p failed (not found)", pool.get())));

    // A pool without threads still works, and registers again with its next thread.
    pool->addPackage(new TestPackage(probe, true));
    pool->waitForFinished();
    EXPECT_EQ(pool->size(), 1u);
    EXPECT_GT(log.count(lineAbout(u"Register at timer %p", pool.get())), registered);
    pool.reset();
}

TEST_F(PoolTest, ThreadsBusyAtTheTickAreKept) {
    ThreadPool pool(4, true, nullptr);
    fillThreads(pool, 4);
    // Notes four idle threads as the starting point. Without the package below, the next tick
    // would halve them to 2.
    tick(pool);
    // Waking the idle threads for a package counts them as used in this interval, even though
    // all are idle again when the tick comes.
    EventEx gate(true, false);
    auto* held = new TestPackage(probe, true, &gate);
    pool.addPackage(held);
    ASSERT_TRUE(held->started.wait());
    gate.set();
    pool.waitForFinished();
    tick(pool);
    EXPECT_EQ(pool.size(), 4u);
}

TEST_F(PoolTest, AddPackagesKeepsOrderAndIgnoresEmptyInput) {
    LogCapture log;
    ThreadPool pool(1, true, nullptr);
    pool.addPackages({});
    pool.addPackage(nullptr);
    pool.addPackages({nullptr});
    // Empty lists and null packages must not create a thread, and therefore must not register the
    // pool at the timer either.
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_FALSE(pool.isWorking());
    pool.waitForFinished();  // still finished
    EXPECT_FALSE(log.contains("Register at timer"));

    std::vector<WorkPackage*> batch;
    // With a single thread the order of running is the order of the queue, so the ids show whether
    // the batch kept its sequence.
    for (int i = 0; i < 6; ++i) batch.push_back(new TestPackage(probe, true, nullptr, i));
    pool.addPackages(batch);
    pool.waitForFinished();
    EXPECT_EQ(probe.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(probe.deleted.load(), 6);
}

TEST_F(PoolTest, OneBatchGrowsThePoolToItsPackagesUpToTheSize) {
    struct Case {
        int size;
        bool dynamic;
        int packages;
    };
    for (const Case c : {Case{4, false, 6}, Case{3, true, 3}, Case{5, true, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << " dynamic " << c.dynamic << " packages " << c.packages);
        Probe p;
        EventEx gate(true, false);
        ThreadPool pool(c.size, c.dynamic, u"batch");
        std::vector<TestPackage*> batch;
        for (int i = 0; i < c.packages; ++i) batch.push_back(new TestPackage(p, true, &gate, i));
        // The three cases give 4 of 6, 3 of 3 and 2 of 2 packages running at once.
        const int together = std::min(c.size, c.packages);
        std::vector<TestPackage*> first(batch.begin(), batch.begin() + together);
        // Builds a new vector because a vector of TestPackage pointers does not convert to one of
        // WorkPackage pointers. The closed gate keeps the packages alive, so the pointers in
        // "first" stay valid until it opens.
        pool.addPackages(std::vector<WorkPackage*>(batch.begin(), batch.end()));
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(together));
        // Every package of the first round runs at the same time, each on its own thread.
        for (TestPackage* t : first) EXPECT_TRUE(t->started.wait(10000));
        // Exact rather than a lower bound: each package counted itself before signalling, and none
        // can leave while the gate is closed.
        EXPECT_EQ(p.running.load(), together);
        gate.set();
        pool.waitForFinished();
        EXPECT_EQ(p.ran.load(), c.packages);
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(together));
    }
}

TEST_F(PoolTest, ManyProducersAtOnce) {
    ThreadPool pool(4, true, nullptr);
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Only the first producer waits for the queue to drain, so throttled and
                // unthrottled adding are mixed.
                if (t == 0) pool.waitForFillLevel(2);
                if (i % 50 == 0) {
                    pool.addPackages({new TestPackage(probe, true), new TestPackage(probe, true)});
                } else {
                    pool.addPackage(new TestPackage(probe, true));
                }
            }
        });
    }
    // The producers must be done first; between two adds the pool can be finished for a moment,
    // and the wait would return too early.
    for (auto& p : producers) p.join();
    pool.waitForFinished();
    // Ten of the 500 rounds, at i = 0, 50 and so on up to 450, add two packages, which makes 510
    // for each producer.
    EXPECT_EQ(probe.ran.load(), 4 * 510);
    EXPECT_EQ(probe.deleted.load(), 4 * 510);
    EXPECT_LE(pool.size(), 4u);
}

TEST_F(PoolTest, DestructionRunsWhatIsStillQueued) {
    EventEx gate(true, false);
    auto pool = std::make_unique<ThreadPool>(1, false, nullptr);
    auto* first = new TestPackage(probe, true, &gate);
    pool->addPackage(first);
    ASSERT_TRUE(first->started.wait());
    for (int i = 0; i < 3; ++i) pool->addPackage(new TestPackage(probe, true));
    // Let the destructor start while the first package still holds the only thread.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.set();
    });
    // The destructor returns only after the held package and the three queued ones have run, which
    // gives the count of 4 below.
    pool.reset();
    opener.join();
    EXPECT_EQ(probe.ran.load(), 4);
    EXPECT_EQ(probe.deleted.load(), 4);
}

TEST_F(PoolTest, StandardPool) {
    std::vector<std::future<ThreadPool*>> callers;
    for (int i = 0; i < 8; ++i)
        callers.push_back(
            std::async(std::launch::async, [] { return &ThreadPool::getStandardThreadPool(); }));
    // Callers may ask for the pool at the same moment, and all must still get the same object.
    ThreadPool* standard = &ThreadPool::getStandardThreadPool();
    for (auto& c : callers) EXPECT_EQ(c.get(), standard);

    EXPECT_EQ(Orvik::toUtf8(standard->getName()), "Standard thread");
    const unsigned hw = std::thread::hardware_concurrency();
    // The library may report 0 when it cannot tell the number of processors; the pool then counts
    // one.
    EXPECT_EQ(ThreadPool::getCpuCount(), hw > 0 ? hw : 1u);
    EXPECT_EQ(standard->maxSize(), ThreadPool::getCpuCount());
    // Dynamic: a parked thread would never exist, and shallContinue ignores the size.
    EXPECT_FALSE(standard->shallReduce());

    for (int i = 0; i < 20; ++i) standard->addPackage(new TestPackage(probe, true));
    standard->waitForFinished();
    EXPECT_EQ(probe.ran.load(), 20);

    // From here on the test uses only the reference fetched anew, not the earlier pointer. The new
    // pool starts without threads and must work like the first.
    ThreadPool::terminate();
    ThreadPool& fresh = ThreadPool::getStandardThreadPool();
    EXPECT_EQ(fresh.size(), 0u);
    fresh.addPackage(new TestPackage(probe, true));
    fresh.waitForFinished();
    EXPECT_EQ(probe.ran.load(), 21);
}

}  // namespace
