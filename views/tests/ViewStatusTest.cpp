/*
 * Checks the small texts and states shown around a log's lines, from byte sizes and offset widths
 * to the status text, the tab image and the selection, together with the lookup of open files by
 * name and the table of view messages. Plain functions run through tables of boundary values. The
 * view tests write a log, open it through the fixture and then count the messages that the
 * recording frame and tab windows received. Frame counts run from the last clear of the record,
 * and the status text ages by advancing the test clock.
 */
#include <set>
#include <thread>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "views/FormatByteSize.h"
#include "views/OpenFileNameTable.h"

namespace vuna::test {
namespace {

// A unit is kept up to and including 1024 of it, so 1024 bytes still read "1024 B" and 1025 bytes
// become "1 kB". Bytes and kB show no decimals, MB one and GB two.
TEST(FormatByteSize, UnitsChangeOnePastEachPowerOfTwo) {
    struct Case {
        uint64_t bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"0 B"},
        {1024, u"1024 B"},
        {1025, u"1 kB"},
        {1048576, u"1024 kB"},
        {1048577, u"1.0 MB"},
        {uint64_t(1) << 30, u"1024.0 MB"},
        {(uint64_t(1) << 30) + 1, u"1.00 GB"},
        {uint64_t(10) << 30, u"10.00 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(OpenFileNameTable, SameNameInTwoFoldersKeepsBothUntilEachLeaves) {
    OpenFileNameTable table;
    table.Register(u"/logs/app1/server.log");
    table.Register(u"/logs/app2/server.log");
    // A second registration of the same path raises its count but does not list the path twice.
    table.Register(u"/logs/app2/server.log");
    EXPECT_EQ(table.PathsOf(u"server.log"),
              (std::vector<std::u16string>{u"/logs/app1/server.log", u"/logs/app2/server.log"}));
    table.Unregister(u"/logs/app1/server.log");
    EXPECT_EQ(table.PathsOf(u"server.log"), std::vector<std::u16string>{u"/logs/app2/server.log"});
    EXPECT_EQ(table.CountOf(u"/logs/app2/server.log"), 2);
    table.Unregister(u"/logs/app2/server.log");
    table.Unregister(u"/logs/app2/server.log");
    // The count of 2 is used up by the two calls before; one more for a path that is gone must
    // change nothing.
    table.Unregister(u"/logs/app2/server.log");
    EXPECT_TRUE(table.PathsOf(u"server.log").empty());
    // The name is compared as it is written.
    table.Register(u"/a/Server.log");
    EXPECT_TRUE(table.PathsOf(u"server.log").empty());
}

// The width follows the size itself, not the last offset: a file of 0x100 bytes ends at offset
// 0xFF and still gets 4 digits. The widths do not just double, as 0x10000 gives 5 and 0xFFFFFF
// gives 6.
TEST(HexOffsetDigits, FollowTheFileSize) {
    struct Case {
        uint64_t size;
        int32_t digits;
    };
    const Case cases[] = {{0, 2},
                          {0xFF, 2},
                          {0x100, 4},
                          {0xFFFF, 4},
                          {0x10000, 5},
                          {0xFFFFFF, 6},
                          {0x1000000, 8},
                          {0xFFFFFFFF, 8},
                          {0x100000000, 10},
                          {0xFFFFFFFFFFFF, 12},
                          {0x1000000000000, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(CLargeFileView::HexOffsetDigits(c.size), c.digits) << std::hex << c.size;
}

class ViewStatusTest : public ViewFixture {};

// The line-number column is as wide as the count has digits.
TEST_F(ViewStatusTest, LineNumbersArePaddedToTheDigitsOfTheCount) {
    struct Case {
        int64_t lines;
        const char16_t* first;
    };
    for (const Case c : {Case{9, u"1"}, Case{10, u" 1"}, Case{1000, u"   1"}}) {
        const std::string path = WriteLines("digits.log", c.lines, NumberedLine);
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        EXPECT_EQ(view->GetCellTexts(0).at(1), c.first) << c.lines;
        // The next pass writes digits.log anew, so the view on it has to be closed first.
        CloseView();
    }
}

// A temporary text is sent once per change and cleared 5 s after its last change.
TEST_F(ViewStatusTest, TemporaryStatusTextClearsAfterFiveSeconds) {
    const std::string path = WriteLines("status.log", 10, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    // Six seconds outlast the 5 s limit, so a text left from opening the file is gone before the
    // counting starts.
    plat::test::Clock().Advance(6000);
    frame.received.clear();
    view->SetTemporaryStatusText(u"P:50:Index: 50%");
    view->SetTemporaryStatusText(u"P:50:Index: 50%");
    EXPECT_EQ(frame.Count(u"CMainFrame::CheckStatusBar"), 1u);
    plat::test::Clock().Advance(4000);
    EXPECT_EQ(view->GetTemporaryStatusText(), u"P:50:Index: 50%");
    // Now 5100 ms have passed since the text was set. Clearing it is a change too, hence the
    // second message below.
    plat::test::Clock().Advance(1100);
    EXPECT_EQ(view->GetTemporaryStatusText(), u"");
    EXPECT_EQ(frame.Count(u"CMainFrame::CheckStatusBar"), 2u);
}

// The tab image of slot 0 goes to the tab strip once per change.
TEST_F(ViewStatusTest, TabImageIsSentOnlyWhenItChanges) {
    const std::string path = WriteLines("tab.log", 10, NumberedLine);
    OpenView(path, NewEntry(path));
    EXPECT_EQ(tabs.Count(u"SimpleTabControl::SetImage"), 1u);
    // Opening has already sent this image, so setting it again must stay silent.
    view->SetTabImage(CLargeFileView::kIconFileView);
    EXPECT_EQ(tabs.Count(u"SimpleTabControl::SetImage"), 1u);
    view->SetTabImage(CLargeFileView::kIconDeleted);
    ASSERT_EQ(tabs.Count(u"SimpleTabControl::SetImage"), 2u);
    EXPECT_EQ(plat::Hwnd::FromValue(uint64_t(tabs.received.back().lParam)), view->GetHwnd());
    EXPECT_EQ(tabs.received.back().wParam >> 16, 0u);
}

// Moving to the current line changes nothing, except that Ctrl still selects up to the anchor.
TEST_F(ViewStatusTest, CtrlOnTheCurrentLineStillSelects) {
    const std::string path = WriteLines("select.log", 100, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetCurrentLine(20, false, false, false);
    frame.received.clear();
    EXPECT_FALSE(view->SetCurrentLine(20, false, false, false));
    EXPECT_EQ(frame.Count(u"CMainFrame::UpdateLineDetails"), 0u);
    EXPECT_FALSE(view->GetLineFile()->IsLineSelected(20));
    view->SetCurrentLine(20, false, false, true);
    EXPECT_TRUE(view->GetLineFile()->IsLineSelected(20));
    EXPECT_TRUE(view->GetLineFile()->IsLineSelected(0));
    // A line past the end is clamped to the last one.
    EXPECT_TRUE(view->SetCurrentLine(5000, false, false, false));
    EXPECT_EQ(view->GetFocusLine(), 99);
    EXPECT_EQ(frame.Count(u"CMainFrame::UpdateLineDetails"), 1u);
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// Every name of the table has its own id, the same on every thread, and is found back by its id.
TEST(ViewMessages, NamesRegisterOnceWithDistinctIds) {
    std::vector<ViewMessageEntry> fromWorker;
    std::thread worker([&] { fromWorker = ViewMessageNames(); });
    const std::vector<ViewMessageEntry> here = ViewMessageNames();
    worker.join();
    // The loop reads both lists by the same index, so their sizes have to agree first.
    ASSERT_EQ(here.size(), fromWorker.size());
    std::set<plat::MsgId> ids;
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_EQ(here[i].id, fromWorker[i].id) << Orvik::toUtf8(std::u16string(here[i].name));
        EXPECT_EQ(here[i].id, plat::RegisterWindowMessage(here[i].name));
        EXPECT_EQ(NameOfViewMessage(here[i].id), here[i].name);
        ids.insert(here[i].id);
    }
    // The set drops duplicates, so equal sizes mean that no two names share an id.
    EXPECT_EQ(ids.size(), here.size());
    EXPECT_TRUE(NameOfViewMessage(plat::WM_PAINT).empty());
}

}  // namespace
}  // namespace vuna::test
