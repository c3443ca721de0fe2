#pragma once

#include <thread>

#include "orvik/EventEx.h"
#include "orvik/OrvikApi.h"

// Base of the library's worker threads: the thread sleeps until its wake event is signalled, then
// calls run(), and ends when its stop event is signalled (a stop wins over a pending wake).
//
// A derived class calls start() at the end of its constructor, once run() can be called, and
// stop() in its destructor, before its own members go away.
class ORVIK_API OrvikThread {
public:
    virtual ~OrvikThread();
    OrvikThread(const OrvikThread&) = delete;
    OrvikThread& operator=(const OrvikThread&) = delete;

    // Makes the thread call run() once more; wakes that arrive during run() count as one.
    void wake() { m_wakeEvent.set(); }
    // Signals the stop event and joins the thread; does nothing once joined. From the thread
    // itself this throws std::system_error (resource_deadlock_would_occur).
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

    EventEx& getStopEvent() { return m_stopEvent; }
    EventEx& getWakeEvent() { return m_wakeEvent; }

protected:
    OrvikThread();
    // Starts the thread; throws std::system_error when it cannot be created.
    void start();
    virtual void run() = 0;

private:
    void threadBody();

    EventEx m_stopEvent;  // auto-reset
    EventEx m_wakeEvent;  // manual-reset
    std::thread m_thread;
};
