#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "orvik/CritSect.h"
#include "orvik/EventEx.h"
#include "orvik/OrvikApi.h"

namespace Orvik {

class TimerAction;

// One thread that fires TimerActions in order of due time. Actions run on the timer thread while
// it holds the timer's lock, so once removeAction has returned on another thread the action is
// neither listed nor running. Lock order: the timer's lock before an action's own locks; code
// that holds such a lock registers with addAction in try mode.
//
// Times are the steady clock's milliseconds (64-bit, never wrapping).
class ORVIK_API TimerThread {
public:
    // getNextTimeout with nothing listed.
    static constexpr std::uint64_t kInfinite = 0xFFFFFFFF;

    TimerThread();
    // Ends the thread. A subclass that overrides tickCount() calls end() in its own destructor.
    virtual ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    // The process-wide timer thread, created and started on the first call.
    static TimerThread& getStandardTimerThread();
    static void staticInit();
    // Ends and destroys the standard timer thread if it exists; a later getStandardTimerThread
    // creates a new one.
    static void staticEnd();

    // Starts the thread; throws std::system_error when it cannot be created.
    void init();
    // Stops and joins the thread. No action is called after end() has returned; listed actions
    // stay listed. From an action's run() this throws std::system_error.
    void end();

    // Due time = now + interval, then inserted by due time; wakes the thread. An action that is
    // listed already keeps its place and due time. In try mode gives false, changing nothing,
    // when the timer's lock is busy.
    bool addAction(TimerAction* action, bool tryMode = false);
    // Inserts by the action's current due time, ahead of actions due at the same time; does
    // nothing if the action is listed. Does not wake the thread.
    void scheduleAction(TimerAction* action);
    // A listed action moves to the front, due now; the thread is woken either way.
    void pushAction(TimerAction* action);
    // Unlists the action; from its own run() it stops the action being scheduled again.
    void removeAction(TimerAction* action);
    // Milliseconds until the first action falls due, 0 when it is due; kInfinite when none is
    // listed.
    std::uint64_t getNextTimeout();

    void threadLoop();

    // The standard instance; null until first use and after staticEnd.
    static std::atomic<TimerThread*> m_standardTimerThread;

protected:
    // The millisecond tick count all due times use.
    virtual std::uint64_t tickCount() const;

private:
    bool isListed(const TimerAction* action) const;
    void insertByDueTime(TimerAction* action);
    void fireDue();

    EventEx m_wakeEvent;  // auto-reset
    CritSect m_lock;
    TimerAction* m_currentAction = nullptr;
    std::unique_ptr<std::thread> m_thread;
    std::vector<TimerAction*> m_actions;  // sorted by due time, earliest first
    std::atomic<bool> m_stop{false};
};

}  // namespace Orvik
