#include "app/ProcessState.h"

#include "platform/shell/Shell.h"

namespace vuna {
namespace {

struct State {
    bool screenshot = false;
    int32_t returnValue = 0;
    bool returnValueSet = true;
    int64_t filterLineLimit = 100000000;
    std::vector<std::u16string> afterExit;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

bool ProcessState::ScreenshotMode() { return Get().screenshot; }
void ProcessState::SetScreenshotMode(bool on) { Get().screenshot = on; }

int32_t ProcessState::ReturnValue() { return Get().returnValue; }
void ProcessState::SetReturnValue(int32_t value) {
    Get().returnValue = value;
    Get().returnValueSet = true;
}
int32_t ProcessState::ExitCode(int32_t loopExitCode) {
    return Get().returnValueSet ? Get().returnValue : loopExitCode;
}

int64_t ProcessState::FilterLineLimit() { return Get().filterLineLimit; }
void ProcessState::SetFilterLineLimit(int64_t lines) { Get().filterLineLimit = lines; }

const std::vector<std::u16string>& ProcessState::ProgramAfterExit() { return Get().afterExit; }
void ProcessState::SetProgramAfterExit(std::vector<std::u16string> argv) {
    Get().afterExit = std::move(argv);
}

bool ProcessState::StartProgramAfterExit() {
    std::vector<std::u16string> argv;
    argv.swap(Get().afterExit);  // started at most once
    if (argv.empty() || argv.front().empty()) return false;
    return plat::Shell::StartProcess(argv);
}

}  // namespace vuna
