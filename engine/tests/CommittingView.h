#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/VirtualLineFile.h"

namespace vuna {

// A view that commits on the test thread, as the real view does on its own, and records what
// the line file told it.
class CommittingView : public VirtualLineFileCallback {
public:
    static constexpr auto kDeadline = std::chrono::seconds(60);  // only reached when a test fails

    void OnEvent(const CallbackEvent& e) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
        m_events.push_back(e);
    }
    void OnLinesAdded(std::int32_t, std::int32_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
    }
    void OnNotify(eFileNotify code, std::int64_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        Called();
        m_notifies.push_back(code);
    }

    // Commits and polls until done() holds; false at the deadline. A call that comes while done()
    // is evaluated still wakes the wait (the counter), so no last change is slept through.
    bool Until(VirtualLineFile& file, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kDeadline;
        for (;;) {
            std::uint64_t seen = 0;
            {
                std::lock_guard<std::mutex> g(m_lock);
                seen = m_calls;
            }
            file.CommitBlockUpdates();
            if (done())
                return true;
            std::unique_lock<std::mutex> g(m_lock);
            if (!m_cv.wait_until(g, until, [&] { return m_calls != seen; }))
                return false;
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
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [](const CallbackEvent& e) {
            return e.kind == eCallbackEvent_AsyncActionFinished && e.action == eAsyncActionType_LineInfo &&
                   e.complete;
        }));
    }
    bool Complete() { return Completes() > 0; }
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
    std::vector<CallbackEvent> Events() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_events;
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
    void Called() {
        if (m_closed)
            ++m_late;
        ++m_calls;
        m_cv.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_cv;
    std::uint64_t m_calls = 0;
    std::vector<CallbackEvent> m_events;
    std::vector<std::int32_t> m_notifies;
    bool m_closed = false;
    int m_late = 0;
};

}  // namespace vuna
