#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/MenuLabels.h"
#include "app/frame/RecentDocumentList.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// A text of n characters whose every position is told apart: 'a' + i % 26.
std::u16string Letters(size_t n) {
    std::u16string text;
    for (size_t i = 0; i < n; ++i) text += char16_t(u'a' + i % 26);
    return text;
}

// The popup's items as "id caption" lines, a disabled one marked.
std::vector<std::string> Items(plat::HMenu menu) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i) {
        const uint32_t state = plat::GetMenuState(menu, uint32_t(i), plat::MF_BYPOSITION);
        items.push_back(std::to_string(plat::GetMenuItemID(menu, i)) + " " +
                        Orvik::toUtf8(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION)) +
                        (state & plat::MF_GRAYED ? " (disabled)" : ""));
    }
    return items;
}

TEST(MenuLabels, ShortenMenuTextAndMenuAccelLabel) {
    const std::u16string longText = Letters(101);
    const struct {
        std::u16string entry;
        std::u16string shown;
    } texts[] = {
        {u"", u""},
        {u"/var/log/syslog", u"/var/log/syslog"},
        {Letters(100), Letters(100)},
        {longText, longText.substr(0, 50) + u" ... " + longText.substr(51)},
        {Letters(300), Letters(50) + u" ... " + Letters(300).substr(250)},
    };
    for (const auto& c : texts)
        EXPECT_EQ(ShortenMenuText(c.entry), c.shown) << c.entry.size() << " characters";
    EXPECT_EQ(ShortenMenuText(longText).size(), 105u);
    // A surrogate pair across either cut stays whole, on the side of the text it starts in.
    const std::u16string pair = u"\U0001F600";
    const std::u16string headCut = Letters(49) + pair + Letters(60);
    EXPECT_EQ(ShortenMenuText(headCut), Letters(49) + u" ... " + headCut.substr(headCut.size() - 50));
    const std::u16string tailCut = Letters(60) + pair + Letters(49);
    EXPECT_EQ(ShortenMenuText(tailCut), Letters(50) + u" ... " + Letters(49));
    EXPECT_EQ(MenuItemText(u"Errors & warnings &&"), u"Errors && warnings &&&&");

    const struct {
        size_t index;
        std::u16string label;
    } labels[] = {{0, u"&1"}, {1, u"&2"}, {8, u"&9"}, {9, u"1&0"}, {10, u"11"}, {14, u"15"}, {99, u"100"}};
    for (const auto& c : labels) EXPECT_EQ(MenuAccelLabel(c.index), c.label) << c.index;
}

// A list over a popup of its own.
class RecentDocumentListTest : public ::testing::Test {
protected:
    void SetUp() override { list.SetMenu(menu); }
    void TearDown() override { plat::DestroyMenu(menu); }

    plat::HMenu menu = plat::CreatePopupMenu();
    RecentDocumentList list{57616, 15};
};

TEST_F(RecentDocumentListTest, EmptyListShowsOneDisabledEmpty) {
    EXPECT_EQ(Items(menu), std::vector<std::string>{"57616 Empty (disabled)"});
    // A popup with other items (the menu resource's placeholder) is emptied first.
    const plat::HMenu other = plat::CreatePopupMenu();
    plat::AppendMenu(other, plat::MF_STRING, 32941, u"(empty)");
    RecentDocumentList favorites(33015, 15);
    favorites.SetMenu(other);
    EXPECT_EQ(Items(other), std::vector<std::string>{"33015 Empty (disabled)"});
    plat::DestroyMenu(other);
}

TEST_F(RecentDocumentListTest, NewestFirstAndAPathAddedAgainMovesToTheFrontWhileOtherCaseIsAnotherFile) {
    EXPECT_TRUE(list.AddToList(u"/logs/a.log"));
    list.AddToList(u"/logs/b.log", 1);
    list.AddToList(u"/logs/c.log");
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"57616 &1 /logs/c.log", "57617 &2 /logs/b.log",
                                                     "57618 &3 /logs/a.log"}));

    list.AddToList(u"/logs/a.log", 1);
    ASSERT_EQ(list.Entries().size(), 3u) << "moved, not duplicated";
    EXPECT_EQ(list.Entries()[0].path, u"/logs/a.log");
    EXPECT_EQ(list.Entries()[0].type, 1);
    EXPECT_EQ(list.Entries()[1].path, u"/logs/c.log");
    EXPECT_EQ(list.Entries()[2].type, 1);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"57616 &1 /logs/a.log", "57617 &2 /logs/c.log",
                                                     "57618 &3 /logs/b.log"}));

    // On a case-sensitive file system /LOGS/A.log is another file: both are kept.
    list.AddToList(u"/LOGS/A.log");
    ASSERT_EQ(list.Entries().size(), 4u);
    EXPECT_EQ(list.Entries()[0].path, u"/LOGS/A.log");
    EXPECT_EQ(list.Entries()[1].path, u"/logs/a.log");
}

