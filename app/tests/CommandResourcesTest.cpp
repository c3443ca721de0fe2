/*
 * Pins down the menus and shortcut keys the program registers, with their ids, captions and order.
 * Each test calls RegisterCommandResources before it loads a resource by its id. Menus are read
 * one level at a time into lists of Entry and compared with tables written out here, so a change
 * to a registered menu needs the same change in its table. The shortcut test feeds key messages to
 * the loaded accelerator table under modifier keys it controls, and reads from a small window
 * which commands arrive.
 */
#include <gtest/gtest.h>

#include "TestHarness.h"
#include "app/CommandResources.h"
#include "orvik/TextConvert.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

using plat::HMenu;

// An entry as a popup shows it: a command with its caption, a separator (0, ""), or a submenu
// (kSub, caption).
constexpr uint32_t kSub = plat::kNoMenuItem;
struct Entry {
    uint32_t id;
    std::u16string caption;
    // Compares id and caption, which lets EXPECT_EQ compare whole lists in one step.
    bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;
const Entry kSep{0, u""};

// Reads a single level by position. A submenu appears only as its kSub entry, and its content
// needs another call with the handle of that submenu.
Entries EntriesOf(HMenu menu) {
    Entries out;
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i) {
        // Separators are recognised by their flag and not by their id, so each gets id 0 and
        // equals kSep as long as its caption is empty.
        const bool separator =
            plat::GetMenuState(menu, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_SEPARATOR;
        // An item that opens a submenu has no command id. The tables expect kNoMenuItem for it,
        // under the shorter name kSub.
        out.push_back({separator ? 0 : plat::GetMenuItemID(menu, i),
                       plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION)});
    }
    return out;
}

// Makes the list that was really found readable in a failure message, one entry to a line, such as
// 57665 "E&xit". A separator shows as 0 "".
std::string Describe(const Entries& entries) {
    std::string out;
    for (const Entry& e : entries) out += std::to_string(e.id) + " \"" + Orvik::toUtf8(e.caption) + "\"\n";
    return out;
}

// The whole caption has to match, including the & marks and any key text after a tab. The first
// match wins, and null comes back when no caption fits, which the caller checks with an assertion.
HMenu SubMenuNamed(HMenu menu, std::u16string_view caption) {
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
        if (plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION) == caption)
            return plat::GetSubMenu(menu, i);
    return nullptr;
}

