#include "orvik/CritSect.h"

#include "orvik/DebugMessenger.h"
#include "orvik/ThreadId.h"

bool CritSect::traced() const { return getTrace() && Orvik::DebugMessenger::getInstance().getLevel() > 2; }

void CritSect::lock() {
    if (!traced()) {
        m_mutex.lock();
        return;
    }
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::uint32_t tid = Orvik::currentThreadId();
    log.writeMessage(u"Lock from thread %08x", tid);
    m_mutex.lock();
    log.writeMessage(u"Lock from thread %08x finished", tid);
}

void CritSect::unlock() {
    if (!traced()) {
        m_mutex.unlock();
        return;
    }
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::uint32_t tid = Orvik::currentThreadId();
    log.writeMessage(u"Leave from thread %08x", tid);
    m_mutex.unlock();
    log.writeMessage(u"Leave from thread %08x finished", tid);
}