// A favorite opened from the menu moves to the front when another entry names it with the same
// type; the first entry, another type, other letter case or an unknown path leave the list as it is.
TEST_F(RecentDocumentListTest, MoveToFrontOnlyForALaterEntryOfTheSameType) {
    const struct {
        const char16_t* path;
        int32_t type;
        const char* order;
    } cases[] = {
        {u"/logs/c.log", 0, "cba"}, {u"/logs/b.log", 0, "cba"}, {u"/logs/a.log", 0, "acb"},
        {u"/LOGS/A.LOG", 0, "cba"}, {u"/logs/b.log", 1, "bca"}, {u"/nowhere.log", 0, "cba"},
    };
    for (const auto& c : cases) {
        RecentDocumentList favorites(33015, 15);
        favorites.AddToList(u"/logs/a.log", 0, true);
        favorites.AddToList(u"/logs/b.log", 1, true);
        favorites.AddToList(u"/logs/c.log", 0, true);
        favorites.MoveToFront(c.path, c.type);
        std::string order;
        for (const RecentDocumentList::Entry& e : favorites.Entries()) order += char(std::tolower(e.path[6]));
        EXPECT_EQ(order, c.order) << Orvik::toUtf8(c.path) << " " << c.type;
    }
}

TEST_F(RecentDocumentListTest, TenthEntryIsLabelledOneAndZeroTheEleventhHasNoKeyAndTheOldestDropsOut) {
    for (int i = 15; i >= 1; --i) list.AddToList(u"/f" + Orvik::fromUtf8(std::to_string(i)));
    std::vector<std::string> items = Items(menu);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[8], "57624 &9 /f9");
    EXPECT_EQ(items[9], "57625 1&0 /f10");
    EXPECT_EQ(items[10], "57626 11 /f11");
    EXPECT_EQ(items[14], "57630 15 /f15");

    // Full: a new path pushes the oldest out, a known one only moves.
    list.AddToList(u"/f16");
    list.AddToList(u"/f5");
    items = Items(menu);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0], "57616 &1 /f5");
    EXPECT_EQ(items[1], "57617 &2 /f16");
    EXPECT_EQ(items[14], "57630 15 /f14") << "/f15 is gone";
}

TEST_F(RecentDocumentListTest, MenuTextIsShortenedAndShowsItsAmpersandsWhilePathsStayWhole) {
    const std::u16string deep = u"/" + Letters(120);
    list.AddToList(deep);
    list.AddToList(u"/logs/R&D.log");
    EXPECT_EQ(plat::GetMenuString(menu, 0, plat::MF_BYPOSITION), u"&1 /logs/R&&D.log");
    EXPECT_EQ(plat::GetMenuString(menu, 1, plat::MF_BYPOSITION), u"&2 " + ShortenMenuText(deep));
    EXPECT_EQ(list.Entries()[0].path, u"/logs/R&D.log");
    EXPECT_EQ(list.Entries()[1].path, deep);
}

TEST_F(RecentDocumentListTest, PathIsCleanedUpUnlessRaw) {
    list.AddToList(u"/logs//x.log");
    list.AddToList(u"/logs//y.log", 0, true);
    EXPECT_EQ(list.Entries()[1].path, u"/logs/x.log");
    EXPECT_EQ(list.Entries()[0].path, u"/logs//y.log");
}

class RecentFilesFrameTest : public MainFrameFixture {
protected:
    plat::HMenu FilePopup(int32_t position) {
        return plat::GetSubMenu(plat::GetSubMenu(m_frame->MenuBar().GetMenu(), 0), position);
    }
};

