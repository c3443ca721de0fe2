#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/AsyncAction.h"

namespace vuna {

// The thread of a line file that checks the file for changes at the update interval and
// whenever it is woken, and runs the commands that attach and detach the view and stop the
// background work. Commands are accepted from Start until stopAndExit has run.
class UpdateChecker {
public:
    struct Hooks {
        std::function<void()> started;     // on the thread, before the first wait (folder watch)
        std::function<void()> ended;       // on the thread, after stopAndExit
        std::function<void()> check;       // one change check
        std::function<void()> connect;     // install the pending callback
        std::function<void()> disconnect;  // detach the active callback
        std::function<void()> stop;        // stop the actions before the thread ends
    };

    UpdateChecker() = default;
    ~UpdateChecker();  // stops the thread when it still runs
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Starts the thread and returns once the started hook ran. intervalMs < 0 or checking off:
    // no periodic check; without checking, wake-ups are ignored too (commands only).
    // Throws std::system_error when the thread cannot be created.
    void Start(Hooks hooks, std::int32_t intervalMs, bool checking);
    bool IsRunning() const { return m_thread.joinable(); }
    // Takes effect at once, counted from the last check.
    void SetInterval(std::int32_t intervalMs);

    // -1 when commands are no longer accepted; else 0, or with wait the command's result once it
    // has run. Waiting on the checker's own thread runs nothing and returns 0.
    std::int32_t PostCommand(std::int32_t code, bool wait);
    // Requests a check soon; never blocks (called from watchers and readers).
    void Wake();
    // While set and the debug level is above 2, every wake-up writes "Fire from %X".
    void SetWakeTrace(bool trace) { m_wakeTrace.store(trace); }
    bool GetWakeTrace() const { return m_wakeTrace.load(); }
    // Wakes the thread and waits at most timeoutMs for a check that starts after this call to
    // end (one already running does not count: it may have missed what the caller changed).
    // False on time-out, at once when checking is off, and as soon as the thread stops.
    bool WakeAndWaitForCheck(std::uint32_t timeoutMs);
    // stopAndExit with wait, then joins the thread.
    void Stop();

    // 64-bit monotonic milliseconds, the clock of every time-out here.
    static std::int64_t Now();

private:
    struct Command {
        std::int32_t code = 0;
        std::int32_t result = 0;
        bool done = false;
    };
    void Run();
    void TraceWake() const;

    Hooks m_hooks;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Command>> m_commands;
    bool m_accepting = false;
    bool m_started = false;
    bool m_wake = false;
    bool m_intervalChanged = false;
    bool m_checking = true;
    bool m_checkRunning = false;
    std::atomic<std::int32_t> m_interval{250};
    std::atomic<bool> m_wakeTrace{false};
    std::uint64_t m_checksDone = 0;
};

}  // namespace vuna
