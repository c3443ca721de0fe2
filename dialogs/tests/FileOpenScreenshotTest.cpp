/*
 * Renders the file open dialog in its folder, path edit, subfolder list and favourites states and
 * grabs each one from the screen into a PNG. The fixture builds the folder tree and the
 * configuration root before each test, and the dialogs read from both. Each test then creates a
 * dialog under the shared host window, brings it to the wanted state through messages, typed text
 * or stored settings, and hands its window to one common grabbing routine. Apart from a few state
 * checks and a test for a blank picture, the result is meant to be judged by eye.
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

#include "FilterListTestSupport.h"
#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileOpenDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Messages.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TestClock.h"
#include "toolkit/SuggestControl.h"
#include "toolkit/SuggestEdit.h"
#include "toolkit/UserToolbar.h"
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
        // The process id keeps runs that go on at the same time from sharing, and later deleting,
        // one another's folder.
        dir = std::filesystem::temp_directory_path() / ("vuna-open-shot-" + std::to_string(::getpid()));
        // This has to come before the files: create_directories also makes the parent "logs", and
        // an ofstream does not create missing folders.
        for (const char* d : {"logs/2026", "logs/archive", "docs"})
            std::filesystem::create_directories(dir / d);
        for (const char* f : {"logs/server.log", "logs/client.log", "logs/notes.txt", "logs/trace.dat"})
            std::ofstream(dir / f) << std::string(12000, 'x');
        // The root is given only the bare pointer, so the program member has to keep the object
        // for as long as the root is set.
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        // Large enough for the biggest dialog placed at 40, 40: 40 + 1000 = 1040 of 1100 across
        // and 40 + 640 = 680 of 800 down.
        plat::SetWindowPos(Host(), {}, 0, 0, 1100, 800, plat::SWP_NOZORDER);
    }
    void TearDown() override {
        // Clears the root while program still holds the object, as the member is destroyed only
        // after TearDown.
        config::SetAppConfigRoot(nullptr);
        std::filesystem::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // The dialog and, where it stands outside it, the popup shown with it.
    static void Shoot(plat::Hwnd hwnd, const std::string& path, plat::Hwnd popup = {}) {
        QWidget* widget = plat::WidgetOf(hwnd);
        ASSERT_TRUE(widget);
        // The window must already have been shown, since the loop ends only once it is exposed.
        // Both Qt's events and the platform layer's messages are pumped, because either may carry
        // work the window waits for.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        // One more round after exposure lets pending paints and messages run before the grab.
        QApplication::processEvents();
        plat::test::Drain();
        QRect frame = widget->frameGeometry();
        // A popup is a separate window that may reach past the dialog's edge, so the grabbed area
        // grows to the rectangle holding both. Without a popup it stays the dialog's own frame.
        if (QWidget* extra = plat::IsWindow(popup) ? plat::WidgetOf(popup) : nullptr)
            frame = frame.united(extra->frameGeometry());
        // Grabbing from the screen rather than rendering the widget picks up the window frame and
        // the popup as well.
        QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        const QImage image = shot.toImage();
        // A blank black or white grab has only grey pixels, so some colour shows that something
        // was painted.
        EXPECT_FALSE(image.allGray());
        EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    }
    std::filesystem::path dir;
    CIAppConfig program;
};

TEST_F(FileOpenScreenshotTest, FolderModeAtTwoSizes) {
    const char* base = std::getenv("VUNA_OPENDIALOG_SCREENSHOT");
    // Unset and empty are treated alike. The skip returns before a dialog is created, though SetUp
    // has already run and TearDown still will.
    if (!base || !*base) GTEST_SKIP() << "VUNA_OPENDIALOG_SCREENSHOT names no file";
    const struct {
        const char* suffix;
        int32_t width, height;
    } sizes[] = {{"-small.png", 700, 420}, {"-large.png", 1000, 640}};
    // Each size gets a fresh dialog, destroyed at the end of its pass. The suffix is appended to
    // the plain text, so a base of "out" gives "out-small.png".
    for (const auto& size : sizes) {
        CFileOpenDialog dialog(Orvik::fromUtf8((dir / "logs").string()), true);
        ASSERT_TRUE(dialog.Create(Host()));
        plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, size.width, size.height, plat::SWP_NOZORDER);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        Shoot(dialog.GetHwnd(), std::string(base) + size.suffix);
    }
}

// The path edit over the bar with its suggestions, then the subfolder list of the bar's last arrow.
TEST_F(FileOpenScreenshotTest, PathEditAndSubfolderList) {
    const char* base = std::getenv("VUNA_OPENDIALOG_SCREENSHOT");
    if (!base || !*base) GTEST_SKIP() << "VUNA_OPENDIALOG_SCREENSHOT names no file";
    CFileOpenDialog dialog(Orvik::fromUtf8((dir / "logs").string()), true);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 900, 520, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    plat::test::Drain();
    const plat::Hwnd bar = dialog.GetPathBar()->GetHwnd();
    const plat::Rect client = plat::GetClientRect(bar);
    // Presses 4 pixels in from the right end at half height, which is expected to swap the bar for
    // the path edit; the assertion below confirms it.
    plat::SendMessage(bar, plat::WM_LBUTTONDOWN, 1, plat::MakeLParam(client.right - 4, client.Height() / 2));
    plat::SendMessage(bar, plat::WM_LBUTTONUP, 0, plat::MakeLParam(client.right - 4, client.Height() / 2));
    plat::test::Drain();
    ASSERT_TRUE(plat::IsWindowVisible(dialog.GetPathEdit()->GetHwnd()));
    // Typed as a user types it: the folder's path and "/", which lists its subfolders.
    plat::SetWindowText(dialog.GetPathEdit()->GetHwnd(), Orvik::fromUtf8((dir / "logs").string()));
    // Text is typed into the inner Qt line edit, so the key goes through the input path that opens
    // the suggestions, on top of the text set above.
    QLineEdit* typed = test::WidgetIn<QLineEdit>(dialog.GetPathEdit()->GetHwnd());
    ASSERT_TRUE(typed);
    test::TypeText(typed, u"/");
    plat::test::Drain();
    ASSERT_TRUE(dialog.IsSuggestionPopupOpen());
    Shoot(dialog.GetHwnd(), std::string(base) + "-path-edit.png", dialog.GetPopup().GetHwnd());
    // Brings the bar back in place of the edit, and the drain lets it settle before item
    // rectangles are read.
    dialog.ShowPathBar(true);
    plat::test::Drain();
    const auto& items = dialog.GetPathBar()->GetItems();
    ASSERT_FALSE(items.empty());
    // Copied by value, so the coordinates hold for both messages even if the press makes the bar
    // rebuild its items.
    const plat::Rect arrow = items.back().rect;
    // Puts time on the test clock between the earlier click on this bar and the next one.
    plat::test::Clock().Advance(1000);
    plat::SendMessage(bar, plat::WM_LBUTTONDOWN, 1, plat::MakeLParam(arrow.left + 2, arrow.top + 4));
    plat::SendMessage(bar, plat::WM_LBUTTONUP, 0, plat::MakeLParam(arrow.left + 2, arrow.top + 4));
    plat::test::Drain();
    ASSERT_TRUE(dialog.IsSuggestionPopupOpen());
    Shoot(dialog.GetHwnd(), std::string(base) + "-subfolders.png", dialog.GetPopup().GetHwnd());
}

// Favourites mode as a remembered start gives it: three sets, the chosen one's files.
TEST_F(FileOpenScreenshotTest, FavoritesMode) {
    const char* base = std::getenv("VUNA_OPENDIALOG_SCREENSHOT");
    if (!base || !*base) GTEST_SKIP() << "VUNA_OPENDIALOG_SCREENSHOT names no file";
    CIFavoriteSetCollection collection(program.get()->AddNewFavoriteSetCollection(), false);
    for (const char16_t* name : {u"Servers", u"Client logs", u"Nightly build"})
        collection.createFavoriteSet().setName(name);
    // These settings have to be stored before the dialog is created, as it starts in favourites
    // mode from them. The selection names one of the sets added above.
    CIRecentSettings recent = program.getRecentSettings();
    recent.setFavoriteSelected(true);
    recent.setRecentFavoriteCollection(u"Favorites");
    recent.setRecentFavoriteSelection(u"Client logs");
    const std::u16string logs = Orvik::fromUtf8((dir / "logs").string());
    // Stands in for the real file lookup and gives the same three entries whichever set is asked
    // for. It captures logs by reference, so it must not be called once this test's locals are
    // gone.
    CFileOpenDialog::SetFavoriteFilesSource([&](const CIFavoriteSet&) {
        std::vector<Orvik::FileFind::Entry> files;
        // Only the first entry carries the flag: client.log gets true, server.log and notes.txt
        // get false.
        bool open = true;
        for (const char16_t* name : {u"client.log", u"server.log", u"notes.txt"}) {
            Orvik::FileFind::Entry e;
            e.folder = SingleStoredString(logs.c_str());
            e.name = SingleStoredString(name);
            e.size = 12000;
            e.flag = open;
            open = false;
            files.push_back(e);
        }
        return files;
    });
    CFileOpenDialog dialog(logs, true);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 900, 480, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    ASSERT_TRUE(dialog.InFavoritesMode());
    Shoot(dialog.GetHwnd(), std::string(base) + "-favorites.png");
    // Drops the source, which is shared by all dialogs and still refers to the local logs.
    CFileOpenDialog::SetFavoriteFilesSource({});
}

}  // namespace
}  // namespace vuna
