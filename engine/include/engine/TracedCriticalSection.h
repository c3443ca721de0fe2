#pragma once

#include <atomic>
#include <cassert>
#include <thread>

#include "orvik/CritSect.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// The engine's lock: recursive for the owning thread, no time-out. With the trace switch on and
// the debug level above 2 every lock and leave writes "Lock from thread %08x", "... finished",
// "Leave from thread %08x" and "... finished". Satisfies Lockable for std::lock_guard.
class VUNA_CAPABILITY("mutex") TracedCriticalSection {
public:
    explicit TracedCriticalSection(bool trace = false) : m_cs(trace) {}
    TracedCriticalSection(const TracedCriticalSection&) = delete;
    TracedCriticalSection& operator=(const TracedCriticalSection&) = delete;

    void Lock() VUNA_ACQUIRE() VUNA_NO_THREAD_SAFETY_ANALYSIS {
        m_cs.lock();
        Entered();
    }
    void Unlock() VUNA_RELEASE() VUNA_NO_THREAD_SAFETY_ANALYSIS {
        if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_cs.unlock();
    }
    bool TryLock() VUNA_TRY_ACQUIRE(true) VUNA_NO_THREAD_SAFETY_ANALYSIS {
        if (!m_cs.tryLock()) return false;
        Entered();
        return true;
    }
    // True while the calling thread holds the lock (at any depth). Only the holder writes the
    // owner, so a thread never sees its own id unless it holds the lock.
    bool HeldByCurrentThread() const {
        return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

    void SetTrace(bool trace) { m_cs.setTrace(trace); }
    bool GetTrace() const { return m_cs.getTrace(); }

    void lock() VUNA_ACQUIRE() { Lock(); }
    void unlock() VUNA_RELEASE() { Unlock(); }
    bool try_lock() VUNA_TRY_ACQUIRE(true) { return TryLock(); }
    // Tells the analysis that the caller holds the lock where it cannot see it (a callback
    // documented to run under it); checked at run time in debug builds.
    void AssertHeld() const VUNA_ASSERT_CAPABILITY(this) { assert(HeldByCurrentThread()); }

private:
    void Entered() {
        if (m_depth++ == 0) m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    CritSect m_cs;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // under m_cs
};

}  // namespace vuna
