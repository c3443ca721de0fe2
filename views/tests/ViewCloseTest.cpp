#include <filesystem>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/FormatString.h"

namespace vuna::test {
namespace {

class ViewCloseTest : public ViewFixture {
protected:
    static constexpr int64_t kLines = 2000;

    void SetUp() override {
        ViewFixture::SetUp();
        path = WriteLines("close.log", kLines, NumberedLine);
        entry = NewEntry(path);
    }
    void Open() {
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
    }
    // A bookmark over the whole line, as the view sets them.
    void Mark(int64_t line) {
        VirtualLineFile* file = view->GetLineFile();
        const int64_t position = file->LineToPosition(line);
        file->AppendBookmark(position, line, file->LineToPosition(line + 1) - position);
    }
    // Line 0 comes from the entry; the others are set in the view.
    void AddBookmarks(int64_t count) {
        for (int64_t line = 1; line < count; ++line) Mark(line);
    }
    std::u16string BookmarkText(int64_t line) {
        VirtualLineFile* file = view->GetLineFile();
        const int64_t position = file->LineToPosition(line);
        return FormatString(u"%lld:%lld:%d", (long long)position, (long long)line,
                            int(file->LineToPosition(line + 1) - position));
    }
    void CloseAndKeepOpen() {
        view->OnLineFileEvents();
        view->OnFinalMessage();
    }

    std::string path;
    CIRecentFileSetting entry;
};

// What the close stores of the bookmarks: nothing without StoreBookmarks, else the first ones up
// to MaxStoredBookmarks in the file's order.
TEST_F(ViewCloseTest, BookmarksStoredAtCloseFollowTheSettings) {
    struct Case {
        bool store;
        int64_t bookmarks;
        uint64_t stored;
    };
    const Case cases[] = {{false, 20, 0}, {true, 20, 20}, {true, 1500, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.store << " " << c.bookmarks);
        Config().getRecentSettings().setStoreBookmarks(c.store);
        entry.clearBookmark();
        // The bookmark of line 0, as an earlier close stored it.
        entry.addBookmark(FormatString(u"0:0:%d", int(NumberedLine(0).size() + 1)).c_str(), true);
        Open();
        AddBookmarks(c.bookmarks);
        const std::u16string first = BookmarkText(0);
        const std::u16string last = BookmarkText(std::max<int64_t>(int64_t(c.stored) - 1, 0));
        CloseAndKeepOpen();
        ASSERT_EQ(entry.getBookmarkCount(), c.stored);
        if (c.stored > 0) {
            EXPECT_EQ(std::u16string(entry.getBookmarkAt(0)), first);
            EXPECT_EQ(std::u16string(entry.getBookmarkAt(c.stored - 1)), last);
        }
        CloseView();
    }
}

TEST_F(ViewCloseTest, CurrentLineScrolledOutStoresNoRow) {
    Open();
    view->SetCurrentLine(5, false, false, false);
    view->SetTopLine(1000, 0);
    CloseAndKeepOpen();
    EXPECT_EQ(entry.getCurrentLineOffset(), -1);
    EXPECT_EQ(std::u16string(entry.getCurrentLine()),
              FormatString(u"%lld:5", (long long)std::stoll(Shell("head -5 '" + path + "' | wc -c"))));
}

// Reopening shows the current line in the same row with the bookmarks; a file truncated meanwhile
// loses what lies past its end and shows its last line as the current one.
TEST_F(ViewCloseTest, ReopenRestoresAndTruncationClamps) {
    Config().getRecentSettings().setStoreBookmarks(true);
    Open();
    view->SetTopLine(1200, 0);
    view->SetCurrentLine(1210, false, false, false);
    const std::vector<int64_t> marked = {3, 150, 1500, 1999};
    for (const int64_t line : marked) Mark(line);
    CloseAndKeepOpen();
    EXPECT_EQ(entry.getCurrentLineOffset(), 10);
    CloseView();

    Open();
    EXPECT_EQ(view->GetFocusLine(), 1210);
    EXPECT_EQ(view->GetLayout().panes[0].topLine, 1200);
    EXPECT_EQ(view->BookmarkMarkLines(), marked);
    EXPECT_NE(view->GetPositionText().find(u"Line 1.211, Offset "), std::u16string::npos);
    CloseAndKeepOpen();
    CloseView();

    // The log was rotated: only its first 100 lines are left.
    std::filesystem::resize_file(path, std::stoull(Shell("head -100 '" + path + "' | wc -c")));
    Open();
    EXPECT_EQ(view->GetLineCount(), 100);
    EXPECT_EQ(view->GetFocusLine(), 99);
    EXPECT_EQ(view->BookmarkMarkLines(), std::vector<int64_t>{3});
    const std::u16string kept = BookmarkText(3);
    CloseAndKeepOpen();
    ASSERT_EQ(entry.getBookmarkCount(), 1u);
    EXPECT_EQ(std::u16string(entry.getBookmarkAt(0)), kept);
}

// Stored texts that are not decimal numbers are passed over; the entry keeps them until the close.
TEST_F(ViewCloseTest, MalformedStoredPositionsAreSkipped) {
    for (const char16_t* text : {u"12:x", u"-5:3", u"7", u":"}) {
        SCOPED_TRACE(Orvik::toUtf8(text));
        entry.setCurrentLine(text);
        entry.clearBookmark();
        entry.addBookmark(text, true);
        entry.addBookmark(u"1:2:x", true);
        Open();
        EXPECT_TRUE(view->BookmarkMarkLines().empty());
        EXPECT_EQ(std::u16string(entry.getCurrentLine()), text);
        EXPECT_EQ(entry.getBookmarkCount(), 2u);
        CloseView();
    }
}

TEST_F(ViewCloseTest, DeleteOnCloseAsksTheMainFrame) {
    struct Case {
        plat::LResult answer;
        bool deleted;
    };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.answer);
        path = WriteLines("delete.log", 10, NumberedLine);
        entry = NewEntry(path);
        frame.received.clear();
        frame.moveDeleteAnswer = c.answer;
        Open();
        view->SetDeleteOnClose(true);
        CloseAndKeepOpen();
        EXPECT_EQ(frame.Count(u"CMainFrame::MoveDeleteFlag"), 1u);
        EXPECT_EQ(std::filesystem::exists(path), !c.deleted);
        EXPECT_EQ(frame.Count(u"CMainFrame::CloseDelete"), c.deleted ? 1u : 0u);
        if (c.deleted) {
            for (const RecordingFrame::Received& r : frame.received) {
                if (r.name == u"CMainFrame::CloseDelete") {
                    EXPECT_EQ(Orvik::toUtf8(r.text), path);
                    EXPECT_EQ(plat::Hwnd::FromValue(uint64_t(r.lParam)), view->GetHwnd());
                }
            }
        }
        CloseView();
    }
}

}  // namespace
}  // namespace vuna::test
