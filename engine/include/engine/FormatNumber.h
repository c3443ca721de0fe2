#pragma once

#include <string>

namespace vuna {

// "%.*f" of the value in the C locale. With a precision above 0 trailing zeros of the fraction
// and then a trailing point go; "-0" becomes "0". Not-a-number and the infinities keep the
// formatter's own text.
std::u16string FormatNumber(double value, int precision);

}  // namespace vuna
