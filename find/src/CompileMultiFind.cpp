/*
 * Turns a stored multi-find setting into the parameters a search runs with. Each expression is
 * copied with its options, its limits and a UTF-8 form of its text.
 */
#include "find/CompileMultiFind.h"

#include <algorithm>

#include "orvik/TextConvert.h"

namespace vuna {

FindParameters CompileMultiFind(const CIMultiFindSetting& setting) {
    FindParameters request;
    request.maxMatches = 1000;
    request.secondLimit = 1000;
    // An empty wrapper still gives a usable request: the match limits are set and there are no
    // expressions.
    if (!setting.get()) return request;
    request.allInOneLine = setting.getMatchAll();
    // Auto repeat travels with the request for the search to read.
    request.option1 = setting.getAutoRepeat() ? 1 : 0;
    for (uint64_t i = 0; i < setting.getFindSettingCount(); ++i) {
        const CIFindSetting entry = setting.getFindSettingAt(i);
        // A missing entry is skipped, so later expressions then sit at a lower index than in the
        // setting.
        if (!entry.get()) continue;
        FindExpression expression;
        expression.text = entry.getExpression();
        expression.narrowText = Orvik::toUtf8(expression.text);
        expression.type = entry.getType();
        expression.matchCase = entry.getMatchCase();
        expression.wholeWords = entry.getWholeWords();
        expression.maxLineDistance = entry.getMaxLineDifference();
        expression.maxTimeDistance = entry.getMaxTimeDifference();
        expression.minLineDistance = entry.getMinLineDifference();
        expression.minTimeDistance = entry.getMinTimeDifference();
        // One expression with a distance limit is enough to turn the rules on for the whole
        // request.
        request.distanceRules = request.distanceRules || expression.HasDistanceRule();
        request.expressions.push_back(std::move(expression));
    }
    return request;
}

bool HasExpressionText(const FindParameters& request) {
    return std::any_of(request.expressions.begin(), request.expressions.end(),
                       [](const FindExpression& e) { return !e.text.empty(); });
}

}  // namespace vuna
