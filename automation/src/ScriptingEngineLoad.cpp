#include <utility>

#include "automation/ApplicationImpl.h"
#include "automation/CreatorImpl.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptingEngine.h"
#include "platform/shell/Shell.h"
#include "views/ViewHost.h"

namespace vuna {

class ScriptingEngine::Connector {};

bool ScriptingEngineHost::StartProcess(const std::vector<std::u16string>& arguments) {
    return plat::Shell::StartProcess(arguments);
}

ScriptingEngine::ScriptingEngine(ScriptingEngineHost* host, std::u16string libraryFolder)
    : m_hostUi(host), m_bridge(std::move(libraryFolder)) {}

ScriptingEngine::~ScriptingEngine() { Shutdown(); }

bool ScriptingEngine::LoadMacros(const std::u16string&, const std::vector<std::u16string>& extraFiles,
                                 const std::u16string&) {
    m_extraFiles = extraFiles;
    return false;
}

bool ScriptingEngine::ReloadMacros(bool) { return false; }

void ScriptingEngine::SetExtraFilesAndReload(const std::vector<std::u16string>& extraFiles) {
    m_extraFiles = extraFiles;
}

void ScriptingEngine::Shutdown() {
    m_macros.clear();
    m_formatterEntries.clear();
    m_kindFourEntries.clear();
}

std::vector<MacroRecord> ScriptingEngine::GetMacros() const { return {}; }
std::vector<MacroRecord> ScriptingEngine::GetFormatters() const { return {}; }
std::vector<std::u16string> ScriptingEngine::GetKindFourNames() const { return {}; }
std::vector<std::u16string> ScriptingEngine::GetMacroNameList(bool) const { return {}; }
std::vector<std::u16string> ScriptingEngine::GetDotNetSourceFiles() const { return {}; }
std::vector<ScriptError> ScriptingEngine::GetErrors() const { return ScriptErrorList::Instance().Errors(); }
std::u16string ScriptingEngine::TakeFirstErrorMessage(bool) { return {}; }
bool ScriptingEngine::HasErrors() const { return ScriptErrorList::Instance().Count() > 0; }
ViewMacroConnector* ScriptingEngine::MacroConnector() { return nullptr; }

void ScriptingEngine::LoadScriptFiles() {}
void ScriptingEngine::EnumerateProcedures() {}
void ScriptingEngine::SearchDotNetDefinitions() {}

bool MacroRecordLess(const MacroRecord& a, const MacroRecord& b) { return a.name < b.name; }

}  // namespace vuna
