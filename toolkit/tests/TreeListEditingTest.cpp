/*
 * Drives the in-cell editors of a tree list (text edit, combo box, date picker and colour choice)
 * through real Qt key and mouse input and checks what comes back. An editor reports to its parent
 * window by WM_NOTIFY; the list turns that record into a list event, and EditList keeps a copy
 * which the tests compare as a sequence. The later tests put a recording window in the list's
 * place, so the raw records can be checked without the list. Key state and the colour dialog's
 * hook outlive a single list, so the fixtures reset them at teardown. A test fixes the layout and
 * paints first, then opens an editor and clears the recorded events, so that what remains comes
 * from the input under test.
 */
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QPlainTextEdit>

#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/core/Codes.h"
#include "platform/controls/ColorDialog.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Focus.h"
#include "platform/drawing/Font.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/drawing/MessageFont.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Msg.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/windows/WindowSubclass.h"
#include "toolkit/NumberFilter.h"
#include "toolkit/TreeListEditNotify.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
// Height in pixels of a row and of the header, forced on the layout by Make so that expected
// positions do not hang on a font. Three rows below the top one, for example, is 60 pixels.
constexpr int32_t kRow = 20;

// What the list class saw of an event, kept beyond the event's borrowed text.
struct Seen {
    // The fields are in the order HandleListEvent initialises them, so a new field has to be
    // placed in both.
    Kind kind;
    std::u16string text;
    int64_t line;
    int32_t column;
    int32_t columnId;
    int32_t listIndex;
    bool tabForward;
    bool tabBackward;
    // Raw bytes of the event's item rectangle read as a date. They mean something where a date
    // edit has ended; for other events they are just rectangle coordinates.
    plat::SystemTime date;
    int32_t detail;
    // First colour in the event's extra bytes, of use for a chosen colour.
    plat::ColorRef firstExtra;
};

// A list that supplies the two callbacks the view template calls on its derived class. It records
// first and then lets a test step in through onEvent.
class EditList : public CTreeListView<EditList> {
public:
    std::vector<Seen> events;
    // Gives the answer to an event and may change it or act on the list. Left empty, the event is
    // answered with false.
    std::function<bool(TreeListEvent&)> onEvent;
    // Lines whose cells were requested since the last clear. As painting asks for cell contents,
    // this shows which lines were repainted; a set counts a line once however many of its columns
    // are asked for.
    std::set<int64_t> cellsAsked;

    // The copy is stored before onEvent runs. Events raised from inside the callback therefore
    // come later in the record, and what the callback writes into the event, such as custom
    // colours, is not in the copy.
    bool HandleListEvent(TreeListEvent& e) {
        // A null text is stored as an empty string. The date and the colour start as zero and are
        // filled by the two byte copies below.
        Seen s{e.kind,       e.text ? e.text : u"", e.line, e.column, e.columnId, e.listIndex,
               e.tabForward, e.tabBackward,         {},     e.detail, 0};
        std::memcpy(&s.date, static_cast<const void*>(&e.itemRect), sizeof s.date);
        std::memcpy(&s.firstExtra, e.extra.data(), sizeof s.firstExtra);
        events.push_back(s);
        return onEvent ? onEvent(e) : false;
    }
    // Gives the same text for all cells, since the tests care about which line was asked for and
    // not about its content.
    bool GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
        cellsAsked.insert(line);
        cell.text = u"cell";
        return true;
    }
    // The edit events only, without the rest of what the control reports.
    std::vector<Seen> Edits() const {
        std::vector<Seen> out;
        for (const Seen& s : events) {
            // EditChanged counts as an edit event here, so a test that expects an empty list also
            // proves that the text did not change.
            if (s.kind == Kind::EditEnded || s.kind == Kind::EditCancelled || s.kind == Kind::EditChanged ||
                s.kind == Kind::ColorChosen || s.kind == Kind::QueryCustomColors) {
                out.push_back(s);
            }
        }
        return out;
    }
    // Keeps the order of arrival, so comparing the whole vector catches a missing, doubled or
    // misplaced event at once.
    std::vector<Kind> EditKinds() const {
        std::vector<Kind> out;
        for (const Seen& s : Edits()) {
            out.push_back(s.kind);
        }
        return out;
    }

    using TreeListControlCore::m_combo;
    using TreeListControlCore::m_date;
    using TreeListControlCore::m_edit;
    using TreeListControlCore::m_editColumn;
    using TreeListControlCore::m_editLine;
    using TreeListControlCore::m_layout;
};

// Shared base of the tests that work through a whole list. It holds no list itself: each test
// makes its own and passes it to Make.
class TreeListEditingTest : public AppearanceWindowTest {
protected:
    void TearDown() override {
        // The hook is static and the tests' lambdas capture locals by reference. Left in place, it
        // would point at dead variables when a later test opens the dialog.
        plat::ColorDialog::SetTestHook({});
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }
    // Builds a list of 50 lines with column 0 at x 0 to 120 (id 100) and column 1 at x 120 to 270
    // (id 101). A failed assertion returns from this helper alone, not from the calling test.
    void Make(EditList& list) {
        ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
        // Both heights are set before UpdateLayout, which works out the positions from them.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.AddColumn(u"Name", 120, 100, 0, -1, -1, 0);
        list.AddColumn(u"Value", 150, 101, 0, -1, -1, 0);
        list.SetLineCount(50);
        list.UpdateLayout(-1, false);
        // Paints now, so that no paint left over from the setup is mistaken for one caused by an
        // edit.
        plat::UpdateWindow(list.GetHwnd());
    }
    // The edit over line 3, column 1, with its typed text replacing "alpha".
    static QLineEdit* OpenEdit(EditList& list, std::u16string_view typed = u"beta") {
        list.EditCell(3, 1, u"alpha", false);
        // Null if no edit was opened, which is why callers check the result before they press keys
        // on it.
        QLineEdit* line = WidgetIn<QLineEdit>(list.m_edit.GetHwnd());
        if (line) {
            // Typing replaces the old text because an edit opens with its text selected. With an
            // empty string nothing is typed and "alpha" stays selected.
            TypeText(line, typed);
        }
        // Drops the change events of the typing itself, four for "beta", so a test sees just what
        // follows.
        list.events.clear();
        return line;
    }
};

