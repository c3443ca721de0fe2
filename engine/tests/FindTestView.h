/*
 * Stores the events a line file delivers under one mutex, so a test thread can block until a
 * wanted one has arrived. OnEvent appends and wakes the waiters; WaitFor and its two shorthands
 * search the stored list, and Events copies a selection out. The list grows until Clear empties
 * it.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/VirtualLineFile.h"

// A view that keeps every event of its line file and lets a test wait for one.
class FindTestView final : public vuna::VirtualLineFileCallback {
public:
    void OnEvent(const vuna::CallbackEvent& event) override {
        std::lock_guard<std::mutex> g(m_lock);
        m_events.push_back(event);
        m_cv.notify_all();
    }
    void OnLinesAdded(std::int32_t, std::int32_t) override {}
    void OnNotify(vuna::eFileNotify, std::int64_t) override {}

    // Waits (at most a minute) for an event that test accepts; false when none came.
    bool WaitFor(const std::function<bool(const vuna::CallbackEvent&)>& test) {
        std::unique_lock<std::mutex> g(m_lock);
        // The search starts at the oldest stored event, so one that arrived before the wait began
        // counts at once. The test function runs with m_lock held and must not call back into this
        // view.
        return m_cv.wait_for(g, std::chrono::minutes(1), [&] {
            for (const auto& e : m_events)
                if (test(e)) return true;
            return false;
        });
    }
    bool WaitForFinished(std::int32_t action) {
        return WaitFor([&](const vuna::CallbackEvent& e) {
            return e.kind == vuna::eCallbackEvent_AsyncActionFinished && e.action == action;
        });
    }
    bool WaitForLineInfo() {
        return WaitFor([](const vuna::CallbackEvent& e) {
            return e.kind == vuna::eCallbackEvent_AsyncActionFinished && e.action == vuna::eAsyncActionType_LineInfo &&
                   e.complete;
        });
    }
    std::vector<vuna::CallbackEvent> Events(std::int32_t action) {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<vuna::CallbackEvent> out;
        for (const auto& e : m_events)
            if (e.action == action) out.push_back(e);
        return out;
    }
    // Call this before repeating an action; otherwise a wait for its second finish is satisfied by
    // the first.
    void Clear() {
        std::lock_guard<std::mutex> g(m_lock);
        m_events.clear();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<vuna::CallbackEvent> m_events;
};
