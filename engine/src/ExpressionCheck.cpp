/*
 * Checks search expressions by compiling them and discarding the result. error is written only
 * when a check fails, so the caller must go by the return value and not by a text left in error.
 */
#include "engine/ExpressionCheck.h"

#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "orvik/TextConvert.h"

namespace vuna {

bool IsValidRegex(std::u16string_view expression, std::u16string& error) {
    const Regex16 regex(expression, false);
    if (regex.IsValid()) return true;
    error =
        regex.GetError().empty() ? std::u16string(u"Unknown exception") : Orvik::fromUtf8(regex.GetError());
    return false;
}

bool IsValidRegex(std::u16string_view expression) { return Regex16(expression, false).IsValid(); }

bool IsValidSimplePattern(std::u16string_view pattern, std::u16string& error) {
    PatternItemList16 list;
    std::string message;
    if (list.compile(pattern, message, true)) return true;
    error = Orvik::fromUtf8(message);
    return false;
}

}  // namespace vuna
