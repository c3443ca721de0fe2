// The entry list of a five-entry group driven by tree-list events under a parent that counts
// what it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileGroupEntryList.h"
#include "dialogs/CFileGroupList.h"
#include "dialogs/CMatchingFileList.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "platform/windows/Cursor.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

// Checks how the entry list and the group list react to tree-list events handed straight to
// HandleListEvent, with no real key or mouse input. The first fixture shows a group's entries in a
// list whose parent window records messages; its helpers turn selections, keys and ended edits
// into events. Tests then compare the entries, the selection, the open editor and the updates that
// reached the parent. The second fixture holds a list of four named groups and also lends its
// parent window to a test of the entry list over a session. Update counts are running totals
// within a test, so a step added early shifts the later numbers.
class FileGroupEntryListTest : public plat::test::ActiveWindowTest {
protected:
    using List = CFileGroupEntryList<CIFileGroup>;
    void SetUp() override {
        ActiveWindowTest::SetUp();
        group = CIFileGroup(GetConfigFactory()->CreateConfigObject(FileGroup::kTypeId), false);
        // Each pattern carries the entry's first index, e0 to e4, so the order after a move can be
        // read from the patterns alone.
        for (int i = 0; i < 5; ++i) {
            CIFileGroupEntry entry(group.get()->AddNewEntry(), false);
            entry.setFilePattern(Orvik::fromUtf8("/logs/e" + std::to_string(i) + ".log").c_str());
        }
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 600, 300}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 600, 300}));
        list.Init(group);
        // Set after Init, so line notices sent while the list is first filled are not counted.
        parent.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult& result) {
            if (msg == plat::WM_NOTIFY) {
                const auto* header = plat::UnpackPointer<const FileGroupLineChangedNotify>(lParam);
                // Other notifications come through WM_NOTIFY too and may be shorter structs, so
                // the reserved words are read only once the code has matched.
                if (header->header.code == kFileGroupLineChangedCode) {
                    ++lineNotices;
                    // Latches: one notice with a nonzero word keeps it false for the rest of the
                    // test.
                    zeroWords = zeroWords && header->reserved[0] == 0 && header->reserved[1] == 0;
                }
            }
            result = 0;
            return false;
        };
    }
    // Starts from an empty selection and adds line by line; the last argument, true, keeps the
    // lines already chosen, which is how {2, 4} ends as two selected lines.
    void Select(std::vector<int64_t> lines) {
        list.ClearSelection(false);
        for (const int64_t line : lines) list.SelectLine(line, 0, false, true);
    }
    bool Key(uint32_t key, bool shift = false, bool alt = false) {
        TreeListEvent event(TreeListEventKind::KeyDown);
        event.value = int32_t(key);
        event.shift = shift;
        event.alt = alt;
        return list.HandleListEvent(event);
    }
    // Ends the open editor with text, as the tree-list reports it.
    void EndEdit(int64_t line, int32_t column, const char16_t* text, bool tab = false, bool backTab = false) {
        // Only sends the event and needs no editor to be open. The column is an index into the
        // layout, not an id, so it must be within the layout's columns; the id is looked up from
        // it.
        TreeListEvent event;
        MakeTreeListTextEvent(event, TreeListEventKind::EditEnded, text, 0, line, column,
                              list.Layout().columns[size_t(column)].id);
        event.tabForward = tab;
        event.tabBackward = backTab;
        list.HandleListEvent(event);
    }
    std::vector<std::string> Patterns() const {
        std::vector<std::string> out;
        for (int64_t i = 0; i < list.Count(); ++i)
            out.push_back(Orvik::toUtf8(list.EntryAt(i).getFilePattern()));
        return out;
    }
    // Counts from the parent's creation and is not reset between steps, hence expectations such as
    // 1, 2, 3 within one test.
    size_t Updates() const { return parent.Count(MatchingFileListUpdateMessageId()); }

    // Members are destroyed in reverse order: the list goes first, then its parent window, then
    // the group it shows.
    CIFileGroup group;
    test::WindowRecorder parent;
    List list;
    int lineNotices = 0;
    bool zeroWords = true;
};

TEST_F(FileGroupEntryListTest, InsertAfterTheSelectionOpensThePrefixEditor) {
    Select({2, 3, 4});
    ASSERT_TRUE(Key(plat::VK_INSERT));
    EXPECT_EQ(list.Count(), 6);
    // The new entry goes after the last selected line, 4 + 1 = 5, and is the only line selected
    // afterwards.
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{5});
    int64_t line = -1;
    int32_t column = -1;
    ASSERT_TRUE(list.EditorOpen(line, column));
    EXPECT_EQ(line, 5);
    EXPECT_EQ(list.Layout().columns[size_t(column)].id, List::kPrefix);
    EXPECT_EQ(Updates(), 1u);
    // The number of line notices is left open; at least one must arrive, and none may carry a
    // nonzero reserved word.
    EXPECT_GT(lineNotices, 0);
    EXPECT_TRUE(zeroWords);
}

