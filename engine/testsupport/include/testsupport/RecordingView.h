#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"

namespace vuna {

// Plays the view of a line file: the engine threads only record, and the owner's thread commits
// and looks at what arrived, as the real view does on its own thread. Everything is kept; Take
// hands out what arrived since the last Take.
class RecordingView : public VirtualLineFileCallback {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kDeadline = std::chrono::seconds(60);  // only reached when something fails

    void OnEvent(const CallbackEvent& e) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
        m_events.push_back(e);
    }
    void OnLinesAdded(std::int32_t, std::int32_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
        m_linesAdded = true;
    }
    void OnNotify(eFileNotify code, std::int64_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
        m_notifies.push_back(code);
    }

    // Commits and polls until done() holds; false at the deadline. A call that comes while done()
    // is evaluated still wakes the wait (the counter), so no last change is slept through.
    bool Until(VirtualLineFile& file, const std::function<bool()>& done) {
        const auto until = Clock::now() + kDeadline;
        for (;;) {
            std::uint64_t seen = 0;
            {
                std::lock_guard<std::mutex> g(m_lock);
                seen = m_calls;
            }
            file.CommitBlockUpdates();
            if (done()) {
                // What was announced before the notice that ended the wait goes in as well, as a
                // view commits on every OnLinesAdded.
                file.CommitBlockUpdates();
                return true;
            }
            std::unique_lock<std::mutex> g(m_lock);
            if (!m_cv.wait_until(g, until, [&] { return m_calls != seen; })) return false;
        }
    }
    std::size_t Notifies(std::int32_t code) {
        std::lock_guard<std::mutex> g(m_lock);
        return static_cast<std::size_t>(std::count(m_notifies.begin(), m_notifies.end(), code));
    }
    bool Notified(std::int32_t code) { return Notifies(code) > 0; }
    // Finished line-information events that report the whole file.
    int Completes() {
        std::lock_guard<std::mutex> g(m_lock);
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), IsCompleteLineInfo));
    }
    bool Complete() { return Completes() > 0; }

    // Waits for an event that test accepts; false at the deadline.
    bool WaitFor(const std::function<bool(const CallbackEvent&)>& test) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_for(g, kDeadline,
                             [&] { return std::any_of(m_events.begin(), m_events.end(), test); });
    }
    // Waits for the event of kind and action after the first skip such events; false at the deadline.
    bool WaitFor(std::int32_t kind, std::int32_t action, CallbackEvent& out, std::size_t skip = 0) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_for(g, kDeadline, [&] {
            std::size_t seen = 0;
            for (const auto& e : m_events)
                if (e.kind == kind && e.action == action && seen++ == skip) {
                    out = e;
                    return true;
                }
            return false;
        });
    }
    bool WaitForFinished(std::int32_t action) {
        return WaitFor([&](const CallbackEvent& e) {
            return e.kind == eCallbackEvent_AsyncActionFinished && e.action == action;
        });
    }
    bool WaitForLineInfo() { return WaitFor(IsCompleteLineInfo); }

    std::vector<CallbackEvent> Events() {
        std::lock_guard<std::mutex> g(m_lock);
        return {m_events.begin(), m_events.end()};
    }
    std::vector<CallbackEvent> Events(std::int32_t action) {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<CallbackEvent> out;
        for (const auto& e : m_events)
            if (e.action == action) out.push_back(e);
        return out;
    }
    // Forgets every event so far.
    void Clear() {
        std::lock_guard<std::mutex> g(m_lock);
        m_events.clear();
        m_takenEvents = 0;
    }

    struct Batch {
        std::deque<CallbackEvent> events;
        std::deque<std::int32_t> notifies;
        bool linesAdded = false;
    };
    // What arrived since the last call; waits until something did or the deadline passed.
    Batch Take(Clock::time_point until) {
        std::unique_lock<std::mutex> g(m_lock);
        m_cv.wait_until(g, until, [&] {
            return m_linesAdded || m_events.size() > m_takenEvents || m_notifies.size() > m_takenNotifies;
        });
        Batch b;
        b.events.assign(m_events.begin() + static_cast<std::ptrdiff_t>(m_takenEvents), m_events.end());
        b.notifies.assign(m_notifies.begin() + static_cast<std::ptrdiff_t>(m_takenNotifies),
                          m_notifies.end());
        b.linesAdded = m_linesAdded;
        m_takenEvents = m_events.size();
        m_takenNotifies = m_notifies.size();
        m_linesAdded = false;
        return b;
    }
    // Waits until a Finished event of action arrived that Take has not handed out yet (it stays
    // for the next Take); false at the deadline.
    bool WaitFinished(std::int32_t action, Clock::time_point until, CallbackEvent& finished) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_until(g, until, [&] {
            for (std::size_t i = m_takenEvents; i < m_events.size(); ++i)
                if (m_events[i].action == action && m_events[i].kind == eCallbackEvent_AsyncActionFinished) {
                    finished = m_events[i];
                    return true;
                }
            return false;
        });
    }
    // The events of action that Take has not handed out yet, in order.
    std::vector<CallbackEvent> EventsOf(std::int32_t action) {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<CallbackEvent> out;
        for (std::size_t i = m_takenEvents; i < m_events.size(); ++i)
            if (m_events[i].action == action) out.push_back(m_events[i]);
        return out;
    }

    // From now on every call counts as late (the view's window is gone).
    void MarkClosed() {
        std::lock_guard<std::mutex> g(m_lock);
        m_closed = true;
    }
    int Late() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_late;
    }

private:
    static bool IsCompleteLineInfo(const CallbackEvent& e) {
        return e.kind == eCallbackEvent_AsyncActionFinished && e.action == eAsyncActionType_LineInfo &&
               e.complete;
    }
    void Called() {
        if (m_closed) ++m_late;
        ++m_calls;
        m_cv.notify_all();
    }

    std::mutex m_lock;  // guards every member below
    std::condition_variable m_cv;
    std::uint64_t m_calls = 0;
    std::deque<CallbackEvent> m_events;
    std::deque<std::int32_t> m_notifies;
    std::size_t m_takenEvents = 0;
    std::size_t m_takenNotifies = 0;
    bool m_linesAdded = false;
    bool m_closed = false;
    int m_late = 0;
};

}  // namespace vuna
