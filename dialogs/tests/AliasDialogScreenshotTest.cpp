// A picture for people: "Alias settings (text replacements)" with two sets, the second selected
// with its three aliases, saved where $VUNA_ALIAS_SCREENSHOT says. Skipped unless it names a file,
// as under xvfb-run with QT_QPA_PLATFORM=xcb.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <utility>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CNewAliasDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// The dialog's frame as the screen shows it; null until it is mapped and painted.
QImage Grab(plat::Hwnd dialog) {
    QWidget* widget = plat::WidgetOf(dialog);
    if (!widget || !widget->isVisible()) return {};
    // frameGeometry() takes in the title bar and borders, which geometry() would leave out.
    const QRect frame = widget->frameGeometry();
    return widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

// Builds a configuration with two alias sets, opens the dialog on the second over a visible main
// window, and pumps events until the screen shows a painted frame, which is then saved. The checks
// cover that the windows open, that the dialog shows in time and that the file is written; how the
// picture looks is left to the viewer.
TEST(AliasDialogScreenshotTest, TwoSetsTheSecondWithItsAliases) {
    const char* path = std::getenv("VUNA_ALIAS_SCREENSHOT");
    // An empty value counts as unset, so an ordinary run skips before the test changes global
    // state.
    if (!path || !*path) GTEST_SKIP() << "VUNA_ALIAS_SCREENSHOT names no file";
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.Initialize(nullptr, 96);
    // The bar buttons' pictures, as the program maps its commands.
    for (const auto& [command, icon] : {std::pair{33208u, 10026u},
                                        {33209u, 10074u},
                                        {33212u, 10066u},
                                        {33205u, 10113u},
                                        {33206u, 10109u}}) {
        appearance.GetImageIndex(icon);
        appearance.MapCommandToIcon(command, icon);
    }
    CIAppConfig root(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    config::SetAppConfigRoot(root.get());
    CIGallery gallery = root.getGallery();
    CIStoredAliases build = gallery.createStoredAlias();
    build.setName(u"Build logs");
    build.createAlias().setText(u"ERR");
    CIStoredAliases server = gallery.createStoredAlias();
    server.setName(u"Server logs");
    struct Pair {
        const char16_t* text;
        const char16_t* replace;
    };
    for (const Pair& p :
         {Pair{u"TMO", u"timeout"}, Pair{u"ECONN", u"connection refused"}, Pair{u"/var/log/app", u"$LOGS"}}) {
        CIAlias alias = server.createAlias();
        alias.setText(p.text);
        alias.setReplace(p.replace);
    }
    {
        // The inner scope destroys the dialog object and then the main window before the
        // configuration root is reset below, so neither outlives the settings it was opened with.
        plat::Window main;
        ASSERT_TRUE(main.Create(plat::Hwnd(), {0, 0, 1100, 800}, u"main",
                                plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE));
        CreateTitleTip(main.GetHwnd());
        // Index 1 is the second set created above, "Server logs"; the null text means no alias is
        // added on opening.
        CNewAliasDialog dialog(gallery.getStoredAliasAt(1), nullptr, {nullptr, main.GetHwnd()});
        ASSERT_TRUE(dialog.Create(main.GetHwnd()));
        plat::SetWindowPos(dialog.GetHwnd(), {}, 60, 60, 820, 420, plat::SWP_NOZORDER);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        QElapsedTimer timer;
        timer.start();
        QImage shot;
        // A bare black, white or grey area has equal red, green and blue in each pixel, so
        // allGray() keeps the loop waiting until some coloured pixel has been painted.
        while ((shot = Grab(dialog.GetHwnd())).isNull() || shot.allGray()) {
            // Leaves the test after ten seconds, so a dialog that stays unpainted cannot hang the
            // run.
            ASSERT_LT(timer.elapsed(), 10000) << "the dialog never showed";
            QApplication::processEvents();
            plat::test::Drain();
        }
        EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        DestroyTitleTip();
        plat::DestroyWindow(main.GetHwnd());
    }
    // root is local to this test, so the global setting is cleared before it goes out of scope.
    config::SetAppConfigRoot(nullptr);
}

}  // namespace
}  // namespace vuna
