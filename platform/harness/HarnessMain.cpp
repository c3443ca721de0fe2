#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <clocale>
#include <cstdlib>

#include "TestHarness.h"
#include "platform/QtBridge.h"
#include "platform/windows/TimerService.h"

namespace {

void RegisterBundledFonts() {
    const QDir dir(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    for (const QString& name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(dir.filePath(name));
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists names; it needs no application (and no display).
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
#ifdef VUNA_HARNESS_HOME
    // Settings, registrations and caches of the code under test never reach the real user's folders.
    setenv("HOME", VUNA_HARNESS_HOME, 1);
    setenv("XDG_CONFIG_HOME", VUNA_HARNESS_HOME "/config", 1);
    setenv("XDG_DATA_HOME", VUNA_HARNESS_HOME "/data", 1);
    setenv("XDG_CACHE_HOME", VUNA_HARNESS_HOME "/cache", 1);
#endif
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    // Qt took the locale from the environment; numbers in files and traces use the C forms.
    std::setlocale(LC_NUMERIC, "C");
    RegisterBundledFonts();
    plat::TimerService::UseClock(&plat::test::Clock());

    const int result = RUN_ALL_TESTS();

    plat::ShutdownWindows();
    plat::TimerService::UseClock(nullptr);
    return result;
}