TEST_F(RecentFilesFrameTest, OpenedFilesShowInTheRecentFilesPopupNewestFirst) {
    const std::string first = WriteLog("logs/server.log", 50);
    const std::string second = WriteLog("logs/client.log", 50);
    Start({Orvik::fromUtf8(first)});
    ASSERT_EQ(plat::GetMenuString(plat::GetSubMenu(m_frame->MenuBar().GetMenu(), 0), 6, plat::MF_BYPOSITION),
              u"Recent &files");
    ASSERT_TRUE(m_frame->OpenFile(Orvik::fromUtf8(second)));
    EXPECT_EQ(Items(FilePopup(6)), (std::vector<std::string>{"57616 &1 " + second, "57617 &2 " + first}));
    EXPECT_EQ(Items(FilePopup(7)), std::vector<std::string>{"33015 Empty (disabled)"});

    // Brought to the front again by an open that reuses the view: the list stays as it was.
    ASSERT_EQ(m_frame->OpenFile(Orvik::fromUtf8(first), 0, true), m_frame->Views()[0]);
    EXPECT_EQ(Items(FilePopup(6)), (std::vector<std::string>{"57616 &1 " + second, "57617 &2 " + first}));
    // Opened again as a view of its own: it moves to the front.
    ASSERT_TRUE(m_frame->OpenFile(Orvik::fromUtf8(first)));
    EXPECT_EQ(Items(FilePopup(6)), (std::vector<std::string>{"57616 &1 " + first, "57617 &2 " + second}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecentFilesFrameTest, RecentSettingsFillBothPopupsAtStart) {
    ::RecentSettings* recent = config::GetAppConfigRoot().getRecentSettings().get();
    ASSERT_TRUE(recent);
    // The recent settings keep the newest entry first.
    const struct {
        const char16_t* path;
        int32_t type;
        bool byMacro;
    } entries[] = {
        {u"/logs/newest.log", CFileView::kTypeFile, false},
        {u"Snippets", CFileView::kTypeSnippets, false},
        {u"/logs/macro.log", CFileView::kTypeFile, true},
        {u"https://example.org/remote.log", CFileView::kTypeUrl, false},
        {u"/logs/oldest.log", CFileView::kTypeFile, false},
    };
    for (const auto& e : entries) {
        CIRecentFileSetting entry(recent->AddNewRecentFileSetting(), false);
        entry.setFilePath(e.path);
        entry.setType(e.type);
        entry.setOpenedByAutomation(e.byMacro);
    }
    for (const char16_t* path : {u"/logs/favorite.log", u"/logs/second favorite.log"}) {
        CIRecentFileSetting favorite(recent->AddNewFavorites(), false);
        favorite.setFilePath(path);
    }
    Start();
    EXPECT_EQ(Items(FilePopup(6)), (std::vector<std::string>{"57616 &1 /logs/newest.log",
                                                             "57617 &2 https://example.org/remote.log",
                                                             "57618 &3 /logs/oldest.log"}));
    EXPECT_EQ(m_frame->RecentFiles().Entries()[1].type, CFileView::kTypeUrl);
    EXPECT_EQ(Items(FilePopup(7)), (std::vector<std::string>{"33015 &1 /logs/favorite.log",
                                                             "33016 &2 /logs/second favorite.log"}));

    // Closing writes the favorites back in list order, which the next start reads the same way.
    m_frame->FavoriteFiles().AddToList(u"https://example.org/remote.log", CFileView::kTypeUrl);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    std::vector<std::string> stored;
    for (uint64_t i = 0; i < recent->GetFavoritesCount(); ++i) {
        CIRecentFileSetting favorite(recent->GetFavoritesAt(i), false);
        stored.push_back(std::to_string(favorite.getType()) + " " +
                         Orvik::toUtf8(std::u16string(favorite.getFilePath())));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"1 https://example.org/remote.log", "0 /logs/favorite.log",
                                                "0 /logs/second favorite.log"}));
}

// A picture for people: the frame with two files open and its "Recent files" popup shown on the
// real window system, saved as $VUNA_RECENT_SCREENSHOT. Skipped unless that variable names a file,
// as under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(RecentFilesFrameTest, ScreenshotOfTheRecentFilesPopup) {
    const char* target = std::getenv("VUNA_RECENT_SCREENSHOT");
    if (!target || !*target) GTEST_SKIP() << "VUNA_RECENT_SCREENSHOT names no file";
    const std::string first = WriteLog("logs/server.log", 200);
    const std::string second = WriteLog("logs/R&D/client.log", 200);
    Start({Orvik::fromUtf8(first), Orvik::fromUtf8(second)});
    const auto pump = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QApplication::processEvents();
            plat::test::Drain();
        }
    };
    pump(500);
    QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
    ASSERT_TRUE(frame);
    QImage image;
    QTimer::singleShot(700, [&] {
        QPixmap shot = frame->screen()->grabWindow(0);
        image = shot.toImage();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    const plat::Point at = plat::ClientToScreen(m_frame->GetHwnd(), {160, 60});
    plat::TrackPopupMenu(FilePopup(6), plat::TPM_RETURNCMD, at.x, at.y, m_frame->GetHwnd());
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(image.allGray());
    EXPECT_TRUE(image.save(QString::fromUtf8(target)));
}

}  // namespace
}  // namespace vuna
