#pragma once

#include <cstdint>

#include "platform/windows/Clock.h"

namespace plat {

// Time that moves only when a test says so. Advance fires the timers that fall due on the way, in
// the order of their due times (ties in the order the timers were set), with the clock standing at
// each one's due time, and delivers the pending messages after each tick.
class TestClock : public Clock {
public:
    explicit TestClock(uint64_t startMs = 0) : m_now(startMs) {}
    uint64_t NowMs() const override { return m_now; }
    void Advance(uint64_t ms);

private:
    friend class TimerService;
    uint64_t m_now;
};

}  // namespace plat
