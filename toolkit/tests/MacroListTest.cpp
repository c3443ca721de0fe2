/*
 * Drives the macro and error lists as child windows of a recording dialog: tests fill them, send
 * mouse and key messages, and check the selection and the WM_COMMAND messages that reach the
 * dialog. No menu waits for a user, because the fixture installs a chooser that notes position and
 * items and returns a preset choice. Make fixes the row and header heights so that click points
 * can be computed, and it clears the log so that a test sees only its own commands.
 */
#include <memory>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Monitor.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/ErrorList.h"
#include "toolkit/MacroList.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
// Used both to set the heights in Make and to compute clicks in RowPoint; the two must agree or
// clicks land on other rows.
constexpr int32_t kRow = 20;

// Opens the list classes' members that the tests look at.
class MacroList : public CMacroList {
public:
    using CMacroList::m_layout;
    using CMacroList::m_typeAhead;
};
class ErrorList : public CErrorList {
public:
    using CErrorList::m_layout;
};

// The part of a column that is compared as a whole; format and value are checked separately.
struct ColumnSeen {
    std::u16string title;
    int32_t width;
    int32_t id;
};

template <class L>
std::vector<ColumnSeen> Columns(const L& list) {
    std::vector<ColumnSeen> out;
    for (const TreeListColumn& c : list.Layout().columns) out.push_back({c.title, c.width, c.id});
    return out;
}

// EXPECT_EQ on vectors of ColumnSeen needs this; argument-dependent lookup finds it because it
// shares the type's namespace.
bool operator==(const ColumnSeen& a, const ColumnSeen& b) {
    return a.title == b.title && a.width == b.width && a.id == b.id;
}

class MacroListTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        ASSERT_TRUE(dialog.Create(Host(), {0, 0, 300, 190}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        // The lambda holds this, so TearDown has to put the previous chooser back before the
        // fixture is destroyed.
        previous = plat::SetMenuPopupChooser([this](plat::HMenu menu, plat::Point at) {
            shown.push_back(at);
            // Only the items of the latest menu are kept, whereas shown collects the position of
            // every menu.
            items.clear();
            for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
                items.push_back({plat::GetMenuItemID(menu, i),
                                 plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION)});
            return choice;
        });
    }
    void TearDown() override {
        plat::SetMenuPopupChooser(previous);
        // The simulated key state outlives a test, so a Ctrl key left down by a failed one would
        // change the next.
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }

    // 8 whole rows of 20 pixels under a 20-pixel header.
    template <class L>
    void Make(L& list) {
        ASSERT_TRUE(list.Create(dialog.GetHwnd(), {0, 0, 300, 190}));
        // Set after Create and before UpdateLayout, so that the layout is worked out from these
        // heights: 190 - 20 leaves 170 pixels, which is 8 rows and 10 pixels over.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.AddDialogColumns();
        list.UpdateLayout(-1, false);
        plat::UpdateWindow(list.GetHwnd());
        // Handles what is still queued, so that no message from the setup arrives after the log is
        // cleared.
        plat::test::Drain();
        dialog.log.clear();
    }
    void MakeMacros(std::vector<MacroRecord> macros) {
        Make(macros_);
        macros_.SetMacros(std::move(macros));
        // Make laid the list out while it was still empty; the rows need a second pass.
        macros_.UpdateLayout(-1, false);
        dialog.log.clear();
    }
    std::vector<uint32_t> Commands() const {
        std::vector<uint32_t> out;
        // The whole wParam is kept, so a notification code in its high word would show up as a
        // different number.
        for (const auto& e : dialog.Only(plat::WM_COMMAND)) out.push_back(uint32_t(e.wParam));
        return out;
    }
    // Sent rather than posted, so the list has dealt with the key when this returns.
    static void Key(plat::Hwnd list, uint32_t vk) { plat::SendMessage(list, plat::WM_KEYDOWN, vk, 1); }
    static plat::LParam RowPoint(int64_t line) {
        return plat::MakeLParam(30, int32_t(kRow + line * kRow + 5));
    }

    // Declared before macros_, so the list is destroyed before its parent.
    WindowRecorder dialog;
    MacroList macros_;
    plat::MenuPopupChooser previous;
    // The menu item id that the chooser returns; 0 means the menu was closed without a choice.
    uint32_t choice = 0;
    std::vector<plat::Point> shown;
    std::vector<std::pair<uint32_t, std::u16string>> items;
};

