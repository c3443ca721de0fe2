#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "orvik/Format.h"
#include "toolkit/FileSizeText.h"
#include "toolkit/FileTimeText.h"

namespace vuna {

// Text functions that the file lists, the split-files dialog and the temporary-file records share.
// None of them depends on the locale.

// printf-style formatting into a string of the needed size; an empty format gives the empty text.
template <class... A>
std::u16string FormatToString(std::u16string_view format, const A&... args) {
    return format.empty() ? std::u16string() : Orvik::format(format, args...);
}
// "(a)b(c)" -> the text inside the first parentheses (nested pairs counted), the text up to the
// next "(", and the text inside the last parentheses without its final character. Raises
// std::out_of_range for a text that does not start with "(" or lacks those parts.
std::tuple<std::u16string, std::u16string, std::u16string> SplitParenthesised(const std::u16string& text);

}  // namespace vuna