// Tab goes on to the next cell, Shift+Tab back; Tab out of "File pattern" lands on "Recursive",
// which toggles; each ended edit sends one update.
TEST_F(FileGroupEntryListTest, TabChainsAndTheRecursiveCell) {
    EndEdit(1, 0, u"[p]", true);
    EXPECT_EQ(std::u16string(list.EntryAt(1).getMergePrefix()), u"[p]");
    // Pending messages are run before the test asks which cell the Tab opened.
    plat::test::Drain();
    int64_t line = -1;
    int32_t column = -1;
    ASSERT_TRUE(list.EditorOpen(line, column));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(list.Layout().columns[size_t(column)].id, List::kPattern);
    EXPECT_EQ(Updates(), 1u);
    EndEdit(1, 1, u"/new/*.log", true);
    plat::test::Drain();
    EXPECT_EQ(std::u16string(list.EntryAt(1).getFilePattern()), u"/new/*.log");
    EXPECT_TRUE(list.EntryAt(1).getRecursive()) << "Tab onto Recursive toggles it";
    // One update from the first edit, one for the new pattern and one for the toggle: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(Updates(), 3u);
    // Shift+Tab out of "Start offset (days)" lands on "Recursive" too.
    EndEdit(1, 3, u"abc", false, true);
    plat::test::Drain();
    // The text has no number, so the offset is 0, yet the ended edit still counts as an update: 3
    // + 1, and 1 more for the toggle, makes the 5 below.
    EXPECT_EQ(list.EntryAt(1).getStartOffset(), 0);
    EXPECT_FALSE(list.EntryAt(1).getRecursive());
    EXPECT_EQ(Updates(), 5u);
}

TEST_F(FileGroupEntryListTest, OffsetTextsAsTable) {
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Leading space and a sign are accepted, text after the digits is ignored, no digits give 0,
    // and values outside 32 bits stop at the nearest limit.
    const Case cases[] = {
        {u"abc", 0}, {u" -3", -3}, {u"+7days", 7}, {u"99999999999", INT32_MAX}, {u"-99999999999", INT32_MIN},
        {u"", 0}};
    // The cases share one cell, so each starts from the value the last one left. The empty text
    // follows INT32_MIN, so its 0 shows that empty input writes zero and does not keep the old
    // offset.
    for (const Case& c : cases) {
        EndEdit(0, 4, c.text);
        EXPECT_EQ(list.EntryAt(0).getEndOffset(), c.expected) << Orvik::toUtf8(c.text);
    }
}

TEST_F(FileGroupEntryListTest, DeleteMoveAndDropEachSendOneUpdate) {
    Select({3, 4});
    Key(plat::VK_DELETE);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{2});
    EXPECT_EQ(Updates(), 1u);

    // Five again: Alt+Down with lines 2 and 4 moves line 2 to 3; the last one cannot move.
    for (int i = 3; i < 5; ++i) {
        CIFileGroupEntry entry(group.get()->AddNewEntry(), false);
        entry.setFilePattern(Orvik::fromUtf8("/logs/e" + std::to_string(i) + ".log").c_str());
    }
    // The two entries were added to the group behind the list's back, so the list is given the
    // group again. This sends no update: the total after the move below is 2, one for the delete
    // and one for the move.
    list.SetGroup(group);
    Select({2, 4});
    Key(plat::VK_DOWN, false, true);
    EXPECT_EQ(Patterns(), (std::vector<std::string>{"/logs/e0.log", "/logs/e1.log", "/logs/e3.log",
                                                    "/logs/e2.log", "/logs/e4.log"}));
    EXPECT_EQ(list.GetSelectedLines(), (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(Updates(), 2u);

    // A drop below the last line moves the dragged entry to the end.
    TreeListEvent start(TreeListEventKind::DragStart);
    start.line = 0;
    list.HandleListEvent(start);
    // A release with line -1 stands for a point on no line; the order becomes e1, e3, e2, e4, e0.
    TreeListEvent drop(TreeListEventKind::LeftUp);
    drop.line = -1;
    list.HandleListEvent(drop);
    EXPECT_EQ(Patterns().back(), "/logs/e0.log");
    EXPECT_EQ(Updates(), 3u);

    // Page Up near the top is line 0.
    Select({1});
    Key(plat::VK_PRIOR);
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{0});
}

