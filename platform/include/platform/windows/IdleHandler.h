#pragma once

namespace plat {

// Called by the main loop when its queue has run empty after input.
class IdleHandler {
public:
    // The answer is kept for the caller's protocol; the loop ends its idle pass either way.
    virtual bool OnIdle() = 0;

protected:
    ~IdleHandler() = default;
};

}  // namespace plat
