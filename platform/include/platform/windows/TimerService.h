#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace plat {

class Clock;

// Window timers: WM_TIMER with the timer id in wParam. Ids are the caller's (0 included) and
// belong to the window; setting an id that runs restarts its period with the new interval.
// Intervals below 10 ms run at 10 ms. Timers end with their window.
bool SetTimer(Hwnd hwnd, uintptr_t id, uint32_t intervalMs);
bool KillTimer(Hwnd hwnd, uintptr_t id);

// Milliseconds of the current clock; the 32-bit form wraps after 49.7 days, so compare
// differences, never values.
uint32_t GetTickCount();
uint64_t GetTickCount64();

class TimerService {
public:
    static constexpr uint32_t kMinimumInterval = 10;

    // Switches the clock of tick counts and timers; null goes back to the real clock. The clock
    // must outlive its use. Running timers keep their due times.
    static void UseClock(Clock* clock);

private:
    friend class TestClock;
    static void AdvanceTestClock(class TestClock& clock, uint64_t ms);
};

}  // namespace plat