// Ends -------------------------------------------------------------------------------------------

TEST_F(TreeListEditingTest, KeysThatEndAnEditAndWhatTheListHearsOfThem) {
    // One key press and the single event expected from it. The two tab flags tell the list which
    // way to move on.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Kind kind;
        bool tabForward;
        bool tabBackward;
    };
    const Case cases[] = {
        {"Escape cancels", Qt::Key_Escape, Qt::NoModifier, Kind::EditCancelled, false, false},
        {"Enter ends", Qt::Key_Return, Qt::NoModifier, Kind::EditEnded, false, false},
        {"Tab ends forward", Qt::Key_Tab, Qt::NoModifier, Kind::EditEnded, true, false},
        {"Shift+Tab ends backward", Qt::Key_Backtab, Qt::ShiftModifier, Kind::EditEnded, false, true},
        {"Up ends a single line", Qt::Key_Up, Qt::NoModifier, Kind::EditEnded, false, false},
        {"Down ends a single line", Qt::Key_Down, Qt::NoModifier, Kind::EditEnded, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditList list;
        Make(list);
        QLineEdit* line = OpenEdit(list);
        ASSERT_NE(line, nullptr);
        PressKey(line, c.key, c.mods);
        // Exactly one event is expected. Ending also moves the focus to the list, and a focus loss
        // ends an edit too, so a second report from that path would show up here.
        ASSERT_EQ(list.EditKinds(), std::vector<Kind>{c.kind});
        const Seen end = list.Edits()[0];
        // Holds for Escape as well: a cancelled edit still reports the typed text and does not put
        // "alpha" back, so the event's kind is what tells the two apart.
        EXPECT_EQ(end.text, u"beta");
        EXPECT_EQ(end.line, 3);
        EXPECT_EQ(end.column, 1);
        EXPECT_EQ(end.columnId, 101);
        EXPECT_EQ(end.tabForward, c.tabForward);
        EXPECT_EQ(end.tabBackward, c.tabBackward);
        EXPECT_FALSE(list.m_edit.IsWindow());
        EXPECT_EQ(plat::GetFocus(), list.GetHwnd());
        // TearDown runs once after the last case, so the key state is cleared here between cases,
        // notably after the one with Shift.
        plat::ResetKeyState();
    }
}

TEST_F(TreeListEditingTest, AClickElsewhereEndsTheEdit) {
    EditList list;
    Make(list);
    ASSERT_NE(OpenEdit(list), nullptr);
    Click(plat::WidgetOf(list.GetHwnd()), QPoint(60, kRow * 7 + 5));
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    EXPECT_EQ(list.Edits()[0].text, u"beta");
    EXPECT_FALSE(list.m_edit.IsWindow());
}

TEST_F(TreeListEditingTest, CtrlWithEnterOrTabChangesNothing) {
    EditList list;
    Make(list);
    QLineEdit* line = OpenEdit(list);
    ASSERT_NE(line, nullptr);
    PressKey(line, Qt::Key_Return, Qt::ControlModifier);
    PressKey(line, Qt::Key_Tab, Qt::ControlModifier);
    // No end, no cancel and no change: the keys neither close the edit nor put a line break or tab
    // into its text.
    EXPECT_TRUE(list.Edits().empty());
    EXPECT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"beta");
    EXPECT_EQ(plat::GetFocus(), list.m_edit.GetHwnd());
}

TEST_F(TreeListEditingTest, ASixLinesEditIsTallAndMovesItsCaretWithTheArrows) {
    EditList list;
    Make(list);
    list.EditCell(3, 0, u"one\ntwo\nthree", true);
    ASSERT_TRUE(list.m_edit.IsWindow());
    const plat::Hwnd edit = list.m_edit.GetHwnd();
    const plat::Rect rect = plat::GetClientRect(edit);
    // The height is six rows, 120 pixels, although the text has three lines; it does not follow
    // the content.
    EXPECT_EQ(rect.Height(), 6 * kRow);
    // Comparing with the whole mask requires each of its bits, where a plain non-zero test would
    // pass with one of them.
    EXPECT_EQ(uint32_t(plat::GetWindowLong(edit, plat::GWL_STYLE)) & 0x1044u, 0x1044u);
    auto* text = WidgetIn<QPlainTextEdit>(edit);
    ASSERT_NE(text, nullptr);
    // Down comes first so that there is a line above to return to wherever the caret starts. From
    // the first line it goes 0, 1, 0; from the last it stays at 2 and then goes to 1.
    PressKey(text, Qt::Key_Down);
    const int lineBefore = text->textCursor().blockNumber();
    PressKey(text, Qt::Key_Up);
    EXPECT_EQ(text->textCursor().blockNumber(), lineBefore - 1);
    EXPECT_TRUE(list.m_edit.IsWindow());
    // Moving the caret may leave no event or a change, but the last one must not be an end or a
    // cancel.
    EXPECT_TRUE(list.Edits().empty() || list.Edits().back().kind == Kind::EditChanged);
}

