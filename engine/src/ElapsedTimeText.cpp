/*
 * Turns seconds into short text, cut off rather than rounded: 12.349 gives "12.34 s", 0.25 gives
 * "250 ms" and negative values give "0 ms".
 */
#include "engine/ElapsedTimeText.h"

#include <cstdint>

#include "orvik/Format.h"

namespace vuna {

std::u16string ElapsedTimeText(double seconds) {
    const auto ms = static_cast<std::int64_t>(seconds > 0 ? seconds * 1000.0 : 0.0);
    if (ms >= 1000)
        return Orvik::format(u"%d.%02d s", static_cast<int>(ms / 1000), static_cast<int>(ms % 1000 / 10));
    return Orvik::format(u"%d ms", static_cast<int>(ms));
}

}  // namespace vuna
