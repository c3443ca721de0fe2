#include <QLineEdit>

#include <string>
#include <vector>

#include "QueryTestSupport.h"
#include "WindowRecorder.h"
#include "engine/ExpressionCheck.h"
#include "graphs/CQueryList.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuTable.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ContextMenus.h"
#include "toolkit/TitleTip.h"

namespace vuna::test {
namespace {

constexpr int32_t kRow = 20;
// The columns at the widths used when none are stored: "Expressions" 600, "Active" 100.
constexpr int32_t kActiveLeft = 600;

class TestList : public CQueryList {
public:
    using TreeListControlCore::m_edit;
    using TreeListControlCore::m_editLine;
    using TreeListControlCore::m_layout;
};

using plat::MF_END;
using plat::MF_POPUP;
using plat::MF_SEPARATOR;
using plat::MF_STRING;
// The program's context menus as far as the list needs them: "ListMenu" is the eleventh popup.
constexpr plat::MenuTableItem kMenus[] = {
    {MF_POPUP | MF_END, 0, u"ContextMenus"},
    {MF_POPUP, 0, u"View"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"File"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"System traces"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"Macro"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"Tray"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"IDContainer"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"OutputView"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"Graphics"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"Settings list"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"Menu for tooltips"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP | MF_END, 0, u"ListMenu"},
    {MF_STRING, CQueryList::kMenuInsertNew, u"Insert new"},
    {MF_STRING, CQueryList::kMenuAddCopy, u"Add copy"},
    {MF_STRING | MF_END, CQueryList::kMenuDelete, u"Delete"},
};

class QueryListTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        plat::RegisterMenuTable(kContextMenusResource, kMenus);
        plat::SetWindowPos(Host(), {}, 0, 0, 900, 300, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 900, 300}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 850, 280}));
        list.AddDialogColumns();
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        query = AddUserQuery(u"q", {u"a", u"b", u"c"});
        list.SetQuery(query);
        list.UpdateLayout(-1, false);
        plat::test::Drain();
        previous = plat::SetMenuPopupChooser([this](plat::HMenu popup, plat::Point at) -> uint32_t {
            menuAt = at;
            ++menus;
            // The popup the list shows is the one with its three commands.
            if (plat::GetMenuItemCount(popup) != 3) return 0;
            return choice;
        });
    }
    void TearDown() override {
        plat::SetMenuPopupChooser(previous);
        plat::DestroyWindow(list.GetHwnd());
        plat::DestroyWindow(parent.GetHwnd());
        QueryTest::TearDown();
    }
    static int32_t RowY(int64_t line) { return kRow + int32_t(line) * kRow + kRow / 2; }
    void Mouse(plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
        plat::SendMessage(list.GetHwnd(), msg, msg == plat::WM_RBUTTONDOWN ? plat::MK_RBUTTON : 0,
                          plat::MakeLParam(p.x, p.y));
    }
    void Click(plat::Point p) {
        Mouse(plat::WM_LBUTTONDOWN, p);
        Mouse(plat::WM_LBUTTONUP, p);
    }
    void DoubleClick(plat::Point p) {
        Click(p);
        Mouse(plat::WM_LBUTTONDBLCLK, p);
        Mouse(plat::WM_LBUTTONUP, p);
    }
    void Key(uint32_t vk, bool shift = false) {
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        plat::SendMessage(list.GetHwnd(), plat::WM_KEYDOWN, vk, 1);
        plat::ResetKeyState();
    }
    QLineEdit* Editor() { return WidgetIn<QLineEdit>(list.m_edit.GetHwnd()); }
    void EndEdit(const std::u16string& text) {
        ASSERT_NE(Editor(), nullptr);
        TypeText(Editor(), text);
        PressKey(Editor(), Qt::Key_Return);
    }
    std::vector<bool> Actives() const {
        std::vector<bool> out;
        for (uint64_t i = 0; i < query.getSearchExpressionCount(); ++i)
            out.push_back(query.getSearchExpressionAt(i).getActive());
        return out;
    }

    WindowRecorder parent;
    TestList list;
    CIQuerySetting query;
    plat::MenuPopupChooser previous;
    uint32_t choice = 0;
    int menus = 0;
    plat::Point menuAt;
};