TEST_F(TreeListEditingTest, ASingleLineEditAfterASixLinesOneIsSingleLineAgain) {
    EditList list;
    Make(list);
    list.EditCell(3, 0, u"one\ntwo", true);
    ASSERT_NE(WidgetIn<QPlainTextEdit>(list.m_edit.GetHwnd()), nullptr);
    // Opens over the edit still in use. The same m_edit member serves both, so its multi-line
    // state and height must not carry over to the new cell.
    list.EditCell(4, 0, u"single", false);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(plat::SendMessage(list.m_edit.GetHwnd(), plat::EM_GETLINECOUNT), 1);
    EXPECT_EQ(plat::GetClientRect(list.m_edit.GetHwnd()).Height(), kRow);
    // Down is the behavioural proof of a single line: in a six-line edit it moves the caret, here
    // it ends the edit.
    PressKey(WidgetIn<QLineEdit>(list.m_edit.GetHwnd()), Qt::Key_Down);
    EXPECT_FALSE(list.m_edit.IsWindow());
}

TEST_F(TreeListEditingTest, TheEditLiesOverItsScrolledCellInTheRowFont) {
    EditList list;
    Make(list);
    plat::LogFont log;
    log.height = -15;
    log.faceName = u"DejaVu Sans Mono";
    plat::HFont rowFont = plat::CreateFontIndirect(log);
    list.SetFont(&rowFont);
    // Set again after the font change, so the expected numbers keep to rows of 20 pixels whatever
    // the new font measures.
    list.m_layout.lineHeight = kRow;
    list.SetColumnWidth(1, 400);
    list.UpdateLayout(-1, false);
    list.SetTopLine(2, 0);
    list.SetHorizontalOffset(30);
    list.EditCell(5, 1, u"alpha", false);
    ASSERT_TRUE(list.m_edit.IsWindow());
    const plat::Rect listScreen = plat::GetWindowRect(list.GetHwnd());
    const plat::Rect r = plat::GetWindowRect(list.m_edit.GetHwnd());
    const TreeListPane& pane = list.m_layout.panes[0];
    EXPECT_EQ(r.left - listScreen.left, 120 - 30);
    // Column 1 is now 400 wide and spans 120 to 520. Scrolled by 30 it runs from 90 to 490, and
    // the edit is cut off where the list's inner rectangle ends.
    EXPECT_EQ(r.right - listScreen.left, std::min(list.m_layout.innerRect.right, 520 - 30));
    EXPECT_EQ(r.top - listScreen.top, pane.rect.top + 3 * kRow);
    EXPECT_EQ(r.Height(), kRow);
    EXPECT_EQ(plat::GetFont(list.m_edit.GetHwnd()), rowFont);
    EXPECT_EQ(list.m_editLine, 5);
    EXPECT_EQ(list.m_editColumn, 1);
    // The list and its edit use the font, so their windows go before the font is deleted.
    plat::DestroyWindow(list.GetHwnd());
    plat::DeleteObject(rowFont);
}

TEST_F(TreeListEditingTest, EachTextChangeGivesOneEditChangedWithTheWholeText) {
    EditList list;
    Make(list);
    // Nothing is typed yet, so "alpha" is still selected when the first key arrives.
    QLineEdit* line = OpenEdit(list, u"");
    ASSERT_NE(line, nullptr);
    TypeText(line, u"ab\b");
    // Three keys give three events. The first key both removes the selected "alpha" and inserts
    // "a", and still that counts as one change, not as a deletion followed by an insertion.
    ASSERT_EQ(list.EditKinds(), (std::vector<Kind>{Kind::EditChanged, Kind::EditChanged, Kind::EditChanged}));
    EXPECT_EQ(list.Edits()[0].text, u"a");
    EXPECT_EQ(list.Edits()[1].text, u"ab");
    EXPECT_EQ(list.Edits()[2].text, u"a");
    EXPECT_EQ(list.Edits()[2].line, 3);
    EXPECT_EQ(list.Edits()[2].columnId, 101);
}

TEST_F(TreeListEditingTest, ASizeChangeEndsTheEditButNotTheComboBoxOrTheDatePicker) {
    for (const char* editor : {"edit", "combo", "date"}) {
        SCOPED_TRACE(editor);
        EditList list;
        Make(list);
        const plat::Rect cell{120, 60, 270, 80};
        plat::Window* open = nullptr;
        // The loop variable is a plain character pointer, so it is compared through std::string;
        // comparing pointers would not compare the text.
        if (editor == std::string("edit")) {
            list.EditCell(3, 1, u"alpha", false);
            open = &list.m_edit;
        } else if (editor == std::string("combo")) {
            ASSERT_TRUE(list.m_combo.Create(list.GetHwnd(), 3, 1, cell, 0, u"b", {u"a", u"b"}));
            open = &list.m_combo;
        } else {
            // The fields of the date are year, month, day of week, day, hour, minute, second and
            // millisecond, so this is 17 May 2024, 08:30.
            ASSERT_TRUE(list.m_date.Create(list.GetHwnd(), 3, 1, cell, 0, {2024, 5, 0, 17, 8, 30, 0, 0}));
            open = &list.m_date;
        }
        list.events.clear();
        // Shrinks the list from 300 by 190 to 280 by 170 while the editor is open.
        plat::MoveWindow(list.GetHwnd(), 0, 0, 280, 170, true);
        const bool ends = editor == std::string("edit");
        EXPECT_EQ(open->IsWindow(), !ends);
        // An editor that survives the resize must also stay silent, so for the combo box and the
        // date picker the record is expected to be empty.
        EXPECT_EQ(list.EditKinds(), ends ? std::vector<Kind>{Kind::EditEnded} : std::vector<Kind>{});
    }
}

