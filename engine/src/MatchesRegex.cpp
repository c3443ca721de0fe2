#include "engine/MatchesRegex.h"

#include <string>

#include "engine/Regex.h"

namespace vuna {

bool MatchesRegex(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
    if (pattern.empty()) return false;
    // Anchored at both ends, so that an alternative that matches only a prefix cannot win.
    std::u16string whole = u"^(?:";
    whole += pattern;
    whole += u")$";
    const Regex16 regex(whole, ignoreCase);
    if (!regex.IsValid() || text.find_first_of(u"\r\n") != std::u16string_view::npos) return false;
    RegexMatch match;
    return regex.Search(text, 0, match) == eRegex_Match && match.begin == 0 && match.end == text.size();
}

}  // namespace vuna
