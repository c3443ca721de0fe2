/*
 * Picks the timestamp pattern that fits a text best: each usable pattern is searched through the
 * whole text and scored by its hits. The result is the index of the highest score, or -1 if no
 * pattern is found.
 */
#include "engine/internal/DetectTimePattern.h"

#include "engine/TimestampFormat.h"

namespace vuna {
namespace {

template <class CharT>
std::int32_t detect(const std::vector<std::basic_string<CharT>>& patterns, const CharT* begin,
                    const CharT* end) {
    std::int32_t best = -1;
    std::int64_t bestScore = 0;
    TimestampFormat<CharT> format;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        format.Parse(patterns[i]);
        if (format.length <= 0) continue;
        std::int64_t count = 0;
        for (const CharT* at = FindTimestamp(format, begin, end, nullptr); at != nullptr;
             at = FindTimestamp(format, at + format.length, end, nullptr))
            ++count;
        // Longer patterns weigh more, and those without the anywhere flag count double: three hits
        // of an 8-character pattern give 24, or 48. On a tie the earlier pattern stays, as only a
        // higher score replaces it.
        std::int64_t score = count * static_cast<std::int64_t>(patterns[i].size());
        if (!format.anywhere) score *= 2;
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

}  // namespace

std::int32_t DetectTimePattern(const std::vector<std::string>& patterns, const char* begin, const char* end) {
    return detect(patterns, begin, end);
}

std::int32_t DetectTimePattern(const std::vector<std::u16string>& patterns, const char16_t* begin,
                               const char16_t* end) {
    return detect(patterns, begin, end);
}

}  // namespace vuna