TEST_F(TreeListEditingTest, OnlyTheEditControlsLineIsRepaintedAfterItsEnd) {
    for (const char* editor : {"edit", "combo", "date"}) {
        SCOPED_TRACE(editor);
        EditList list;
        Make(list);
        const plat::Rect cell{120, 100, 270, 120};
        if (editor == std::string("edit")) {
            list.EditCell(4, 1, u"alpha", false);
        } else if (editor == std::string("combo")) {
            ASSERT_TRUE(list.m_combo.Create(list.GetHwnd(), 4, 1, cell, 0, u"b", {u"a", u"b"}));
        } else {
            ASSERT_TRUE(list.m_date.Create(list.GetHwnd(), 4, 1, cell, 0, {2024, 5, 0, 17, 8, 30, 0, 0}));
        }
        // Works off the paint caused by opening the editor before the record is cleared; otherwise
        // those lines would be counted as repainted by its end.
        plat::UpdateWindow(list.GetHwnd());
        list.cellsAsked.clear();
        // The focus going back to the list is what ends the edit; the forced paint after it makes
        // the list ask for the invalidated cells at once.
        plat::SetFocus(list.GetHwnd());
        plat::UpdateWindow(list.GetHwnd());
        EXPECT_EQ(list.cellsAsked,
                  editor == std::string("edit") ? std::set<int64_t>{4} : std::set<int64_t>{});
    }
}

TEST_F(TreeListEditingTest, EveryOpenEditorIsClosedAndReportedInItsOrder) {
    EditList list;
    Make(list);
    // Each editor takes the focus from the one before; their ends are kept from the list meanwhile.
    const plat::SubclassProc quiet = [](plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, uintptr_t, uintptr_t) -> plat::LResult {
        // Answers the notification without passing it on. The list thus does not learn that an
        // editor lost the focus and keeps all three open, a state that ordinary focus changes
        // would not leave.
        return msg == plat::WM_NOTIFY ? 0 : plat::DefSubclassProc(hwnd, msg, wParam, lParam);
    };
    ASSERT_TRUE(plat::SetWindowSubclass(list.GetHwnd(), quiet, 1, 0));
    ASSERT_TRUE(list.m_combo.Create(list.GetHwnd(), 5, 0, {0, 120, 120, 140}, 0, u"b", {u"a", u"b"}));
    ASSERT_TRUE(
        list.m_date.Create(list.GetHwnd(), 5, 1, {120, 120, 270, 140}, 0, {2024, 5, 0, 17, 8, 30, 0, 0}));
    list.EditCell(3, 1, u"alpha", false);
    // Reporting has to work again before the Enter below. Removal names the same procedure and id
    // as the installation.
    ASSERT_TRUE(plat::RemoveWindowSubclass(list.GetHwnd(), quiet, 1));
    // The edit and the date picker are gone when the list hears of them; the combo box is still
    // there to be asked.
    std::vector<std::string> seen;
    list.onEvent = [&](TreeListEvent& e) {
        if (e.kind == Kind::EditEnded) {
            // Writes down which editor windows exist at the moment of the event, followed by the
            // combo box's entry count. That count shows that the combo box can still answer
            // messages and is not just a handle left over.
            seen.push_back(std::string(list.m_edit.IsWindow() ? "edit " : "") +
                           (list.m_date.IsWindow() ? "date " : "") +
                           (list.m_combo.IsWindow() ? "combo " : "") +
                           std::to_string(plat::SendMessage(list.m_combo.GetHwnd(), plat::CB_GETCOUNT)));
        }
        return true;
    };
    list.events.clear();
    PressKey(WidgetIn<QLineEdit>(list.m_edit.GetHwnd()), Qt::Key_Return);
    // One Enter closes all three. At the first end the edit is gone and two windows remain; at the
    // second the date picker is gone too; at the third the combo box reports its own end and still
    // holds its 2 entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"date combo 2", "combo 2", "combo 2"}));
    ASSERT_EQ(list.Edits().size(), 3u);
    EXPECT_EQ(list.Edits()[0].text, u"alpha");
    EXPECT_EQ(list.Edits()[2].text, u"b");
    EXPECT_EQ(list.Edits()[2].listIndex, 1);
    EXPECT_FALSE(list.m_combo.IsWindow());
}

TEST_F(TreeListEditingTest, TabCanOpenTheNextCellsEditWhileTheLastOneCloses) {
    EditList list;
    Make(list);
    list.onEvent = [&](TreeListEvent& e) {
        if (e.kind == Kind::EditEnded && e.tabForward) {
            // Runs inside the report of the first edit's end, so the list is still busy closing
            // when the same m_edit is opened again. What is left of the closing must not destroy
            // the new edit.
            list.EditCell(e.line, e.column + 1, u"next", false);
        }
        return true;
    };
    list.EditCell(3, 0, u"first", false);
    PressKey(WidgetIn<QLineEdit>(list.m_edit.GetHwnd()), Qt::Key_Tab);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editColumn, 1);
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"next");
    // The focus must stay in the new edit and not fall back to the list, as it does after an
    // ordinary end.
    EXPECT_EQ(plat::GetFocus(), list.m_edit.GetHwnd());
    list.onEvent = {};
    PressKey(WidgetIn<QLineEdit>(list.m_edit.GetHwnd()), Qt::Key_Return);
    EXPECT_FALSE(list.m_edit.IsWindow());
    EXPECT_EQ(list.Edits().back().text, u"next");
}

TEST_F(TreeListEditingTest, NoEditorForALineTheEndRecordCannotCarry) {
    EditList list;
    Make(list);
    // 2 to the power of 33 lines makes both lines used below exist, so a refusal cannot come from
    // the line count.
    list.SetLineCount(int64_t(1) << 33);
    // An editor's record holds the line in 32 bits, so 2147483648 would not fit. The widening
    // before the addition keeps the sum itself from overflowing.
    list.EditCell(int64_t(INT32_MAX) + 1, 0, u"far", false);
    EXPECT_FALSE(list.m_edit.IsWindow());
    // Still the value of a list that has opened no edit: the refusal comes before the edited line
    // is stored.
    EXPECT_EQ(list.m_editLine, 0);
    list.EditCell(INT32_MAX, 0, u"last", false);
    EXPECT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_editLine, INT32_MAX);
}

