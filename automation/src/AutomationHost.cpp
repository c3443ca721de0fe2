#include "automation/AutomationHost.h"

namespace vuna {

namespace {

// User-interface thread only, like every automation object.
AutomationHost* g_current = nullptr;

}  // namespace

AutomationHost* AutomationHost::Current() { return g_current; }

void AutomationHost::SetCurrent(AutomationHost* host) { g_current = host; }

}  // namespace vuna