// The text after a tab is only what the menu displays. Which key really sends which command is
// decided by the accelerator table and tested in CommandKeysTest.
TEST(CommandResources, MenuBarHoldsEveryPopupItemAndKeyText) {
    RegisterCommandResources();
    HMenu bar = plat::LoadMenu(kMainMenuId);
    // Ends the test at once, since everything below reads through this handle.
    ASSERT_TRUE(bar);
    // Pairs of popup caption and content, in bar order. An id may stand in more than one popup, as
    // 32877 does under F&ind and &Bookmarks, and equal captions may have different ids: Clear is
    // 32892 under &View but 32838 under &Selection.
    const std::vector<std::pair<std::u16string, Entries>> popups = {
        {u"&File",
         {{57601, u"&Open...\tCtrl+O"},
          {32973, u"Open from &URL...\tCtrl+U"},
          {33222, u"Open clipboard content"},
          {57602, u"&Close\tCtrl+F4"},
          {32972, u"Close a&ll\tCtrl+Shift+F4"},
          kSep,
          {kSub, u"Recent &files"},
          {kSub, u"Fa&vorite files"},
          {kSub, u"Favorite s&ets"},
          kSep,
          {kSub, u"Sessio&ns"},
          kSep,
          {32869, u"File path to clipboard"},
          {32868, u"Open file location\tCtrl+Alt+E"},
          {33082, u"Open in editor\tCtrl+Shift+E"},
          kSep,
          {57603, u"&Save\tCtrl+S"},
          {57604, u"Save &as..."},
          {57611, u"Save &copy as..."},
          {32882, u"Save selection as...."},
          {33033, u"Delete file on close"},
          kSep,
          {57665, u"E&xit"}}},
        {u"&Edit",
         {{57634, u"&Copy\tCtrl+C"},
          {32857, u"Copy (&add)\tCtrl+Shift+C"},
          kSep,
          {32825, u"Filter content...\tCtrl+R"},
          {32934, u"Toggle recently used filter\tCtrl+Shift+R"},
          {32942, u"Quick filter\tCtrl+Q"},
          {32943, u"Quick filter remove\tDelete / Ctrl+Shift+Q"},
          {32932, u"Stop filtering\tAlt+R"},
          kSep,
          {32826, u"Keep selection only\tCtrl+K"},
          {57632, u"Remove selection\tDelete"},
          kSep,
          {32874, u"Back to original file\tCtrl+B"},
          kSep,
          {33079, u"Split file..."},
          {32888, u"Append &more file(s)..."},
          kSep,
          {33042, u"Eliminate null-bytes"}}},
        {u"&View",
         {{32797, u"Goto line...\tCtrl+G"},
          {32852, u"Goto offset...\tCtrl+Shift+G"},
          kSep,
          {32939, u"Follow tail\tCtrl+End"},
          {32958, u"Follow tail (all)\tAlt+End"},
          kSep,
          {32803, u"Highlight settings...\tCtrl+I"},
          {32953, u"Aliases...\tCtrl+Shift+A"},
          {32855, u"Triggers active\tCtrl+Shift+I"},
          kSep,
          {32892, u"Clear\tCtrl+Delete"},
          {32894, u"Reset\tCtrl+Shift+Delete"},
          kSep,
          {32950, u"Duplicate view\tCtrl+D"},
          kSep,
          {33037, u"View as Hex dump\tCtrl+H"},
          {kSub, u"Encoding"},
          kSep,
          {33077, u"Set time offset ...\tAlt+Shift+T"},
          {32954, u"Set delta time base\tD"},
          {33080, u"Stop watch mode\tW"},
          {32957, u"Clear delta time base\tShift+D"},
          kSep,
          {32883, u"Synchronize views\tCtrl+Y"},
          {32885, u"Synchronize views always\tCtrl+Shift+Y"},
          kSep,
          {32975, u"Reload\tF5"}}},
        {u"F&ind",
         {{32799, u"Find...\tCtrl+F"},
          {33055, u"Find in files...\tCtrl+Shift+F"},
          {32935, u"Repeat last find\tAlt+F3"},
          kSep,
          {32968, u"Find delta times\tCtrl+Shift+D"},
          kSep,
          {32800, u"Goto next match\tF3"},
          {32801, u"Goto previous match\tShift+F3"},
          kSep,
          {32876, u"Stop find\tAlt+Shift+F"},
          {32860, u"Clear find results\tCtrl+Shift+F3"},
          kSep,
          {32877, u"Add find matches to bookmarks\tCtrl+Shift+B"},
          {32983, u"Add find matches to snippet view"},
          kSep,
          {32878, u"Select all matching lines"},
          {32879, u"Select matches and context..."},
          kSep,
          {32959, u"Count quick selection\tC"},
          kSep,
          {33252, u"Find files....\tAtl+Ctrl+F"}}},
        {u"&Bookmarks",
         {{32811, u"Toggle bookmark\tCtrl+F2"},
          kSep,
          {32812, u"Goto next bookmark\tF2"},
          {32814, u"Goto previous bookmark\tShift+F2"},
          {33008, u"Add bookmarks to snippets view\tAlt+Shift+F2"},
          kSep,
          {32815, u"Clear all bookmarks\tCtrl+Shift+F2"},
          {32877, u"Add find matches to bookmarks\tCtrl+Shift+B"}}},
        {u"&Selection",
         {{32837, u"Select line\tSpace"},
          {32842, u"Select all\tCtrl+A"},
          {32839, u"Invert selection\tCtrl+Shift+I"},
          {32838, u"Clear\tEscape"},
          kSep,
          {33109, u"Add to global snippets\tCtrl+Shift++"},
          {32982, u"Add to snippet view\tCtrl++"},
          {32985, u"Clear snippets"},
          kSep,
          {32826, u"Keep selection only\tCtrl+K"},
          {57632, u"Remove selection\tDelete"},
          kSep,
          {32840, u"Goto selection start"},
          {32841, u"Goto selection end"},
          kSep,
          {32845, u"Restore previous\tCtrl+Z"}}},
        {u"&Macro",
         {{32971, u"Macros...\tCtrl+M"},
          {32986, u"Repeat last macro\tCtrl+Shift+M"},
          {33166, u"Start from keyboard input...\tM"},
          {33004, u"Stop running macro"}}},
        {u"&Windows",
         {{32991, u"All in single tab\tAlt+1"},
          {32990, u"Align as grid\tAlt+2"},
          {32992, u"Align as vertical tiles\tAlt+3"},
          {32993, u"Align as horizontal tiles\tAlt+4"},
          kSep,
          {32996, u"Align one left and grid\tAlt+5"},
          {32997, u"Align one top and grid\tAlt+6"},
          {33181, u"Align one left and tabbed right\tAlt+7"},
          {33182, u"Align one top and tabbed bottom\tAlt+8"},
          kSep,
          {33041, u"Rotate right\tCtrl+Right"},
          {33040, u"Rotate left\tCtrl+Left"},
          {kSub, u"Output windows"},
          kSep,
          {32891, u"Windows...\tCtrl+W"}}},
        {u"Se&ttings",
         {{32796, u"Show line numbers\tAlt+N"},
          {32949, u"Show delta times\tAlt+D"},
          {33221, u"IP-Highlighting\tAlt+I"},
          kSep,
          {32795, u"Preferences...\tCtrl+F7"},
          {33165, u"Export..."},
          {33164, u"Import..."},
          kSep,
          {33246, u"Load shared settings"},
          {33247, u"Send shared settings"},
          kSep,
          {kSub, u"Quick selections"},
          kSep,
          {32875, u"&Always on top"},
          {59393, u"&Status Bar"},
          {33179, u"Show tabs\tAlt+Enter"}}},
        {u"&Help",
         {{57670, u"Help\tF1"},
          kSep,
          {32940, u"&What's new..."},
          {32974, u"Update to latest version..."},
          kSep,
          {33081, u"Create portable package..."},
          kSep,
          {57664, u"&About Vuna"}}},
    };
    // The loop walks only the expected popups, so an extra one on the bar would go unnoticed
    // without this count. It also keeps the positions used below within the bar.
    ASSERT_EQ(plat::GetMenuItemCount(bar), int32_t(popups.size()));
    for (size_t i = 0; i < popups.size(); ++i) {
        EXPECT_EQ(plat::GetMenuString(bar, uint32_t(i), plat::MF_BYPOSITION), popups[i].first);
        const Entries got = EntriesOf(plat::GetSubMenu(bar, int32_t(i)));
        // Compares the popup as a whole, so a missing separator or two swapped items fail as well.
        // EXPECT lets the loop go on, and one run reports every popup that differs.
        EXPECT_EQ(got, popups[i].second) << Orvik::toUtf8(popups[i].first) << ":\n" << Describe(got);
    }

    // Each row gives the popup, the submenu in it and the submenu's items. Some submenus hold just
    // an "(empty)" item when loaded. Both favorite lists use id 33015 for it, so that id alone
    // does not tell them apart.
    const std::vector<std::tuple<std::u16string, std::u16string, Entries>> submenus = {
        {u"&File", u"Recent &files", {{32941, u"(empty)"}}},
        {u"&File", u"Fa&vorite files", {{33015, u"(empty)"}}},
        {u"&File", u"Favorite s&ets", {{33015, u"(empty)"}}},
        {u"&File",
         u"Sessio&ns",
         {{33116, u"&Open...\tCtrl+Shift+O"},
          {33146, u"New...\tCtrl+N"},
          {33124, u"&Edit..."},
          {33147, u"Edit current session"},
          kSep,
          {33126, u"(empty)"}}},
        {u"&View", u"Encoding", {{32909, u"(empty)"}}},
        {u"&Windows",
         u"Output windows",
         {{33065, u"&1 Find"}, {33066, u"&2 Find in files"}, {33067, u"&3 Macro"}, {33068, u"&4 Output"}}},
        {u"Se&ttings",
         u"Quick selections",
         {{33150, u"Select in all views"},
          {33151, u"Start immediate find"},
          {33153, u"Find in all views"},
          kSep,
          {33152, u"Extended double click selection"}}},
    };
    for (const auto& [popup, name, entries] : submenus) {
        // Finds the popup on the bar first and then the submenu inside it, both by caption. Their
        // positions were already checked by the first table.
        HMenu sub = SubMenuNamed(SubMenuNamed(bar, popup), name);
        ASSERT_TRUE(sub) << Orvik::toUtf8(name);
        EXPECT_EQ(EntriesOf(sub), entries) << Orvik::toUtf8(name) << ":\n" << Describe(EntriesOf(sub));
    }
    // Comes last because the submenu handles above were all reached through the bar.
    plat::DestroyMenu(bar);
}

