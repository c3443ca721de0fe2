#pragma once

#include <atomic>

namespace vuna {

// The process-wide flags of the macro runtime. The bridge registration receives their addresses
// and reads them from other threads, so each is a single lock-free byte.
class MacroFlags {
public:
    // Running macros must end; set by the frame, cleared when a macro starts.
    static std::atomic<bool>& Stop();
    // Call traces of the automation layers are written.
    static std::atomic<bool>& Logging();
    // An automation call is running (saved, set and restored by every member's frame).
    static std::atomic<bool>& CallInProgress();
    // Automation asked for no message boxes.
    static std::atomic<bool>& MessageBoxesDisabled();
};

static_assert(sizeof(std::atomic<bool>) == 1 && std::atomic<bool>::is_always_lock_free,
              "the bridges read the flags as single bytes");

}  // namespace vuna
