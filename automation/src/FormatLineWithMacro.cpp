/*
 * Formats one line with a named macro formatter, using the bridge passed in or that of the current
 * ScriptingEngine. Without an engine the second overload passes a null bridge, which the first
 * turns into an empty result, so callers need no check.
 */
#include "automation/FormatLineWithMacro.h"

#include "automation/DotNetMacroBridge.h"
#include "automation/ScriptingEngine.h"

namespace vuna {

std::vector<vna::cs::LineFormatInfo> FormatLineWithMacro(DotNetMacroBridge* bridge,
                                                         const std::u16string& formatter,
                                                         const std::u16string& line, int32_t width) {
    if (!bridge) return {};
    return bridge->RunFormatter(formatter, line, width);
}

std::vector<vna::cs::LineFormatInfo> FormatLineWithMacro(const std::u16string& formatter,
                                                         const std::u16string& line, int32_t width) {
    ScriptingEngine* engine = ScriptingEngine::Current();
    return FormatLineWithMacro(engine ? &engine->Bridge() : nullptr, formatter, line, width);
}

}  // namespace vuna
