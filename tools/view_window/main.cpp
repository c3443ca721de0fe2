// The log view in a window of its own, for trying it by hand and for scripted checks:
//   view_window FILE [options]      (view_window --help lists the options and script commands)
// Exits 0 when the script ran through, 1 when a command or the close failed, 2 on a wrong
// command line or a file that cannot be opened.

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ViewFrame.h"
#include "ViewWindowOptions.h"
#include "platform/shell/ClipboardService.h"
#include "platform/windows/MessageLoop.h"
#include "platform/QtBridge.h"
#include "toolkit/AppearanceManager.h"

int main(int argc, char** argv) {
    using namespace vuna::viewwindow;
    ViewWindowOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "view_window: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (options.help) {
        PrintUsage(stdout);
        return 0;
    }
    // The layer scales by the screen's DPI itself; Qt must not scale a second time.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QDir fonts(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    vuna::AppearanceManager::GetInstance().Initialize(nullptr, 0);
    // A script drives the pointer itself: the display's own pointer goes to the screen's far corner,
    // so that a window appearing under it cannot move the scripted pointer with a real motion.
    if (!options.script.empty() && QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen, screen->geometry().bottomRight());
    }
    plat::ClipboardService::Install();

    int status = 0;
    {
        plat::MessageLoop loop;
        ViewFrame frame(options);
        if (!frame.Open(error)) {
            std::fprintf(stderr, "view_window: %s\n", error.c_str());
            frame.Close();
            status = 2;
        } else {
            status = loop.Run();
            status = std::max(status, frame.Close());
        }
    }
    vuna::AppearanceManager::Shutdown();
    plat::ShutdownWindows();
    plat::ClipboardService::Uninstall();
    return status;
}
