#pragma once

#include "orvik/CritSect.h"

namespace vuna {

// The engine's lock: recursive for the owning thread, no time-out. With the trace switch on and
// the debug level above 2 every lock and leave writes "Lock from thread %08x", "... finished",
// "Leave from thread %08x" and "... finished". Satisfies Lockable for std::lock_guard.
class TracedCriticalSection {
public:
    explicit TracedCriticalSection(bool trace = false) : m_cs(trace) {}
    TracedCriticalSection(const TracedCriticalSection&) = delete;
    TracedCriticalSection& operator=(const TracedCriticalSection&) = delete;

    void Lock() { m_cs.lock(); }
    void Unlock() { m_cs.unlock(); }
    bool TryLock() { return m_cs.tryLock(); }

    void SetTrace(bool trace) { m_cs.setTrace(trace); }
    bool GetTrace() const { return m_cs.getTrace(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    CritSect m_cs;
};

}  // namespace vuna
