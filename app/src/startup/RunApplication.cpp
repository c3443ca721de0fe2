#include "app/RunApplication.h"

#include <cstdio>
#include <memory>

#include "app/CommandLineHandOver.h"
#include "app/EntrySwitch.h"
#include "app/InstallPaths.h"
#include "app/ProcessState.h"
#include "app/StartupRun.h"
#include "app/frame/CMainFrame.h"
#include "platform/windows/MessageLoop.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {

int RunApplication(const RunRequest& request) {
    for (const std::u16string& argument : request.arguments) {
        if (argument.find(u"/Screenshot") != std::u16string::npos) ProcessState::SetScreenshotMode(true);
    }
    if (const std::optional<int> exitCode =
            StartupRun::BeforeStart(request.arguments, request.executable, request.workingFolder))
        return *exitCode;

    plat::MessageLoop loop;
    StartupRun run;
    run.Begin(request.paths ? *request.paths : InstallPaths::Get());

    int exitCode = 0;
    {
        CMainFrame frame;
        frame.SetConfigSaver([&run] { return run.Save(); });
        if (!frame.CreateFrame()) {
            std::fprintf(stderr, "vuna: the main window could not be made\n");
        } else {
            frame.SetCommandLine(ArgumentsAfterEntrySwitch(request.arguments));
            // Hand-overs are taken once there is a window to show them in.
            const std::unique_ptr<plat::SingleInstance> instance =
                CommandLineHandOver::Listen(frame.GetHwnd(), request.executable);
            if (request.started) request.started(frame);
            exitCode = ProcessState::ExitCode(loop.Run());
        }
    }
    run.End();
    return exitCode;
}

}  // namespace vuna
