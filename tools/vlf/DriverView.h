#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/VirtualLineFileCallback.h"

// Plays the view: the engine threads only record, the main thread commits and prints.
class DriverView : public vuna::VirtualLineFileCallback {
public:
    void OnEvent(const vuna::CallbackEvent& event) override {
        std::lock_guard<std::mutex> g(m_lock);
        m_events.push_back(event);
        m_cv.notify_all();
    }
    void OnLinesAdded(std::int32_t, std::int32_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        m_linesAdded = true;
        m_cv.notify_all();
    }
    void OnNotify(vuna::eFileNotify code, std::int64_t) override {
        std::lock_guard<std::mutex> g(m_lock);
        m_notifies.push_back(code);
        m_cv.notify_all();
    }

    struct Batch {
        std::deque<vuna::CallbackEvent> events;
        std::deque<std::int32_t> notifies;
        bool linesAdded = false;
    };
    // What arrived since the last call; waits until something did or the deadline passed.
    Batch Take(std::chrono::steady_clock::time_point until) {
        std::unique_lock<std::mutex> g(m_lock);
        m_cv.wait_until(g, until, [&] { return m_linesAdded || !m_events.empty() || !m_notifies.empty(); });
        Batch b;
        b.events.swap(m_events);
        b.notifies.swap(m_notifies);
        b.linesAdded = m_linesAdded;
        m_linesAdded = false;
        return b;
    }

    // Waits until a Finished event of action has arrived (events stay queued); false at the deadline.
    bool WaitFinished(std::int32_t action, std::chrono::steady_clock::time_point until,
                      vuna::CallbackEvent& finished) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_cv.wait_until(g, until, [&] {
            for (const auto& e : m_events)
                if (e.action == action && e.kind == vuna::eCallbackEvent_AsyncActionFinished) {
                    finished = e;
                    return true;
                }
            return false;
        });
    }
    // The queued events of action, in order.
    std::vector<vuna::CallbackEvent> EventsOf(std::int32_t action) {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<vuna::CallbackEvent> out;
        for (const auto& e : m_events)
            if (e.action == action)
                out.push_back(e);
        return out;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<vuna::CallbackEvent> m_events;
    std::deque<std::int32_t> m_notifies;
    bool m_linesAdded = false;
};
