/*
 * Process-wide switches shared across threads: each accessor hands out a reference to one atomic
 * that starts false, so callers load and store the same flag without a lock.
 */
#include "automation/MacroFlags.h"

namespace vuna {

namespace {
std::atomic<bool> g_stop{false};
std::atomic<bool> g_logging{false};
std::atomic<bool> g_callInProgress{false};
std::atomic<bool> g_messageBoxesDisabled{false};
}  // namespace

std::atomic<bool>& MacroFlags::Stop() { return g_stop; }
std::atomic<bool>& MacroFlags::Logging() { return g_logging; }
std::atomic<bool>& MacroFlags::CallInProgress() { return g_callInProgress; }
std::atomic<bool>& MacroFlags::MessageBoxesDisabled() { return g_messageBoxesDisabled; }

}  // namespace vuna
