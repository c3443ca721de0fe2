#pragma once

#include <atomic>
#include <cstdint>

#include "orvik/OrvikApi.h"

namespace Orvik {

// Something a TimerThread fires when it falls due: once (interval 0) or every interval
// milliseconds, counted from the end of the previous run. The timer never owns an action; remove
// it from the timer before destroying it.
class ORVIK_API TimerAction {
public:
    explicit TimerAction(std::uint32_t interval = 0) : m_interval(interval) {}

    // Called on the timer thread while it holds the timer's lock.
    virtual void run() = 0;
    virtual ~TimerAction();

    std::uint32_t getInterval() const { return m_interval.load(std::memory_order_relaxed); }
    void setInterval(std::uint32_t interval) { m_interval.store(interval, std::memory_order_relaxed); }
    // The timer's millisecond tick count at which the action falls due.
    std::uint64_t getDueTime() const { return m_dueTime.load(std::memory_order_relaxed); }

private:
    friend class TimerThread;

    std::atomic<std::uint32_t> m_interval;
    std::atomic<std::uint64_t> m_dueTime{0};
};

}  // namespace Orvik
