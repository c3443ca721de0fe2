/*
 * Builds the short texts that announce a find and report its end. The start text of a single
 * expression gets its options from MakeFindOptionsText, and the finish text ends with the result
 * of CutLinesText. Both helpers bring their own leading separator or return nothing, so the
 * callers append them without a check.
 */
#include "engine/internal/FindTexts.h"

#include "engine/internal/FormatGroupedNumber.h"
#include "engine/internal/UsedTimeText.h"
#include "orvik/Format.h"

namespace vuna {

std::u16string MakeFindOptionsText(const FindExpression& expression) {
    std::u16string text;
    // The still empty text tells the first option from later ones: two options give " (match
    // case,words only)".
    auto add = [&](const char16_t* name) {
        text += text.empty() ? u" (" : u",";
        text += name;
    };
    if (expression.matchCase) add(u"match case");
    if (expression.wholeWords) add(u"words only");
    if (expression.type == eFindExpression_Regex)
        add(u"regular expression");
    else if (expression.type == eFindExpression_Wildcards)
        add(u"wild cards");
    if (!text.empty()) text += u")";
    return text;
}

std::u16string MakeFindStartText(const FindParameters& request) {
    if (request.expressions.size() == 1) {
        const FindExpression& e = request.expressions.front();
        return Orvik::format(u"%s\"%s\"%s", request.countOnly ? u"Count " : u"Search for ", e.text,
                             MakeFindOptionsText(e));
    }
    // Options are left out here; two expressions give Multi-Search "a" + "b". An empty list also
    // comes this way and yields the bare word.
    std::u16string text = request.countOnly ? u"Multi-Count" : u"Multi-Search";
    for (std::size_t i = 0; i < request.expressions.size(); ++i)
        text += Orvik::format(u"%s\"%s\"", i == 0 ? u" " : u" + ", request.expressions[i].text);
    return text;
}

std::u16string MakeFindFinishText(const FindParameters& request, bool canceled, std::int64_t matches,
                                  double seconds, std::int64_t cutLines) {
    return Orvik::format(u"%s finished%s, %s matches, used time = %s",
                         request.countOnly ? u"Counting" : u"Search", canceled ? u" (canceled)" : u"",
                         FormatGroupedNumber(matches), UsedTimeText(seconds)) +
           CutLinesText(cutLines);
}

std::u16string CutLinesText(std::int64_t cutLines) {
    // Empty for zero, so that an ordinary finish text ends after the time.
    if (cutLines <= 0) return {};
    return Orvik::format(u", %s %s cut short", FormatGroupedNumber(cutLines),
                         cutLines == 1 ? u"line" : u"lines");
}

}  // namespace vuna
