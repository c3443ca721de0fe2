#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// Appends a duration in microseconds to text: "-" for a negative one, "%dd " of whole days (and
// nothing more for whole days unless timeAfterDays), then hours, minutes, seconds, milliseconds
// and microseconds as asked, the first written part without leading zeros. With milliseconds,
// seconds and minutes 75,500,000 gives "1:15.500" and 500,000 gives "500". When nothing but the
// sign was written the appended text is "0".
void FormatDuration(std::int64_t microseconds, bool showMilliseconds, bool showMicroseconds,
                    std::u16string& text, bool showSeconds, bool showMinutes, bool timeAfterDays);

}  // namespace vuna
