#include "automation/ApplicationHost.h"

namespace vna {

namespace {

// User-interface thread only, like every automation object.
ApplicationHost* g_current = nullptr;

}  // namespace

ApplicationHost* ApplicationHost::Current() { return g_current; }

void ApplicationHost::SetCurrent(ApplicationHost* host) { g_current = host; }

}  // namespace vna
