#pragma once

#include <cstdint>
#include <functional>

namespace vuna {

// Marks a local loop that dispatches messages while the user-interface thread waits for work (a
// view's waiting filter, a run under the progress dialog). While one is open, whatever the
// dispatched messages would destroy is still in use further up the stack: the frame defers the
// closes of views and of itself until the depth is back at 0. User-interface thread only.
class PumpingWait {
public:
    PumpingWait();
    ~PumpingWait();
    PumpingWait(const PumpingWait&) = delete;
    PumpingWait& operator=(const PumpingWait&) = delete;

    // How many such loops are open now.
    static int32_t Depth();
    // Called once when the depth is back at 0 (at once when it is 0 already); a later call
    // replaces a handler that has not run yet.
    static void WhenReturned(std::function<void()> handler);
};

}  // namespace vuna
