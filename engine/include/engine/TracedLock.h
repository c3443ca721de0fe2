/*
 * Locking in the constructor and unlocking in the destructor releases the section on early returns
 * and exceptions too.
 */
#pragma once

#include "engine/TracedCriticalSection.h"

namespace vuna {

// Holds a TracedCriticalSection for one scope.
class VUNA_SCOPED_CAPABILITY TracedLock {
public:
    explicit TracedLock(TracedCriticalSection& cs) VUNA_ACQUIRE(cs) : m_cs(cs) { m_cs.Lock(); }
    ~TracedLock() VUNA_RELEASE() { m_cs.Unlock(); }
    // A copy would call Unlock a second time for one Lock.
    TracedLock(const TracedLock&) = delete;
    TracedLock& operator=(const TracedLock&) = delete;

private:
    // Not owned: it must outlive this object.
    TracedCriticalSection& m_cs;
};

}  // namespace vuna
