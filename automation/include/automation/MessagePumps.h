#pragma once

#include <cstdint>

namespace vuna {

// The budget of Sleep's rounds.
inline constexpr int32_t kSleepPumpBudget = 100;

// Waits on the user-interface thread keep the program responsive with these; neither translates
// keys. With the queue empty each waits up to 1 ms for a message before it returns, so that the
// caller's poll never spins.

// Dispatches every waiting message.
void DrainMessages();
// Dispatches waiting messages, at most budget of them (no limit when budget <= 0). False when it
// fetched WM_QUIT, which it consumes.
bool PumpMessageRound(int32_t budget);

}  // namespace vuna
