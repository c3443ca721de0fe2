#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vncsload/CsConnector.h"

namespace vuna {

class DotNetMacroBridge;

// A line formatted by the .NET formatter macro of that name for a pane width characters wide:
// the bridge's pieces unchanged; none without a bridge or without loaded macros.
std::vector<vna::cs::LineFormatInfo> FormatLineWithMacro(DotNetMacroBridge* bridge,
                                                         const std::u16string& formatter,
                                                         const std::u16string& line, int32_t width);
// Over the program's macro engine (ScriptingEngine::Current()).
std::vector<vna::cs::LineFormatInfo> FormatLineWithMacro(const std::u16string& formatter,
                                                         const std::u16string& line, int32_t width);

}  // namespace vuna