// Each macro gets one file, its name plus .vbs, and no shortcut.
std::vector<MacroRecord> Named(std::initializer_list<const char16_t*> names) {
    std::vector<MacroRecord> out;
    for (const char16_t* n : names) out.push_back({{std::u16string(n) + u".vbs"}, n, u""});
    return out;
}

TEST_F(MacroListTest, ColumnsAreTheDialogsNamesWidthsAndIds) {
    ErrorList errors;
    Make(macros_);
    Make(errors);
    EXPECT_EQ(Columns(macros_),
              (std::vector<ColumnSeen>{{u"Name", 200, 0}, {u"Key", 100, 1}, {u"File", 400, 2}}));
    EXPECT_EQ(Columns(errors),
              (std::vector<ColumnSeen>{{u"Error", 500, 0}, {u"File", 250, 1}, {u"Line", 100, 2}}));
    for (const TreeListColumn& c : macros_.Layout().columns) {
        EXPECT_EQ(c.format, 0);
        EXPECT_EQ(c.value, -1);
    }
}

TEST_F(MacroListTest, CellsShowTheRecordsAndTheSelection) {
    MakeMacros({{{u"a.vbs", u"b.vbs"}, u"First", u"Ctrl-F5"}, {{}, u"Second", u""}});
    macros_.SetSelectedLine(1);
    struct Case {
        int64_t line;
        int32_t id;
        bool exists;
        const char16_t* text;
        bool selected;
    };
    const Case cases[] = {
        {0, 0, true, u"First", false}, {0, 1, true, u"Ctrl-F5", false}, {0, 2, true, u"a.vbs", false},
        {1, 2, true, u"", true},       {1, 7, true, u"default", true},  {2, 0, false, u"default", false},
    };
    for (const Case& c : cases) {
        TreeListCellInfo cell;
        cell.text = u"default";
        EXPECT_EQ(macros_.GetCellInfo(c.line, 0, c.id, cell), c.exists) << c.line << "/" << c.id;
        EXPECT_EQ(std::u16string(cell.text), c.text) << c.line << "/" << c.id;
        EXPECT_EQ(bool(cell.selected), c.selected) << c.line << "/" << c.id;
    }
    EXPECT_EQ(macros_.GetSelectedMacro()->name, u"Second");
    macros_.SetMacros(Named({u"only"}));
    EXPECT_EQ(macros_.GetSelectedMacro(), nullptr) << "the selected line lies beyond the last macro";
}

TEST_F(MacroListTest, ErrorCellsShowTheLineUnsignedAndAnEmptyItemShowsNone) {
    ErrorList errors;
    Make(errors);
    errors.SetErrors({std::make_shared<ErrorItem>(ErrorItem{u"Syntax error", u"m.vbs", 4294967295u}), nullptr,
                      std::make_shared<ErrorItem>(ErrorItem{u"Type mismatch", u"n.vbs", 0})});
    TreeListCellInfo cell;
    ASSERT_TRUE(errors.GetCellInfo(0, 2, 2, cell));
    EXPECT_EQ(std::u16string(cell.text), u"4294967295");
    ASSERT_TRUE(errors.GetCellInfo(2, 2, 2, cell));
    EXPECT_EQ(std::u16string(cell.text), u"0");
    ASSERT_TRUE(errors.GetCellInfo(0, 0, 0, cell));
    EXPECT_EQ(std::u16string(cell.text), u"Syntax error");
    ASSERT_TRUE(errors.GetCellInfo(2, 1, 1, cell));
    EXPECT_EQ(std::u16string(cell.text), u"n.vbs");
    TreeListCellInfo empty;
    EXPECT_FALSE(errors.GetCellInfo(1, 0, 0, empty));
    EXPECT_FALSE(errors.GetCellInfo(3, 0, 0, empty));
}

TEST_F(MacroListTest, DoubleClicksRunTheirCommandOnlyForALineOfTheList) {
    ErrorList errors;
    Make(errors);
    errors.SetErrors({std::make_shared<ErrorItem>(ErrorItem{u"e", u"f", 1})});
    plat::SendMessage(errors.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, RowPoint(0));
    // An error is opened with the command of the macro menu's Edit item, 1092, while a macro is
    // run with that of Execute, 1134.
    EXPECT_EQ(Commands(), std::vector<uint32_t>{1092});
    EXPECT_EQ(errors.GetSelectedLine(), 0);
    dialog.log.clear();
    errors.SetLineCount(0);
    plat::DestroyWindow(errors.GetHwnd());

    MakeMacros(Named({u"a", u"b"}));
    plat::SendMessage(macros_.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, RowPoint(1));
    EXPECT_EQ(Commands(), std::vector<uint32_t>{1134});
    EXPECT_EQ(macros_.GetSelectedLine(), 1);
    dialog.log.clear();
    plat::SendMessage(macros_.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, RowPoint(5));
    EXPECT_TRUE(Commands().empty()) << "below the last macro";
    EXPECT_EQ(macros_.GetSelectedLine(), 1);
}