using Texts = std::vector<std::u16string>;

TEST_F(QueryListTest, DoubleClicksEditLinesAndBelowTheLastOneAppend) {
    // An empty list: the first expression is made and edited.
    CIQuerySetting empty = AddUserQuery(u"empty");
    list.SetQuery(empty);
    DoubleClick({100, RowY(0)});
    ASSERT_TRUE(list.m_edit.IsWindow());
    EndEdit(u"first");
    EXPECT_EQ(ExpressionsOf(empty), Texts{u"first"});

    list.SetQuery(query);
    DoubleClick({100, RowY(1)});
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, 1);
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"b");
    PressKey(Editor(), Qt::Key_Escape);
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"b", u"c"}));
    DoubleClick({100, RowY(6)});
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, 3);
    EndEdit(u"d");
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(list.Layout().lineCount, 4);
}

TEST_F(QueryListTest, TheEditorTipShowsTheCheckOfThePatternMode) {
    std::u16string simpleError;
    ASSERT_FALSE(IsValidSimplePattern(u"id=[d", simpleError));
    struct Case {
        const char* name;
        bool regex;
        std::u16string typed;
        std::u16string title;
        std::u16string text;
    };
    const Case cases[] = {
        {"an open parenthesis", true, u"(", u"Invalid expression", u""},
        {"the group closed", true, u"(a)", u"", u""},
        {"a runaway bracket of a simple pattern", false, u"id=[d", u"Invalid pattern",
         u"Error: " + simpleError},
        {"a text no regex takes, as a simple pattern", false, u"*a", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HideTitleTip();
        list.SetPatternMode(c.regex);
        list.EditCell(0, 0, u"", false);
        ASSERT_NE(Editor(), nullptr);
        TypeText(Editor(), c.typed);
        EXPECT_EQ(list.TipTitle(), c.title);
        EXPECT_EQ(TipShown(), !c.title.empty());
        if (c.regex && !c.title.empty()) {
            EXPECT_TRUE(list.TipText().starts_with(
                u"Regex check returned an error  -- please check the expression:\n"));
            EXPECT_GT(list.TipText().size(), 66u);
        } else {
            EXPECT_EQ(list.TipText(), c.text);
        }
        if (!c.title.empty()) {
            // Under the editor, 5 % of its width in.
            const plat::Rect editor = plat::GetWindowRect(list.m_edit.GetHwnd());
            const plat::Rect tip = plat::GetWindowRect(GetTitleTip()->GetHwnd());
            EXPECT_EQ(tip.left, editor.left + editor.Width() * 5 / 100);
            EXPECT_GE(tip.top, editor.bottom - 1);
        }
        EXPECT_TRUE(list.m_edit.IsWindow());
        // An invalid text is stored as typed when the edit ends.
        PressKey(Editor(), Qt::Key_Return);
        EXPECT_EQ(std::u16string(query.getSearchExpressionAt(0).getExpression()), c.typed);
        EXPECT_FALSE(TipShown());
    }
    // Typing an unbalanced parenthesis and then closing it hides the tip again.
    list.SetPatternMode(true);
    list.EditCell(1, 0, u"", false);
    TypeText(Editor(), u"(");
    EXPECT_TRUE(TipShown());
    TypeText(Editor(), u")");
    EXPECT_FALSE(TipShown());
    PressKey(Editor(), Qt::Key_Escape);
}

TEST_F(QueryListTest, TheActiveCellTogglesOnlyOnItsGlyph) {
    Click({kActiveLeft + 3, RowY(1)});
    EXPECT_EQ(Actives(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(list.CurrentLine(), 1);
    // Beside the glyph: the line becomes current, nothing toggles.
    Click({kActiveLeft + 60, RowY(2)});
    EXPECT_EQ(Actives(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(list.CurrentLine(), 2);
    // Below the last line nothing toggles.
    Click({kActiveLeft + 3, RowY(5)});
    EXPECT_EQ(Actives(), (std::vector<bool>{true, false, true}));
    Click({kActiveLeft + 3, RowY(1)});
    EXPECT_EQ(Actives(), (std::vector<bool>{true, true, true}));
}

TEST_F(QueryListTest, KeysMoveInsertDeleteAndEdit) {
    Key(plat::VK_DOWN);
    EXPECT_EQ(list.CurrentLine(), 0);
    Key(plat::VK_DOWN);
    Key(plat::VK_DOWN);
    Key(plat::VK_DOWN);
    EXPECT_EQ(list.CurrentLine(), 2);
    Key(plat::VK_UP);
    EXPECT_EQ(list.CurrentLine(), 1);
    Key(plat::VK_F2);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, 1);
    EndEdit(u"x");
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"x", u"c"}));
    Key(plat::VK_DELETE);
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"c"}));
    EXPECT_EQ(list.CurrentLine(), 1);
    // Deleting the current last line makes the one before current.
    Key(plat::VK_DELETE);
    EXPECT_EQ(ExpressionsOf(query), Texts{u"a"});
    EXPECT_EQ(list.CurrentLine(), 0);
    Key(plat::VK_INSERT);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, 1);
    EXPECT_EQ(list.CurrentLine(), 1);
    EndEdit(u"new");
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"new"}));
    // The only line deleted: no lines, no current line; Delete and F2 then do nothing.
    Key(plat::VK_DELETE);
    Key(plat::VK_UP);
    Key(plat::VK_DELETE);
    EXPECT_TRUE(ExpressionsOf(query).empty());
    EXPECT_EQ(list.CurrentLine(), -1);
    Key(plat::VK_DELETE);
    Key(plat::VK_F2);
    EXPECT_FALSE(list.m_edit.IsWindow());
}

