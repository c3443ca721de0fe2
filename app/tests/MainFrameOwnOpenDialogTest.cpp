// The open command with the program's own dialog in front of the standard one, and the File
// menu's favorite sets.
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "RemoteServers.h"
#include "app/frame/MenuLabels.h"
#include "config/AppConfigRoot.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// Neither dialog really opens here: callbacks held in static hooks answer for both. A test scripts
// those answers, sends the frame a command and compares the resulting views, menu and saved
// folder.
class MainFrameOwnOpenDialogTest : public MainFrameFixture {
protected:
    // The hooks are static and outlive the frame, and the callbacks capture locals of the test by
    // reference, so both must be emptied before the next test runs.
    void TearDown() override {
        CMainFrame::SetOwnOpenDialogRunner({});
        plat::FileDialog::SetTestHook({});
        MainFrameFixture::TearDown();
    }
    CIAppConfig Config() { return config::GetAppConfigRoot(); }
    std::u16string FileOpenDir() {
        return std::u16string(Config().getRecentSettings().getDirectories().getFileOpenDir());
    }
    // Lists what is open in the order of the frame's views. A view of an address is named by its
    // recent file entry, any other by the path of its log view.
    std::vector<std::u16string> ViewPaths() {
        std::vector<std::u16string> paths;
        for (CFileView* view : m_frame->Views()) {
            const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
            paths.push_back(entry.getType() == CFileView::kTypeUrl ? std::u16string(entry.getFilePath())
                                                                   : view->GetLogView()->GetFilePath());
        }
        return paths;
    }
    // The collection is created on the first call and kept, so all sets of one test land in the
    // same collection, in the order of the calls.
    CIFavoriteSet NewSet(const std::u16string& name, bool inMenu) {
        if (!m_collection.get())
            m_collection = CIFavoriteSetCollection(Config().get()->AddNewFavoriteSetCollection(), false);
        CIFavoriteSet set = m_collection.createFavoriteSet();
        set.setName(name.c_str());
        set.setShowInMenu(inMenu);
        return set;
    }
    // Found by position, not by name: item 8, counted from zero, of the frame's first menu. An
    // item inserted above it changes that number.
    plat::HMenu FavoritesPopup() { return plat::GetSubMenu(plat::GetSubMenu(m_frame->Menu(), 0), 8); }

    CIFavoriteSetCollection m_collection;
};

// Each case fixes what the two dialogs answer, sends the open command and checks which dialog ran,
// in which folder it started, what opened and which folder is remembered.
TEST_F(MainFrameOwnOpenDialogTest, TheOwnDialogComesFirstAndCanHandTheRequestToTheStandardOne) {
    Start();
    const std::u16string a = Orvik::fromUtf8(WriteLog("own/a.log", 3));
    const std::u16string b = Orvik::fromUtf8(WriteLog("own/b.log", 3));
    const std::u16string c = Orvik::fromUtf8(WriteLog("std/c.log", 3));
    const std::u16string setFile = Orvik::fromUtf8(WriteLog("set/s.log", 3));
    // An address opens only once its first load succeeds.
    ServedFiles served;
    served.put("/remote.log", "remote line\n");
    HttpServer http(served);
    if (!http.running()) GTEST_SKIP() << "no loopback HTTP server";
    const std::u16string url = Orvik::fromUtf8(http.url("/remote.log"));
    // Not marked for the menu, so it opens only through the own dialog's answer and leaves the
    // menu count alone.
    CIFavoriteSet set = NewSet(u"Set", false);
    CIFavoriteFileEntry pattern = set.createFilePattern();
    pattern.setPattern(setFile.c_str());
    // Differs from the folders of all the log files, so a remembered folder that moved, or wrongly
    // stayed, shows up.
    const std::u16string start = Orvik::fromUtf8(m_temp / "start");

    struct Case {
        const char* what;
        bool useOwn;
        CMainFrame::OwnOpenDialogResult own;
        std::vector<std::u16string> standardChoice;
        bool standardShown;
        std::u16string standardFolder;
        std::vector<std::u16string> opened;
        std::u16string folderAfter;
    };
    // The files are given as b, a, against the alphabet, so that a sorted result would fail the
    // comparison.
    CMainFrame::OwnOpenDialogResult ok{plat::IDOK, {b, a}, {}, {}};
    CMainFrame::OwnOpenDialogResult remote{plat::IDOK, {url, c}, {}, {}};
    CMainFrame::OwnOpenDialogResult back{
        CMainFrame::kBackToOldDialog, {}, {}, Orvik::fromUtf8(m_temp / "std")};
    // Carries a file as well as a set. Only the set's file is expected to open, so the set takes
    // precedence over the file list.
    CMainFrame::OwnOpenDialogResult favorite{plat::IDOK, {a}, set, {}};
    // Names a file although it is cancelled, which proves that the result code is looked at before
    // the files.
    CMainFrame::OwnOpenDialogResult cancel{plat::IDCANCEL, {a}, {}, {}};
    const Case cases[] = {
        {"off: the standard dialog only",
         false,
         cancel,
         {c},
         true,
         start + u"/",
         {c},
         Orvik::fromUtf8(m_temp / "std")},
        {"two files in the dialog's order",
         true,
         ok,
         {},
         false,
         u"",
         {b, a},
         Orvik::fromUtf8(m_temp / "own")},
        {"a URL first leaves the folder", true, remote, {}, false, u"", {url, c}, start},
        {"back to the old dialog in the folder shown last",
         true,
         back,
         {c},
         true,
         Orvik::fromUtf8(m_temp / "std/"),
         {c},
         Orvik::fromUtf8(m_temp / "std")},
        {"a favorite set opens the set, nothing else", true, favorite, {}, false, u"", {setFile}, start},
        {"cancelled", true, cancel, {}, false, u"", {}, start},
    };
    for (const Case& c : cases) {
        // Views left from the case before would be counted in ViewPaths, so all are closed first.
        // The front one is fetched anew each time because closing changes the list.
        while (!m_frame->Views().empty())
            m_frame->CloseViewByWindow(m_frame->Views().front()->GetHwnd(), true);
        plat::test::Drain();
        // Reset for every case, since an earlier one may have moved it: the first case leaves it
        // at "std".
        Config().getRecentSettings().getDirectories().setFileOpenDir(start.c_str());
        Config().setUseNewOpenDialog(c.useOwn);
        std::vector<std::u16string> ownFolders;
        CMainFrame::SetOwnOpenDialogRunner([&](const std::u16string& folder, plat::Hwnd) {
            ownFolders.push_back(folder);
            // The dialog adds a set to the menu meanwhile.
            NewSet(u"Added", true);
            return c.own;
        });
        std::vector<std::u16string> standardFolders;
        plat::FileDialog::SetTestHook(
            [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                standardFolders.push_back(request.initialFolder);
                answer.files = c.standardChoice;
                // With no files to choose the hook answers false. The cases with an empty choice
                // expect the standard dialog not to be asked at all.
                return !c.standardChoice.empty();
            });
        // Taken per case, because each run of the own dialog leaves one more "Added" set behind
        // and the count grows from case to case.
        const size_t menuBefore = m_frame->MenuFavoriteSets().size();
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 57601, 0);
        plat::test::Drain();
        EXPECT_EQ(ownFolders.size(), c.useOwn ? 1u : 0u) << c.what;
        if (c.useOwn) {
            // The folder is stored without a closing slash but reaches the dialog with one.
            EXPECT_EQ(ownFolders[0], start + u"/") << c.what;
            EXPECT_EQ(m_frame->MenuFavoriteSets().size(), menuBefore + 1) << c.what << ": the menu follows";
        }
        ASSERT_EQ(standardFolders.size(), c.standardShown ? 1u : 0u) << c.what;
        if (c.standardShown) {
            EXPECT_EQ(standardFolders[0], c.standardFolder) << c.what;
        }
        EXPECT_EQ(ViewPaths(), c.opened) << c.what;
        // The folder follows the first opened file: b, a gives "own", while an address in front
        // keeps "start" even though c from "std" opens after it.
        EXPECT_EQ(FileOpenDir(), c.folderAfter) << c.what;
    }
}

