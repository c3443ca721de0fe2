#include "orvik/SplitString.h"

std::vector<std::u16string> splitString(std::u16string_view text, std::u16string_view separator,
                                        int maxSplits, bool dropEmpty) {
    std::vector<std::u16string> parts;
    std::u16string_view rest = text;
    long long allowance = maxSplits;
    for (std::size_t pos = rest.find(separator); pos != std::u16string_view::npos;
         pos = rest.find(separator)) {
        if (--allowance < 0) break;
        if (!(dropEmpty && pos == 0)) parts.emplace_back(rest.substr(0, pos));
        rest.remove_prefix(pos + separator.size());
    }
    if (!rest.empty() || parts.empty()) parts.emplace_back(rest);
    if (dropEmpty && !parts.empty() && parts.back().empty()) parts.pop_back();
    return parts;
}
