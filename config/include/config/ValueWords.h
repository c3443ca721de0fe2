#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigSchema.h"

// Value words of enumerated settings and the number texts of the configuration files. Readers
// never fail: a missing, unknown or unparsable text gives 0 (or an empty list).
namespace config {

extern const EnumWords kArrangeModeWords;
extern const EnumWords kFavoriteKindWords;
extern const EnumWords kChartTypeWords;
extern const EnumWords kPopupTypeWords;
extern const EnumWords kProxyKindWords;
extern const EnumWords kSourceKindWords;
extern const EnumWords kPatternTypeWords;
extern const EnumWords kSplitModeWords;
extern const EnumWords kTimeOffsetTypeWords;
extern const EnumWords kCounterUnitWords;
extern const EnumWords kValueTypeWords;
extern const EnumWords kVisibilityWords;
extern const EnumWords kAxisKindWords;

// The word of a value, or "" for a value outside the table.
const char* wordOf(const EnumWords& words, std::int32_t value);
// The value of a word, or of a value's plain decimal text; 0 for anything else.
std::int32_t valueOf(const EnumWords& words, const char* text);

// C decimal rule: leading blanks, optional sign, digits up to the first non-digit; saturates.
std::int32_t ParseInt(const char* text);
// Hexadecimal after a leading "0x" (lower-case x), else decimal; saturates.
std::uint32_t ParseUInt(const char* text);
std::int64_t ParseInt64(const char* text);
std::uint64_t ParseUInt64(const char* text);
// Locale-independent; missing or unparsable text gives 0.
double ParseReal(const char* text);

std::u16string JoinIntList(const std::vector<int>& list);
std::u16string JoinUIntList(const std::vector<unsigned int>& list);
std::vector<int> ParseIntList(const char* text);
std::vector<unsigned int> ParseUIntList(const char* text);

// "%g" when that reads back exactly, else the shortest text that does.
std::u16string RealText(double value);

}  // namespace config
