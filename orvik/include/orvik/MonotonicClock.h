#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// The monotonic milliseconds that time-outs of the libraries are measured in. The steady clock
// unless a test installs a clock of its own, which then moves only when the test says so.
class ORVIK_API MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t NowMs() const = 0;

    // The installed clock's time.
    static std::int64_t Now();
    // Installs clock (null: the steady clock again); the caller keeps it alive while installed.
    static void Install(const MonotonicClock* clock);
};
