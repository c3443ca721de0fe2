#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileOpenDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// Pictures for people: the open dialog over a generated folder at two sizes, saved as
// $VUNA_OPENDIALOG_SCREENSHOT with "-small.png" and "-large.png". Skipped unless that names where
// to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
class FileOpenScreenshotTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        dir = std::filesystem::temp_directory_path() / ("vuna-open-shot-" + std::to_string(::getpid()));
        for (const char* d : {"logs/2026", "logs/archive", "docs"})
            std::filesystem::create_directories(dir / d);
        for (const char* f : {"logs/server.log", "logs/client.log", "logs/notes.txt", "logs/trace.dat"})
            std::ofstream(dir / f) << std::string(12000, 'x');
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        plat::SetWindowPos(Host(), {}, 0, 0, 1100, 800, plat::SWP_NOZORDER);
    }
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        std::filesystem::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    static void Shoot(plat::Hwnd hwnd, const std::string& path) {
        QWidget* widget = plat::WidgetOf(hwnd);
        ASSERT_TRUE(widget);
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        const QRect frame = widget->frameGeometry();
        QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        const QImage image = shot.toImage();
        EXPECT_FALSE(image.allGray());
        EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    }
    std::filesystem::path dir;
    CIAppConfig program;
};

TEST_F(FileOpenScreenshotTest, FolderModeAtTwoSizes) {
    const char* base = std::getenv("VUNA_OPENDIALOG_SCREENSHOT");
    if (!base || !*base) GTEST_SKIP() << "VUNA_OPENDIALOG_SCREENSHOT names no file";
    const struct {
        const char* suffix;
        int32_t width, height;
    } sizes[] = {{"-small.png", 700, 420}, {"-large.png", 1000, 640}};
    for (const auto& size : sizes) {
        CFileOpenDialog dialog(Orvik::fromUtf8((dir / "logs").string()), true);
        ASSERT_TRUE(dialog.Create(Host()));
        plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, size.width, size.height, plat::SWP_NOZORDER);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        Shoot(dialog.GetHwnd(), std::string(base) + size.suffix);
    }
}

}  // namespace
}  // namespace vuna
