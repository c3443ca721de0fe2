#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "orvik/CritSect.h"
#include "orvik/EventEx.h"
#include "orvik/OrvikApi.h"
#include "orvik/TimerAction.h"

namespace Orvik {

class PoolThread;
class WorkPackage;

// Runs WorkPackages first in, first out on threads it creates on demand: as many new threads as
// there are queued packages that no idle thread takes, up to the maximum size.
//
// A dynamic pool registers at the standard timer thread with its first thread and, every
// 5000 ms, gives back threads that stayed idle through the whole interval (half of them per
// tick); it unregisters when its last thread is gone. A fixed-size pool never registers: reduce()
// parks surplus threads, increase() brings them back, setSize() releases idle ones.
//
// size(), maxSize(), getTodoCount(), isWorking(), shallContinue() and shallReduce() read
// without the lock and give a snapshot. waitForFinished and waitForFillLevel must not be called
// on a thread of the same pool, and a pool must not be destroyed from one of its own packages.
class ORVIK_API ThreadPool : public TimerAction {
public:
    // size 0 (or less) means the processor count; creates no thread.
    ThreadPool(int size, bool dynamic, const char16_t* name = nullptr);
    // Unregisters from the timer, then stops and joins every thread; busy threads first run the
    // packages still queued. Queued packages that no thread takes are not deleted.
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide dynamic pool "Standard thread", sized to the processor count, created on
    // the first call.
    static ThreadPool& getStandardThreadPool();
    // Clears and destroys the standard pool if it exists; the next call creates a new one.
    static void terminate();
    // Logical processors, at least 1.
    static std::size_t getCpuCount();
    static void setName(const char16_t* name, void* thread);

    // Queues a package; the pool owns it until it has run. A null package is ignored. If the
    // first thread it needs cannot be created this throws std::system_error and leaves the pool
    // as it was; a later thread that cannot be created is done without.
    void addPackage(WorkPackage* package);
    // Queues the packages in order as one step; an empty vector does nothing at all.
    void addPackages(const std::vector<WorkPackage*>& packages);

    // For pool threads: the next package, or null when there is none for this pool's current
    // size. Waits for the pool's lock.
    WorkPackage* getPackage();
    void registerIdle(PoolThread* thread);
    // Stops, joins, unlists and deletes a thread the caller has taken off the idle list.
    void releaseIdle(PoolThread* thread);

    // Deletes every queued package (whatever its flag); running packages go on. A producer
    // waiting in waitForFillLevel is released, as nothing is queued any more.
    void clear();
    // Until the queue is empty and every active thread is idle.
    void waitForFinished();
    // While more than level packages are queued, waits until a thread takes one with at least
    // level still queued. A negative level counts as 0.
    void waitForFillLevel(int level);

    // Raise / lower the maximum size by one (within 1 .. processor count); give the new maximum.
    int increase();
    int reduce();
    // Sets the maximum size (0 or less: the processor count) and releases idle threads above it.
    void setSize(int size);
    // Unregisters from the standard timer thread. Not to be called while holding getSync().
    void end();
    void checkIdle();

    std::size_t activeSize() const;
    std::size_t size() const { return m_threadCount.load(std::memory_order_relaxed); }
    std::size_t maxSize() const {
        return static_cast<std::size_t>(m_maxSize.load(std::memory_order_relaxed));
    }
    std::size_t getTodoCount() const {
        return static_cast<std::size_t>(m_queueCount.load(std::memory_order_relaxed));
    }
    // True while a package is queued or an active (not parked) thread is not idle.
    bool isWorking() const;
    // For pool threads: packages are queued and this pool's size lets them be taken.
    bool shallContinue() const;
    // A fixed-size pool has more active threads than its maximum.
    bool shallReduce() const;
    CritSect& getSync() { return m_lock; }
    const std::u16string& getName() const { return m_name; }

    // The timer tick that gives back idle threads.
    void run() override;

private:
    void growForPackages(std::size_t added);
    void push(WorkPackage* package);
    WorkPackage* pop();
    void wakeIdle();
    void updateCounts();
    std::size_t activeCount() const { return m_threads.size() - m_parked.size(); }
    bool fitsSize() const { return m_dynamic || activeCount() <= m_maxSize.load(std::memory_order_relaxed); }
    bool isFinished() const { return m_head == nullptr && activeCount() == m_idle.size(); }

    std::u16string m_name;
    WorkPackage* m_head = nullptr;
    WorkPackage* m_tail = nullptr;
    std::atomic<std::uint64_t> m_queueCount{0};
    std::vector<std::unique_ptr<PoolThread>> m_threads;
    std::deque<PoolThread*> m_idle;     // oldest idle first
    std::vector<PoolThread*> m_parked;  // surplus threads of a fixed-size pool
    std::uint64_t m_lowestIdle = 0;
    std::atomic<std::uint64_t> m_maxSize;
    mutable CritSect m_lock;
    EventEx m_finishedEvent;
    EventEx m_fillLevelEvent;
    const bool m_dynamic;
    std::atomic<bool> m_registered{false};
    std::int32_t m_fillLevel = -1;

    // Lock-free snapshots of the lists above, updated under the lock.
    std::atomic<std::size_t> m_threadCount{0};
    std::atomic<std::size_t> m_idleCount{0};
    std::atomic<std::size_t> m_parkedCount{0};
};

}  // namespace Orvik
