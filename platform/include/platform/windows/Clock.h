#pragma once

#include <cstdint>

namespace plat {

// The time source of tick counts and window timers: the real monotonic clock or a test clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual uint64_t NowMs() const = 0;
};

}  // namespace plat
