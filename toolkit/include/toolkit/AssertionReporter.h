#pragma once

#include <cstdint>

namespace vuna {

// The toolkit's checks of its own resources: a failed check is written to the debug log with its
// source and condition text, counted, and the caller goes on. User-interface thread only.
class AssertionReporter {
public:
    static void Report(const char16_t* source, const char16_t* condition);
    // Reports since the process started (or the last reset); tests read it.
    static uint64_t Count();
    static void ResetCount();
};

}  // namespace vuna
