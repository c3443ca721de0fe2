#pragma once

#include "engine/PatternItemList.h"

namespace vuna {

// Matching of compiled simple patterns over NUL-terminated texts (8-bit and UTF-16).
//
// The anchor literal is found by a substring search; around each occurrence the elements after
// it are matched forwards up to the end of its line (past the line feed) and those before it
// backwards down to the line start. Occurrences never overlap: one that fails is skipped whole.
// Class letters are ASCII only (the g_flags table); ignoring case folds A-Z only.

// Searches text for the pattern; the list must have an anchor.
template <class CharT>
bool FindSimplePattern(PatternItemList<CharT>& list, const CharT* text);
// The same with the terminating NUL known (*textEnd == 0), so that a caller that walks a chunk
// match by match does not measure the rest of it each time.
template <class CharT>
bool FindSimplePattern(PatternItemList<CharT>& list, const CharT* text, const CharT* textEnd);

// Matches item and the items after it starting exactly at position; end limits the line.
template <class CharT>
bool MatchSimplePattern(PatternItem<CharT>* item, const CharT* position, const CharT* end);

// Matches item and the items before it so that item ends exactly at end, not before lineStart.
template <class CharT>
bool MatchSimplePatternBackward(PatternItem<CharT>* item, const CharT* lineStart, const CharT* end);

// Stores the item's range and applies its value marks to its list.
template <class CharT>
void SetPatternItemMatch(PatternItem<CharT>* item, const CharT* begin, const CharT* end);

// The first position of needle in haystack, folding A-Z to a-z; null for an empty needle.
template <class CharT>
const CharT* FindTextNoCase(const CharT* haystack, const CharT* needle);

}  // namespace vuna
