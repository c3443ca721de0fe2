#pragma once

#include <string>

namespace vuna {

// The used time of an action as its finish events show it: "%d.%02d s" from one second on
// (whole seconds and hundredths, truncated), else "%d ms".
std::u16string UsedTimeText(double seconds);

}  // namespace vuna
