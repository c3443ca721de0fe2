/*
 * Opens the wait-key dialog and the user input dialog over the harness's host window and grabs the
 * part of the screen they cover into image files. Setup installs a fresh configuration root and
 * sizes the host. Each test then creates its dialog, shows it and passes the handle to Shoot,
 * which pumps events until the window is exposed before it grabs. The checks are coarse: the grab
 * is not null, the image has some colour, and the save succeeds.
 */
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CUserInputDialog.h"
#include "dialogs/CWaitKeyDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// Pictures for people: the wait-key dialog a second and a half into its countdown and the input
// dialog of a macro, saved as $VUNA_WAITKEY_SCREENSHOT and $VUNA_USERINPUT_SCREENSHOT. Skipped
// unless those name where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
class MacroDialogsScreenshotTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        // The member holds the object for the whole test, and TearDown takes the root out again
        // before the members are destroyed.
        config::SetAppConfigRoot(program.get());
        plat::SetWindowPos(Host(), {}, 0, 0, 800, 500, plat::SWP_NOZORDER);
    }
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Until the window is on the screen and painted; then its frame saved.
    static void Shoot(plat::Hwnd hwnd, const char* path) {
        QWidget* widget = plat::WidgetOf(hwnd);
        ASSERT_TRUE(widget);
        // windowHandle() is null until the widget has a native window, so it is tested before
        // isExposed(). Qt's events and the harness's own queue are both pumped on every turn.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        const QRect frame = widget->frameGeometry();
        // Window 0 stands for the screen itself, so the title bar and border, which
        // frameGeometry() includes, are in the picture.
        QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        const QImage image = shot.toImage();
        // A blank black, white or grey grab has equal red, green and blue throughout; one coloured
        // pixel is enough to pass.
        EXPECT_FALSE(image.allGray());
        EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    }
    CIAppConfig program;
};

TEST_F(MacroDialogsScreenshotTest, WaitKeyDialogCountingDown) {
    const char* path = std::getenv("VUNA_WAITKEY_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_WAITKEY_SCREENSHOT names no file";
    CWaitKeyDialog dialog;
    ASSERT_TRUE(dialog.Create(Host()));
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    plat::test::Clock().Advance(15 * CWaitKeyDialog::kTickMs);
    Shoot(dialog.GetHwnd(), path);
}

TEST_F(MacroDialogsScreenshotTest, UserInputDialogWithADefault) {
    const char* path = std::getenv("VUNA_USERINPUT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_USERINPUT_SCREENSHOT names no file";
    CUserInputDialog dialog(u"", u"server-01.example.org");
    dialog.mainWindow = Host();
    ASSERT_TRUE(dialog.Create(Host()));
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Shoot(dialog.GetHwnd(), path);
}

}  // namespace
}  // namespace vuna
