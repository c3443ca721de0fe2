#include "orvik/TimerThread.h"

#include "orvik/LibraryInit.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "orvik/DebugMessenger.h"
#include "orvik/TimerAction.h"

namespace Orvik {
namespace {

std::mutex g_standardMutex;

// kInfinite would mean "no limit" to the event wait; longer waits go in steps below it.
constexpr std::uint32_t kLongestStep = EventEx::kInfinite - 1;

}  // namespace

std::atomic<TimerThread*> TimerThread::m_standardTimerThread{nullptr};

TimerThread::TimerThread() : m_wakeEvent(false, false) {}

TimerThread::~TimerThread() { end(); }

TimerThread& TimerThread::getStandardTimerThread() {
    if (TimerThread* t = m_standardTimerThread.load(std::memory_order_acquire)) return *t;
    std::lock_guard<std::mutex> g(g_standardMutex);
    TimerThread* t = m_standardTimerThread.load(std::memory_order_relaxed);
    if (!t) {
        auto created = std::make_unique<TimerThread>();
        created->init();
        t = created.release();
        m_standardTimerThread.store(t, std::memory_order_release);
        setUnloadHook(&TimerThread::staticEnd);
    }
    return *t;
}

void TimerThread::staticInit() {}

void TimerThread::staticEnd() {
    TimerThread* t = nullptr;
    {
        // Not held while joining: an action may be waiting for a lock whose holder is about to
        // ask for the standard timer.
        std::lock_guard<std::mutex> g(g_standardMutex);
        t = m_standardTimerThread.exchange(nullptr, std::memory_order_acq_rel);
    }
    delete t;
}

std::uint64_t TimerThread::tickCount() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void TimerThread::init() {
    if (m_thread) return;
    m_stop.store(false);
    m_thread = std::make_unique<std::thread>(&TimerThread::threadLoop, this);
}

void TimerThread::end() {
    if (!m_thread) return;
    m_stop.store(true);
    m_wakeEvent.set();
    m_thread->join();
    m_thread.reset();
}

bool TimerThread::isListed(const TimerAction* action) const {
    return std::find(m_actions.begin(), m_actions.end(), action) != m_actions.end();
}

void TimerThread::insertByDueTime(TimerAction* action) {
    if (m_actions.size() == m_actions.capacity())
        m_actions.reserve(m_actions.empty() ? 128 : m_actions.size() * 2);
    const std::uint64_t due = action->getDueTime();
    auto at = std::find_if(m_actions.begin(), m_actions.end(),
                           [due](const TimerAction* a) { return a->getDueTime() >= due; });
    m_actions.insert(at, action);
}

bool TimerThread::addAction(TimerAction* action, bool tryMode) {
    if (!action) return false;
    CritSectLock lock(m_lock, tryMode);
    if (!lock.isLocked()) return false;
    // Changing the due time of a listed action would break the order of the list.
    if (!isListed(action)) {
        action->m_dueTime.store(tickCount() + action->getInterval(), std::memory_order_relaxed);
        insertByDueTime(action);
    }
    m_wakeEvent.set();
    return true;
}

void TimerThread::scheduleAction(TimerAction* action) {
    if (!action) return;
    CritSectLock lock(m_lock);
    if (!isListed(action)) insertByDueTime(action);
}

void TimerThread::pushAction(TimerAction* action) {
    CritSectLock lock(m_lock);
    auto it = std::find(m_actions.begin(), m_actions.end(), action);
    if (it != m_actions.end()) {
        m_actions.erase(it);
        action->m_dueTime.store(tickCount(), std::memory_order_relaxed);
        m_actions.insert(m_actions.begin(), action);
    }
    m_wakeEvent.set();
}

void TimerThread::removeAction(TimerAction* action) {
    CritSectLock lock(m_lock);
    if (action && action == m_currentAction) {
        m_currentAction = nullptr;
        return;
    }
    auto it = std::find(m_actions.begin(), m_actions.end(), action);
    if (it != m_actions.end()) {
        m_actions.erase(it);
        m_wakeEvent.set();
        return;
    }
    auto& log = DebugMessenger::getInstance();
    if (log.getLevel() > 2)
        log.writeMessage(u"Remove of %p failed (not found)", static_cast<const void*>(action));
}

std::uint64_t TimerThread::getNextTimeout() {
    CritSectLock lock(m_lock);
    if (m_actions.empty()) return kInfinite;
    const std::uint64_t due = m_actions.front()->getDueTime();
    const std::uint64_t now = tickCount();
    return due > now ? due - now : 0;
}

void TimerThread::fireDue() {
    CritSectLock lock(m_lock);
    // end() may be waiting for us: nothing more is fired once it has begun.
    if (m_stop.load() || m_actions.empty()) return;
    TimerAction* action = m_actions.front();
    // Not due yet after one step of a long wait, or the list changed without a wake.
    if (action->getDueTime() > tickCount()) return;
    m_actions.erase(m_actions.begin());
    m_currentAction = action;
    action->run();
    // Counted from the end of the run, so a slow action drifts instead of piling up. An action
    // that added itself again during run() is listed already and keeps that place.
    if (m_currentAction && action->getInterval() != 0 && !isListed(action)) {
        action->m_dueTime.store(tickCount() + action->getInterval(), std::memory_order_relaxed);
        insertByDueTime(action);
    }
    m_currentAction = nullptr;
}

void TimerThread::threadLoop() {
    while (!m_stop.load()) {
        std::uint32_t wait = EventEx::kInfinite;
        {
            CritSectLock lock(m_lock);
            if (!m_actions.empty()) {
                const std::uint64_t due = m_actions.front()->getDueTime();
                const std::uint64_t now = tickCount();
                wait = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(due > now ? due - now : 0, kLongestStep));
            }
        }
        const bool woken = m_wakeEvent.wait(wait);
        if (m_stop.load()) return;
        if (!woken) fireDue();
    }
}

}  // namespace Orvik
