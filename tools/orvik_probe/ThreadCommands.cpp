/*
 * Three probe commands that put load on the thread pool and the timer thread and print what was
 * measured. In the pool command, packages running on worker threads report through shared atomic
 * counters, which are read after the pool has finished. In the timer command, an action collects
 * time stamps on the timer thread, then takes itself off and sets an event that the command is
 * waiting for. A command returns 2 on arguments it rejects, before it starts any work.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ProbeCommands.h"
#include "orvik/EventEx.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"
#include "orvik/TimerAction.h"
#include "orvik/TimerThread.h"
#include "orvik/WorkPackage.h"

namespace {

// The whole text must be a number: "12x" leaves end at the x and fails. An empty text needs its
// own test, because end would then point at the terminator and look like success.
bool toInt(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0;
}

struct Counters {
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> ran{0};
};

// Short enough to keep the probe quick, long enough that several threads are busy at once.
class SleepPackage : public Orvik::WorkPackage {
public:
    explicit SleepPackage(Counters& c) : WorkPackage(true), m_c(c) {}
    void run(std::int32_t) override {
        const int now = ++m_c.running;
        int seen = m_c.maxRunning.load();
        // Raises the maximum without a lock. With now 3 and seen 2, another thread may store 4
        // first: the exchange fails and loads 4 into seen, and the loop ends because 3 is not
        // above 4.
        while (now > seen && !m_c.maxRunning.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --m_c.running;
        ++m_c.ran;
    }

private:
    Counters& m_c;
};

// pool N M [dynamic]: M packages on a pool of N threads.
int pool(const std::vector<std::string>& args) {
    long size = 0, count = 0;
    if (args.size() < 2 || args.size() > 3 || !toInt(args[0], size) || !toInt(args[1], count) || count < 0)
        return 2;
    const bool dynamic = args.size() == 3 && args[2] == "dynamic";
    // Declared before the pool and so destroyed after it: the packages hold a reference to these
    // counters.
    Counters c;
    Orvik::ThreadPool p(static_cast<int>(size), dynamic, u"probe");
    std::size_t threads = 0;
    for (long i = 0; i < count; ++i) {
        p.addPackage(new SleepPackage(c));
        threads = std::max(threads, p.size());
    }
    p.waitForFinished();
    std::printf("max size: %zu\nthreads: %zu\nmax concurrent: %d\nran: %d\n", p.maxSize(), threads,
                c.maxRunning.load(), c.ran.load());
    return 0;
}

// stdpool: name and size of the standard pool.
int stdpool(const std::vector<std::string>& args) {
    if (!args.empty()) return 2;
    Orvik::ThreadPool& p = Orvik::ThreadPool::getStandardThreadPool();
    std::printf("name: %s\nmax size: %zu\ncpus: %zu\n", Orvik::toUtf8(p.getName()).c_str(), p.maxSize(),
                Orvik::ThreadPool::getCpuCount());
    return 0;
}

class StampAction : public Orvik::TimerAction {
public:
    StampAction(std::uint32_t interval, std::size_t count) : TimerAction(interval), m_count(count) {}
    void run() override {
        m_stamps.push_back(std::chrono::steady_clock::now());
        if (m_stamps.size() == m_count) {
            Orvik::TimerThread::getStandardTimerThread().removeAction(this);
            // Set last, since timer() reads m_stamps without a lock as soon as its wait returns.
            done.set();
        }
    }
    EventEx done{true, false};
    std::vector<std::chrono::steady_clock::time_point> m_stamps;

private:
    std::size_t m_count;
};

// timer INTERVAL COUNT: a periodic action on the standard timer thread, fired COUNT times.
int timer(const std::vector<std::string>& args) {
    long interval = 0, count = 0;
    if (args.size() != 2 || !toInt(args[0], interval) || !toInt(args[1], count) || interval < 0 || count < 1)
        return 2;
    StampAction action(static_cast<std::uint32_t>(interval), static_cast<std::size_t>(count));
    Orvik::TimerThread::getStandardTimerThread().addAction(&action);
    action.done.wait();
    double minGap = 0;
    // Stamps at 0, 10 and 19 ms give gaps of 10 and 9, so 9 is kept. The first gap is taken as it
    // is; with a single stamp there is none and 0 is printed.
    for (std::size_t i = 1; i < action.m_stamps.size(); ++i) {
        const double gap =
            std::chrono::duration<double, std::milli>(action.m_stamps[i] - action.m_stamps[i - 1]).count();
        if (i == 1 || gap < minGap) minGap = gap;
    }
    std::printf("fired: %zu\nmin gap ms: %.0f\n", action.m_stamps.size(), minGap);
    Orvik::TimerThread::staticEnd();
    return 0;
}

const ProbeRegistrar reg{
    {"pool", "N M [dynamic]: run M packages on a pool of N threads; threads and concurrency seen", pool},
    {"stdpool", "name and size of the standard thread pool", stdpool},
    {"timer", "INTERVAL COUNT: fire a periodic action COUNT times on the standard timer thread", timer},
};

}  // namespace
