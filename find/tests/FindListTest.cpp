/*
 * Drives the find list as a user would, with window messages, key presses and hand-built control
 * events, and checks the resulting entries, the selection and the messages the parent recorded.
 * The fixture builds a five-entry list for each test, with row heights fixed so that a line number
 * converts to a mouse position. The model held by the fixture shares its entries with the list:
 * edits made through the control are read back from the model, and values set on an entry show up
 * in the control. Tests that assign a new model must hand it to the list again, and they clear the
 * recorded log before the step whose notices they count.
 */
#include <QLineEdit>

#include <set>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "WindowRecorder.h"
#include "find/CFindList.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna::test {
namespace {

// Height in pixels that SetUp forces on both the rows and the header; RowY computes click
// positions from it.
constexpr int32_t kRow = 20;

// Makes inherited editor and layout members public, so that tests can tell which editor is open,
// on which cell, and can set the row height.
class TestList : public CFindList {
public:
    using TreeListControlCore::m_combo;
    using TreeListControlCore::m_edit;
    using TreeListControlCore::m_editColumn;
    using TreeListControlCore::m_editLine;
    using TreeListControlCore::m_layout;
};

// The list in a recording parent wide enough for all columns at their default widths: x of the
// columns "String to match" 0, "Type" 500, "Case" 550, "Whole words" 600, then 100 each.
class FindListTest : public FindWindowTest {
protected:
    // Left edge of the "Case" column, from 500 + 50. Clicks add 3, and x = 553 stays inside the
    // column, which ends where "Whole words" starts at 600.
    static constexpr int32_t kCaseLeft = 550;

    void SetUp() override {
        FindWindowTest::SetUp();
        plat::SetWindowPos(Host(), {}, 0, 0, 1200, 300, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 1200, 300}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 1150, 280}));
        list.AddDialogColumns();
        // Both heights are set before UpdateLayout runs, so the layout is built from them and RowY
        // matches what the list hit-tests.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        model = MakeMultiFind({u"a", u"b", u"c", u"d", u"e"});
        list.SetMultiFindSetting(model);
        list.UpdateLayout(-1, false);
        // Messages queued during setup are delivered first and the log is cleared after that; in
        // the other order they would count towards a test.
        plat::test::Drain();
        parent.log.clear();
    }
    void TearDown() override {
        // The list is a child of the recording window, so it goes first, and both go before the
        // base class tears down the host.
        plat::DestroyWindow(list.GetHwnd());
        plat::DestroyWindow(parent.GetHwnd());
        FindWindowTest::TearDown();
    }
    static int32_t RowY(int64_t line) { return kRow + int32_t(line) * kRow + kRow / 2; }
    // Puts the cursor at the same point that the message carries, in screen coordinates, so that
    // code reading either one gets the same position. SendMessage returns after the list has
    // handled the message, so results can be checked at once.
    void Mouse(plat::MsgId msg, plat::Point p, plat::WParam keys = 0) {
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
        plat::SendMessage(list.GetHwnd(), msg, keys, plat::MakeLParam(p.x, p.y));
    }
    // Modifiers travel in the key state, not in the message, so they are set before sending and
    // reset afterwards to keep them out of the next key. With Alt held, Windows reports a key as
    // WM_SYSKEYDOWN, hence the choice of message.
    void Key(uint32_t vk, bool alt = false, bool ctrl = false) {
        plat::SetKeyDown(plat::VK_MENU, alt);
        plat::SetKeyDown(plat::VK_CONTROL, ctrl);
        plat::SendMessage(list.GetHwnd(), alt ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN, vk, 1);
        plat::ResetKeyState();
    }
    // Replaces the selection with these lines, then clears the log so that notices caused by this
    // preparation aren't counted.
    void Select(const std::vector<int64_t>& lines) {
        list.ClearSelection(true);
        for (const int64_t line : lines) list.SelectLine(line, 0, false, true);
        parent.log.clear();
    }
    // A set makes comparisons independent of the order in which the list reports its lines.
    std::set<int64_t> Selected() const {
        const std::vector<int64_t> lines = list.GetSelectedLines();
        return {lines.begin(), lines.end()};
    }
    // Returns a copy of the text, which stays valid when the list fills another cell. A null text
    // becomes an empty string.
    std::u16string Cell(int64_t line, int32_t columnId) {
        TreeListCellInfo cell;
        list.GetCellInfo(line, 0, columnId, cell);
        return cell.text ? cell.text : u"";
    }
    // The returned object refers to the entry itself: calling a setter on it changes what the list
    // shows and edits.
    CIFindSetting Entry(uint64_t i) const { return model.getFindSettingAt(i); }
    // The in-place edit's text widget, typed into as a user would.
    QLineEdit* Editor() { return WidgetIn<QLineEdit>(list.m_edit.GetHwnd()); }

    WindowRecorder parent;
    TestList list;
    CIMultiFindSetting model;
};

