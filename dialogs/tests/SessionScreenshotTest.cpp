// The session dialog on a real X display with three entries, their matching files and the
// "Missing target" tip, in the light and the dark colour set, saved as
// $VUNA_SESSION_SCREENSHOT-light.png and -dark.png for people. Skipped unless the variable names
// where to save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSessionDialog.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// The parameter is the dark flag, so each run sets up one colour set and writes one picture.
class SessionScreenshotTest : public plat::test::ActiveWindowTest,
                              public ::testing::WithParamInterface<bool> {
protected:
    // This also runs after a skip or a failed ASSERT, which leave the test body early. The
    // appearance manager is shared by the whole process, so a dark run would otherwise colour the
    // tests after it.
    void TearDown() override {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        appearance.SetDarkMode(false);
        appearance.ResetThemeColorsForTest(plat::GetSysColor);
        ActiveWindowTest::TearDown();
    }
};

TEST_P(SessionScreenshotTest, EntriesMatchesAndTheMissingTargetTip) {
    const char* prefix = std::getenv("VUNA_SESSION_SCREENSHOT");
    // An unset variable and an empty one both skip, before any colour, folder or configuration is
    // touched.
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_SESSION_SCREENSHOT names no file";
    const bool dark = GetParam();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.SetDarkMode(dark);
    appearance.ResetThemeColorsForTest(plat::GetSysColor);
    appearance.Initialize(nullptr, 96);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vuna-session-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "server");
    std::filesystem::create_directories(dir / "client");
    for (const char* name : {"server/access.log", "server/error.log", "client/ui.log"})
        std::ofstream(dir / name) << std::string(4096, 'x');
    // The root is handed over as a plain pointer, so program has to live until the root is set
    // back to null at the end of the test.
    CIAppConfig program(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    config::SetAppConfigRoot(program.get());
    const std::u16string path = Orvik::fromUtf8((dir / "servers.vnsf").string());
    ConfigBasePtr base = createConfigBase();
    CISession session(
        dynamic_cast<::Session*>(base->createRoot(path.c_str(), ::GetConfigFactory(), ::Session::kTypeId)),
        false);
    // Each pattern is joined to the temporary folder, so the entries match the files made above
    // whatever the working directory is.
    const auto addEntry = [&](const std::string& pattern, const char16_t* prefixText, int start,
                              bool recursive) {
        CIFileGroupEntry entry(session.get()->AddNewEntry(), false);
        entry.setFilePattern(Orvik::fromUtf8((dir / pattern).string()).c_str());
        entry.setMergePrefix(prefixText);
        entry.setStartOffset(start);
        entry.setRecursive(recursive);
    };
    addEntry("server/*.log", u"[S${Index}]", 0, false);
    addEntry("client/ui.log", u"[UI]", -1, false);
    // No archive folder was made, so this entry matches nothing. The first entry gives two files
    // and the second one, which are the three lines waited for below.
    addEntry("archive/*.log", u"", -7, true);
    session.setMergeToSingleFile(true);
    session.setContinousMerge(true);
    session.setPlainUserName(u"operator");
    session.setInterval(30);
    CreateTitleTip(Host());
    {
        // The inner block destroys the dialog before the tip window, the configuration root and
        // the files are taken away.
        CSessionDialog dialog(session, std::move(base));
        ASSERT_TRUE(dialog.Create(Host()));
        // The two flags make the call ignore the empty window handle and the 0 x 0 size, so only
        // the position changes.
        plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 0, 0, plat::SWP_NOZORDER | plat::SWP_NOSIZE);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        while (dialog.Matches()->Update().Running() || dialog.Matches()->LineCount() < 3) plat::test::Drain();
        // The move above hid the tip; it comes back as a check-box click would bring it.
        dialog.UpdateControls();
        ASSERT_EQ(dialog.TipTitle(), CSessionDialog::kNoTargetTitle);
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        ASSERT_TRUE(widget);
        // Showing a window only asks the window system for it. A grab before the window is exposed
        // would picture what lies behind it.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        // One more round after the exposure handles paint events still in the queue before the
        // screen is read.
        QApplication::processEvents();
        plat::test::Drain();
        const QRect frame = widget->frameGeometry();
        // Window 0 means the screen itself, so the picture holds the window frame and whatever
        // lies over it, which painting the widget alone would miss.
        const QPixmap shot =
            widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        // A prefix of shots/session gives shots/session-dark.png for the dark run. The prefix is
        // used as it is, folder included.
        EXPECT_TRUE(shot.toImage().save(
            QString::fromStdString(std::string(prefix) + (dark ? "-dark.png" : "-light.png"))));
    }
    DestroyTitleTip();
    config::SetAppConfigRoot(nullptr);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, SessionScreenshotTest, ::testing::Bool());

}  // namespace
}  // namespace vuna