// Combo box, date and colour ----------------------------------------------------------------

class ComboEditTest : public TreeListEditingTest {
protected:
    // The middle entry is the widest and sets the width of the drop-down list; the last one is
    // looked up by index 2.
    const std::vector<std::u16string> kItems{u"north", u"a much longer entry than the cell holds", u"south"};

    // A drop-down list over line 3, column 1, whose text is no entry.
    QComboBox* Open(EditList& list) {
        Make(list);
        // A non-fatal check, because the fatal kind can't be used in a function that returns a
        // value. On failure callers get a null box and stop there.
        EXPECT_TRUE(list.m_combo.Create(list.GetHwnd(), 3, 1, {120, 60, 270, 80}, 0, u"west", kItems));
        list.events.clear();
        return WidgetIn<QComboBox>(list.m_combo.GetHwnd());
    }
};

TEST_F(ComboEditTest, ATextThatIsNoEntryOpensWithoutSelectionAndEndsEmpty) {
    EditList list;
    QComboBox* box = Open(list);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(plat::SendMessage(list.m_combo.GetHwnd(), plat::CB_GETCURSEL), plat::CB_ERR);
    EXPECT_EQ(plat::GetFocus(), list.m_combo.GetHwnd());
    PressKey(box, Qt::Key_Return);
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    // The "west" given at opening is lost: without a selected entry the list kind has no text to
    // report, and the index is -1.
    EXPECT_EQ(list.Edits()[0].text, u"");
    EXPECT_EQ(list.Edits()[0].listIndex, -1);
    EXPECT_EQ(list.Edits()[0].columnId, 101);
    EXPECT_FALSE(list.m_combo.IsWindow());
}

TEST_F(ComboEditTest, ChoosingAnEntryEndsTheEditAtOnceWithItsIndex) {
    EditList list;
    QComboBox* box = Open(list);
    ASSERT_NE(box, nullptr);
    // The list has to be shown first, as the entry's rectangle used for the click comes from the
    // laid-out view.
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex entry = box->model()->index(2, 0);
    view->setCurrentIndex(entry);
    // The click goes to the viewport, the child widget that receives a view's mouse input. No
    // further key is needed to end the edit.
    Click(view->viewport(), view->visualRect(entry).center());
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    EXPECT_EQ(list.Edits()[0].text, u"south");
    EXPECT_EQ(list.Edits()[0].listIndex, 2);
    EXPECT_FALSE(list.m_combo.IsWindow());
    EXPECT_EQ(plat::GetFocus(), list.GetHwnd());
}

TEST_F(ComboEditTest, AnEntryChosenInTheEditableKindIsItsText) {
    EditList list;
    Make(list);
    ASSERT_TRUE(
        list.m_combo.Create(list.GetHwnd(), 3, 1, {120, 60, 270, 80}, kComboEditable, u"typed", kItems));
    QComboBox* box = WidgetIn<QComboBox>(list.m_combo.GetHwnd());
    ASSERT_NE(box, nullptr);
    list.events.clear();
    box->showPopup();
    box->view()->setCurrentIndex(box->model()->index(0, 0));
    // Enter chooses the entry in the open list and the choice ends the edit. The single event
    // expected shows that the key does not end it a second time.
    PressKey(box->view(), Qt::Key_Return);
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    EXPECT_EQ(list.Edits()[0].text, u"north");
    EXPECT_FALSE(list.m_combo.IsWindow());
}

TEST_F(ComboEditTest, ClosingTheListWithoutAChoiceEndsTheEdit) {
    EditList list;
    QComboBox* box = Open(list);
    ASSERT_NE(box, nullptr);
    box->showPopup();
    PressKey(box->view(), Qt::Key_Escape);
    // Escape in the open list closes it and counts as an end, unlike Escape in the text field of
    // the editable kind, which cancels.
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    EXPECT_EQ(list.Edits()[0].listIndex, -1);
    EXPECT_FALSE(list.m_combo.IsWindow());
}

TEST_F(ComboEditTest, TheEditableKindEndsWithItsTextAndTheListKindFindsItsEntryIgnoringCase) {
    EditList list;
    Make(list);
    ASSERT_TRUE(list.m_combo.Create(list.GetHwnd(), 3, 1, {120, 60, 270, 80},
                                    kComboEditable | kEditWholeNumbers, u"12", kItems));
    QComboBox* box = WidgetIn<QComboBox>(list.m_combo.GetHwnd());
    ASSERT_NE(box, nullptr);
    // The focus went on to the inner edit without ending anything.
    EXPECT_TRUE(list.Edits().empty());
    // In the editable kind the focus sits in a child of the combo box, so a check for the combo
    // box's own handle would fail here.
    EXPECT_TRUE(plat::IsChild(list.m_combo.GetHwnd(), plat::GetFocus()));
    TypeText(box->lineEdit(), u"7x");
    PressKey(box->lineEdit(), Qt::Key_Escape);
    // Typing in the combo box gave no change events; the cancel is the sole report.
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditCancelled});
    // The whole-number flag lets the 7 through and drops the x. The 7 has replaced the "12" given
    // at opening.
    EXPECT_EQ(list.Edits()[0].text, u"7");
    EXPECT_EQ(list.Edits()[0].listIndex, -1);
    EXPECT_FALSE(list.m_combo.IsWindow());

    list.events.clear();
    // The same member is used again, now as the list kind. "SOUTH" finds entry 2 despite its case,
    // and the end reports the entry's own spelling, "south".
    ASSERT_TRUE(list.m_combo.Create(list.GetHwnd(), 3, 1, {120, 60, 270, 80}, 0, u"SOUTH", kItems));
    EXPECT_EQ(plat::SendMessage(list.m_combo.GetHwnd(), plat::CB_GETCURSEL), 2);
    PressKey(WidgetIn<QComboBox>(list.m_combo.GetHwnd()), Qt::Key_Tab);
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    EXPECT_EQ(list.Edits()[0].text, u"south");
    EXPECT_EQ(list.Edits()[0].listIndex, 2);
    EXPECT_TRUE(list.Edits()[0].tabForward);
}