// A selected line that already lies against the edge it would move towards stays there, and so do
// selected lines stacked against it. Moving {0, 2} up leaves a in place and lets c pass b; moving
// {1, 4} down leaves e in place and lets b pass c, which gives the selection {2, 4}.
TEST_F(FindListTest, MovesBySelectionKeepPackedLinesAndSelectTheMovedOnes) {
    struct Case {
        const char* name;
        std::vector<int64_t> selected;
        bool down;
        std::vector<std::u16string> order;
        std::set<int64_t> selectedAfter;
    };
    const Case cases[] = {
        {"up with line 0 packed", {0, 2}, false, {u"a", u"c", u"b", u"d", u"e"}, {0, 1}},
        {"down over the neighbour", {2, 3}, true, {u"a", u"b", u"e", u"c", u"d"}, {3, 4}},
        {"down with both packed at the end", {3, 4}, true, {u"a", u"b", u"c", u"d", u"e"}, {3, 4}},
        {"down with the last packed", {1, 4}, true, {u"a", u"c", u"b", u"d", u"e"}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The moves reorder the model in place, so each case starts from a new one.
        model = MakeMultiFind({u"a", u"b", u"c", u"d", u"e"});
        list.SetMultiFindSetting(model);
        Select(c.selected);
        Key(c.down ? plat::VK_DOWN : plat::VK_UP, true);
        EXPECT_EQ(Expressions(model), c.order);
        EXPECT_EQ(Selected(), c.selectedAfter);
        // A notice is required just for the cases that reorder something; the one with both lines
        // packed at the end keeps its order.
        if (c.order != std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e"}) {
            EXPECT_GT(parent.Count(CFindList::SelChangedMessageId()), 0u);
        }
    }
    // The dialog's buttons run the same moves.
    model = MakeMultiFind({u"a", u"b", u"c", u"d", u"e"});
    list.SetMultiFindSetting(model);
    Select({4});
    list.MoveSelectedUp();
    EXPECT_EQ(Expressions(model), (std::vector<std::u16string>{u"a", u"b", u"c", u"e", u"d"}));
    EXPECT_EQ(Selected(), (std::set<int64_t>{3}));
}

TEST_F(FindListTest, KeysAskTheParentOrChangeTheSelection) {
    Select({2});
    Key(plat::VK_INSERT);
    Key(plat::VK_DELETE);
    EXPECT_EQ(parent.Count(CFindList::InsertMessageId()), 1u);
    EXPECT_EQ(parent.Count(CFindList::DeleteMessageId()), 1u);
    // The list deletes nothing itself.
    EXPECT_EQ(model.getFindSettingCount(), 5u);

    // Without Alt the arrows move the selection, not the entry: from 2 down to 3, then up twice to
    // 1.
    Key(plat::VK_DOWN);
    EXPECT_EQ(Selected(), (std::set<int64_t>{3}));
    Key(plat::VK_UP);
    Key(plat::VK_UP);
    EXPECT_EQ(Selected(), (std::set<int64_t>{1}));

    parent.log.clear();
    Key('A', false, true);
    EXPECT_EQ(Selected(), (std::set<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_GT(parent.Count(CFindList::SelChangedMessageId()), 0u);

    // F2 opens the expression editor only for a single selected line.
    Key(plat::VK_F2);
    // All five lines are still selected from Ctrl+A here.
    EXPECT_FALSE(list.m_edit.IsWindow());
    Select({3});
    Key(plat::VK_F2);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, 3);
    EXPECT_EQ(list.m_editColumn, 0);
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"d");
    PressKey(Editor(), Qt::Key_Escape);

    // An empty model: Ctrl+A clears what was selected and still tells the parent.
    list.SetMultiFindSetting(MakeMultiFind({}));
    // Cleared after the model change, so the notice counted below comes from Ctrl+A.
    parent.log.clear();
    Key('A', false, true);
    EXPECT_TRUE(Selected().empty());
    EXPECT_GE(parent.Count(CFindList::SelChangedMessageId()), 1u);
}

TEST_F(FindListTest, ADraggedEntryFollowsTheMouseAndEndsAloneSelected) {
    Select({0, 2});
    Mouse(plat::WM_LBUTTONDOWN, {100, RowY(4)}, plat::MK_LBUTTON);
    for (const int64_t line : {4, 3, 2, 2, 1}) Mouse(plat::WM_MOUSEMOVE, {104, RowY(line)}, plat::MK_LBUTTON);
    EXPECT_TRUE(list.IsDragging());
    EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(CFindList::kDragCursor));
    Mouse(plat::WM_LBUTTONUP, {104, RowY(1)});
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(Expressions(model), (std::vector<std::u16string>{u"a", u"e", u"b", u"c", u"d"}));
    EXPECT_EQ(Selected(), (std::set<int64_t>{1}));
    // Moves after the release drag nothing.
    Mouse(plat::WM_MOUSEMOVE, {104, RowY(3)});
    EXPECT_EQ(Expressions(model), (std::vector<std::u16string>{u"a", u"e", u"b", u"c", u"d"}));
}

