#include "app/MacroRuntime.h"

#include <utility>

namespace vuna {
namespace {

MacroRuntime::Runner& CurrentRunner() {
    static MacroRuntime::Runner runner;
    return runner;
}

}  // namespace

std::atomic<bool>& MacroRuntime::Running() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<bool>& MacroRuntime::StopRequested() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<bool>& MacroRuntime::CallInProgress() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<bool>& MacroRuntime::MessageBoxesDisabled() {
    static std::atomic<bool> flag{false};
    return flag;
}

void MacroRuntime::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

void MacroRuntime::Run(const std::u16string& name) {
    // A copy: the runner may replace itself.
    if (Runner runner = CurrentRunner()) runner(name);
}

}  // namespace vuna
