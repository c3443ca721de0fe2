/*
 * Checks menus as data and the parts that act on them: the table loader, editing by position or
 * command, the menu bar control, idle-time state updates and accelerator tables. The plain menu
 * tests work on handles alone. The bar tests attach the same table to a live bar under a recording
 * parent, edit the menu or send clicks, drain the queue so that the bar repaints, and then read
 * the draw log and the messages the parent received. Hooks for popup tracking and key state are
 * global and are reset within the test that sets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/Notifications.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/windows/UpdateUi.h"

namespace plat {
namespace {

constexpr uint32_t kOpen = 57601;
constexpr uint32_t kSave = 57603;
constexpr uint32_t kExit = 57665;
constexpr uint32_t kWrap = 32801;
constexpr uint32_t kFind = 32802;
constexpr uint32_t kAbout = 57664;

// MF_END closes the list an entry belongs to: Exit ends File, Find ends View. Help carries it as
// the last top-level entry, and its own list with About still follows. The top level is thus File
// 0, View 1, Help 2.
constexpr MenuTableItem kMainMenu[] = {
    {MF_POPUP, 0, u"&File"},     {0, kOpen, u"&Open...\tCtrl+O"}, {0, kSave, u"&Save"},
    {MF_SEPARATOR, 0, nullptr},  {MF_END, kExit, u"E&xit"},       {MF_POPUP, 0, u"&View"},
    {0, kWrap, u"&Wrap lines"},  {MF_END, kFind, u"&Find..."},    {MF_POPUP | MF_END, 0, u"&Help"},
    {MF_END, kAbout, u"&About"},
};

// Reads one level of the menu, in order and without entering sub-menus. A separator gives an empty
// string, so the result has one entry per position.
std::vector<std::u16string> Texts(HMenu menu) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < GetMenuItemCount(menu); ++i) {
        out.push_back(GetMenuString(menu, uint32_t(i), MF_BYPOSITION));
    }
    return out;
}

TEST(MenuTable, BuildsNamedPopupsWithTheirCommands) {
    HMenu menu = LoadMenu(kMainMenu);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Texts(menu), (std::vector<std::u16string>{u"&File", u"&View", u"&Help"}));
    HMenu file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, 0), kNoMenuItem) << "a popup has no command";
    EXPECT_EQ(GetMenuString(menu, kAbout, MF_BYCOMMAND), u"&About") << "by command searches the popups";

    // Registering stores the table under an id, and each load by id builds a menu of its own. That
    // is why destroying the second one below leaves the first to be destroyed separately.
    RegisterMenuTable(128, kMainMenu);
    HMenu again = LoadMenu(128);
    EXPECT_EQ(Texts(again), Texts(menu));
    EXPECT_EQ(LoadMenu(999), nullptr);
    EXPECT_TRUE(DestroyMenu(again));
    // A handle that has been destroyed may still be asked about: it is no longer a menu, and
    // destroying it again reports failure.
    EXPECT_FALSE(IsMenu(again));
    EXPECT_FALSE(DestroyMenu(again));
    EXPECT_TRUE(DestroyMenu(menu));

    // Neither the nested list nor the top level has an entry with MF_END, so the loader runs out
    // of entries and returns null instead of a partial menu.
    constexpr MenuTableItem kUnclosed[] = {{MF_POPUP, 0, u"&File"}, {0, kOpen, u"&Open"}};
    EXPECT_EQ(LoadMenu(kUnclosed), nullptr);
}

TEST(Menu, EditsByPositionAndByCommand) {
    HMenu menu = LoadMenu(kMainMenu);
    HMenu tools = CreatePopupMenu();
    AppendMenu(tools, MF_STRING, 33000, u"&Macros");
    // The top-level menu takes over the popup here, and Help moves from position 2 to 3.
    EXPECT_TRUE(InsertMenu(menu, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(tools), u"&Tools"));
    // The command lookup goes down into the popups, so the new item lands in the list that holds
    // Save and not at the top level.
    EXPECT_TRUE(InsertMenu(menu, kSave, MF_BYCOMMAND, 57602, u"&Close")) << "before Save, inside File";
    EXPECT_TRUE(ModifyMenu(menu, kWrap, MF_BYCOMMAND, kWrap, u"&Wrap long lines"));
    EXPECT_TRUE(DeleteMenu(menu, kFind, MF_BYCOMMAND));
    // The first call removed the item, so the same id is no longer found anywhere in the tree.
    EXPECT_FALSE(DeleteMenu(menu, kFind, MF_BYCOMMAND));
    // The top level has four items by now, so position 9 lies past the end and nothing is changed.
    EXPECT_FALSE(ModifyMenu(menu, 9, MF_BYPOSITION, 1, u"x"));

    EXPECT_EQ(Texts(menu), (std::vector<std::u16string>{u"&File", u"&View", u"&Tools", u"&Help"}));
    EXPECT_EQ(Texts(GetSubMenu(menu, 0)),
              (std::vector<std::u16string>{u"&Open...\tCtrl+O", u"&Close", u"&Save", u"", u"E&xit"}));
    EXPECT_EQ(Texts(GetSubMenu(menu, 1)), std::vector<std::u16string>{u"&Wrap long lines"});
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 2), 0), 33000u);

    // The return value is the state before the call, which is why the next line, setting the item
    // back, reports MF_GRAYED.
    EXPECT_EQ(EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(menu, kWrap, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(menu, kWrap, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // An id that is not in the menu gives kNoMenuItem, which keeps a failed lookup apart from a
    // previous state.
    EXPECT_EQ(EnableMenuItem(menu, 12345, MF_BYCOMMAND), kNoMenuItem);

    // Removing hands the popup back; deleting would have destroyed it.
    EXPECT_TRUE(RemoveMenu(menu, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(tools));
    // After the removal the popup belongs to the test again. Destroying the main menu would no
    // longer reach it.
    DestroyMenu(tools);
    DestroyMenu(menu);
}

class MenuBarTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 320, 200}, u"", WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(bar.Create(parent.GetHwnd(), 1));
        menu = LoadMenu(kMainMenu);
        bar.AttachMenu(menu);
        // The log is attached before the queue is drained, so the bar's first painting is already
        // in it when a test starts.
        SetWindowDrawLog(bar.GetHwnd(), &log);
        test::Drain();
    }
    void TearDown() override {
        // The log is a member of the fixture, so the window has to let go of it before either of
        // them is destroyed.
        SetWindowDrawLog(bar.GetHwnd(), nullptr);
        DestroyWindow(parent.GetHwnd());
        DestroyMenu(menu);
        ActiveWindowTest::TearDown();
    }
    // Returns the texts drawn since the log was last cleared, in drawing order. They come without
    // the ampersand of the menu text, as the tests compare "File" with "&File".
    std::vector<std::u16string> DrawnTexts() const {
        std::vector<std::u16string> out;
        for (const DrawRecord& r : log.OfKind(DrawKind::DrawText)) {
            out.push_back(r.text);
        }
        return out;
    }

    test::RecordingWindow parent;
    MenuBar bar;
    HMenu menu = nullptr;
    DrawLog log;
};

TEST_F(MenuBarTest, ShowsItsItemsAndDrawsAgainAfterEdits) {
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"File", u"View", u"Help"}));
    const Rect file = bar.GetItemRect(0);
    const Rect view = bar.GetItemRect(1);
    EXPECT_GT(file.Width(), 0);
    // Items lie side by side without a gap: one begins where the previous one ends.
    EXPECT_EQ(view.left, file.right);

    log.Clear();
    // The positions shift with this insertion: View moves to 2 and Help to 3, so the next line
    // replaces Help.
    InsertMenu(menu, 1, MF_BYPOSITION | MF_STRING, 33001, u"&Go");
    // The new popup becomes part of the menu and is destroyed with it, so no handle is kept here.
    ModifyMenu(menu, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(CreatePopupMenu()), u"&Info");
    EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
    test::Drain();
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"File", u"Go", u"View", u"Info"}));
    const std::vector<DrawRecord> texts = log.OfKind(DrawKind::DrawText);
    // Index 1 is Go, greyed just above, and index 2 is View, which shows that the colour is chosen
    // per item.
    EXPECT_EQ(texts[1].color, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(texts[2].color, GetSysColor(COLOR_MENUTEXT));

    // A click on a command item reaches the parent; one on a greyed item does not.
    const Rect go = bar.GetItemRect(1);
    // Go is still greyed for this first click and enabled for the second. The count of one
    // WM_COMMAND further down covers both clicks.
    SendMessage(bar.GetHwnd(), WM_LBUTTONDOWN, 0, PackPoint({go.left + 2, go.top + 2}));
    EnableMenuItem(menu, 1, MF_BYPOSITION | MF_ENABLED);
    SendMessage(bar.GetHwnd(), WM_LBUTTONDOWN, 0, PackPoint({go.left + 2, go.top + 2}));
    HMenu tracked = nullptr;
    Point trackedAt;
    // Stands in for showing the popup: it notes what the bar asked for and returns, as if the menu
    // had closed at once.
    MenuBar::SetPopupTracker([&](HMenu popup, Point screen, Hwnd owner) {
        EXPECT_EQ(owner, parent.GetHwnd());
        tracked = popup;
        trackedAt = screen;
    });
    const Rect info = bar.GetItemRect(3);
    SendMessage(bar.GetHwnd(), WM_LBUTTONDOWN, 0, PackPoint({info.left + 2, info.top + 2}));
    // The tracker holds references to locals of this test, so it is removed as soon as the click
    // is done.
    MenuBar::SetPopupTracker(nullptr);
    EXPECT_EQ(tracked, GetSubMenu(menu, 3));
    EXPECT_EQ(trackedAt, ClientToScreen(bar.GetHwnd(), {info.left, info.bottom})) << "below its item";
    ASSERT_EQ(parent.Count(WM_COMMAND), 1u);
    EXPECT_EQ(LoWord(parent.Only(WM_COMMAND)[0].wParam), 33001);
    // The parent is told before a popup opens even when the tracker does not show one.
    ASSERT_EQ(parent.Count(WM_INITMENUPOPUP), 1u);
    EXPECT_EQ(parent.Only(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WParam>(GetSubMenu(menu, 3)));
}

// The parent draws the items through NM_CUSTOMDRAW: asked per item after CDRF_NOTIFYITEMDRAW,
// the item's own drawing left out after CDRF_SKIPDEFAULT; the item whose popup is open is hot and
// selected while it is open.
TEST_F(MenuBarTest, ParentDrawsItemsThroughCustomDraw) {
    struct Seen {
        uint32_t stage;
        uintptr_t item;
        uint32_t state;
    };
    std::vector<Seen> seen;
    // Captured by reference in the handler, so changing it between the paints below changes the
    // parent's answer.
    LResult prepaintAnswer = CDRF_NOTIFYITEMDRAW;
    parent.handler = [&](MsgId msg, WParam, LParam lParam, LResult& result) {
        if (msg != WM_NOTIFY) return false;
        auto* record = reinterpret_cast<CustomDrawRecord*>(lParam);
        if (record->hdr.code != NM_CUSTOMDRAW) return false;
        // The fields are copied, because the pointer comes from a message parameter and the checks
        // run after the painting is over.
        seen.push_back({record->dwDrawStage, record->dwItemSpec, record->uItemState});
        if (record->dwDrawStage == CDDS_PREPAINT) {
            result = prepaintAnswer;
        } else {
            // The second item is the parent's alone.
            result = record->dwItemSpec == 1 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
        }
        return true;
    };
    InvalidateRect(bar.GetHwnd(), nullptr, true);
    // Cleared before the drain that paints, so the texts read later come from this one painting.
    log.Clear();
    test::Drain();
    // One call for the whole bar and one for each of the three items. Item i is therefore found at
    // index i + 1.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].stage, CDDS_PREPAINT);
    for (uintptr_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i + 1].stage, CDDS_ITEMPREPAINT);
        EXPECT_EQ(seen[i + 1].item, i);
        EXPECT_EQ(seen[i + 1].state, 0u);
    }
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"File", u"Help"})) << "View was skipped";

    // Without CDRF_NOTIFYITEMDRAW no item stage is sent.
    prepaintAnswer = CDRF_DODEFAULT;
    seen.clear();
    InvalidateRect(bar.GetHwnd(), nullptr, true);
    test::Drain();
    ASSERT_EQ(seen.size(), 1u);

    // While a popup is open its item is drawn hot and selected.
    prepaintAnswer = CDRF_NOTIFYITEMDRAW;
    std::vector<Seen> whileOpen;
    // The bar is drawn so before the popup shows.
    MenuBar::SetPopupTracker([&](HMenu, Point, Hwnd) {
        // A copy is taken at this moment, since the bar is painted again after the popup closes
        // and the handler goes on adding to the list.
        whileOpen = seen;
        EXPECT_TRUE(bar.IsTrackingPopup());
    });
    const Rect view = bar.GetItemRect(1);
    seen.clear();
    SendMessage(bar.GetHwnd(), WM_LBUTTONDOWN, 0, PackPoint({view.left + 2, view.top + 2}));
    MenuBar::SetPopupTracker(nullptr);
    EXPECT_FALSE(bar.IsTrackingPopup());
    ASSERT_EQ(whileOpen.size(), 4u);
    // Index 2 is item 1, View, whose popup is open; index 1 is File, which stays plain.
    EXPECT_EQ(whileOpen[2].state, CDIS_HOT | CDIS_SELECTED);
    EXPECT_EQ(whileOpen[1].state, 0u);
}

TEST_F(MenuBarTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
    parent.handler = [](MsgId msg, WParam, LParam lParam, LResult& result) {
        if (msg == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MeasureItemStruct*>(lParam);
            // The width of 40 is given for the item data 7 and nothing else, so finding it on the
            // bar also shows that the data reached the parent.
            measure->itemWidth = measure->itemData == 7 ? 40 : 0;
            result = 1;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const DrawItemStruct*>(lParam);
            draw->hdc->FillSolidRect(draw->rcItem, RGB(200, 0, 0));
            result = 1;
            return true;
        }
        return false;
    };
    ModifyMenu(menu, 0, MF_BYPOSITION | MF_OWNERDRAW, 33002, u"");
    SetMenuItemData(menu, 0, MF_BYPOSITION, 7);
    // Both edits above come before the drain, so the bar is laid out and painted with the item
    // data in place.
    test::Drain();

    EXPECT_EQ(bar.GetItemRect(0).Width(), 40);
    const std::vector<test::RecordingWindow::Entry> draws = parent.Only(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(bar.GetItemRect(1).left, 40);
    // The point (5, 5) lies within the first item, which runs from 0 to 40, so it must show the
    // parent's colour.
    EXPECT_EQ(test::Snapshot(bar.GetHwnd()).pixelColor(5, 5), QColor(200, 0, 0));
}

TEST_F(MenuBarTest, UpdateUiGreysChecksAndRenamesInIdleTime) {
    // Open is left out, which lets the test check that a command outside the map is refused and
    // keeps its state in the menu.
    constexpr UpdateUiEntry kMap[] = {
        {kSave, UPDUI_MENUPOPUP},
        {kWrap, UPDUI_MENUPOPUP},
        {kFind, UPDUI_MENUPOPUP},
    };
    UpdateUi ui(kMap);
    ui.UIAddMenu(menu);
    // These calls record the wanted state in the map; the menu itself changes when the update
    // runs.
    EXPECT_TRUE(ui.UIEnable(kSave, false));
    EXPECT_TRUE(ui.UISetCheck(kWrap, 1));
    EXPECT_TRUE(ui.UISetText(kFind, u"&Find next"));
    EXPECT_FALSE(ui.UIEnable(kOpen, false)) << "not in the map";
    EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED, 0u) << "nothing shows before the update";

    ui.UIUpdateMenuBar();
    EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, kWrap, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuString(menu, kFind, MF_BYCOMMAND), u"&Find next");
    EXPECT_EQ(GetMenuState(menu, kOpen, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Only changes are pushed, unless forced: a menu edited behind the map's back keeps its state.
    EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_ENABLED);
    // The map's state for Save has not changed since the last update, so the manual edit stays in
    // place. Passing true below pushes the recorded state regardless.
    ui.UIUpdateMenuBar();
    EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ui.UIUpdateMenuBar(true);
    EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

    // A popup built afresh takes the state when it opens.
    HMenu popup = CreatePopupMenu();
    // The popup has the same command id as an item of the main menu but is not attached to it. The
    // update finds its items by id, and the test has to destroy it itself.
    AppendMenu(popup, MF_STRING, kWrap, u"Wrap");
    ui.UIUpdatePopup(popup);
    EXPECT_EQ(GetMenuState(popup, kWrap, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    DestroyMenu(popup);
}

TEST_F(MenuBarTest, AcceleratorTurnsKeysIntoCommands) {
    constexpr Accel kAccels[] = {
        {FVIRTKEY | FCONTROL, 'O', uint16_t(kOpen)},
        {FVIRTKEY | FCONTROL | FSHIFT, VK_DELETE, 32894},
        {FVIRTKEY, VK_F3, uint16_t(kFind)},
    };
    RegisterAcceleratorTable(128, kAccels);
    HAccel table = LoadAccelerators(128);
    ASSERT_TRUE(table);
    bool ctrl = false;
    bool shift = false;
    // Replaces the real keyboard as the source of modifier state. The lambda reads the two flags
    // at the time of the call, so each case sets them without installing it again.
    SetAcceleratorKeyState(
        [&](uint32_t vk) { return (vk == VK_CONTROL && ctrl) || (vk == VK_SHIFT && shift); });

    struct Case {
        bool ctrl;
        bool shift;
        uint32_t key;
        int32_t command;  // 0: not translated
    };
    // The table lists Ctrl+O, Ctrl+Shift+Delete and plain F3. A surplus modifier fails just as a
    // missing one does: Ctrl+F3 gives nothing, and neither does O by itself.
    const Case cases[] = {
        {true, false, 'O', int32_t(kOpen)},
        {false, false, 'O', 0},
        {true, true, 'O', 0},  // modifiers must match exactly
        {true, true, VK_DELETE, 32894},
        {false, false, VK_F3, int32_t(kFind)},
        {true, false, VK_F3, 0},
    };
    const Hwnd target = parent.GetHwnd();
    for (const Case& c : cases) {
        // Emptied for each case, so that a count of one or zero refers to this key alone.
        parent.log.clear();
        ctrl = c.ctrl;
        shift = c.shift;
        const bool translated = TranslateAccelerator(target, table, {target, WM_KEYDOWN, c.key, 0});
        EXPECT_EQ(translated, c.command != 0)
            << "key " << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
        if (c.command != 0) {
            ASSERT_EQ(parent.Count(WM_COMMAND), 1u);
            // The high word 1 marks the command as coming from an accelerator, while a menu choice
            // carries 0 there.
            EXPECT_EQ(parent.Only(WM_COMMAND)[0].wParam, MakeWParam(c.command, 1));
        } else {
            EXPECT_EQ(parent.Count(WM_COMMAND), 0u);
        }
    }
    ctrl = true;
    // Ctrl is held and Shift is still false from the last case, so this would match Ctrl+O if it
    // were a key-down.
    EXPECT_FALSE(TranslateAccelerator(target, table, {target, WM_KEYUP, 'O', 0})) << "key-downs only";
    // The function refers to locals of this test and would otherwise outlive them.
    SetAcceleratorKeyState(nullptr);

    // The names are built from the flags and the key alone, without a loaded table; the Alt+F12
    // entry below is in none.
    EXPECT_EQ(AcceleratorKeyName(kAccels[0]), u"Ctrl+O");
    EXPECT_EQ(AcceleratorKeyName(kAccels[1]), u"Ctrl+Shift+Delete");
    EXPECT_EQ(AcceleratorKeyName(kAccels[2]), u"F3");
    EXPECT_EQ(AcceleratorKeyName({FVIRTKEY | FALT, VK_F12, 1}), u"Alt+F12");
    EXPECT_EQ(CopyAcceleratorTable(table).size(), 3u);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(TranslateAccelerator(target, table, {target, WM_KEYDOWN, 'O', 0}));
}

}  // namespace
}  // namespace plat