TEST_F(FindListTest, CheckColumnClicksToggleTheClickedLineOrTheWholeSelection) {
    // A plain click on the box of an unselected line: it alone is selected and toggled.
    Select({0, 1});
    Mouse(plat::WM_LBUTTONDOWN, {kCaseLeft + 3, RowY(3)});
    Mouse(plat::WM_LBUTTONUP, {kCaseLeft + 3, RowY(3)});
    EXPECT_EQ(Selected(), (std::set<int64_t>{3}));
    for (uint64_t i = 0; i < 5; ++i) EXPECT_EQ(Entry(i).getMatchCase(), i == 3) << i;

    // Inside a selection of three: all three get the opposite of the clicked line's old value.
    Select({1, 2, 3});
    Mouse(plat::WM_LBUTTONDOWN, {kCaseLeft + 3, RowY(2)});
    Mouse(plat::WM_LBUTTONUP, {kCaseLeft + 3, RowY(2)});
    EXPECT_EQ(Selected(), (std::set<int64_t>{1, 2, 3}));
    for (uint64_t i = 0; i < 5; ++i) EXPECT_EQ(Entry(i).getMatchCase(), i >= 1 && i <= 3) << i;

    // A double click toggles twice: once for the press, once for the double click.
    Select({4});
    Mouse(plat::WM_LBUTTONDOWN, {kCaseLeft + 3, RowY(4)});
    Mouse(plat::WM_LBUTTONUP, {kCaseLeft + 3, RowY(4)});
    Mouse(plat::WM_LBUTTONDBLCLK, {kCaseLeft + 3, RowY(4)});
    Mouse(plat::WM_LBUTTONUP, {kCaseLeft + 3, RowY(4)});
    EXPECT_FALSE(Entry(4).getMatchCase());

    // "Whole words" shows its own flag.
    Entry(4).setWholeWords(true);
    TreeListCellInfo cell;
    // Match case is off on this line after the double click, so a checked box here can come from
    // the whole words flag alone.
    list.GetCellInfo(4, 3, CFindList::kColumnWholeWords, cell);
    EXPECT_EQ(cell.kind, eCellKind_CheckBox);
    EXPECT_EQ(cell.checked, 1);
}

