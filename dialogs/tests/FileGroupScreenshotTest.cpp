// The file-group dialog on a real X display with two groups, three entries and their matching
// files, saved as $VUNA_FILEGROUP_SCREENSHOT for people. Skipped unless the variable names a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileGroupDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// Takes pictures of the file-group dialog for people to look at. Each test reads its own
// environment variable for the target path, skips when there is none, and otherwise calls Shoot.
// Shoot writes sample files to a temporary folder, builds a configuration whose patterns point at
// them, opens the dialog, waits for the matches and for the window to be on screen, then saves
// that part of the screen. The dialog lives in an inner block, so it is gone before the tip, the
// configuration root and the folder are taken down.
class FileGroupScreenshotTest : public plat::test::ActiveWindowTest {
protected:
    // Two groups, or three with the first merging without a target (the tip shows).
    void Shoot(const char* path, bool withTip);
};

TEST_F(FileGroupScreenshotTest, TwoGroupsThreeEntriesAndTheirFiles) {
    const char* path = std::getenv("VUNA_FILEGROUP_SCREENSHOT");
    // An empty variable counts as unset. The skip returns from the test, so Shoot gets a usable
    // string.
    if (!path || !*path) GTEST_SKIP() << "VUNA_FILEGROUP_SCREENSHOT names no file";
    Shoot(path, false);
}

TEST_F(FileGroupScreenshotTest, ThreeGroupsAndTheMissingTargetTip) {
    const char* path = std::getenv("VUNA_FILEGROUP_TIP_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_FILEGROUP_TIP_SCREENSHOT names no file";
    Shoot(path, true);
}

void FileGroupScreenshotTest::Shoot(const char* path, bool withTip) {
    AppearanceManager::GetInstance().Initialize(nullptr, 96);
    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vuna-groups-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "server");
    std::filesystem::create_directories(dir / "client");
    // The size is the name's length times 1000, so each file differs: server/access.log has 17
    // characters and gets 17000 bytes.
    for (const char* name : {"server/access.log", "server/error.log", "client/ui.log", "client/net.log"})
        std::ofstream(dir / name) << std::string(size_t(std::strlen(name)) * 1000, 'x');
    CIAppConfig program(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    config::SetAppConfigRoot(program.get());
    CIFileGroups groups = program.getFileGroups();
    const auto addGroup = [&](const char16_t* name) {
        CIFileGroup group(groups.get()->AddNewGroup(), false);
        group.setName(name);
        return group;
    };
    const auto addEntry = [&](CIFileGroup& group, const std::string& pattern, const char16_t* prefix,
                              int start, int end, bool recursive) {
        CIFileGroupEntry entry(group.get()->AddNewEntry(), false);
        // Patterns are made absolute under the temporary folder, so the result does not depend on
        // the working directory.
        entry.setFilePattern(Orvik::fromUtf8((dir / pattern).string()).c_str());
        entry.setMergePrefix(prefix);
        entry.setStartOffset(start);
        entry.setEndOffset(end);
        entry.setRecursive(recursive);
    };
    CIFileGroup servers = addGroup(u"Servers");
    addEntry(servers, "server/*.log", u"[S${Index}]", 0, 0, false);
    addEntry(servers, "client/ui.log", u"[UI]", -1, 0, false);
    // No archive folder is created, so this entry matches nothing. Servers has 2 + 1 + 0 = 3
    // files, the number the wait below needs; change the files or entries and that number must
    // change with them, or the wait does not end.
    addEntry(servers, "archive/*.log", u"", -7, 0, true);
    CIFileGroup clients = addGroup(u"Clients");
    addEntry(clients, "client/*.log", u"", 0, 0, false);
    if (withTip) {
        // Merging is switched on with no target set, the state the dialog's tip title is checked
        // for below.
        servers.setMergeToSingleFile(true);
        CIFileGroup archive = addGroup(u"Archive");
        addEntry(archive, "archive/*.log", u"", -30, 0, true);
        CreateTitleTip(Host());
    }
    {
        CFileGroupDialog dialog(groups);
        ASSERT_TRUE(dialog.Create(Host()));
        plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 760, 560, plat::SWP_NOZORDER);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        while (dialog.Matches()->Update().Running() || dialog.Matches()->LineCount() < 3) plat::test::Drain();
        if (withTip) {
            ASSERT_EQ(dialog.TipTitle(), CFileGroupDialog::kNoTargetTitle);
            // Runs again now that the dialog is shown and its matches are in, before the picture
            // is taken.
            dialog.UpdateControls();
        }
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        ASSERT_TRUE(widget);
        // The native window may not exist yet, and until it is exposed a screen grab would show
        // whatever was there before.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        const QRect frame = widget->frameGeometry();
        // Window 0 means the whole screen, cut to the dialog's outer frame; this takes in the
        // title bar and a tip lying over the dialog, which drawing the widget alone would miss.
        const QPixmap shot =
            widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        // Qt picks the image format from the path's suffix.
        EXPECT_TRUE(shot.toImage().save(QString::fromUtf8(path)));
    }
    if (withTip) DestroyTitleTip();
    // The root is cleared before program, a local, goes out of scope.
    config::SetAppConfigRoot(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vuna
