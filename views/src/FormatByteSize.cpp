/*
 * Turns a byte count into short text in B, kB, MB or GB, with fewer decimals for smaller units.
 */
#include "views/FormatByteSize.h"

#include <charconv>
#include <string>

#include "orvik/TextConvert.h"

namespace vuna {

std::u16string FormatByteSize(uint64_t bytes) {
    // to_chars keeps the point a point whatever the process locale says.
    const auto fixed = [](double value, int precision, const char* unit) {
        char text[64];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision).ptr;
        return Orvik::fromUtf8(std::string(text, end) + unit);
    };
    // The exact power stays in the smaller unit: 1073741824 gives "1024.0 MB", one byte more gives
    // "1.00 GB". Below that, whole kB are truncated, so 2047 gives "1 kB".
    if (bytes >= (uint64_t(1) << 30) + 1) {
        return fixed(double(bytes) / double(uint64_t(1) << 30), 2, " GB");
    }
    if (bytes >= (uint64_t(1) << 20) + 1) {
        return fixed(double(bytes) / double(uint64_t(1) << 20), 1, " MB");
    }
    if (bytes <= 1024) {
        return Orvik::fromUtf8(std::to_string(bytes) + " B");
    }
    return Orvik::fromUtf8(std::to_string(bytes / 1024) + " kB");
}

}  // namespace vuna