TEST_F(MacroListTest, NavigationKeysMoveTheSelectionAndClamp) {
    std::vector<MacroRecord> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back({{}, u"m" + std::u16string(1, char16_t(u'a' + i)), u""});
    MakeMacros(twenty);
    ErrorList errors;
    Make(errors);
    // All 20 entries share one empty item, as only the number of lines matters here.
    errors.SetErrors(std::vector<std::shared_ptr<ErrorItem>>(20, std::make_shared<ErrorItem>()));
    errors.UpdateLayout(-1, false);
    const int64_t page = macros_.Layout().panes[0].visibleLines;
    ASSERT_GT(page, 3);
    ASSERT_EQ(errors.Layout().panes[0].visibleLines, page);
    struct Step {
        uint32_t key;
        int64_t line;
    };
    // From no selection (-1); the last line is 19.
    const Step steps[] = {{plat::VK_NEXT, page - 1},   {plat::VK_NEXT, 2 * page - 1},
                          {plat::VK_NEXT, 19},         {plat::VK_DOWN, 19},
                          {plat::VK_PRIOR, 19 - page}, {plat::VK_UP, 18 - page},
                          {plat::VK_HOME, 0},          {plat::VK_UP, 0},
                          {plat::VK_PRIOR, 0},         {plat::VK_END, 19},
                          {plat::VK_DOWN, 19}};
    for (const Step& s : steps) {
        Key(macros_.GetHwnd(), s.key);
        Key(errors.GetHwnd(), s.key);
        EXPECT_EQ(macros_.GetSelectedLine(), s.line) << s.key;
        EXPECT_EQ(errors.GetSelectedLine(), s.line) << s.key;
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MacroListTest, ShortcutKeysRunEveryBoundMacroInListOrder) {
    MakeMacros(
        {{{}, u"one", u"Ctrl-F5"}, {{}, u"two", u"Ctrl-F6"}, {{}, u"three", u"Ctrl-F5"}, {{}, u"four", u""}});
    std::vector<int64_t> selectedAtRun;
    // Notes the selection at the moment each command arrives, since every macro must be selected
    // before its own command is sent. Returning false leaves the message to its normal handling.
    dialog.handler = [&](plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult&) {
        if (msg == plat::WM_COMMAND) selectedAtRun.push_back(macros_.GetSelectedLine());
        return false;
    };
    plat::SetKeyDown(plat::VK_CONTROL, true);
    Key(macros_.GetHwnd(), plat::VK_F1 + 4);
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{1134, 1134}));
    EXPECT_EQ(selectedAtRun, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(macros_.GetSelectedLine(), 2);

    // Ctrl with an unnamed key is "Ctrl-", which no macro has; a plain key names nothing.
    dialog.log.clear();
    Key(macros_.GetHwnd(), plat::VK_DELETE);
    plat::SetKeyDown(plat::VK_CONTROL, false);
    Key(macros_.GetHwnd(), plat::VK_F1 + 4);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MacroListTest, TypeAheadSearchesForwardFromTheSelectionWithoutWrapping) {
    MakeMacros(Named({u"Alpha", u"beta", u"Bravo", u"gamma"}));
    TreeListEvent e(Kind::TypeAhead);
    e.text = u"B";
    EXPECT_TRUE(macros_.HandleListEvent(e));
    EXPECT_EQ(macros_.GetSelectedLine(), 1) << "case does not count";
    e.text = u"br";
    EXPECT_TRUE(macros_.HandleListEvent(e));
    EXPECT_EQ(macros_.GetSelectedLine(), 2);
    e.text = u"et";
    macros_.m_typeAhead = u"et";
    EXPECT_FALSE(macros_.HandleListEvent(e)) << "inside a name is no match";

    // With the last macro selected, a match above it is not found.
    macros_.SetSelectedLine(3);
    macros_.m_typeAhead = u"al";
    e.text = u"al";
    EXPECT_FALSE(macros_.HandleListEvent(e));
    EXPECT_TRUE(macros_.m_typeAhead.empty());
    EXPECT_EQ(macros_.GetSelectedLine(), 3);
}

