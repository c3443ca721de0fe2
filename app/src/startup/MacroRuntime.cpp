#include "app/MacroRuntime.h"

#include <utility>

#include "automation/MacroFlags.h"

namespace vuna {
namespace {

constexpr std::u16string_view kMacroCommandPrefix = u"Macros.";

MacroRuntime::Runner& CurrentRunner() {
    static MacroRuntime::Runner runner;
    return runner;
}

MacroRuntime::Engine& CurrentEngine() {
    static MacroRuntime::Engine engine;
    return engine;
}

}  // namespace

std::atomic<bool>& MacroRuntime::Running() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<bool>& MacroRuntime::StopRequested() { return MacroFlags::Stop(); }

std::atomic<bool>& MacroRuntime::CallInProgress() { return MacroFlags::CallInProgress(); }

std::atomic<bool>& MacroRuntime::MessageBoxesDisabled() { return MacroFlags::MessageBoxesDisabled(); }

std::atomic<bool>& MacroRuntime::AutomationLogging() { return MacroFlags::Logging(); }

void MacroRuntime::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

void MacroRuntime::Run(const std::u16string& name) {
    // A copy: the runner may replace itself.
    if (Runner runner = CurrentRunner()) runner(name);
}

void MacroRuntime::SetEngine(Engine engine) { CurrentEngine() = std::move(engine); }

bool MacroRuntime::HasRunner() { return bool(CurrentRunner()); }

bool MacroRuntime::HasEngine() {
    const Engine& engine = CurrentEngine();
    return engine.load || engine.reload || engine.setSharedCode || engine.runCommand;
}

// Each hook is called through a copy, so that it may replace the engine while it runs.
bool MacroRuntime::LoadMacros(const std::u16string& scriptPattern,
                              const std::vector<std::u16string>& extraFiles,
                              const std::u16string& additionalPattern) {
    const auto load = CurrentEngine().load;
    return load && load(scriptPattern, extraFiles, additionalPattern);
}

bool MacroRuntime::ReloadMacros(bool force) {
    if (CallInProgress().load()) return false;
    const auto reload = CurrentEngine().reload;
    return reload && reload(force);
}

void MacroRuntime::SetSharedCode(const std::vector<std::u16string>& code) {
    if (const auto setSharedCode = CurrentEngine().setSharedCode) setSharedCode(code);
}

void MacroRuntime::RunCommand(const std::u16string& command) {
    if (const auto runCommand = CurrentEngine().runCommand) {
        runCommand(command);
        return;
    }
    if (command.size() > kMacroCommandPrefix.size() && command.starts_with(kMacroCommandPrefix))
        Run(command.substr(kMacroCommandPrefix.size()));
}

}  // namespace vuna
