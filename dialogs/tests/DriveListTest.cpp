/*
 * Drives a DriveList with synthetic events over a fixed mount table and checks its lines, its
 * current source and what it tells its parent window. SetUp installs the mount table, the menu and
 * a scripted menu answer, then builds the tree, the settings and the parent. A test must call Make
 * before Event, Names or Current, since these dereference the list. Notifications come back
 * through the parent's handler, which appends them to sent. The mount table, the folder map and
 * the menu chooser outlive a single test, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/DriveList.h"
#include "dialogs/FolderMemory.h"
#include "dialogs/ListNotification.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;
using plat::MF_END;
using plat::MF_POPUP;
using plat::MF_SEPARATOR;
using plat::MF_STRING;

// Lines in the layout of Linux mountinfo. The roots overlap on purpose of the matching tests:
// /home/me/disk lies inside /home/me, and /mnt/srv is a plain text prefix of /mnt/srv2 without
// containing it. The closing newline lets a test append a further mount.
constexpr const char* kMounts =
    "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
    "40 21 8:17 / /home/me/disk rw - ext4 /dev/sdb1 rw\n"
    "60 21 0:50 / /mnt/srv rw - cifs //srv/share rw\n"
    "61 21 0:51 / /mnt/srv2 rw - cifs //srv2/share rw\n";

// The program's context menu as far as the source list reads it: twelve popups, then "RemoveEntry".
constexpr plat::MenuTableItem kContextMenu[] = {
    {MF_POPUP | MF_END, 0, u"ContextMenus"},
    {MF_POPUP, 0, u"0"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"1"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"2"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"3"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"4"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"5"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"6"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"7"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"8"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"9"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"10"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"11"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP | MF_END, 0, u"RemoveEntry"},
    {MF_STRING | MF_END, kRemoveFromListCommand, u"Remove from list"},
};

// Holds a copy of the name, so a test can compare it after the notification has returned and the
// list has changed.
struct Sent {
    int32_t request;
    std::u16string name;  // what value points to; "" for 0
    int32_t value1, value2;
};

// A source list over a fixture mount table with the home folder /home/me, under a dialog that
// records what the list tells it; menu answers are scripted.
class DriveListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        Orvik::MountTable::setCurrent(std::make_shared<const Orvik::MountTable>(
            Orvik::MountTable::parse(kMounts, u"/home/me", nullptr)));
        // Cleared here and in TearDown, so that folders remembered by one test do not reach the
        // next.
        DriveFolderMap().clear();
        plat::RegisterMenuTable(kRemoveEntryMenu, kContextMenu);
        // Stands in for the user at a popup menu: it notes the text of the first item and answers
        // with choice, where 0 means dismissed. It captures this, so TearDown must put the
        // previous chooser back before the fixture goes.
        previous = plat::SetMenuPopupChooser([this](plat::HMenu menu, plat::Point) {
            menus.push_back(plat::GetMenuString(menu, 0, plat::MF_BYPOSITION));
            return choice;
        });
        tree = std::make_unique<FileSystemTree>();
        recent = CIRecentSettings(GetConfigFactory()->CreateConfigObject(RecentSettings::kTypeId), false);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        parent.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            if (msg != plat::WM_NOTIFY) return false;
            const auto* record = reinterpret_cast<const ListNotification*>(lParam);
            // The record carries the name as an integer holding a pointer. Zero has to be caught
            // before a string is built from it; it is stored as an empty name.
            const auto* name = reinterpret_cast<const char16_t*>(intptr_t(record->value));
            sent.push_back({record->request, name ? name : u"", record->value1, record->value2});
            return true;
        };
    }
    void TearDown() override {
        plat::SetMenuPopupChooser(previous);
        DriveFolderMap().clear();
        Orvik::MountTable::setCurrent(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Replaces any earlier list but keeps the tree and the settings, so one test can compare both
    // modes. It does not clear sent.
    void Make(bool favorites) {
        list = std::make_unique<DriveList>();
        ASSERT_TRUE(list->Create(parent.GetHwnd(), {0, 0, 300, 200}, u"", 0, 0, 1091));
        list->recentSettings = [this] { return recent; };
        list->Fill(tree.get(), favorites);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const DriveInfo::Ptr& line : list->Lines()) out.push_back(Orvik::toUtf8(line->GetDisplayName()));
        return out;
    }
    // Uses GetName, not the display name that Names collects: the line shown as "share on srv"
    // gives "/mnt/srv" here.
    std::string Current() const {
        const DriveInfo* info = list->GetCurrentInfo();
        return info ? Orvik::toUtf8(info->GetName()) : "none";
    }
    // Calls the list's handler directly, without a window message. Key events leave line at -1,
    // and the key code travels in value.
    bool Event(Kind kind, int64_t line = -1, int32_t value = 0) {
        TreeListEvent event(kind);
        event.line = line;
        event.value = value;
        return list->HandleListEvent(event);
    }
    // Keeps the order of the settings, so comparisons with it check the order as well as the
    // paths.
    std::vector<std::u16string> Stored() const {
        std::vector<std::u16string> out;
        for (uint64_t i = 0; i < recent.getStoredOpenPathCount(); ++i)
            out.push_back(recent.getStoredOpenPathAt(i));
        return out;
    }

    plat::MenuPopupChooser previous;
    uint32_t choice = 0;
    std::vector<std::u16string> menus;
    // Declared before list, so the list is destroyed first and does not outlive the tree it was
    // filled from.
    std::unique_ptr<FileSystemTree> tree;
    CIRecentSettings recent;
    test::WindowRecorder parent;
    std::unique_ptr<DriveList> list;
    std::vector<Sent> sent;
};

TEST_F(DriveListTest, FillWithAndWithoutFavorites) {
    const std::vector<std::string> sources = {"/", "/home/me", "/home/me/disk", "share on srv",
                                              "share on srv2"};
    Make(false);
    EXPECT_EQ(Names(), sources);
    EXPECT_EQ(list->Layout().columns.at(0).title, u"Source");
    EXPECT_EQ(list->GetCurrentDisplayName(), u"");
    Make(true);
    std::vector<std::string> withFavorites = {"Favorites"};
    withFavorites.insert(withFavorites.end(), sources.begin(), sources.end());
    EXPECT_EQ(Names(), withFavorites);
    // The Favorites line takes index 0 and moves each source down by one; a source is told apart
    // by collection -1.
    EXPECT_EQ(list->Lines()[0]->collection, 0);
    EXPECT_EQ(list->Lines()[1]->collection, -1);
    Event(Kind::LeftDown, 0);
    EXPECT_EQ(list->GetCurrentDisplayName(), u"Favorites");
}

// The longest source root wins, with and without the Favorites line; a server path selects its
// mounted share and nothing when it is not mounted; every path becomes the dialog's last folder.
TEST_F(DriveListTest, SelectByPathPicksTheLongestSource) {
    struct Case {
        std::u16string path;
        bool selected;
        std::string current;  // "" : unchanged
    };
    // The rows run in order on one list, so an unchanged row keeps the source of the row before.
    // "/home/meta" falls to "/" because a root must end at a path separator. The return value is
    // not the same as a new selection: "//SRV/share/x" returns false, yet /mnt/srv becomes
    // current.
    const Case cases[] = {
        {u"/etc/x", true, "/"},
        {u"/home/me/logs/a", true, "/home/me"},
        {u"/home/me/disk/y", true, "/home/me/disk"},
        {u"/home/meta", true, "/"},
        {u"/mnt/srv2/x", true, "/mnt/srv2"},
        {u"relative/x", false, ""},
        {u"//SRV/share/x", false, "/mnt/srv"},
        {u"//nowhere/share/x", false, ""},
        {u"//srv/other", false, ""},
    };
    for (bool favorites : {false, true}) {
        Make(favorites);
        Event(Kind::LeftDown, favorites ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(Orvik::toUtf8(c.path) + (favorites ? " with favorites" : ""));
            const std::string before = Current();
            EXPECT_EQ(list->SelectByPath(c.path), c.selected);
            EXPECT_EQ(Current(), c.current.empty() ? before : c.current);
            EXPECT_EQ(LastOpenDialogFolder(), c.path);
        }
    }
}

// "Remove from list" takes exactly the stored paths below the network mount (not those of the
// sibling with the longer name), its memory and its line; the next save does not bring them back.
TEST_F(DriveListTest, RemoveFromListForgetsTheMountsPaths) {
    for (const char16_t* path : {u"/mnt/srv/a", u"/mnt/srv2/b", u"/mnt/srv", u"/home/me/c"})
        recent.addStoredOpenPath(path, true);
    // Brings the stored paths into the folder memory. Without this step the later save could not
    // show whether a removed path comes back from there.
    LoadStoredOpenPaths(recent);
    Make(true);
    // Favorites is 0, "/" 1, /home/me 2, /home/me/disk 3, so the first share is 4.
    const int64_t srv = 4;
    ASSERT_EQ(Names()[size_t(srv)], "share on srv");

    choice = 0;  // dismissed
    // The event returns false whether or not something is removed, so the stored paths are what
    // tells the two cases apart.
    EXPECT_FALSE(Event(Kind::ContextMenu, srv));
    EXPECT_EQ(menus, std::vector<std::u16string>{u"Remove from list"});
    EXPECT_EQ(Stored().size(), 4u);

    choice = kRemoveFromListCommand;
    EXPECT_FALSE(Event(Kind::ContextMenu, srv));
    // Both "/mnt/srv/a" and the mount point "/mnt/srv" itself go; the other two keep their order.
    EXPECT_EQ(Stored(), (std::vector<std::u16string>{u"/mnt/srv2/b", u"/home/me/c"}));
    EXPECT_EQ(DriveFolderMap().count(u"/mnt/srv"), 0u);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Favorites", "/", "/home/me", "/home/me/disk", "share on srv2"}));
    EXPECT_EQ(list->Layout().lineCount, 5);
    // The save writes the list anew from memory, which shows in the order: /home/me/c now comes
    // before /mnt/srv2/b.
    SaveStoredOpenPaths(recent);
    EXPECT_EQ(Stored(), (std::vector<std::u16string>{u"/home/me/c", u"/mnt/srv2/b"}));

    // A local source only becomes current.
    menus.clear();
    EXPECT_FALSE(Event(Kind::ContextMenu, 2));
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(Current(), "/home/me");
    EXPECT_FALSE(Event(Kind::ContextMenu, 9));
}

// The dialog hears of the current source by its name, of the Favorites line by its line, and of F5
// also while no line is current.
TEST_F(DriveListTest, NotificationsOfSourcesFavoritesAndRefresh) {
    Make(true);
    EXPECT_TRUE(Event(Kind::KeyDown, -1, plat::VK_F5));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request, ListNotification::kRefresh);
    EXPECT_EQ(sent[0].value2, -1);
    sent.clear();
    Event(Kind::LeftDown, 2);
    Event(Kind::KeyDown, -1, plat::VK_HOME);
    Event(Kind::KeyDown, -1, plat::VK_UP);  // already at the top: nothing
    Event(Kind::KeyDown, -1, plat::VK_END);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].request, ListNotification::kCurrentChanged);
    EXPECT_EQ(sent[0].name, u"/home/me");
    EXPECT_EQ(sent[0].value1, -1);
    EXPECT_EQ(sent[0].value2, -1);
    EXPECT_EQ(sent[1].name, u"");
    EXPECT_EQ(sent[1].value2, 0);
    EXPECT_EQ(sent[2].name, u"/mnt/srv2");
    EXPECT_FALSE(Event(Kind::KeyDown, -1, plat::VK_LEFT));
    // Six lines are numbered 0 to 5, so 6 is the first one outside.
    EXPECT_FALSE(Event(Kind::LeftDown, 6));
}

// A share mounted after the tree was made gets a line at the end, once.
TEST_F(DriveListTest, ALaterMountedShareIsAddedOnce) {
    Make(false);
    Orvik::MountTable::setCurrent(std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse(
        std::string(kMounts) + "62 21 0:52 / /mnt/late rw - cifs //late/share rw\n", u"/home/me", nullptr)));
    const plat::HCursor arrow = plat::LoadCursor(plat::IDC_ARROW);
    // SetCursor returns the cursor it replaces. Setting the arrow before and after the call
    // therefore reveals which cursor the list left behind.
    plat::SetCursor(arrow);
    list->SelectSource(u"//late/share/x");
    EXPECT_EQ(plat::SetCursor(arrow), arrow) << "the wait cursor is put back";
    ASSERT_EQ(Names().size(), 6u);
    EXPECT_EQ(Names().back(), "share on late");
    EXPECT_EQ(Current(), "/mnt/late");
    // Moves away first, so that the second selection has to find the added line again. The server
    // name in capitals must match it and not add a seventh line.
    Event(Kind::LeftDown, 0);
    list->SelectSource(u"//LATE/share");
    EXPECT_EQ(Names().size(), 6u);
    EXPECT_EQ(Current(), "/mnt/late");
}

}  // namespace
}  // namespace vuna
