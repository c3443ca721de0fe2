#include "engine/FindTexts.h"

#include "orvik/Format.h"

namespace vuna {

std::u16string FormatGroupedNumber(std::int64_t value) {
    const std::u16string digits = Orvik::format(u"%lld", static_cast<long long>(value));
    const std::size_t sign = !digits.empty() && digits[0] == u'-' ? 1 : 0;
    std::u16string out = digits.substr(0, sign);
    const std::size_t count = digits.size() - sign;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out.push_back(u'.');
        out.push_back(digits[sign + i]);
    }
    return out;
}

std::u16string FormatElapsedTime(double seconds) {
    if (seconds >= 1.0) {
        const auto hundredths = static_cast<long long>(seconds * 100.0);
        return Orvik::format(u"%d.%02d s", static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100));
    }
    return Orvik::format(u"%d ms", static_cast<int>(seconds > 0 ? seconds * 1000.0 : 0.0));
}

std::u16string MakeFindOptionsText(const FindExpression& expression) {
    std::u16string text;
    auto add = [&](const char16_t* name) {
        text += text.empty() ? u" (" : u",";
        text += name;
    };
    if (expression.matchCase) add(u"match case");
    if (expression.wholeWords) add(u"words only");
    if (expression.type == eFindExpression_Regex) add(u"regular expression");
    else if (expression.type == eFindExpression_Wildcards) add(u"wild cards");
    if (!text.empty()) text += u")";
    return text;
}

std::u16string MakeFindStartText(const FindParameters& request) {
    if (request.expressions.size() == 1) {
        const FindExpression& e = request.expressions.front();
        return Orvik::format(u"%s\"%s\"%s", request.countOnly ? u"Count " : u"Search for ", e.text,
                             MakeFindOptionsText(e));
    }
    std::u16string text = request.countOnly ? u"Multi-Count" : u"Multi-Search";
    for (std::size_t i = 0; i < request.expressions.size(); ++i)
        text += Orvik::format(u"%s\"%s\"", i == 0 ? u" " : u" + ", request.expressions[i].text);
    return text;
}

std::u16string MakeFindFinishText(const FindParameters& request, bool canceled, std::int64_t matches,
                                  double seconds) {
    return Orvik::format(u"%s finished%s, %s matches, used time = %s", request.countOnly ? u"Counting" : u"Search",
                         canceled ? u" (canceled)" : u"", FormatGroupedNumber(matches), FormatElapsedTime(seconds));
}

}  // namespace vuna
