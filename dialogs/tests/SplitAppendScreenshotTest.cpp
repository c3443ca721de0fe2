/*
 * Four tests each fill a dialog with made-up data, show it over the host window and save a picture
 * of it to the path in an environment variable of their own. SetUp supplies a scratch folder and a
 * fresh settings root, which have to be in place before the test builds its data and dialog.
 * WriteLog makes the log files where a dialog needs them, and Shoot then pumps events until the
 * window is exposed and grabs that part of the screen. The checks only prove that a picture with
 * some colour was saved; judging the layout is left to whoever looks at it.
 */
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
#include "dialogs/CAppendFilesDialog.h"
#include "dialogs/CFavoritesSetupDialog.h"
#include "dialogs/CNewHighlightDialog.h"
#include "dialogs/FilterListSupport.h"
#include "dialogs/CFileList.h"
#include "dialogs/CSplitFilesDialog.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// Pictures for people: the split files dialog over a 2.5 MiB file and the append files dialog
// with two files, saved as $VUNA_SPLIT_SCREENSHOT and $VUNA_APPEND_SCREENSHOT. Skipped unless
// those name where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
class SplitAppendScreenshotTest : public plat::test::ActiveWindowTest {
protected:
    // The base class comes first because Host() is used at the end. The process id in the folder
    // name keeps test programs running at the same time apart.
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        dir = std::filesystem::temp_directory_path() / ("vuna-split-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        plat::SetWindowPos(Host(), {}, 0, 0, 1000, 700, plat::SWP_NOZORDER);
    }
    // The settings root is a bare pointer into program, so it is cleared while program still
    // exists. The dialogs and files are locals of the test bodies and are already gone here,
    // before their folder is removed.
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        std::filesystem::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // Writes whole lines of 100 bytes, newline included, and drops what does not fill a line:
    // 2621440 bytes asked for give 26214 lines or 2621400 bytes, and 4000 give exactly 40 lines.
    std::string WriteLog(const std::string& name, int64_t size) {
        std::string text;
        for (int64_t n = 0; int64_t(text.size()) + 100 <= size; ++n) {
            // The minute runs from 10 to 59 and then starts again, so it has two digits without
            // padding, and the times jump back after 50 lines.
            std::string line =
                "2026-03-04 10:" + std::to_string(10 + n % 50) + ":00 event " + std::to_string(n);
            line.resize(99, '.');
            text += line + "\n";
        }
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a reader opening the returned path finds the full text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Until the window is on the screen and painted; then its frame saved.
    static void Shoot(plat::Hwnd hwnd, const char* path) {
        // The asserts in here leave only Shoot, not the test that called it.
        QWidget* widget = plat::WidgetOf(hwnd);
        ASSERT_TRUE(widget);
        // The native window handle can be null at first, and a window that is not yet exposed
        // would give a picture of what lies behind it. Both event queues are pumped, since the
        // loop ends only on exposure.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        // Window 0 stands for the whole screen, so the frame drawn by the window manager is in the
        // picture; grabbing the widget would leave it out. Whatever covers the dialog would be in
        // it too.
        const QRect frame = widget->frameGeometry();
        QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        const QImage image = shot.toImage();
        // A black, white or evenly grey grab is what a window that was never painted gives; one
        // coloured pixel is enough to pass.
        EXPECT_FALSE(image.allGray());
        EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    }
    std::filesystem::path dir;
    CIAppConfig program;
};

TEST_F(SplitAppendScreenshotTest, SplitBySizeBesideTheFile) {
    const char* path = std::getenv("VUNA_SPLIT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_SPLIT_SCREENSHOT names no file";
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    VirtualLineFile file(false, WriteLog("server.log", 2 * 1048576 + 524288), 4096, -1, true, false);
    file.Open(nullptr, false, {}, false, true);
    // The choices go into the stored settings before the dialog exists, because it takes its
    // starting state from there. A size of 1 means 1 MiB, which cuts this file into three parts.
    program.getRecentSettings().setRecentSplitMode(CFileList::kBySize);
    program.getRecentSettings().setRecentSplitSize(1);
    program.getRecentSettings().setSpliTarget(1);
    CSplitFilesDialog dialog(&file, false);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 640, 460, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Shoot(dialog.GetHwnd(), path);
}

TEST_F(SplitAppendScreenshotTest, AppendWithTwoFiles) {
    const char* path = std::getenv("VUNA_APPEND_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_APPEND_SCREENSHOT names no file";
    const std::string own = WriteLog("today.log", 4000);
    const std::string other = WriteLog("yesterday.log", 9000);
    // Answers the file chooser with the second log, so no real one opens and waits for a user. The
    // hook holds a reference to the local path and is therefore taken out again before the test
    // ends.
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& answer) {
        answer.files = {Orvik::fromUtf8(other)};
        return true;
    });
    // The pattern fits the time at the start of the lines from WriteLog, such as 2026-03-04
    // 10:10:00.
    CAppendFilesDialog dialog(Orvik::fromUtf8(own), {u"YYYY-MM-DD hh:mm:ss"});
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 700, 420, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    while (dialog.List()->Count() < 2) plat::test::Drain();
    // Cleared only after the list holds both files, since the chooser may be asked for while the
    // loop above drains messages.
    plat::FileDialog::SetTestHook({});
    Shoot(dialog.GetHwnd(), path);
}

// The favourite-set editor with a local entry, a URL and an entry with a time filter.
TEST_F(SplitAppendScreenshotTest, FavoriteSetWithThreeEntries) {
    const char* path = std::getenv("VUNA_FAVORITES_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_FAVORITES_SCREENSHOT names no file";
    CIFavoriteSetCollection collection(program.get()->AddNewFavoriteSetCollection(), false);
    CIFavoriteSet set = collection.createFavoriteSet();
    set.setName(u"Web servers");
    set.setCloseOtherFiles(true);
    set.setArrangeMode(3);
    set.createFilePattern().setPattern(u"/var/log/nginx/access.log");
    set.createFilePattern().setPattern(u"https://logs.example.org/app/server.log");
    // The handle is kept because this entry gets more than a pattern; the two before it are
    // written through temporaries.
    CIFavoriteFileEntry recent = set.createFilePattern();
    recent.setPattern(u"/var/log/app/*.log");
    recent.setTimeOffset(1440);
    recent.setDateOffset(-1);
    recent.setOpen(false);
    // The bar's pictures, as the program maps them at its start.
    for (const auto& [command, icon] : {std::pair{33208u, 10026u},
                                        {33209u, 10074u},
                                        {33212u, 10066u},
                                        {33205u, 10113u},
                                        {33206u, 10109u}}) {
        AppearanceManager::GetInstance().GetImageIndex(icon);
        AppearanceManager::GetInstance().MapCommandToIcon(command, icon);
    }
    CFavoritesSetupDialog dialog(set, Host());
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 640, 400, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    // Row 2, counted from 0, is the entry with the time filter, so the picture shows the editor
    // with that entry selected.
    dialog.EntryList()->SelectLine(2, 0, false, false);
    Shoot(dialog.GetHwnd(), path);
}

// The highlight dialog with two filters and four rules, one of them coloured.
TEST_F(SplitAppendScreenshotTest, HighlightSettingsWithTwoFilters) {
    const char* path = std::getenv("VUNA_HIGHLIGHT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_HIGHLIGHT_SCREENSHOT names no file";
    // The same pairs as for the favourites picture, mapped again so that either test can run
    // alone.
    for (const auto& [command, icon] : {std::pair{33208u, 10026u},
                                        {33209u, 10074u},
                                        {33212u, 10066u},
                                        {33205u, 10113u},
                                        {33206u, 10109u}}) {
        AppearanceManager::GetInstance().GetImageIndex(icon);
        AppearanceManager::GetInstance().MapCommandToIcon(command, icon);
    }
    CIGallery gallery = program.getGallery();
    CIStoredHighlightFilter server = gallery.createHighlightFilter();
    server.setName(u"Server errors");
    server.setFilePattern(u".*\\.log");
    AssignNewUid(server);
    // Colours carry red in the lowest byte: 0x2020C0 is red 0xC0 with green and blue 0x20, which
    // makes the first rule white on red. The other three are black on white.
    const struct {
        const char16_t* match;
        const char16_t* description;
        int foreground, background;
    } rules[] = {{u"ERROR", u"errors in red", 0xFFFFFF, 0x2020C0},
                 {u"WARN", u"warnings", 0, 0xFFFFFF},
                 {u"timeout", u"time-outs", 0, 0xFFFFFF},
                 {u"^\\[debug\\]", u"debug lines", 0, 0xFFFFFF}};
    for (const auto& r : rules) {
        CIHighlightSetting rule = server.createHighlightSetting();
        rule.getMatch().setExpression(r.match);
        rule.setDescription(r.description);
        rule.setForeground(r.foreground);
        rule.setBackground(r.background);
    }
    // Index 3 is the debug rule, the only one whose expression has an anchor and escaped brackets,
    // so it alone gets another match type.
    server.getHighlightSettingAt(3).getMatch().setType(1);
    // The dialog is opened on the first filter; this one is there so that the gallery holds a
    // second.
    CIStoredHighlightFilter client = gallery.createHighlightFilter();
    client.setName(u"Client");
    AssignNewUid(client);
    CNewHighlightDialog dialog(server, nullptr, {}, nullptr);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 900, 420, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Shoot(dialog.GetHwnd(), path);
}

}  // namespace
}  // namespace vuna
