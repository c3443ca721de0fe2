#pragma once

#include <string>

#include "engine/LineRecord.h"

namespace vuna {

// The text of a line as the view shows it: UTF-16 lines as they are, 8-bit lines through the
// record's code-page decoder (without one, the upper-case hex digits of its first 32 bytes).
// tabWidth > 0 expands tabs to the next multiple of it; 0 leaves them. A UTF-16 line longer than
// kMaxDisplayUnits, or without text, gives an empty text.
constexpr std::size_t kMaxDisplayUnits = 9999999;
void GetLineDisplayText(const LineRecord& line, std::u16string& text, int tabWidth);
// The bounded form: at most maxUnits UTF-16 units of the display text, cut before a character
// (never between the halves of a surrogate pair), with only the start of the line decoded; so a
// UTF-16 line of any length shows its start. The work does not grow with the line's length.
void GetLineDisplayText(const LineRecord& line, std::u16string& text, int tabWidth, std::size_t maxUnits);

}  // namespace vuna
