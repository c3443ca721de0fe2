/*
 * Gives milliseconds from an installed clock, or from steady_clock while none is installed.
 */
#include "orvik/MonotonicClock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<const MonotonicClock*> g_clock{nullptr};

}  // namespace

std::int64_t MonotonicClock::Now() {
    if (const MonotonicClock* clock = g_clock.load(std::memory_order_acquire)) return clock->NowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Only the pointer is kept, so the clock must outlive its use. Null brings steady_clock back.
void MonotonicClock::Install(const MonotonicClock* clock) { g_clock.store(clock, std::memory_order_release); }
