/*
 * Runs queued actions one at a time on a dedicated thread that also owns the work pool they use.
 * Callers change the queue under m_lock, and Run takes the front code, marks it running and
 * dispatches it with the lock released. One condition variable carries both directions: new work
 * to the thread, finished actions to the waiters. Cancelling is cooperative, through a flag that
 * Run resets before each action. Start must come first, since the waiting calls return at once
 * without a thread.
 */
#include "engine/internal/ActionThread.h"

#include <algorithm>
#include <chrono>

#include "orvik/DebugMessenger.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {
bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }
}  // namespace

// A std::thread destroyed while joinable ends the process, so the join in Stop has to come first.
ActionThread::~ActionThread() { Stop(); }

bool ActionThread::IsCancellable(std::int32_t code) {
    switch (code) {
        case eAsyncAction_lines:
        case eAsyncAction_find:
        case eAsyncAction_search:
        case eAsyncAction_filter:
        case eAsyncAction_collect:
            return true;
        default:
            return false;
    }
}

void ActionThread::Start(Dispatch dispatch, int poolThreads, const std::u16string& poolName) {
    if (m_thread.joinable()) return;
    m_dispatch = std::move(dispatch);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stop leaves this set, and QueueAction would go on refusing everything after a restart.
        m_exiting = false;
    }
    const int cpus = static_cast<int>(Orvik::ThreadPool::getCpuCount());
    // With 8 CPUs a request for 16 gives 8 threads, and 0 gives 1.
    const int threads = std::clamp(poolThreads, 1, cpus);
    m_thread = std::thread([this, threads, poolName] { Run(threads, poolName); });
}

std::size_t ActionThread::QueuedActions() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.size();
}

// Expects m_lock held. A queue of find, append, lines shrinks to append alone.
void ActionThread::DropQueueLocked() {
    // Appended data is indexed by nothing else: dropping it would lose growth until the next.
    const bool append = std::find(m_queue.begin(), m_queue.end(), eAsyncAction_append) != m_queue.end();
    m_queue.clear();
    if (append) m_queue.push_back(eAsyncAction_append);
}

void ActionThread::CancelLocked() {
    DropQueueLocked();
    if (IsCancellable(m_running.load())) m_cancel.store(1);
}

void ActionThread::QueueAction(eAsyncAction code, bool wait, bool clearQueue) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_exiting) return;
    if (clearQueue) DropQueueLocked();
    // Only waiting codes count as duplicates: the running one has left the queue, so the same code
    // can be queued behind it.
    if (std::find(m_queue.begin(), m_queue.end(), code) != m_queue.end()) return;
    if (code == eAsyncAction_find || code == eAsyncAction_search || code == eAsyncAction_collect) {
        // The queue runs one action at a time, so there is no need to wait here for the
        // cancelled one: the new action starts when it has ended.
        CancelLocked();
        m_queue.push_back(code);
        // The cancel above may have dropped or cut short a line pass, so one follows the new
        // action. With lines running and append, filter queued, a find leaves append, find, lines.
        m_queue.push_back(eAsyncAction_lines);
    } else {
        m_queue.push_back(code);
    }
    m_changed.notify_all();
    // On the action thread itself the wait could never end, because the running action would be
    // waiting for its own finish.
    if (!wait || std::this_thread::get_id() == m_thread.get_id()) return;
    m_changed.wait(guard,
                   [&] { return (m_queue.empty() && m_running.load() == eAsyncAction_none) || m_exiting; });
}

void ActionThread::CancelAction(eCancelReason /*reason*/) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_running.load() == eAsyncAction_none) return;
    CancelLocked();
    if (std::this_thread::get_id() == m_thread.get_id()) return;  // an action cancelling itself
    // Counting starts and finishes pins the wait to this action: with 5 started it ends at 5
    // finished, even if a sixth is already running by then.
    const std::uint64_t running = m_started;
    m_changed.wait(guard, [&] { return m_finished >= running; });
}

void ActionThread::WaitUntilIdle() {
    std::unique_lock<std::mutex> guard(m_lock);
    // Reaches only the action running now, of whatever code; the queue is kept and Run clears the
    // flag before the next one.
    m_cancel.store(1);
    if (!m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id()) return;
    m_changed.wait(guard,
                   [&] { return (m_queue.empty() && m_running.load() == eAsyncAction_none) || m_exiting; });
}

void ActionThread::WaitUntilDone() {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id()) return;
    m_changed.wait(guard,
                   [&] { return (m_queue.empty() && m_running.load() == eAsyncAction_none) || m_exiting; });
}

bool ActionThread::WaitUntilIdleWithoutLinePass() {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id()) return false;
    // Only the line pass is cancelled: another running action is waited for, not cut short.
    bool dropped = false;
    for (;;) {
        const auto lines = std::remove(m_queue.begin(), m_queue.end(), eAsyncAction_lines);
        dropped = dropped || lines != m_queue.end();
        m_queue.erase(lines, m_queue.end());
        if (m_running.load() == eAsyncAction_lines) {
            // A pass that started after the flag was raised cleared it.
            m_cancel.store(1);
            dropped = true;
        }
        if ((m_queue.empty() && m_running.load() == eAsyncAction_none) || m_exiting) return dropped;
        // An action that queues the pass and the pass that then starts notify nobody: look again.
        m_changed.wait_for(guard, std::chrono::milliseconds(5));
    }
}

void ActionThread::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        CancelLocked();
        // Also removes an append that CancelLocked kept, so exit is the next code taken.
        m_queue.clear();
        m_queue.push_back(eAsyncAction_exit);
        m_changed.notify_all();
    }
    m_thread.join();
}

void ActionThread::Run(int poolThreads, std::u16string poolName) {
    Orvik::ThreadPool pool(poolThreads, false, poolName.c_str());
    for (;;) {
        std::int32_t code = eAsyncAction_none;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_changed.wait(guard, [&] { return !m_queue.empty(); });
            code = m_queue.front();
            m_queue.pop_front();
            if (code == eAsyncAction_exit) {
                m_exiting = true;
                m_queue.clear();
                m_changed.notify_all();
                break;
            }
            // Set under the same lock as the pop, so no waiter sees an empty queue with nothing
            // running in between.
            m_running.store(code);
            ++m_started;
            m_cancel.store(0);
        }
        // Called without the lock, so an action can queue or cancel from here.
        m_dispatch(code, pool);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_running.store(eAsyncAction_none);
            ++m_finished;
            m_changed.notify_all();
        }
    }
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"eAsyncAction_exit");
    pool.clear();
    pool.waitForFinished();
}

}  // namespace vuna