// Hidden and marked sets alternate, so the menu has to skip the hidden ones without losing a
// number: it ends with "set 19", and "set 20" to "set 24" stay out.
TEST_F(MainFrameOwnOpenDialogTest, TheFavoriteSetMenuNumbersTheFirstTwentyMarkedSets) {
    Start();
    for (int i = 0; i < 25; ++i) {
        NewSet(u"hidden " + Orvik::fromUtf8(std::to_string(i)), false);
        NewSet(u"set " + Orvik::fromUtf8(std::to_string(i)), true);
    }
    m_frame->UpdateFavoritesMenu();
    m_frame->UpdateFavoritesMenu();
    const plat::HMenu popup = FavoritesPopup();
    ASSERT_EQ(plat::GetMenuItemCount(popup), 20) << "rebuilt twice, not doubled";
    ASSERT_EQ(m_frame->MenuFavoriteSets().size(), 20u);
    // Item i has command 33184 + i and belongs to entry i of MenuFavoriteSets, so the commands run
    // from 33184 to 33203 and both lists must keep the same order.
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(plat::GetMenuItemID(popup, i), uint32_t(33184 + i));
        EXPECT_EQ(std::u16string(m_frame->MenuFavoriteSets()[size_t(i)].getName()),
                  u"set " + Orvik::fromUtf8(std::to_string(i)));
    }
    // The index counts from zero, so 9 is the tenth item, and the ampersand makes its 0 the access
    // key.
    EXPECT_EQ(MenuAccelLabel(9), u"1&0");

    // The command of an item opens its set; a number past the sets does nothing.
    const std::u16string file = Orvik::fromUtf8(WriteLog("menu/m.log", 3));
    // The pattern is added after the menu was built and is still found by the command, so the
    // menu's entry refers to the stored set.
    CIFavoriteSet third = m_frame->MenuFavoriteSets()[2];
    CIFavoriteFileEntry entry = third.createFilePattern();
    entry.setPattern(file.c_str());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33184 + 2, 0);
    // This is 33184 + 19, the twentieth item. Its set was given no pattern, so the single view
    // expected below comes from the third set.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33203, 0);
    plat::test::Drain();
    ASSERT_EQ(m_frame->Views().size(), 1u);
    EXPECT_EQ(m_frame->Views()[0]->GetLogView()->GetFilePath(), file);
}

}  // namespace
}  // namespace vuna
