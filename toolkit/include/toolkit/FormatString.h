#pragma once

#include <string>
#include <string_view>

#include "orvik/Format.h"

namespace vuna {

// printf-style formatting of a wide text into a new string (trace texts, swatch labels).
template <class... A>
std::u16string FormatString(std::u16string_view format, const A&... args) {
    return Orvik::format(format, args...);
}

}  // namespace vuna
