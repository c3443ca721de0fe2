#include "toolkit/FileTimeText.h"

#include "orvik/Calendar.h"

namespace vuna {

std::u16string FormatFileTime(uint64_t fileTime) {
    if ((fileTime >> 32) == 0 && (fileTime & 0xFFFFFFFFu) != 0) return {};
    const FILETIME utc{uint32_t(fileTime & 0xFFFFFFFFu), uint32_t(fileTime >> 32)};
    const FILETIME local = Calendar::fileTimeToLocalFileTime(utc);
    return Calendar::getTimeString(Calendar::fileTimeToSystemTime(local));
}

}  // namespace vuna