// All context menus sit in one resource: a single top item named ContextMenus, whose submenu holds
// one popup per name. The names are compared exactly as registered, so FfileFind and
// HighlighColorMenu have to keep their spelling.
TEST(CommandResources, ContextMenusKeepTheirNamesInOrder) {
    RegisterCommandResources();
    HMenu menus = plat::LoadMenu(kContextMenusId);
    ASSERT_TRUE(menus);
    ASSERT_EQ(plat::GetMenuItemCount(menus), 1);
    EXPECT_EQ(plat::GetMenuString(menus, 0, plat::MF_BYPOSITION), u"ContextMenus");
    // Steps over the single top item, so that positions from here on count the context menus
    // themselves.
    HMenu all = plat::GetSubMenu(menus, 0);
    const std::vector<std::u16string> names = {u"View",          u"File",
                                               u"System traces", u"Macro",
                                               u"Tray",          u"IDContainer",
                                               u"OutputView",    u"Graphics",
                                               u"Settings list", u"Menu for tooltips",
                                               u"ListMenu",      u"HighlighColorMenu",
                                               u"RemoveEntry",   u"FfileFind"};
    // Guards the loop in both directions: a menu too few would break the positions, and one too
    // many would not be seen.
    ASSERT_EQ(plat::GetMenuItemCount(all), int32_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(plat::GetMenuString(all, uint32_t(i), plat::MF_BYPOSITION), names[i]);
        // Asks only that the popup is not empty. Two of them are compared item by item below.
        EXPECT_GT(plat::GetMenuItemCount(plat::GetSubMenu(all, int32_t(i))), 0);
    }
    // Position 4 counts from 0 and is Tray in the list above. A menu inserted before it would
    // shift this number.
    EXPECT_EQ(EntriesOf(plat::GetSubMenu(all, 4)),
              (Entries{{33004, u"Stop running macro"}, {32875, u"&Always on top"}, kSep, {33005, u"Exit"}}));
    // Position 12 is RemoveEntry.
    EXPECT_EQ(EntriesOf(plat::GetSubMenu(all, 12)), (Entries{{33215, u"Remove from list"}}));
    plat::DestroyMenu(menus);

    // This menu is a resource of its own, loaded and destroyed apart from the others, with its
    // popup at position 0.
    HMenu choice = plat::LoadMenu(kChoiceMenuId);
    ASSERT_TRUE(choice);
    EXPECT_EQ(plat::GetMenuString(choice, 0, plat::MF_BYPOSITION), u"Context");
    EXPECT_EQ(plat::GetMenuItemCount(plat::GetSubMenu(choice, 0)), 1) << "the placeholder the filler removes";
    plat::DestroyMenu(choice);
}

