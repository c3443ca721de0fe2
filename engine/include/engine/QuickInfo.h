#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// How a file's head (its first MiB) is encoded, without opening it as a line file. A file that
// cannot be opened or read leaves the record as it starts: read 0, offset 0, pattern -1.
class QuickInfo {
public:
    QuickInfo(const std::string& path, const std::vector<std::u16string>& timePatterns);

    std::int32_t contentOffset = 0;  // 2 after FF FE, 3 after EF BB BF
    std::int32_t patternIndex = -1;  // first time pattern found in the head; -1 none
    bool read = false;
    bool utf8Mark = false;
    bool wide = false;

    static constexpr std::size_t kHeadBytes = 1048576;
};

}  // namespace vuna
