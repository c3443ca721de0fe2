#include "orvik/ThreadPool.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "orvik/DebugMessenger.h"
#include "orvik/PoolThread.h"
#include "orvik/TimerThread.h"
#include "orvik/WorkPackage.h"

namespace Orvik {
namespace {

constexpr std::uint32_t kShrinkInterval = 5000;

std::mutex g_standardMutex;
std::atomic<ThreadPool*> g_standardPool{nullptr};

std::uint64_t poolSize(int size) {
    return size > 0 ? static_cast<std::uint64_t>(size) : ThreadPool::getCpuCount();
}

}  // namespace

ThreadPool::ThreadPool(int size, bool dynamic, const char16_t* name)
    : TimerAction(kShrinkInterval),
      m_name(name ? name : u""),
      m_maxSize(poolSize(size)),
      m_finishedEvent(true, true),
      m_fillLevelEvent(true, false),
      m_dynamic(dynamic) {}

ThreadPool::~ThreadPool() {
    // A package still running may queue more work and so create or register a thread while we
    // stop the others: repeat until no thread is left running.
    for (;;) {
        end();
        std::vector<PoolThread*> running;
        {
            CritSectLock lock(m_lock);
            for (const auto& t : m_threads) {
                if (t->isRunning()) running.push_back(t.get());
            }
        }
        if (running.empty()) break;
        // Outside the lock: busy threads still take the queued packages and register as idle.
        for (PoolThread* t : running) t->getStopEvent().set();
        for (PoolThread* t : running) t->stop();
    }
    CritSectLock lock(m_lock);
    m_idle.clear();
    m_parked.clear();
    m_threads.clear();
}

ThreadPool& ThreadPool::getStandardThreadPool() {
    if (ThreadPool* p = g_standardPool.load(std::memory_order_acquire)) return *p;
    std::lock_guard<std::mutex> g(g_standardMutex);
    ThreadPool* p = g_standardPool.load(std::memory_order_relaxed);
    if (!p) {
        p = new ThreadPool(0, true, u"Standard thread");
        g_standardPool.store(p, std::memory_order_release);
    }
    return *p;
}

void ThreadPool::terminate() {
    ThreadPool* p = nullptr;
    {
        std::lock_guard<std::mutex> g(g_standardMutex);
        p = g_standardPool.exchange(nullptr, std::memory_order_acq_rel);
    }
    if (!p) return;
    p->clear();
    delete p;
}

std::size_t ThreadPool::getCpuCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

void ThreadPool::setName(const char16_t*, void*) {}

void ThreadPool::updateCounts() {
    m_threadCount.store(m_threads.size(), std::memory_order_relaxed);
    m_idleCount.store(m_idle.size(), std::memory_order_relaxed);
    m_parkedCount.store(m_parked.size(), std::memory_order_relaxed);
}

void ThreadPool::growForPackages(std::size_t added) {
    // One thread for each package that no idle thread will take, up to the maximum.
    const std::size_t max = static_cast<std::size_t>(m_maxSize.load(std::memory_order_relaxed));
    const std::size_t queued = static_cast<std::size_t>(m_queueCount.load(std::memory_order_relaxed)) + added;
    bool first = true;
    while (m_threads.size() < max && m_idle.size() < queued) {
        try {
            // Room first, so that nothing below can fail once the thread runs.
            m_threads.reserve(m_threads.size() + 1);
            auto thread = std::make_unique<PoolThread>(this, static_cast<std::int32_t>(m_threads.size()));
            m_idle.push_back(thread.get());
            m_threads.push_back(std::move(thread));
        } catch (...) {
            // Without a first thread the packages might never run; later ones only add speed.
            if (first) throw;
            break;
        }
        first = false;
    }
    if (first) return;
    updateCounts();
    if (m_dynamic && !m_registered.load()) {
        auto& log = DebugMessenger::getInstance();
        if (log.getLevel() > 2) log.writeMessage(u"Register at timer %p", static_cast<const void*>(this));
        // Try mode: we hold our lock, and the timer takes its lock before ours.
        m_registered.store(TimerThread::getStandardTimerThread().addAction(this, true));
    }
}

void ThreadPool::push(WorkPackage* package) {
    package->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = package;
    else
        m_head = package;
    m_tail = package;
    m_queueCount.fetch_add(1, std::memory_order_relaxed);
}

WorkPackage* ThreadPool::pop() {
    WorkPackage* package = m_head;
    if (!package) return nullptr;
    m_head = package->m_next;
    if (!m_head) m_tail = nullptr;
    package->m_next = nullptr;
    m_queueCount.fetch_sub(1, std::memory_order_relaxed);
    return package;
}

void ThreadPool::wakeIdle() {
    // Every idle thread, not one per package: whoever comes first takes the work.
    while (!m_idle.empty() && m_head) {
        PoolThread* thread = m_idle.front();
        m_idle.pop_front();
        thread->wake();
        m_lowestIdle = std::min<std::uint64_t>(m_lowestIdle, m_idle.size());
    }
    updateCounts();
}

void ThreadPool::addPackage(WorkPackage* package) {
    if (!package) return;
    CritSectLock lock(m_lock);
    growForPackages(1);
    m_finishedEvent.reset();
    push(package);
    wakeIdle();
}

void ThreadPool::addPackages(const std::vector<WorkPackage*>& packages) {
    if (std::none_of(packages.begin(), packages.end(), [](const WorkPackage* p) { return p != nullptr; }))
        return;
    CritSectLock lock(m_lock);
    growForPackages(static_cast<std::size_t>(
        std::count_if(packages.begin(), packages.end(), [](const WorkPackage* p) { return p != nullptr; })));
    m_finishedEvent.reset();
    for (WorkPackage* p : packages) {
        if (p) push(p);
    }
    wakeIdle();
}

WorkPackage* ThreadPool::getPackage() {
    // Waits for the lock: a thread that only tried it would spin while others queue or take.
    CritSectLock lock(m_lock);
    if (!fitsSize()) return nullptr;
    WorkPackage* package = pop();
    if (package && m_fillLevel >= 0 &&
        m_queueCount.load(std::memory_order_relaxed) >= static_cast<std::uint64_t>(m_fillLevel))
        m_fillLevelEvent.set();
    return package;
}

void ThreadPool::registerIdle(PoolThread* thread) {
    CritSectLock lock(m_lock);
    if (fitsSize()) {
        m_idle.push_back(thread);
    } else if (std::any_of(m_threads.begin(), m_threads.end(),
                           [thread](const auto& t) { return t.get() == thread; })) {
        m_parked.push_back(thread);
    }
    updateCounts();
    if (isFinished()) m_finishedEvent.set();
    wakeIdle();
}

void ThreadPool::releaseIdle(PoolThread* thread) {
    CritSectLock lock(m_lock);
    auto it = std::find_if(m_threads.begin(), m_threads.end(),
                           [thread](const auto& t) { return t.get() == thread; });
    if (it == m_threads.end()) return;
    thread->stop();
    m_threads.erase(it);
    for (std::size_t i = 0; i < m_threads.size(); ++i) m_threads[i]->setIndex(static_cast<std::int32_t>(i));
    updateCounts();
}

void ThreadPool::clear() {
    CritSectLock lock(m_lock);
    while (WorkPackage* package = pop()) delete package;
    if (isFinished()) m_finishedEvent.set();
    // Nothing is queued now, so no producer has a reason to wait for a take that may never come.
    if (m_fillLevel >= 0) m_fillLevelEvent.set();
}

void ThreadPool::waitForFinished() { m_finishedEvent.wait(); }

void ThreadPool::waitForFillLevel(int level) {
    if (level < 0) level = 0;
    CritSectLock lock(m_lock);
    if (m_queueCount.load(std::memory_order_relaxed) <= static_cast<std::uint64_t>(level)) return;
    m_fillLevel = level;
    m_fillLevelEvent.reset();
    lock.unlock();
    m_fillLevelEvent.wait();
}

int ThreadPool::increase() {
    CritSectLock lock(m_lock);
    if (m_maxSize.load() < getCpuCount()) m_maxSize.fetch_add(1);
    if (activeCount() < m_maxSize.load() && !m_parked.empty()) {
        m_idle.push_back(m_parked.back());
        m_parked.pop_back();
    }
    wakeIdle();
    return static_cast<int>(m_maxSize.load());
}

int ThreadPool::reduce() {
    CritSectLock lock(m_lock);
    if (m_maxSize.load() > 1) m_maxSize.fetch_sub(1);
    wakeIdle();
    return static_cast<int>(m_maxSize.load());
}

void ThreadPool::setSize(int size) {
    CritSectLock lock(m_lock);
    const std::uint64_t max = poolSize(size);
    m_maxSize.store(max);
    if (max >= m_threads.size()) return;
    while (max < m_idle.size()) {
        PoolThread* thread = m_idle.back();
        m_idle.pop_back();
        releaseIdle(thread);
    }
    updateCounts();
}

void ThreadPool::end() {
    if (!m_registered.exchange(false)) return;
    auto& log = DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(u"Unregister at timer %p", static_cast<const void*>(this));
    // After staticEnd the timer and our entry in it are gone; do not start a new one for this.
    if (TimerThread* timer = TimerThread::m_standardTimerThread.load(std::memory_order_acquire))
        timer->removeAction(this);
}

void ThreadPool::checkIdle() {
    CritSectLock lock(m_lock);
    if (isFinished()) m_finishedEvent.set();
}

std::size_t ThreadPool::activeSize() const {
    CritSectLock lock(m_lock);
    return activeCount();
}

bool ThreadPool::isWorking() const {
    // Parked threads do no work: counting them would keep a reduced pool "working" for ever.
    const std::size_t active =
        m_threadCount.load(std::memory_order_relaxed) - m_parkedCount.load(std::memory_order_relaxed);
    return m_idleCount.load(std::memory_order_relaxed) < active ||
           m_queueCount.load(std::memory_order_relaxed) > 0;
}

bool ThreadPool::shallContinue() const {
    const std::size_t active =
        m_threadCount.load(std::memory_order_relaxed) - m_parkedCount.load(std::memory_order_relaxed);
    return m_queueCount.load(std::memory_order_relaxed) > 0 &&
           (m_dynamic || active <= m_maxSize.load(std::memory_order_relaxed));
}

bool ThreadPool::shallReduce() const {
    const std::size_t active =
        m_threadCount.load(std::memory_order_relaxed) - m_parkedCount.load(std::memory_order_relaxed);
    return !m_dynamic && active > m_maxSize.load(std::memory_order_relaxed);
}

void ThreadPool::run() {
    CritSectLock lock(m_lock);
    const std::uint64_t lowest = m_lowestIdle;
    if (lowest > 0 && m_idle.size() >= lowest) {
        // Threads idle through the whole interval are halved; a single one goes at once.
        while (m_idle.size() > lowest / 2) {
            PoolThread* thread = m_idle.front();
            m_idle.pop_front();
            releaseIdle(thread);
        }
        updateCounts();
    }
    if (m_dynamic && m_threads.empty() && m_registered.load()) end();
    m_lowestIdle = m_idle.size();
}

}  // namespace Orvik
