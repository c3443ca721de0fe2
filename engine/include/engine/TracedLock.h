#pragma once

#include "engine/TracedCriticalSection.h"

namespace vuna {

// Holds a TracedCriticalSection for one scope.
class TracedLock {
public:
    explicit TracedLock(TracedCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~TracedLock() { m_cs.Unlock(); }
    TracedLock(const TracedLock&) = delete;
    TracedLock& operator=(const TracedLock&) = delete;

private:
    TracedCriticalSection& m_cs;
};

}  // namespace vuna
