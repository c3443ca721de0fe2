#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PatternItemList.h"

namespace vuna {

// Parses a simple pattern into its items, in pattern order, without linking them (see
// PatternItemList::compile). The first error goes to error with its 0-based character position:
//   "Runaway argument started at position %d!", "Misplaced escape character at position %d!",
//   "Unexpected closing tag found at position %d", then by validation "Mismatched markup
//   placements: ...", "Unsupported content flag in expression ..." or "Unsupported size
//   definition found.". The items are returned as far as they were built.
template <class CharT>
PatternItemList<CharT> ParseSimplePattern(std::basic_string_view<CharT> pattern, std::string& error);

// The element of a bracket's content such as "d2-4": class letter U a d h l, then an optional
// size n (exactly), n- (at least) or n-m.
template <class CharT>
PatternItem<CharT> ParseContentItem(std::basic_string_view<CharT> content);

// A decimal count after leading blanks and tabs; stops at the first non-digit and saturates at
// the largest int.
template <class CharT>
std::int32_t ParseCount(const CharT* text, std::int32_t length);

}  // namespace vuna
