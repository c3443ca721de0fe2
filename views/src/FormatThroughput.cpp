#include "views/FormatThroughput.h"

#include <charconv>
#include <cmath>
#include <string>

#include "orvik/TextConvert.h"

namespace vuna {

std::u16string FormatThroughput(uint64_t bytes, double seconds) {
    // Written as "!(seconds > 0)" so that a seconds value that is not a number counts as unknown.
    if (bytes == 0 || !(seconds > 0)) {
        return u" (na)";
    }
    const double rate = double(bytes) / seconds;
    // to_chars keeps the point a point whatever the process locale says.
    const auto fixed = [](double value, int precision, const char* unit) {
        char text[64];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision).ptr;
        return Orvik::fromUtf8(" (" + std::string(text, end) + unit + ")");
    };
    const auto whole = [](double value, const char* unit) {
        return Orvik::fromUtf8(" (" + std::to_string(uint64_t(std::trunc(value))) + unit + ")");
    };
    if (rate > double(uint64_t(1) << 30)) {
        return fixed(rate / double(uint64_t(1) << 30), 2, " GB/s");
    }
    if (rate > double(uint64_t(1) << 20)) {
        return fixed(rate / double(uint64_t(1) << 20), 1, " MB/s");
    }
    if (rate > 1024.0) {
        return whole(rate / 1024.0, " kB/s");
    }
    return whole(rate, " B/s");
}

}  // namespace vuna
