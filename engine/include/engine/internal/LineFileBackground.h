#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/internal/ActionThread.h"
#include "engine/CallbackEvent.h"
#include "engine/internal/UpdateChecker.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

class LineFileHost;
class LineIndex;
class VirtualLineFile;

// The background side of one VirtualLineFile: its action thread (appended data, finds, filters,
// time passes, clear and reset), the thread of the line pass beside it, and its update checker (change
// checks, folder watch, attaching and detaching the view). Owned by the file; it works through the file's
// public operations and what the file's LineFileHost lets it do, under the locks those name.
class LineFileBackground {
public:
    LineFileBackground(VirtualLineFile& file, LineFileHost& host);
    ~LineFileBackground();
    LineFileBackground(const LineFileBackground&) = delete;
    LineFileBackground& operator=(const LineFileBackground&) = delete;

    // Starts the update checker (registered with the folder watch unless checking is off or the
    // file is the debug log's own output) and the action thread.
    void Start();
    // Stops the update checker, then the action thread; the running action is cancelled and the
    // queue dropped first, so this returns promptly even during a long indexing pass.
    void Stop();
    bool IsRunning() const {
        return m_checker.IsRunning() || m_actions.IsRunning() || m_linePass.IsRunning();
    }

    // The line pass runs on a thread of its own, so that a count or filter does not stop it; the
    // actions that change the block table (init, append, clear, reset) pause it while they run.
    // Queue, Cancel and RunningAction cover both threads; with wait, Queue returns once both are idle.
    void Queue(eAsyncAction code, bool wait = false, bool clearQueue = false);
    void Cancel(eCancelReason reason);
    std::int32_t RunningAction() const;
    // The action thread of everything but the line pass; its cancel flag is the one that finds,
    // filters and time passes poll.
    ActionThread& Actions() { return m_actions; }
    UpdateChecker& Checker() { return m_checker; }

    // The next check reports the file as recreated (SetCallback with reset).
    void RequestFullReload() { m_fullReload = true; }
    // Time of the last change a check saw, monotonic milliseconds (0: none).
    std::int64_t LastChange() const { return m_lastChange.load(); }

    // Action bodies and checker hooks; public for the file, which forwards to them.
    void Dispatch(std::int32_t code, Orvik::ThreadPool& pool);
    void BuildLineInfo(Orvik::ThreadPool& pool);
    void CheckForUpdate();
    void Connect();
    void Disconnect();
    void ClearView();
    void ResetView();

private:
    // The init action: rebuilt table, mirror choice restored, then the line information.
    void Initialise();
    // Drops a queued line pass and cancels a running one, waiting for its end: true when there
    // was one, which ResumeLinePass then queues again.
    bool PauseLinePass();
    void ResumeLinePass(bool paused);
    // OnNotify with the notification of a file state; the value is the state itself.
    void Notify(std::int32_t fileState);
    void SendLineInfo(eCallbackEvent kind, std::uint16_t percent, bool complete, bool canceled);
    // Ends a line-information pass that found the file shorter than planned: an incomplete
    // finished event with the file's new state as value, and the change notification.
    void ReportChangedUnderPass(std::int32_t state);

    VirtualLineFile& m_file;
    LineFileHost& m_host;
    LineIndex& m_index;
    ActionThread m_actions;
    ActionThread m_linePass;
    UpdateChecker m_checker;
    std::atomic<bool> m_fullReload{false};
    std::atomic<std::int64_t> m_lastChange{0};
    std::int32_t m_lastState = 1;
    bool m_watched = false;
};

}  // namespace vuna
