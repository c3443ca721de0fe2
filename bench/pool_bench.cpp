// Empty work packages through Orvik::ThreadPool against the smallest mutex-and-condition-variable
// queue with the same number of threads. Each iteration queues a batch and waits until it is done,
// so both sides pay for waking their threads as well as for the queue itself.
// BM_IdlePoolsAndTimerThread: what idle pools and timer threads cost the process while nothing
// happens; its CPU column (the whole process) should stay near zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orvik/ThreadPool.h"
#include "orvik/TimerAction.h"
#include "orvik/TimerThread.h"
#include "orvik/WorkPackage.h"

namespace {

constexpr int kBatch = 1000;

class EmptyPackage : public Orvik::WorkPackage {
public:
    void run(std::int32_t) override { benchmark::ClobberMemory(); }
};

void BM_ThreadPool(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    Orvik::ThreadPool pool(threads, false, u"bench");
    std::vector<EmptyPackage> packages(kBatch);
    for (auto _ : state) {
        for (auto& p : packages) pool.addPackage(&p);
        pool.waitForFinished();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ThreadPoolAddPackages(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    Orvik::ThreadPool pool(threads, false, u"bench");
    std::vector<EmptyPackage> packages(kBatch);
    std::vector<Orvik::WorkPackage*> batch;
    for (auto& p : packages) batch.push_back(&p);
    for (auto _ : state) {
        pool.addPackages(batch);
        pool.waitForFinished();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The baseline: one lock, one condition variable for work, one for "all done".
class PlainQueue {
public:
    explicit PlainQueue(int threads) {
        for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
    }
    ~PlainQueue() {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (auto& t : m_threads) t.join();
    }
    void add(Orvik::WorkPackage* p) {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_queue.push_back(p);
            ++m_pending;
        }
        m_work.notify_one();
    }
    void waitForFinished() {
        std::unique_lock<std::mutex> lk(m_mutex);
        m_done.wait(lk, [this] { return m_pending == 0; });
    }

private:
    void work() {
        std::unique_lock<std::mutex> lk(m_mutex);
        for (;;) {
            m_work.wait(lk, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            Orvik::WorkPackage* p = m_queue.front();
            m_queue.pop_front();
            lk.unlock();
            p->run(0);
            lk.lock();
            if (--m_pending == 0) m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<Orvik::WorkPackage*> m_queue;
    std::size_t m_pending = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

void BM_MutexCondVarQueue(benchmark::State& state) {
    PlainQueue queue(static_cast<int>(state.range(0)));
    std::vector<EmptyPackage> packages(kBatch);
    for (auto _ : state) {
        for (auto& p : packages) queue.add(&p);
        queue.waitForFinished();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Holds its thread until released, so that the pool has to start one thread per package.
class HoldingPackage : public Orvik::WorkPackage {
public:
    HoldingPackage(std::atomic<int>& started, std::latch& release) : m_started(started), m_release(release) {}
    void run(std::int32_t) override {
        m_started.fetch_add(1);
        m_started.notify_all();
        m_release.wait();
    }

private:
    std::atomic<int>& m_started;
    std::latch& m_release;
};

// Leaves n idle threads in the pool. A pool starts a thread only while none is idle, so each
// package is added once the one before it holds its thread.
void startIdleThreads(Orvik::ThreadPool& pool, int n) {
    std::atomic<int> started{0};
    std::latch release(1);
    std::vector<std::unique_ptr<HoldingPackage>> packages;
    for (int i = 0; i < n; ++i) {
        packages.push_back(std::make_unique<HoldingPackage>(started, release));
        pool.addPackage(packages.back().get());
        started.wait(i);
    }
    release.count_down();
    pool.waitForFinished();
}

class FarAction : public Orvik::TimerAction {
public:
    FarAction() : TimerAction(60000) {}
    void run() override {}
};

void BM_IdlePoolsAndTimerThread(benchmark::State& state) {
    Orvik::ThreadPool dynamicPool(4, true, u"bench dynamic");  // registers at the standard timer thread
    Orvik::ThreadPool fixedPool(4, false, u"bench fixed");
    startIdleThreads(dynamicPool, 4);
    startIdleThreads(fixedPool, 4);
    Orvik::TimerThread timer;
    timer.init();
    FarAction far;
    timer.addAction(&far);
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    timer.removeAction(&far);
}

}  // namespace

BENCHMARK(BM_ThreadPool)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_ThreadPoolAddPackages)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_MutexCondVarQueue)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

// Ten idle intervals of 100 ms, well inside the dynamic pool's 5 s reduction tick.
BENCHMARK(BM_IdlePoolsAndTimerThread)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
