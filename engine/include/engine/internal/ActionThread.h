#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/AsyncAction.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

// The thread that runs the queued actions of one line file, one at a time, with the worker pool
// that the actions spread their work over.
//
// The queue lock is never held while anybody waits: cancelling empties the queue and raises the
// cancel flag first and only then waits, so a stop during a long action returns as soon as the
// action sees the flag. Cancellation is cooperative: bodies poll CancelFlag() between blocks.
// Dropping the queue keeps a queued append: nothing else would index the data a file gained.
class ActionThread {
public:
    // Runs one action on the action thread; pool is the thread's worker pool.
    using Dispatch = std::function<void(std::int32_t code, Orvik::ThreadPool& pool)>;

    ActionThread() = default;
    // Stops the thread when it still runs.
    ~ActionThread();
    ActionThread(const ActionThread&) = delete;
    ActionThread& operator=(const ActionThread&) = delete;

    // Starts the thread with a pool of poolThreads (at least 1, at most the processor count).
    // Throws std::system_error when the thread cannot be created.
    void Start(Dispatch dispatch, int poolThreads, const std::u16string& poolName);
    bool IsRunning() const { return m_thread.joinable(); }

    // Queues code unless it is queued already (then wait is not honoured). With clearQueue the
    // queue is emptied first. Find, search and collect cancel what runs and drop the queue, then
    // queue themselves followed by lines, so the line information resumes after them. With wait,
    // returns when the thread has nothing left to do.
    void QueueAction(eAsyncAction code, bool wait = false, bool clearQueue = false);
    // Drops the queue and cancels the running action when it is cancellable; returns once that
    // action has ended. Returns at once when nothing runs.
    void CancelAction(eCancelReason reason);
    // Raises the cancel flag and waits until nothing runs or is queued.
    void WaitUntilIdle();
    // Waits until nothing runs or is queued, cancelling nothing.
    void WaitUntilDone();
    // The same, but a queued line pass is dropped and one that runs (or starts meanwhile) is
    // cancelled, so that work which needs no line information does not wait for the whole pass.
    // True when a line pass was dropped or cancelled (the caller queues it again after its work).
    bool WaitUntilIdleWithoutLinePass();
    // Drops the queue, cancels what runs and ends the thread; returns when it has ended.
    void Stop();

    // The running action's code, -1 when none.
    std::int32_t RunningAction() const { return m_running.load(); }
    std::size_t QueuedActions();
    std::atomic<std::uint8_t>& CancelFlag() { return m_cancel; }
    bool IsCanceled() const { return m_cancel.load() != 0; }
    void RaiseCancel() { m_cancel.store(1); }

    // Cancellable actions stop early on the flag; the others run to their end.
    static bool IsCancellable(std::int32_t code);

private:
    void Run(int poolThreads, std::u16string poolName);
    void CancelLocked();
    void DropQueueLocked();

    Dispatch m_dispatch;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;  // queue, running action or finished count moved
    std::deque<eAsyncAction> m_queue;
    std::atomic<std::int32_t> m_running{eAsyncAction_none};
    std::uint64_t m_started = 0;   // actions taken off the queue
    std::uint64_t m_finished = 0;  // actions ended
    std::atomic<std::uint8_t> m_cancel{0};
    bool m_exiting = false;
};

}  // namespace vuna