// While an entry is dragged the pointer says whether the line under it is a place to drop; the
// shape is set when that changes, not on every move.
TEST_F(FileGroupEntryListTest, DragCursorsFollowThePlaceToDrop) {
    TreeListEvent hover(TreeListEventKind::MouseHover);
    hover.line = 2;
    EXPECT_FALSE(list.HandleListEvent(hover)) << "no drag yet";
    TreeListEvent start(TreeListEventKind::DragStart);
    start.line = 1;
    list.HandleListEvent(start);
    struct Step {
        int64_t line;
        plat::HCursor shown;
    };
    const Step steps[] = {{1, plat::kCursorListNoDrop},
                          {-1, plat::kCursorListNoDrop},
                          {3, plat::kCursorDropSwap},
                          {0, plat::kCursorDropSwap},
                          {1, plat::kCursorListNoDrop}};
    for (const Step& step : steps) {
        hover.line = step.line;
        EXPECT_TRUE(list.HandleListEvent(hover));
        EXPECT_EQ(plat::GetCursor(), step.shown) << step.line;
    }
    // Another line again: the drop shape comes back once, then the pointer is left alone.
    hover.line = 4;
    list.HandleListEvent(hover);
    plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
    hover.line = 0;
    list.HandleListEvent(hover);
    EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_ARROW));
    TreeListEvent drop(TreeListEventKind::LeftUp);
    // Releasing on the dragged line itself still ends the drag, so DragLine returns to -1.
    drop.line = 1;
    list.HandleListEvent(drop);
    EXPECT_EQ(list.DragLine(), -1);
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

class FileGroupListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        groups = CIFileGroups(GetConfigFactory()->CreateConfigObject(FileGroups::kTypeId), false);
        // One-letter names let Names() give the whole order as one short string.
        for (const char16_t* name : {u"a", u"b", u"c", u"d"}) {
            CIFileGroup group(groups.get()->AddNewGroup(), false);
            group.setName(name);
        }
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 400, 300}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 400, 300}));
        list.AddColumn(u"Defined groups", 250, 0, 0, -1, -1, 0);
        list.SetGroups(groups);
    }
    std::u16string Names() const {
        std::u16string out;
        for (int64_t i = 0; i < list.Count(); ++i) out += list.GroupAt(i).getName();
        return out;
    }
    CIFileGroups groups;
    test::WindowRecorder parent;
    CFileGroupList list;
};

// A drop of line 0 onto line 2 moves the group there and selects it; F2 with two lines selected
// opens no editor, with one it opens on the name; Ctrl+A selects every line.
TEST_F(FileGroupListTest, DropF2AndSelectAll) {
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{0});
    TreeListEvent start(TreeListEventKind::DragStart);
    start.line = 0;
    EXPECT_FALSE(list.HandleListEvent(start));
    TreeListEvent drop(TreeListEventKind::LeftUp);
    drop.line = 2;
    EXPECT_FALSE(list.HandleListEvent(drop));
    // Group a leaves the front and ends at index 2: abcd becomes bcad.
    EXPECT_EQ(Names(), u"bcad");
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{2});
    EXPECT_EQ(list.DragLine(), -1);

    TreeListEvent f2(TreeListEventKind::KeyDown);
    f2.value = int32_t(plat::VK_F2);
    list.SelectLine(3, 0, false, true);
    list.HandleListEvent(f2);
    int64_t line = -1;
    EXPECT_FALSE(list.EditorOpen(line));
    list.SelectLine(3, 0, false, true);
    list.HandleListEvent(f2);
    ASSERT_TRUE(list.EditorOpen(line));
    EXPECT_EQ(line, 2);

    TreeListEvent all(TreeListEventKind::KeyDown);
    all.value = 'A';
    all.ctrl = true;
    list.HandleListEvent(all);
    EXPECT_EQ(list.GetSelectedLines(), (std::vector<int64_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace vuna

namespace vuna {

// The session dialog's lists are the same templates over a session.
template class CFileGroupEntryList<CISession>;
// An explicit instantiation compiles the template's ordinary members for a session, so one that
// does not fit CISession breaks the build even if no test calls it.
template class CMatchingFileList<CISession>;

namespace {

TEST_F(FileGroupListTest, TheEntryListOverASession) {
    CISession session(GetConfigFactory()->CreateConfigObject(Session::kTypeId), false);
    for (int i = 0; i < 2; ++i) {
        CIFileGroupEntry entry(session.get()->AddNewEntry(), false);
        // The entries become (0, 0) and (1, 0). The second starts after it ends, which makes the
        // session's offsets invalid until that entry is removed.
        entry.setStartOffset(i);
        entry.setEndOffset(0);
    }
    EXPECT_FALSE(AreEntryOffsetsValid(session));
    CFileGroupEntryList<CISession> entries;
    ASSERT_TRUE(entries.Create(parent.GetHwnd(), {0, 0, 400, 200}));
    entries.Init(session);
    EXPECT_EQ(entries.Count(), 2);
    entries.SelectLine(1, 0, false, false);
    entries.RemoveSelected();
    EXPECT_EQ(session.get()->GetEntryCount(), 1u);
    EXPECT_TRUE(AreEntryOffsetsValid(session));
    // A session wrapper built without a config object has no entries to object to and counts as
    // valid.
    EXPECT_TRUE(AreEntryOffsetsValid(CISession()));
}

}  // namespace
}  // namespace vuna
