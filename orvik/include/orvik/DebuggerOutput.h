#pragma once

#include <functional>
#include <string_view>

#include "orvik/OrvikApi.h"

// Stands in for a debugger's output window. Off by default; with VUNA_DEBUG_OUTPUT set (to
// anything but "0") in the environment at first use, texts go to standard error. Tests install
// a capture that receives every text instead.
namespace Orvik {

ORVIK_API void debuggerOutput(std::u16string_view text);

using DebuggerCapture = std::function<void(std::u16string_view)>;
// Replaces the capture; an empty function removes it. Returns the previous one.
ORVIK_API DebuggerCapture setDebuggerCapture(DebuggerCapture capture);

}  // namespace Orvik
