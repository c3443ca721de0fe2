#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace vuna {

// The flags and the run entry of the macro runtime as the frame sees them. The flags are
// process-wide; the .NET bridge and the script host read them from their own threads.
class MacroRuntime {
public:
    // A macro runs.
    static std::atomic<bool>& Running();
    // A running macro is asked to stop.
    static std::atomic<bool>& StopRequested();
    // An automation call is in progress.
    static std::atomic<bool>& CallInProgress();
    // Automation asked for no message boxes (Application.DisableMessageBoxes).
    static std::atomic<bool>& MessageBoxesDisabled();

    using Runner = std::function<void(const std::u16string& name)>;
    // Where the frame's macro runs go; without a runner a run does nothing.
    static void SetRunner(Runner runner);
    static void Run(const std::u16string& name);
};

}  // namespace vuna
