// vuna: the log viewer.   vuna [FILE | PATTERN | /SWITCH ...]

#include <unistd.h>

#include <QApplication>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RunApplication.h"
#include "orvik/ProcessServices.h"
#include "orvik/TextConvert.h"
#include "platform/shell/ClipboardService.h"
#include "platform/shell/DisplayChangeWatcher.h"
#include "platform/QtBridge.h"
#include "toolkit/AppearanceManager.h"
#include "app/ProcessState.h"

int main(int argc, char** argv) {
    // The window layer scales by the screen's DPI itself; Qt must not scale a second time.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    vuna::RunRequest request;
    for (int i = 1; i < argc; ++i) request.arguments.push_back(Orvik::fromUtf8(argv[i]));
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) request.workingFolder = Orvik::fromUtf8(cwd);
    request.executable = getModuleFileName();

    int exitCode = 0;
    {
        QApplication app(argc, argv);
        // Qt took the locale from the environment; numbers in files and logs keep the C forms.
        std::setlocale(LC_NUMERIC, "C");
        plat::ClipboardService::Install();
        plat::DisplayChangeWatcher::Install();
        exitCode = vuna::RunApplication(request);
        vuna::AppearanceManager::Shutdown();
        plat::ShutdownWindows();
        plat::ClipboardService::Uninstall();
    }
    vuna::ProcessState::StartProgramAfterExit();
    return exitCode;
}