TEST_F(MacroListTest, ContextMenuChoicesReachTheDialogAsItsButtons) {
    MakeMacros(Named({u"a", u"b", u"c"}));
    struct Case {
        uint32_t choice;
        std::vector<uint32_t> commands;
    };
    const Case cases[] = {{33001, {1093}}, {33000, {1134}}, {33002, {1092}}, {0, {}}};
    for (const Case& c : cases) {
        dialog.log.clear();
        choice = c.choice;
        // The press selects the line under the pointer before the menu appears, so the chosen
        // command applies to that line.
        plat::SendMessage(macros_.GetHwnd(), plat::WM_RBUTTONDOWN, 0, RowPoint(1));
        EXPECT_EQ(Commands(), c.commands) << c.choice;
        EXPECT_EQ(macros_.GetSelectedLine(), 1);
    }
    using Item = std::pair<uint32_t, std::u16string>;
    // The last case chose nothing, and its menu still had all three items.
    EXPECT_EQ(items,
              (std::vector<Item>{
                  {33000, u"Execute (= double click)"}, {33001, u"Assign key..."}, {33002, u"Edit..."}}));
    ASSERT_FALSE(shown.empty());
    // The point of RowPoint(1), converted because the chooser receives screen coordinates.
    const plat::Point click = plat::ClientToScreen(macros_.GetHwnd(), {30, kRow + kRow + 5});
    EXPECT_EQ(shown.back(), click) << "the right button shows it where it was pressed";
}

TEST_F(MacroListTest, TheMenuKeyShowsTheMenuAtTheSelectedLine) {
    MakeMacros(Named({u"a", u"b", u"c"}));
    TreeListEvent e(Kind::ContextMenu);
    // The handler returns false with and without a menu, so only shown tells the two apart.
    EXPECT_FALSE(macros_.HandleListEvent(e));
    EXPECT_TRUE(shown.empty()) << "nothing selected";
    macros_.SetSelectedLine(2);
    EXPECT_FALSE(macros_.HandleListEvent(e));
    const plat::Rect line = macros_.GetLineRect(2, -1);
    const plat::Point corner = plat::ClientToScreen(macros_.GetHwnd(), {line.left, line.top});
    const int32_t h = line.bottom - line.top;
    ASSERT_EQ(shown.size(), 1u);
    // The menu opens one line height to the right of and below the line's top left corner.
    EXPECT_EQ(shown[0], (plat::Point{corner.x + h, corner.y + h}));
}

TEST_F(MacroListTest, AMenuPointOnNoMonitorComesIntoTheNearestWorkAreaWithItsHeight) {
    MakeMacros(Named({u"a"}));
    int32_t left = 0;
    int32_t bottom = 0;
    for (const plat::HMonitor m : plat::EnumDisplayMonitors()) {
        plat::MonitorInfo info;
        ASSERT_TRUE(plat::GetMonitorInfo(m, &info));
        // Gathers the outer edges of all monitors, so that the points built from them lie on none.
        left = std::min(left, info.rcMonitor.left);
        bottom = std::max(bottom, info.rcMonitor.bottom);
    }
    const plat::Point outside{left - 500, 40};
    plat::MonitorInfo nearest;
    ASSERT_TRUE(
        plat::GetMonitorInfo(plat::MonitorFromPoint(outside, plat::MONITOR_DEFAULTTONEAREST), &nearest));
    macros_.ShowMacroMenu(outside);
    macros_.ShowMacroMenu({nearest.rcWork.left + 10, bottom + 300});
    macros_.ShowMacroMenu({nearest.rcWork.left + 10, 20});
    // Only x is corrected. The first point moves right to the edge of the work area and keeps y =
    // 40, the second keeps its y below every monitor, and the third was on the screen and stays.
    EXPECT_EQ(shown, (std::vector<plat::Point>{{nearest.rcWork.left, 40},
                                               {nearest.rcWork.left + 10, bottom + 300},
                                               {nearest.rcWork.left + 10, 20}}));
}

// Both calls return the same handle, so the icon is shared by all who ask for it.
TEST_F(MacroListTest, TheDialogIconIsLoadedOnce) {
    const plat::HIcon first = GetMacroDialogIcon();
    EXPECT_FALSE(first.IsNull());
    EXPECT_EQ(GetMacroDialogIcon(), first);
}

}  // namespace
}  // namespace vuna::test
