#pragma once

#include <string>

namespace vuna {

// The used time of an action as its finish texts write it: "%d.%02d s" from one second on, else
// "%d ms", both truncated.
std::u16string ElapsedTimeText(double seconds);

}  // namespace vuna
