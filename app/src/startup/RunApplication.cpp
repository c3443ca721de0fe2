#include "app/RunApplication.h"

#include <cstdio>
#include <memory>

#include "app/AutomationServer.h"
#include "app/CommandLineHandOver.h"
#include "app/EntrySwitch.h"
#include "app/InstallPaths.h"
#include "app/ProcessState.h"
#include "app/StartupRun.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/MainFrameApplicationHost.h"
#include "automation/ViewImpl.h"
#include "dialogs/FavoriteFileChooser.h"
#include "platform/windows/MessageLoop.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {

int RunApplication(const RunRequest& request) {
    for (const std::u16string& argument : request.arguments) {
        if (argument.find(u"/Screenshot") != std::u16string::npos) ProcessState::SetScreenshotMode(true);
    }
    std::unique_ptr<plat::SingleInstance> claim;
    if (const std::optional<int> exitCode =
            StartupRun::BeforeStart(request.arguments, request.executable, request.workingFolder, &claim))
        return *exitCode;

    plat::MessageLoop loop;
    StartupRun run;
    run.Begin(request.paths ? *request.paths : InstallPaths::Get());

    int exitCode = 0;
    // The program's own open dialog for this run, unless a caller put another in place.
    const bool ownOpenDialog = !CMainFrame::OwnOpenDialog();
    if (ownOpenDialog) {
        CMainFrame::SetOwnOpenDialogRunner(&CMainFrame::RunOwnOpenDialog);
        SetFavoriteFileChooser(&CMainFrame::ChooseFavoriteFilesWithOwnDialog);
    }
    {
        CMainFrame frame;
        frame.SetConfigSaver([&run] { return run.Save(); });
        if (!frame.CreateFrame()) {
            std::fprintf(stderr, "vuna: the main window could not be made\n");
        } else {
            frame.SetCommandLine(ArgumentsAfterEntrySwitch(request.arguments));
            // Hand-overs are taken once there is a window to show them in.
            const std::unique_ptr<plat::SingleInstance> instance =
                CommandLineHandOver::Listen(frame.GetHwnd(), request.executable, std::move(claim));
            // The frame every Application object works on, whoever creates it.
            MainFrameApplicationHost applicationHost(frame, [](CFileView* view) -> vna::View* {
                return view ? new vna::ViewImpl(view) : nullptr;
            });
            vna::ApplicationHost::SetCurrent(&applicationHost);
            // Served from the loop on; without a session bus the program runs without it.
            AutomationServer automation;
            automation.Start();
            if (request.started) request.started(frame);
            exitCode = ProcessState::ExitCode(loop.Run());
            automation.Stop();
            vna::ApplicationHost::SetCurrent(nullptr);
        }
    }
    if (ownOpenDialog) {
        CMainFrame::SetOwnOpenDialogRunner({});
        SetFavoriteFileChooser({});
    }
    run.End();
    return exitCode;
}

}  // namespace vuna
