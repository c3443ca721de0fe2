/*
 * Writes a file size in bytes, KB, MB or GB, with one decimal for the two largest units.
 */
#include "engine/FormatFileSize.h"

#include "engine/FormatGroupedNumber.h"
#include "orvik/Format.h"

namespace vuna::filelist {

__extension__ typedef __int128 Int128;

std::u16string FormatFileSize(std::int64_t bytes) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    constexpr std::int64_t kGiB = std::int64_t(1) << 30;
    if (bytes < 8192) return Orvik::format(u"%lld bytes", static_cast<long long>(bytes));
    // Rounds to the nearest KB, an exact half downwards: 8704 bytes give 8 KB.
    if (bytes < kMiB) return Orvik::format(u"%d KB", static_cast<int>((bytes + 511) / 1024));
    const std::int64_t unit = bytes < kGiB ? kMiB : kGiB;
    // Thousandths of the unit; the product overflows 64 bits for sizes above 8 EiB / 1000.
    const auto thousandths = static_cast<std::int64_t>(static_cast<Int128>(bytes) * 1000 / unit);
    std::u16string text = FormatGroupedNumber(thousandths);
    // Cuts to one decimal without rounding, using the group dot as decimal point: 1572864 bytes
    // give "1.500", then "1.5 MB".
    text.resize(text.size() - 2);
    return text + (unit == kMiB ? u" MB" : u" GB");
}

}  // namespace vuna::filelist