TEST_F(FindListTest, TabAndShiftTabWalkTheCellsAcrossLines) {
    struct Case {
        const char* name;
        int64_t line;
        int32_t column;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Whether another editor opens after the key. When it is false, the next line and column
        // are placeholders that aren't compared.
        bool opens;
        int64_t nextLine;
        int32_t nextColumn;
    };
    const Case cases[] = {
        {"Shift+Tab from the first column goes to the last of the line above", 3, 0, Qt::Key_Backtab,
         Qt::ShiftModifier, true, 2, 7},
        {"Shift+Tab within a line", 2, 5, Qt::Key_Backtab, Qt::ShiftModifier, true, 2, 4},
        {"Tab within a line", 1, 0, Qt::Key_Tab, Qt::NoModifier, true, 1, 1},
        {"Tab from the last column ends", 1, 7, Qt::Key_Tab, Qt::NoModifier, false, -1, -1},
        {"Shift+Tab from line 0 ends", 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeListEvent open(TreeListEventKind::EditRequest);
        open.line = c.line;
        open.column = c.column;
        // The event carries both the position and the id of the column, and the two must name the
        // same one, so the id is looked up by position.
        open.columnId = kFindListColumns[c.column].id;
        list.DispatchEvent(open);
        ASSERT_TRUE(list.m_edit.IsWindow());
        PressKey(Editor(), c.key, c.mods);
        plat::ResetKeyState();
        // Delivers queued messages before looking for the next editor, in case it is opened
        // through one.
        plat::test::Drain();
        // The "Type" column opens its drop-down.
        EXPECT_EQ(list.m_edit.IsWindow() || list.m_combo.IsWindow(), c.opens);
        if (c.opens) {
            EXPECT_EQ(list.m_editLine, c.nextLine);
            EXPECT_EQ(list.m_editColumn, c.nextColumn);
        }
        // Closes whichever editor the key opened, so that the next case starts with none.
        if (list.m_edit.IsWindow()) PressKey(Editor(), Qt::Key_Escape);
        if (list.m_combo.IsWindow()) plat::SendMessage(list.m_combo.GetHwnd(), plat::WM_CLOSE);
        plat::test::Drain();
    }
}

TEST_F(FindListTest, TypingChecksRegexAndSimplePatternLines) {
    Entry(1).setType(1);
    Entry(2).setType(3);
    Entry(2).setExpression(u"id=*");
    struct Case {
        const char* name;
        int64_t line;
        std::u16string typed;
        bool tip;
        std::u16string stored;
    };
    const Case cases[] = {
        // A regular expression is stored even while it does not compile.
        {"an open parenthesis in a Regex line", 1, u"(", true, u"("},
        {"a closed group compiles", 1, u"(a)", false, u"(a)"},
        // An invalid simple pattern keeps the last text that compiled.
        {"a runaway bracket in a simple pattern", 2, u"id=[d", true, u"id="},
        {"a plain text line takes anything", 3, u"(", false, u"("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides a tip left by the previous case, which would otherwise count for this one.
        HideTitleTip();
        parent.log.clear();
        list.EditCell(c.line, 0, u"", false);
        ASSERT_NE(Editor(), nullptr);
        // Typing is checked character by character. For id=[d the texts i, id and id= compile and
        // are stored in turn, then the bracket fails twice and id= remains. For (a) the tip must
        // be gone again once the closing parenthesis arrives.
        TypeText(Editor(), c.typed);
        EXPECT_EQ(TipShown(), c.tip);
        // The tip must not have ended the edit.
        EXPECT_TRUE(list.m_edit.IsWindow());
        EXPECT_EQ(Entry(uint64_t(c.line)).getExpression(), c.stored);
        // The parent gets one update per typed character, including those whose text was not
        // stored.
        EXPECT_EQ(parent.Count(CFindList::UpdateMessageId()), c.typed.size());
        // Escape keeps what typing stored.
        PressKey(Editor(), Qt::Key_Escape);
        EXPECT_EQ(Entry(uint64_t(c.line)).getExpression(), c.stored);
    }
}

TEST_F(FindListTest, CellsAndCommitsOfTypesAndDistances) {
    Entry(0).setType(7);
    Entry(1).setType(3);
    // Time differences are in microseconds: 1'500'000 shows as 1.5 seconds and 61'000'000 as 1:01.
    Entry(1).setMinTimeDifference(1'500'000);
    Entry(1).setMaxTimeDifference(61'000'000);
    Entry(1).setMaxLineDifference(12);
    EXPECT_EQ(Cell(0, CFindList::kColumnType), u"Invalid value");
    EXPECT_EQ(Cell(1, CFindList::kColumnType), u"Simple patterns");
    EXPECT_EQ(Cell(2, CFindList::kColumnMinLines), u"-");
    EXPECT_EQ(Cell(2, CFindList::kColumnMinTime), u"-");
    EXPECT_EQ(Cell(1, CFindList::kColumnMinTime), u"1.5");
    EXPECT_EQ(Cell(1, CFindList::kColumnMaxTime), u"1:01");
    EXPECT_EQ(Cell(1, CFindList::kColumnMaxLines), u"12");

    // Two lists keep their own cell texts.
    TestList other;
    ASSERT_TRUE(other.Create(parent.GetHwnd(), {0, 0, 100, 100}));
    CIMultiFindSetting otherModel = MakeMultiFind({u"x"});
    otherModel.getFindSettingAt(0).setMaxLineDifference(99);
    other.SetMultiFindSetting(otherModel);
    TreeListCellInfo mine;
    TreeListCellInfo theirs;
    // Both cells are fetched before either text is read, so a buffer shared between lists would
    // show 99 twice.
    list.GetCellInfo(1, 5, CFindList::kColumnMaxLines, mine);
    other.GetCellInfo(0, 5, CFindList::kColumnMaxLines, theirs);
    EXPECT_EQ(std::u16string(mine.text), u"12");
    EXPECT_EQ(std::u16string(theirs.text), u"99");
    plat::DestroyWindow(other.GetHwnd());

    struct Commit {
        int32_t columnId;
        std::u16string text;
        int64_t stored;
    };
    // Line counts take the leading digits, so 42abc gives 42 and abc gives 0, while an empty text
    // means unset, stored as -1. Times become microseconds: 2:30 is 150 seconds, and +1 00:00:00
    // is one day of 86,400 seconds. A time with four parts ends as -1.
    const Commit commits[] = {
        {CFindList::kColumnMinLines, u"42abc", 42},
        {CFindList::kColumnMinLines, u"", -1},
        {CFindList::kColumnMaxLines, u"abc", 0},
        {CFindList::kColumnMinTime, u"2:30", 150'000'000},
        {CFindList::kColumnMaxTime, u"", -1},
        {CFindList::kColumnMaxTime, u"1:2:3:4", -1},
        {CFindList::kColumnMaxTime, u"+1 00:00:00", 86'400'000'000},
    };
    for (const Commit& c : commits) {
        TreeListEvent end(TreeListEventKind::EditEnded);
        end.line = 4;
        end.columnId = c.columnId;
        // The event points into the case's own string, which outlives the CommitEdit call.
        end.text = c.text.c_str();
        list.CommitEdit(end);
        const CIFindSetting e = Entry(4);
        // Reads back the field that belongs to the committed column; the last branch covers the
        // maximum time.
        const int64_t value = c.columnId == CFindList::kColumnMinLines   ? e.getMinLineDifference()
                              : c.columnId == CFindList::kColumnMaxLines ? e.getMaxLineDifference()
                              : c.columnId == CFindList::kColumnMinTime  ? e.getMinTimeDifference()
                                                                         : e.getMaxTimeDifference();
        // Narrowing each character for the failure message loses nothing, as the texts are ASCII.
        EXPECT_EQ(value, c.stored) << std::string(c.text.begin(), c.text.end());
    }
    // "-" shows for -1, and its editor starts empty.
    EXPECT_EQ(Cell(4, CFindList::kColumnMinLines), u"-");
    TreeListEvent open(TreeListEventKind::EditRequest);
    open.line = 4;
    open.column = 4;
    open.columnId = CFindList::kColumnMinLines;
    list.DispatchEvent(open);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"");
    // Accepting the empty editor must store -1 again, not 0, so opening and confirming an unset
    // cell leaves it unset.
    PressKey(Editor(), Qt::Key_Return);
    EXPECT_EQ(Entry(4).getMinLineDifference(), -1);

    // The type drop-down offers the four names and commits by name.
    TreeListEvent type(TreeListEventKind::EditRequest);
    type.line = 4;
    type.column = 1;
    type.columnId = CFindList::kColumnType;
    list.DispatchEvent(type);
    ASSERT_TRUE(list.m_combo.IsWindow());
    EXPECT_EQ(plat::SendMessage(list.m_combo.GetHwnd(), plat::CB_GETCOUNT), 4);
    TreeListEvent chosen(TreeListEventKind::EditEnded);
    chosen.line = 4;
    chosen.columnId = CFindList::kColumnType;
    chosen.text = u"WildCards";
    // The chosen name is turned back into its type number, 2 for this one.
    list.CommitEdit(chosen);
    EXPECT_EQ(Entry(4).getType(), 2);
}

}  // namespace
}  // namespace vuna::test