TEST_F(ComboEditTest, TheDropButtonIsHotWhileThePointerIsOverTheComboBox) {
    EditList list;
    ASSERT_NE(Open(list), nullptr);
    const plat::Hwnd combo = list.m_combo.GetHwnd();
    // Sent straight to the window, so the result does not depend on where the real pointer is.
    plat::SendMessage(combo, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(5, 5));
    EXPECT_TRUE(list.m_combo.hot);
    EXPECT_TRUE(list.m_combo.tracking);
    plat::SendMessage(combo, plat::WM_MOUSELEAVE);
    EXPECT_FALSE(list.m_combo.hot);
    EXPECT_FALSE(list.m_combo.tracking);
    // Inside a dialog the combo box wants every key; without ending on arrows Tab is the dialog's.
    const plat::Msg tab{combo, plat::WM_KEYDOWN, plat::VK_TAB, 0};
    EXPECT_EQ(plat::SendMessage(combo, plat::WM_GETDLGCODE, plat::VK_TAB, plat::LParam(&tab)),
              plat::DLGC_WANTALLKEYS);
    // With this off the answer for Tab becomes 0, which leaves the key to the dialog's own
    // navigation.
    list.m_combo.endOnArrows = false;
    EXPECT_EQ(plat::SendMessage(combo, plat::WM_GETDLGCODE, plat::VK_TAB, plat::LParam(&tab)), 0);
}

TEST_F(ComboEditTest, TheListIsAsWideAsItsWidestEntryAndTwelveEdges) {
    EditList list;
    QComboBox* box = Open(list);
    ASSERT_NE(box, nullptr);
    // Measured in the box's own font, as the control has to do; the check below allows one pixel
    // for rounding.
    const int widest = QFontMetrics(box->font()).horizontalAdvance(QString::fromStdU16String(kItems[1]));
    EXPECT_NEAR(box->view()->minimumWidth(), widest + 12 * plat::GetSystemMetrics(plat::SM_CXEDGE), 1);
    // The combo box stands over the cell, a little in.
    const plat::Rect r = plat::GetClientRect(list.m_combo.GetHwnd());
    // The left edge is at 123, three pixels inside the cell's 120, while the right edge stays at
    // 270. That gives 147 instead of 150.
    EXPECT_EQ(r.Width(), 270 - 123);
    // Its window is as tall as the cell; the height asked for is the room of its list.
    EXPECT_EQ(r.Height(), 20);
    std::vector<std::u16string> fewer{u"x"};
    // Takes the strings out of the vector it is given, so a caller that still needs them has to
    // pass a copy.
    list.m_combo.SetItems(fewer);
    EXPECT_TRUE(fewer.empty());
    // One entry and not four: the new items replace the old ones, and the width of the list is
    // worked out again for them.
    EXPECT_EQ(plat::SendMessage(list.m_combo.GetHwnd(), plat::CB_GETCOUNT), 1);
    EXPECT_LT(box->view()->minimumWidth(), widest);
}

TEST_F(TreeListEditingTest, ADateEditEndsWithItsValueInTheItemRectangle) {
    EditList list;
    Make(list);
    // 30 November 2023 was a Thursday, day 4 counted from Sunday. The day of week has to be right,
    // since the whole structure is compared byte by byte.
    const plat::SystemTime value{2023, 11, 4, 30, 23, 59, 58, 0};
    ASSERT_TRUE(list.m_date.Create(list.GetHwnd(), 6, 0, {0, 140, 120, 160}, 0, value));
    list.events.clear();
    PressKey(WidgetIn<QDateTimeEdit>(list.m_date.GetHwnd()), Qt::Key_Tab);
    ASSERT_EQ(list.EditKinds(), std::vector<Kind>{Kind::EditEnded});
    const Seen end = list.Edits()[0];
    EXPECT_EQ(std::memcmp(&end.date, &value, sizeof value), 0);
    // The picker's own record carries "1" as text when it has a date; the list does not pass that
    // on in its event.
    EXPECT_EQ(end.text, u"");
    EXPECT_EQ(end.line, 6);
    EXPECT_EQ(end.columnId, 100);
    EXPECT_TRUE(end.tabForward);
    EXPECT_FALSE(list.m_date.IsWindow());
}

