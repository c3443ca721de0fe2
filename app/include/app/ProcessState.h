#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuna {

// The values the whole process shares from its start to its exit. User-interface thread only.
class ProcessState {
public:
    // Set by "/Screenshot" on the command line, read by the frame.
    static bool ScreenshotMode();
    static void SetScreenshotMode(bool on);

    // What an automation client asked the process to return; the flag is never cleared, so the
    // exit code of a run that created its window is this value, never WM_QUIT's 1.
    static int32_t ReturnValue();
    static void SetReturnValue(int32_t value);
    // The exit code of a run that ran its message loop.
    static int32_t ExitCode(int32_t loopExitCode);

    // The most lines a filter keeps: the setting "FilterLineCount" (thousands) times 1000.
    static int64_t FilterLineLimit();
    static void SetFilterLineLimit(int64_t lines);

    // A program (a path alone, or an interpreter and its script) to start once the run is over.
    static const std::vector<std::u16string>& ProgramAfterExit();
    static void SetProgramAfterExit(std::vector<std::u16string> argv);
    // Starts it detached, without a shell; false when it could not be started or none was set.
    static bool StartProgramAfterExit();
};

}  // namespace vuna
