// The open dialog's favourites-mode file pane, offscreen, over records made by the tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "dialogs/FileResultList.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;

Orvik::FileFind::Entry Record(const char16_t* folder, const char16_t* name, bool preselect = false,
                              uint64_t size = 10, uint64_t time = 1ULL << 40) {
    Orvik::FileFind::Entry e;
    e.folder = SingleStoredString(folder);
    e.name = SingleStoredString(name);
    e.flag = preselect;
    e.size = size;
    e.lastWriteTime = {uint32_t(time), uint32_t(time >> 32)};
    return e;
}

class FileResultListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        parent.handler = [this](plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult&) {
            if (msg == plat::WM_COMMAND) commands.push_back(int32_t(wParam));
            return msg == plat::WM_COMMAND || msg == plat::WM_NOTIFY;
        };
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 200}, u"", 0, 0, 1095));
        list.CreateColumns();
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& e : list.Entries()) paths.push_back(Orvik::toUtf8(FileResultList::FullPath(e)));
        return paths;
    }
    std::vector<std::string> Selected() const {
        std::vector<std::string> paths;
        for (const std::u16string& p : list.GetSelectedPaths()) paths.push_back(Orvik::toUtf8(p));
        return paths;
    }
    void Event(Kind kind, int64_t line, int32_t column = -1, bool ctrl = false) {
        TreeListEvent event(kind);
        event.line = line;
        event.column = column;
        event.ctrl = ctrl;
        list.HandleListEvent(event);
    }

    test::WindowRecorder parent;
    FileResultList list;
    std::vector<int32_t> commands;
};

// Local files that differ only in case are two files; an exact repeat is dropped; URLs are keyed
// exactly. The input order stays, and only flagged local files come selected.
TEST_F(FileResultListTest, FillKeepsDistinctFilesInInputOrder) {
    list.SetFiles({
        Record(u"/logs", u"b.log", true),
        Record(u"/logs", u"B.log"),
        Record(u"/logs", u"b.log"),
        Record(u"http://host/Dir", u"x.log", true),
        Record(u"http://host/dir", u"x.log"),
        Record(u"http://host/Dir", u"x.log"),
        Record(u"/logs", u"a.log", true),
    });
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/logs/b.log", "/logs/B.log", "http://host/Dir/x.log",
                                                 "http://host/dir/x.log", "/logs/a.log"}));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"/logs/b.log", "/logs/a.log"}));
    EXPECT_EQ(list.Layout().lineCount, 5);
    // A URL row: no date, the size unknown, its folder up to the last "/".
    EXPECT_EQ(list.CellText(2, 0), u"x.log");
    EXPECT_EQ(list.CellText(2, 1), u".log");
    EXPECT_EQ(list.CellText(2, 2), u"");
    EXPECT_EQ(list.CellText(2, 3), u"???");
    EXPECT_EQ(list.CellText(2, 4), u"http://host/Dir/");
    EXPECT_EQ(list.CellText(4, 3), u"10 bytes");
    EXPECT_EQ(list.CellText(4, 4), u"/logs");
    TreeListCellInfo cell;
    EXPECT_FALSE(list.GetCellInfo(5, 0, 0, cell));
    EXPECT_FALSE(list.GetCellInfo(0, 5, 5, cell));
    // A new fill drops the old selection.
    list.SetFiles({Record(u"/logs", u"c.log")});
    EXPECT_TRUE(list.GetSelectedPaths().empty());
}

// Location clicked from Name sorts by full path descending, then ascending, then by name again;
// the chosen files stay chosen.
TEST_F(FileResultListTest, LocationClicksKeepTheChosenFiles) {
    list.SetFiles({Record(u"/b", u"1.log"), Record(u"/a", u"2.log", true), Record(u"/c", u"0.log")});
    const struct {
        int32_t mode;
        std::vector<std::string> paths;
    } steps[] = {
        {5, {"/c/0.log", "/b/1.log", "/a/2.log"}},
        {-5, {"/a/2.log", "/b/1.log", "/c/0.log"}},
        {-1, {"/c/0.log", "/b/1.log", "/a/2.log"}},
    };
    for (const auto& s : steps) {
        Event(Kind::HeaderClick, -1, 4);
        EXPECT_EQ(list.GetSortMode(), s.mode);
        EXPECT_EQ(Paths(), s.paths);
        EXPECT_EQ(Selected(), (std::vector<std::string>{"/a/2.log"})) << s.mode;
    }
}

// A double click on an entry that is not selected leaves it alone selected and asks for OK.
TEST_F(FileResultListTest, DoubleClickChoosesTheFile) {
    list.SetFiles({Record(u"/a", u"1.log", true), Record(u"/a", u"2.log", true), Record(u"/a", u"3.log")});
    commands.clear();
    Event(Kind::DoubleClick, 2);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"/a/3.log"}));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), plat::IDOK);
}

}  // namespace
}  // namespace vuna