TEST_F(TreeListEditingTest, TheColourDialogTakesTheListsCustomColoursAndReportsTheChoice) {
    plat::CustomColors own;
    for (size_t i = 0; i < own.size(); ++i) {
        // A different red value for each slot, so a table that arrives shifted or cut short is
        // noticed.
        own[i] = plat::RGB(uint8_t(i), 10, 20);
    }
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        EditList list;
        Make(list);
        list.onEvent = [&](TreeListEvent& e) {
            if (e.kind != Kind::QueryCustomColors) {
                return true;
            }
            std::memcpy(e.extra.data(), own.data(), sizeof own);
            return true;
        };
        plat::CustomColors offered{};
        plat::ColorRef start = 0;
        // Takes the place of the dialog: it sees the starting colour and the custom colours, may
        // change both, and its result says whether the choice was confirmed.
        plat::ColorDialog::SetTestHook([&](plat::ColorRef& color, plat::CustomColors& custom) {
            offered = custom;
            start = color;
            // Changed in the cancelled run as well, which shows that the list ignores the colour
            // unless the dialog was confirmed.
            color = plat::RGB(200, 100, 50);
            return confirm;
        });
        list.EditCellColor(8, 1, plat::RGB(1, 2, 3));
        EXPECT_EQ(offered, own);
        EXPECT_EQ(start, plat::RGB(1, 2, 3));
        if (!confirm) {
            // A cancelled dialog leaves just the question for the custom colours: neither an end
            // nor a cancel is reported.
            EXPECT_EQ(list.EditKinds(), std::vector<Kind>{Kind::QueryCustomColors});
            continue;
        }
        ASSERT_EQ(list.EditKinds(),
                  (std::vector<Kind>{Kind::QueryCustomColors, Kind::ColorChosen, Kind::EditEnded}));
        // The chosen colour arrives twice: first in the extra bytes of ColorChosen, then as the
        // detail of the end that follows.
        EXPECT_EQ(list.Edits()[1].firstExtra, plat::RGB(200, 100, 50));
        const Seen end = list.Edits()[2];
        EXPECT_EQ(end.detail, int32_t(plat::RGB(200, 100, 50)));
        EXPECT_EQ(end.line, 8);
        EXPECT_EQ(end.columnId, 101);
    }
}

TEST_F(TreeListEditingTest, WithoutColoursOfItsOwnTheListSharesOneTable) {
    EditList list;
    Make(list);
    // Answering false declines the question for custom colours, which makes the list fall back on
    // a table of its own.
    list.onEvent = [](TreeListEvent&) { return false; };
    plat::ColorDialog::SetTestHook([](plat::ColorRef& color, plat::CustomColors& custom) {
        // Written into the table by the first dialog and expected in the second, so changes to the
        // fallback table must outlast one call.
        custom[0] = plat::RGB(9, 9, 9);
        color = 5;
        return true;
    });
    list.EditCellColor(1, 0, 0);
    plat::CustomColors offered{};
    plat::ColorDialog::SetTestHook([&](plat::ColorRef&, plat::CustomColors& custom) {
        offered = custom;
        return false;
    });
    list.EditCellColor(1, 0, 0);
    EXPECT_EQ(offered[0], plat::RGB(9, 9, 9));
}

// The editors on their own --------------------------------------------------------------------

class EditorTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        // The base goes first, as it has to provide the host window in which the parent is
        // created.
        AppearanceWindowTest::SetUp();
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 180}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        // Plays the list's part: it copies each editor notification and answers 0. Returning false
        // for other messages leaves them to the window's usual handling.
        parent.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult& result) {
            if (msg != plat::WM_NOTIFY) {
                return false;
            }
            const auto* r = reinterpret_cast<const TreeListEditNotify*>(lParam);
            // Text and date are pointers in the record, so their contents are copied while the
            // message is being handled. Null text becomes empty and a null date becomes zeros.
            records.push_back({r->header.code, r->line, r->column, r->endKey, r->text ? r->text : u"",
                               r->listIndex, r->date ? *r->date : plat::SystemTime{}, r->date != nullptr});
            result = 0;
            return true;
        };
    }
    void TearDown() override {
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }

    struct Record {
        int32_t code;
        int32_t line;
        int32_t column;
        uint16_t endKey;
        std::u16string text;
        int32_t listIndex;
        plat::SystemTime date;
        // Needed beside the date, because an all-zero date is also what a picker without a date
        // sends.
        bool hasDate;
    };
    WindowRecorder parent;
    std::vector<Record> records;
};

TEST_F(EditorTest, UpAndDownEndTheEditOrGoToTheParentAsArrows) {
    for (const bool endOnArrows : {true, false}) {
        SCOPED_TRACE(endOnArrows);
        records.clear();
        CListEdit edit;
        edit.endOnArrows = endOnArrows;
        ASSERT_TRUE(edit.Create(parent.GetHwnd(), 7, 2, {10, 10, 150, 30}, 0, u"text", 0));
        PressKey(WidgetIn<QLineEdit>(edit.GetHwnd()), Qt::Key_Up);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].endKey, plat::VK_UP);
        if (endOnArrows) {
            EXPECT_EQ(records[0].code, TreeListEditNotify::kEditEnd);
            EXPECT_EQ(records[0].line, 7);
            EXPECT_EQ(records[0].text, u"text");
            EXPECT_EQ(plat::GetFocus(), parent.GetHwnd());
            EXPECT_FALSE(plat::IsWindowVisible(edit.GetHwnd()));
        } else {
            EXPECT_EQ(records[0].code, TreeListEditNotify::kEditArrow);
            // The arrow record names no cell: it just hands the key to the parent, while the edit
            // stays open and keeps the focus.
            EXPECT_EQ(records[0].line, -1);
            EXPECT_EQ(plat::GetFocus(), edit.GetHwnd());
            // The focus leaving reports the end, and the edit stays where it is.
            plat::SetFocus(parent.GetHwnd());
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[1].code, TreeListEditNotify::kEditEnd);
            EXPECT_TRUE(plat::IsWindowVisible(edit.GetHwnd()));
        }
    }
}

