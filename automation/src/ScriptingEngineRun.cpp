#include "automation/ScriptingEngine.h"

namespace vuna {

bool ScriptingEngine::RunMacro(const std::u16string&) { return true; }

std::set<std::u16string>& ScriptingEngine::RunningMacros() {
    static std::set<std::u16string> names;
    return names;
}

std::u16string ScriptingEngine::LastSelectedMacro() { return {}; }
std::vector<std::u16string> ScriptingEngine::RecentMacros() { return {}; }
void ScriptingEngine::ResolveErrorFiles() {}
void ScriptingEngine::ReportFirstError() {}
void ScriptingEngine::OpenInEditor(const std::u16string&, int32_t) {}
uint64_t ScriptingEngine::ConnectView(uint64_t, const std::u16string&, std::u16string&) { return 0; }
void ScriptingEngine::DisconnectView(uint64_t) {}
std::vector<vna::cs::LineFormatInfo> ScriptingEngine::RunFormatters(const std::u16string&,
                                                                    const std::u16string&, int32_t) {
    return {};
}

}  // namespace vuna
