/*
 * Runs commands and checks on one thread of its own, driven by an interval, by wake requests or by
 * a command queue. Callers change the shared state under m_lock and signal m_changed, which also
 * carries the answers back to those who wait. The hooks are called on that thread without the
 * lock, so they may post commands or wake it. Start comes first, and Stop ends the thread and
 * joins it.
 */
#include "engine/internal/UpdateChecker.h"

#include <chrono>

#include "orvik/DebugMessenger.h"
#include "orvik/ThreadId.h"

namespace vuna {

namespace {
bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }
}  // namespace

// The steady clock keeps the intervals right when the system time is changed.
std::int64_t UpdateChecker::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

UpdateChecker::~UpdateChecker() { Stop(); }

// Does nothing while a thread exists. The hooks are set before the thread is created, which reads
// them without the lock. Start returns after the started hook has finished.
void UpdateChecker::Start(Hooks hooks, std::int32_t intervalMs, bool checking) {
    if (m_thread.joinable()) return;
    m_hooks = std::move(hooks);
    m_interval = intervalMs;
    std::unique_lock<std::mutex> guard(m_lock);
    m_checking = checking;
    m_accepting = true;
    m_commands.clear();
    m_started = false;
    m_thread = std::thread([this] { Run(); });
    m_changed.wait(guard, [&] { return m_started; });
}

void UpdateChecker::SetInterval(std::int32_t intervalMs) {
    m_interval = intervalMs;
    std::lock_guard<std::mutex> guard(m_lock);
    m_intervalChanged = true;
    m_changed.notify_all();
}

// Returns -1 when commands are not accepted, and 0 when the command is queued without waiting.
std::int32_t UpdateChecker::PostCommand(std::int32_t code, bool wait) {
    auto command = std::make_shared<Command>();
    command->code = code;
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_accepting) {
        if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Command was denied!");
        return -1;
    }
    m_commands.push_back(command);
    m_changed.notify_all();
    // Waiting on the checker's own thread would block it for good, as it is the one that runs the
    // commands.
    if (!wait || std::this_thread::get_id() == m_thread.get_id()) return 0;
    m_changed.wait(guard, [&] { return command->done; });
    return command->result;
}

void UpdateChecker::TraceWake() const {
    if (m_wakeTrace.load() && Orvik::DebugMessenger::getInstance().getLevel() > 2)
        Orvik::DebugMessenger::getInstance().writeMessage(u"Fire from %X", Orvik::currentThreadId());
}

void UpdateChecker::Wake() {
    TraceWake();
    std::lock_guard<std::mutex> guard(m_lock);
    m_wake = true;
    m_changed.notify_all();
}

bool UpdateChecker::WakeAndWaitForCheck(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_accepting || !m_checking || std::this_thread::get_id() == m_thread.get_id()) return false;
    // A check already running may have missed the change behind this request, so the one after it
    // is awaited: with 5 checks done the target is 7 during a check, otherwise 6.
    const std::uint64_t target = m_checksDone + (m_checkRunning ? 2 : 1);
    TraceWake();
    m_wake = true;
    m_changed.notify_all();
    // False means the time ran out; the end of the thread also ends the wait, with true.
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_checksDone >= target || !m_accepting; });
}

// The exit command goes to the end of the queue, so commands posted earlier are run first.
void UpdateChecker::Stop() {
    if (!m_thread.joinable()) return;
    PostCommand(eAsyncCommand_stopAndExit, true);
    m_thread.join();
}

void UpdateChecker::Run() {
    if (m_hooks.started) m_hooks.started();
    std::unique_lock<std::mutex> guard(m_lock);
    m_started = true;
    m_changed.notify_all();
    std::int64_t lastCheck = Now();
    for (;;) {
        // Measured from the last check, so a new interval counts at once.
        const std::int32_t interval = m_interval.load();
        // A negative interval turns the timed checks off; commands and wake requests still work.
        const bool periodic = m_checking && interval >= 0;
        // With a last check at 10000 and an interval of 5000 the next is due at 15000. If the
        // interval becomes 1000 at 12000, the check is overdue and runs at once.
        const std::int64_t nextCheck = lastCheck + interval;
        m_intervalChanged = false;
        auto ready = [&] { return !m_commands.empty() || (m_checking && m_wake) || m_intervalChanged; };
        if (periodic) {
            const std::int64_t wait = nextCheck - Now();
            if (wait > 0) m_changed.wait_for(guard, std::chrono::milliseconds(wait), ready);
        } else {
            m_changed.wait(guard, ready);
        }
        if (!m_commands.empty()) {
            auto command = m_commands.front();
            m_commands.pop_front();
            guard.unlock();
            bool exit = false;
            switch (command->code) {
                case eAsyncCommand_stopAndExit:
                    if (m_hooks.stop) m_hooks.stop();
                    exit = true;
                    break;
                case eAsyncCommand_connect:
                    if (m_hooks.connect) m_hooks.connect();
                    break;
                case eAsyncCommand_disconnect:
                    if (m_hooks.disconnect) m_hooks.disconnect();
                    break;
                // Leaves m_checksDone and lastCheck alone, so this neither satisfies
                // WakeAndWaitForCheck nor shifts the timed checks.
                case eAsyncCommand_check:
                    if (m_hooks.check) m_hooks.check();
                    break;
                default:
                    break;
            }
            guard.lock();
            command->done = true;
            if (exit) {
                // Commands still queued are released, not run.
                for (auto& left : m_commands) left->done = true;
                m_commands.clear();
                // Set under the same lock as the clearing, so no command can slip in that nobody
                // would finish.
                m_accepting = false;
                m_changed.notify_all();
                guard.unlock();
                if (m_hooks.ended) m_hooks.ended();
                return;
            }
            m_changed.notify_all();
            continue;
        }
        const bool woken = m_checking && m_wake;
        if (!woken && !(periodic && Now() >= nextCheck)) continue;
        // Cleared before the hook runs, so a Wake during the check leads to another one.
        m_wake = false;
        m_checkRunning = true;
        guard.unlock();
        if (m_hooks.check) m_hooks.check();
        guard.lock();
        m_checkRunning = false;
        ++m_checksDone;
        // Taken after the hook, so a slow check is still followed by a full interval.
        lastCheck = Now();
        m_changed.notify_all();
    }
}

}  // namespace vuna
