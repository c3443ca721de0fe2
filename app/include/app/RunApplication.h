#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vuna {

class CMainFrame;
struct InstallPaths;

struct RunRequest {
    // Without the program name.
    std::vector<std::u16string> arguments;
    // The program's own path: a second start hands over to the instance of the same executable.
    std::u16string executable;
    // What relative file arguments are relative to.
    std::u16string workingFolder;
    // The program's folders; null: those of the running executable.
    const InstallPaths* paths = nullptr;
    // Called once the frame window exists, before the loop runs (tests drive the frame from here).
    std::function<void(CMainFrame&)> started;
};

// One run of the program: entry switches and the hand-over to a running instance, then the
// configuration, the main frame and its message loop, and the way out. The exit code: 0 after a
// hand-over, a switch or a window that could not be made, else the process's return value.
int RunApplication(const RunRequest& request);

}  // namespace vuna
