#include "orvik/OrvikThread.h"

#include "orvik/DebugMessenger.h"

OrvikThread::OrvikThread() : m_stopEvent(false, false), m_wakeEvent(true, false) {}

OrvikThread::~OrvikThread() { stop(); }

void OrvikThread::start() {
    if (!m_thread.joinable()) m_thread = std::thread(&OrvikThread::threadBody, this);
}

void OrvikThread::stop() {
    if (!m_thread.joinable()) return;
    m_stopEvent.set();
    m_thread.join();
}

void OrvikThread::threadBody() {
    EventEx* const events[] = {&m_stopEvent, &m_wakeEvent};
    for (;;) {
        const int which = EventEx::waitAny(events, 2);
        if (which == 0) return;
        if (which == 1) {
            m_wakeEvent.reset();
            run();
            continue;
        }
        // The events live as long as the thread, so this only happens if one was closed under
        // it; stay alive, but do not spin on a wait that fails at once.
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError, u"Thread %p: wait failed (%d)",
                                                          static_cast<const void*>(this), which);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