TEST_F(QueryListTest, TheContextMenuInsertsCopiesAndDeletes) {
    query.getSearchExpressionAt(1).setActive(false);
    // The mouse's menu: the line under it becomes current; "Add copy" makes an active copy.
    choice = CQueryList::kMenuAddCopy;
    Mouse(plat::WM_RBUTTONDOWN, {100, RowY(1)});
    Mouse(plat::WM_RBUTTONUP, {100, RowY(1)});
    EXPECT_EQ(menus, 1);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"b");
    PressKey(Editor(), Qt::Key_Return);
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"b", u"c", u"b"}));
    EXPECT_EQ(Actives(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(list.CurrentLine(), 3);

    choice = CQueryList::kMenuInsertNew;
    Mouse(plat::WM_RBUTTONDOWN, {100, RowY(0)});
    ASSERT_TRUE(list.m_edit.IsWindow());
    EndEdit(u"e");
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"b", u"c", u"b", u"e"}));

    // Shift+F10 opens the menu under the current line; its "Delete" removes that line.
    choice = CQueryList::kMenuDelete;
    Key(plat::VK_UP);
    Key(plat::VK_UP);
    ASSERT_EQ(list.CurrentLine(), 2);
    menus = 0;
    Key(plat::VK_F10, true);
    EXPECT_EQ(menus, 1);
    const plat::Rect line = list.GetLineRect(2, -1);
    const plat::Point expected = plat::ClientToScreen(list.GetHwnd(), {line.left + kRow, line.bottom});
    EXPECT_EQ(menuAt.y, expected.y);
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"a", u"b", u"b", u"e"}));
    // The mouse's "Delete" removes the line under it.
    Mouse(plat::WM_RBUTTONDOWN, {100, RowY(0)});
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"b", u"b", u"e"}));
    // Below the last line there is nothing to delete.
    Mouse(plat::WM_RBUTTONDOWN, {100, RowY(7)});
    EXPECT_EQ(ExpressionsOf(query), (Texts{u"b", u"b", u"e"}));
}

}  // namespace
}  // namespace vuna::test
