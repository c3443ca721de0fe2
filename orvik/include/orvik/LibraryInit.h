#pragma once

#include "orvik/OrvikApi.h"

namespace Orvik {

// The library's unload step. The registered hook runs once when the library is unloaded (process
// exit or the last dlclose), before every global that existed when it was first registered is
// destroyed. So a service registers its end when it creates what must be ended: the standard timer
// thread registers TimerThread::staticEnd when it starts. A new registration replaces the previous
// one; null removes it.
ORVIK_API void setUnloadHook(void (*hook)());

}  // namespace Orvik
