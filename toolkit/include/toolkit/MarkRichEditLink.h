#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Hwnd.h"

namespace vuna {

using LinkRange = std::pair<int32_t, int32_t>;

// The range of the occurrence of pattern in text after skip earlier ones; a search resumes one
// character after a hit, so overlapping occurrences count. None when there are not enough.
std::optional<LinkRange> FindLinkOccurrence(std::u16string_view pattern, std::u16string_view text,
                                            int32_t skip);

// Makes that occurrence a link of the rich-text control that shows text and appends its range to
// ranges, whose index becomes the link's number; nothing changes when it does not occur.
void MarkRichEditLink(std::u16string_view pattern, std::u16string_view text, plat::Hwnd richEdit,
                      std::vector<LinkRange>& ranges, int32_t skip);

}  // namespace vuna
