#pragma once

#include <atomic>
#include <mutex>

#include "orvik/OrvikApi.h"
#include "orvik/ThreadAnnotations.h"

// The library's lock: recursive, with an optional trace of every lock and unlock into the debug
// log. Tracing happens only while the flag is set and the log level is above 2; every lock of the
// library keeps the flag off. Satisfies Lockable, so std::lock_guard and std::unique_lock work.
class ORVIK_API VUNA_CAPABILITY("mutex") CritSect {
public:
    constexpr explicit CritSect(bool trace = false) : m_trace(trace) {}
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void lock() VUNA_ACQUIRE();
    void unlock() VUNA_RELEASE();
    bool try_lock() VUNA_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }
    bool tryLock() VUNA_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

    void setTrace(bool trace) { m_trace.store(trace, std::memory_order_relaxed); }
    bool getTrace() const { return m_trace.load(std::memory_order_relaxed); }

private:
    bool traced() const;

    std::atomic<bool> m_trace;
    std::recursive_mutex m_mutex;
};

// Scoped holder: locks on construction (or only tries to, in try mode) and unlocks on destruction
// if it holds the lock.
class CritSectLock {
public:
    explicit CritSectLock(CritSect& cs, bool tryMode = false) VUNA_NO_THREAD_SAFETY_ANALYSIS : m_cs(cs) {
        if (tryMode) {
            m_locked = cs.tryLock();
        } else {
            cs.lock();
            m_locked = true;
        }
    }
    ~CritSectLock() VUNA_NO_THREAD_SAFETY_ANALYSIS {
        if (m_locked) m_cs.unlock();
    }
    CritSectLock(const CritSectLock&) = delete;
    CritSectLock& operator=(const CritSectLock&) = delete;

    bool isLocked() const { return m_locked; }
    void unlock() VUNA_NO_THREAD_SAFETY_ANALYSIS {
        if (m_locked) {
            m_locked = false;
            m_cs.unlock();
        }
    }

private:
    CritSect& m_cs;
    bool m_locked = false;
};
