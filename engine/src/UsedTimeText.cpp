/*
 * Formats seconds with the digits cut, not rounded: 12.345 gives "12.34 s" and 0.25 gives "250
 * ms".
 */
#include "engine/internal/UsedTimeText.h"

#include "orvik/Format.h"

namespace vuna {

std::u16string UsedTimeText(double seconds) {
    const auto ms = static_cast<long long>(seconds * 1000.0);
    if (ms >= 1000)
        return Orvik::format(u"%d.%02d s", static_cast<int>(ms / 1000), static_cast<int>(ms % 1000 / 10));
    return Orvik::format(u"%d ms", static_cast<int>(ms));
}

}  // namespace vuna