// A window that counts the commands the keys send it.
class CommandWindow : public plat::Window {
public:
    // Handles WM_COMMAND alone. Returning false for other messages reports them as not handled
    // here.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::WM_COMMAND) return false;
        // Keeps the full value and not just the id, because the upper 16 bits tell where the
        // command came from and the test checks them too.
        commands.push_back(uint32_t(wParam));
        result = 0;
        return true;
    }
    // Holds the commands in order of arrival. It is never emptied by the window itself, so the
    // test clears it before each key.
    std::vector<uint32_t> commands;
};

// Adds nothing to its base and only gives the shortcut test a group name of its own.
class CommandKeysTest : public plat::test::ActiveWindowTest {};

TEST_F(CommandKeysTest, AcceleratorsSendTheirCommandsAndTakeTheUnhandledKeys) {
    RegisterCommandResources();
    CommandWindow frame;
    // The window has to exist before the loop, as its handle is the target of each translated key.
    ASSERT_TRUE(frame.Create({}, {0, 0, 50, 50}));
    plat::HAccel table = plat::LoadAccelerators(kMainAcceleratorsId);
    ASSERT_TRUE(table);
    bool ctrl = false, shift = false, alt = false;
    // Replaces the real keyboard state with the three flags. They are captured by reference, so
    // setting them in the loop is enough to change what the next translation sees. Other keys
    // count as not pressed.
    plat::SetAcceleratorKeyState([&](uint32_t vk) {
        return (vk == plat::VK_CONTROL && ctrl) || (vk == plat::VK_SHIFT && shift) ||
               (vk == plat::VK_MENU && alt);
    });
    struct Case {
        // Only a label for failure messages. The flags and vk decide what is sent, so the two have
        // to be kept in step by hand.
        const char* keys;
        bool c, s, a;
        uint32_t vk;
        uint32_t command;  // 0: not taken
    };
    // Several keys may send one command, as Ctrl+V and Shift+Insert do with 57637. Modifiers must
    // match exactly: Ctrl+O sends 57601, but with Shift added the key is not taken, although the
    // Sessions menu shows Ctrl+Shift+O beside 33116. Function keys have consecutive codes, so
    // VK_F1 + 5 is F6.
    const Case cases[] = {
        {"Ctrl+O", true, false, false, 'O', 57601},
        {"Ctrl+N", true, false, false, 'N', 57600},
        {"Ctrl+P", true, false, false, 'P', 57607},
        {"Ctrl+V", true, false, false, 'V', 57637},
        {"Shift+Insert", false, true, false, plat::VK_INSERT, 57637},
        {"Alt+Backspace", false, false, true, plat::VK_BACK, 57643},
        {"F6", false, false, false, plat::VK_F1 + 5, 57680},
        {"Shift+F6", false, true, false, plat::VK_F1 + 5, 57681},
        {"C", false, false, false, 'C', 32959},
        {"W", false, false, false, 'W', 33080},
        {"Ctrl+Num +", true, false, false, plat::VK_ADD, 32982},
        {"Ctrl+Shift+Num +", true, true, false, plat::VK_ADD, 33109},
        {"Ctrl+Alt+End", true, false, true, plat::VK_END, 32958},
        {"Shift+Delete", false, true, false, plat::VK_DELETE, 32826},
        {"Ctrl+Insert", true, false, false, plat::VK_INSERT, 57634},
        {"Shift+F5", false, true, false, plat::VK_F1 + 4, 32975},
        {"Ctrl+J", true, false, false, 'J', 0},
        {"Ctrl+Shift+O", true, true, false, 'O', 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        ctrl = k.c;
        shift = k.s;
        alt = k.a;
        // Without this the commands of earlier keys would be compared again.
        frame.commands.clear();
        // Windows reports a key pressed together with Alt as WM_SYSKEYDOWN, so the cases with Alt
        // use that message.
        const plat::MsgId down = k.a ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN;
        // The result tells whether the table took the key, and it has to agree with the table of
        // cases, where command 0 means not taken.
        EXPECT_EQ(plat::TranslateAccelerator(frame.GetHwnd(), table, {frame.GetHwnd(), down, k.vk, 0}),
                  k.command != 0);
        // Comes before the comparison so that a command still waiting in the queue is counted as
        // well.
        plat::test::Drain();
        // A command from an accelerator carries 1 in its upper 16 bits, so Ctrl+O arrives as 57601
        // + 65536 = 123137. Comparing the whole list also catches a command sent twice, or one
        // sent for a key that should not be taken.
        EXPECT_EQ(frame.commands,
                  k.command ? std::vector<uint32_t>{k.command | (1u << 16)} : std::vector<uint32_t>{});
    }
    // The callback refers to local flags of this test, so it has to be removed before they go out
    // of scope, or a later translation would read variables that no longer exist.
    plat::SetAcceleratorKeyState(nullptr);
    plat::DestroyAcceleratorTable(table);
}

}  // namespace
}  // namespace vuna