TEST_F(EditorTest, TheEditOpensOverItsCellInTheMessageFontWithItsTextSelected) {
    CListEdit edit;
    ASSERT_TRUE(
        edit.Create(parent.GetHwnd(), 0, 0, {10, 10, 150, 30}, kEditDecimals | kEditUpperCase, u"12.5", 0));
    const plat::Hwnd hwnd = edit.GetHwnd();
    EXPECT_EQ(plat::GetWindowRect(hwnd),
              plat::Rect::FromSize(plat::GetWindowRect(parent.GetHwnd()).left + 10,
                                   plat::GetWindowRect(parent.GetHwnd()).top + 10, 140, 20));
    const uint32_t style = uint32_t(plat::GetWindowLong(hwnd, plat::GWL_STYLE));
    // Masked so that other style bits do not matter, while all four named ones must be set.
    EXPECT_EQ(style & (plat::ES_RIGHT | plat::ES_UPPERCASE | plat::WS_BORDER | plat::ES_AUTOHSCROLL),
              plat::ES_RIGHT | plat::ES_UPPERCASE | plat::WS_BORDER | plat::ES_AUTOHSCROLL);
    plat::LogFont font;
    ASSERT_TRUE(plat::GetObject(plat::GetFont(hwnd), &font));
    EXPECT_EQ(font, plat::GetMessageFont());
    EXPECT_EQ(font.faceName, u"DejaVu Sans");
    // Starts at 1 so that a start the control never wrote cannot pass as the expected 0. The end
    // is 4, the length of "12.5".
    uint32_t start = 1, end = 1;
    plat::SendMessage(hwnd, plat::EM_GETSEL, plat::WParam(&start), plat::LParam(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    plat::Rect format;
    plat::SendMessage(hwnd, plat::EM_GETRECT, 0, plat::LParam(&format));
    // The text rectangle reaches beyond the 20 pixel high window, from 10 above its top to 5 below
    // its bottom.
    EXPECT_EQ(format.top, -10);
    EXPECT_EQ(format.bottom, 25);
    EXPECT_EQ(plat::GetFocus(), hwnd);
    // Inside a dialog the edit wants every key; without ending on arrows Tab and Escape are the dialog's.
    const plat::Msg tab{hwnd, plat::WM_KEYDOWN, plat::VK_TAB, 0};
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_GETDLGCODE, plat::VK_TAB, plat::LParam(&tab)),
              plat::DLGC_WANTALLKEYS);
    edit.endOnArrows = false;
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_GETDLGCODE, plat::VK_TAB, plat::LParam(&tab)), 0);
}

TEST_F(EditorTest, TheEditHandsWhatItsChildrenReportOnToItsParent) {
    CListEdit edit;
    ASSERT_TRUE(edit.Create(parent.GetHwnd(), 0, 0, {10, 10, 150, 30}, 0, u"x", 0));
    // Forgets the messages of the creation, so the counts below cover just what is sent here.
    parent.log.clear();
    for (const plat::MsgId msg :
         {plat::WM_COMMAND, plat::WM_CTLCOLOREDIT, plat::WM_VSCROLL, plat::WM_DRAWITEM}) {
        plat::SendMessage(edit.GetHwnd(), msg, 42, 0);
        // Exactly one copy has to arrive; two would mean that the message was both forwarded and
        // passed up by other handling.
        EXPECT_EQ(parent.Count(msg), 1u) << msg;
    }
}

TEST_F(EditorTest, AnEditKeptOnFocusLossSendsNoEnd) {
    CListEdit edit;
    ASSERT_TRUE(edit.Create(parent.GetHwnd(), 0, 0, {10, 10, 150, 30}, 0, u"x", 0));
    // Without this flag the focus leaving reports an end, even for an edit that does not end on
    // arrows.
    edit.keepOnFocusLoss = true;
    plat::SetFocus(parent.GetHwnd());
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(edit.IsWindow());
}

TEST_F(EditorTest, DatePickerEndsWithItsValueAndTellsWhetherItHasOne) {
    // The text tells whether the picker has a date, "1" or "0"; the flags decide which half of the
    // value is reported.
    struct Case {
        const char* name;
        uint32_t flags;
        plat::SystemTime given;
        std::u16string text;
        plat::SystemTime want;
    };
    // 17 May 2024 was a Friday, hence the day of week 5. The date-only case keeps it and clears
    // just the hour, minute and second.
    const Case cases[] = {
        {"date and time", 0, {2024, 5, 5, 17, 8, 30, 15, 0}, u"1", {2024, 5, 5, 17, 8, 30, 15, 0}},
        {"date only zeroes the time",
         kDateOnly,
         {2024, 5, 5, 17, 8, 30, 15, 0},
         u"1",
         {2024, 5, 5, 17, 0, 0, 0, 0}},
        {"no date", kDateShowNone, {}, u"0", {}},
        {"time only zeroes the date",
         kTimeOnly,
         {0, 0, 0, 0, 8, 30, 15, 0},
         u"1",
         {0, 0, 0, 0, 8, 30, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        CListDate date;
        ASSERT_TRUE(date.Create(parent.GetHwnd(), 4, 1, {10, 10, 200, 34}, c.flags, c.given));
        EXPECT_EQ(plat::GetFocus(), date.GetHwnd());
        auto* picker = WidgetIn<QDateTimeEdit>(date.GetHwnd());
        ASSERT_NE(picker, nullptr);
        PressKey(picker, Qt::Key_Return);
        ASSERT_EQ(records.size(), 1u);
        const Record& r = records[0];
        EXPECT_EQ(r.endKey, 13);
        EXPECT_EQ(r.text, c.text);
        // The record points to a date even in the case without one; there it is all zeros, so a
        // receiver has to go by the text.
        ASSERT_TRUE(r.hasDate);
        // Compares all fields at once, day of week and milliseconds included. The values are
        // printed because a byte comparison alone would not say which one differs.
        EXPECT_EQ(std::memcmp(&r.date, &c.want, sizeof r.date), 0)
            << r.date.wYear << "-" << r.date.wMonth << "-" << r.date.wDay << " " << r.date.wHour << ":"
            << r.date.wMinute << ":" << r.date.wSecond << " dow " << r.date.wDayOfWeek;
        EXPECT_FALSE(plat::IsWindowVisible(date.GetHwnd()));
    }
}

}  // namespace
}  // namespace vuna::test
