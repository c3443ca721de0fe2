#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "orvik/OrvikApi.h"

// An event in the style the library's threads are written against: manual-reset (stays signalled
// until reset and releases every waiter) or auto-reset (releases one waiter and resets itself).
//
// set, reset and close give 0 on success or an errno value (EBADF when there is no event).
// An event is closed only while no other thread uses it; the destructor closes it.
class ORVIK_API EventEx {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
    static constexpr int kWaitTimeout = -1;
    static constexpr int kWaitFailed = -2;

    // No event until create.
    EventEx();
    // Creates the event at once.
    EventEx(bool manualReset, bool initialState);
    ~EventEx();
    EventEx(const EventEx&) = delete;
    EventEx& operator=(const EventEx&) = delete;

    // An unnamed event with the two flags; an event created before is closed first.
    bool create(bool manualReset, bool initialState);
    int set();
    int reset();
    int close();
    bool isValid() const { return m_state != nullptr; }

    // True when the event was signalled within timeoutMs (kInfinite: no limit); false on time-out
    // or when there is no event.
    bool wait(std::uint32_t timeoutMs = kInfinite);

    // Waits until one of the events is signalled and gives its position; when several are, the
    // first in the array wins. An auto-reset event that is reported has been reset. Gives
    // kWaitTimeout after timeoutMs, kWaitFailed when an entry has no event.
    static int waitAny(EventEx* const* events, std::size_t count, std::uint32_t timeoutMs = kInfinite);

    // While set and the debug log's level is above 2, set() first writes "Fire from %X".
    void setTrace(bool trace) { m_trace.store(trace, std::memory_order_relaxed); }
    bool getTrace() const { return m_trace.load(std::memory_order_relaxed); }
    bool isManualReset() const { return m_manualReset; }
    bool getInitialState() const { return m_initialState; }

    // Opaque; named here only so that the implementation can pass it around.
    struct State;

private:
    std::unique_ptr<State> m_state;
    std::atomic<bool> m_trace{false};
    bool m_manualReset = false;
    bool m_initialState = false;
};
