/*
 * Cuts text at each separator, up to maxSplits cuts; the uncut rest becomes the last piece, so
 * "a,b,c" with one cut gives "a" and "b,c".
 */
#include "engine/internal/SplitString.h"

namespace vuna {

void SplitString(std::vector<std::u16string>& result, std::u16string_view text, std::u16string_view separator,
                 std::size_t maxSplits, bool dropEmpty) {
    // Emptied first, so text and separator must not view strings held in result.
    result.clear();
    std::u16string_view rest = text;
    // An empty separator would "occur" everywhere without consuming anything.
    std::size_t hit = separator.empty() ? std::u16string_view::npos : rest.find(separator);
    std::size_t splits = 0;
    while (hit != std::u16string_view::npos) {
        if (splits == maxSplits) break;
        ++splits;
        result.emplace_back(rest.substr(0, hit));
        rest = rest.substr(hit + separator.size());
        hit = rest.find(separator);
        // A dropped piece still counts as a split: ",a,b" with one split gives "a,b".
        if (dropEmpty && result.back().empty()) result.pop_back();
    }
    // An empty rest after a final separator adds no piece: "a," gives just "a".
    if (!rest.empty() || result.empty()) result.emplace_back(rest);
    if (dropEmpty && !result.empty() && result.back().empty()) result.pop_back();
}

}  // namespace vuna
