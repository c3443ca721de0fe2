/*
 * Checks how a file view selects, bookmarks and copies lines, on files each test writes for
 * itself. A test opens a view, waits for indexing, and then drives it by command id, window
 * message or direct call. The outcome is read back from the line file's ranges, bookmarks and
 * focus line, from the view's layout and paint log, or from the clipboard. Selection, bookmarks
 * and focus carry over from step to step within a test, so the order of the calls is part of what
 * is checked. Line indexes are zero-based, while the numbers in the generated text start at one.
 */
#include <fstream>
#include <set>

#include "ViewFixture.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "platform/shell/ClipboardService.h"
#include "platform/drawing/Painting.h"
#include "views/ViewCommands.h"

namespace vuna::test {
namespace {

using Lines = std::vector<std::pair<int64_t, int64_t>>;

class ViewSelectionTest : public ViewFixture {
protected:
    // The clipboard service goes in after the base fixture is up and comes out before it is torn
    // down, so it lives strictly inside the fixture's lifetime.
    void SetUp() override {
        ViewFixture::SetUp();
        plat::ClipboardService::Install();
    }
    void TearDown() override {
        plat::ClipboardService::Uninstall();
        ViewFixture::TearDown();
    }

    // Stands in for the dialog that asks for lines before and after a match. The call count shows
    // that a command really asked, and an empty answer plays the cancelled dialog.
    std::optional<std::pair<uint32_t, uint32_t>> AskContextLines() override {
        ++contextAsked;
        return contextAnswer;
    }

    // Returns once indexing is done, so callers can use line numbers at once. The check is EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    VirtualLineFile& Open(int64_t lines, const std::function<std::string(int64_t)>& text = NumberedLine) {
        OpenView(WriteLines("sel.log", lines, text), NewEntry((Dir() / "sel.log").string()));
        EXPECT_TRUE(PumpUntilIndexed());
        return *view->GetLineFile();
    }
    // Flattens the selection to pairs that compare directly with literals. Both ends are
    // inclusive: all of a 20-line file is {0, 19}.
    static Lines RangesOf(VirtualLineFile& file) {
        Lines out;
        for (const LineRange& r : file.CopySelectionRanges(true)) out.emplace_back(r.start.line, r.end.line);
        return out;
    }
    std::u16string Clipboard() {
        return Orvik::ClipboardHelper::getClipboardData(uint64_t(view->GetHwnd().ToLParam()));
    }
    // Goes through the command table, so a test covers the id's mapping as well as the action
    // behind it.
    bool Run(int32_t id) { return RunViewCommand(*view, id); }

    int contextAsked = 0;
    // Empty until a test sets it, which means cancelled by default.
    std::optional<std::pair<uint32_t, uint32_t>> contextAnswer;
};

TEST_F(ViewSelectionTest, SelectAllInvertAndRestoreThroughTheCommandTable) {
    VirtualLineFile& file = Open(20);
    struct Step {
        int32_t command;
        Lines expected;
    };
    // Each step starts from the selection the previous one left, so the rows cannot be reordered.
    // The last one brings back {0, 19}, which the invert just before it had emptied.
    const Step steps[] = {
        {32839, {{0, 19}}},  // invert with nothing selected selects all
        {32838, {}},         // clear
        {32842, {{0, 19}}},  // select all
        {32839, {}},         // invert: nothing
        {32845, {{0, 19}}},  // restore previous brings all back
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Run(s.command)) << s.command;
        EXPECT_EQ(RangesOf(file), s.expected) << "after command " << s.command;
    }
}

TEST_F(ViewSelectionTest, SelectAllOfTenMillionLinesIsOneRange) {
    VirtualLineFile& file = Open(10'000'000, [](int64_t) { return std::string("x"); });
    view->SelectAll();
    // Count is the number of ranges, not of lines: one entry covers all ten million.
    EXPECT_EQ(file.Selection().Count(), 1u);
    EXPECT_EQ(RangesOf(file), (Lines{{0, 9'999'999}}));
}

TEST_F(ViewSelectionTest, ClearTakesTheQuickHighlightFirstThenTheSelection) {
    VirtualLineFile& file = Open(10);
    view->SelectAll();
    view->SetQuickHighlightString(u"line");
    Run(32838);
    EXPECT_EQ(view->GetQuickHighlightString(), u"");
    EXPECT_EQ(RangesOf(file), (Lines{{0, 9}})) << "the first Escape only removes the text";
    Run(32838);
    EXPECT_EQ(RangesOf(file), Lines{});
}

TEST_F(ViewSelectionTest, MatchesWithContextMergeTouchingBlocks) {
    VirtualLineFile& file = Open(20);
    FindRegex(u"^line (1|5) ", 2);
    contextAnswer = std::make_pair(2u, 1u);
    Run(32879);
    EXPECT_EQ(contextAsked, 1);
    EXPECT_EQ(RangesOf(file), (Lines{{0, 5}})) << "matches at 0 and 4, two before and one after";
    Run(32878);
    EXPECT_EQ(RangesOf(file), (Lines{{0, 0}, {4, 4}}));
    contextAnswer.reset();
    Run(32879);
    EXPECT_EQ(RangesOf(file), (Lines{{0, 0}, {4, 4}})) << "a cancelled dialog changes nothing";
}

TEST_F(ViewSelectionTest, GotoSelectionEndMakesItTheLastVisibleRow) {
    VirtualLineFile& file = Open(200);
    const TreeListPane& pane = view->GetLayout().panes.at(0);
    const int64_t rows = pane.visibleLines;
    ASSERT_GT(rows, 3);
    const int64_t first = rows + 5;
    const int64_t last = rows + 9;
    file.SelectLines(first, last);
    Run(32841);
    EXPECT_EQ(file.GetFocusLine(), last);
    EXPECT_EQ(view->GetLayout().panes.at(0).topLine, last + 1 - rows);
    Run(32840);
    EXPECT_EQ(file.GetFocusLine(), first);
    EXPECT_EQ(view->GetLayout().panes.at(0).topLine, last + 1 - rows) << "visible already: nothing moves";
}

TEST_F(ViewSelectionTest, ShiftSelectRepaintsOnlyTheRowsWhoseSelectionChanged) {
    Open(100);
    view->ToggleLineSelection(2, false, false);
    view->ToggleLineSelection(4, true, false);  // 2..4
    // Paints the rows still pending from the first two selections before logging starts; otherwise
    // they would turn up in the log beside 5 and 6.
    plat::UpdateWindow(view->GetHwnd());
    view->SetCellLogging(true);
    view->ToggleLineSelection(6, true, false);  // adds 5..6
    plat::UpdateWindow(view->GetHwnd());
    std::set<int64_t> painted;
    for (const auto& [line, kind] : view->CellLog()) painted.insert(line);
    view->SetCellLogging(false);
    EXPECT_EQ(painted, (std::set<int64_t>{5, 6}));
    EXPECT_EQ(RangesOf(*view->GetLineFile()), (Lines{{2, 6}}));
}

TEST_F(ViewSelectionTest, BookmarksToggleAndWrapBothWays) {
    VirtualLineFile& file = Open(30);
    view->SetCurrentLine(7, false, false, false);
    Run(32811);
    Run(32811);
    EXPECT_TRUE(file.GetBookmarks().empty()) << "toggled twice";
    for (int64_t line : {3, 10, 20}) {
        view->SetCurrentLine(line, false, false, false);
        Run(32811);
    }
    struct Case {
        int64_t from;
        int32_t command;
        int64_t to;
    };
    // The bookmarks are 3, 10 and 20. A bookmark on the starting line does not count: next from 3
    // gives 10, previous from 3 wraps to 20. Starting between or beyond bookmarks works too, as 15
    // back to 10 and 25 on to 3 show.
    const Case cases[] = {
        {0, 32812, 3},  {3, 32812, 10}, {10, 32812, 20}, {20, 32812, 3},  {25, 32812, 3},
        {0, 32814, 20}, {3, 32814, 20}, {10, 32814, 3},  {15, 32814, 10}, {29, 32814, 20},
    };
    for (const Case& c : cases) {
        view->SetCurrentLine(c.from, false, false, false);
        Run(c.command);
        EXPECT_EQ(file.GetFocusLine(), c.to)
            << "from " << c.from << (c.command == 32812 ? " next" : " previous");
    }
    EXPECT_EQ(view->BookmarkMarkLines(), (std::vector<int64_t>{3, 10, 20}));
    Run(32815);
    EXPECT_TRUE(file.GetBookmarks().empty());
    EXPECT_TRUE(view->BookmarkMarkLines().empty());
}

// Lines of different lengths, LF ends and UTF-16: the next line's bookmark is never skipped.
TEST_F(ViewSelectionTest, NextBookmarkReachesTheVeryNextLine) {
    struct Encoding {
        const char* name;
        bool utf16;
    };
    for (const Encoding& e : {Encoding{"lf.log", false}, Encoding{"utf16.log", true}}) {
        const std::string path = (Dir() / e.name).string();
        {
            // The enclosing block closes the stream, and so flushes it, before the view opens the
            // file.
            std::ofstream out(path, std::ios::binary);
            const std::string lines[] = {"a", "bb", "c", "dddd", "e"};
            if (e.utf16) out.write("\xFF\xFE", 2);
            for (const std::string& l : lines) {
                for (char c : l + "\n") {
                    out.put(c);
                    // A zero byte after each ASCII character makes a little-endian UTF-16 unit,
                    // matching the byte order mark written first.
                    if (e.utf16) out.put('\0');
                }
            }
        }
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        VirtualLineFile& file = *view->GetLineFile();
        ASSERT_EQ(view->GetLineCount(), 5) << e.name;
        for (int64_t line : {1, 2}) {
            view->SetCurrentLine(line, false, false, false);
            view->ToggleBookmark();
        }
        view->SetCurrentLine(1, false, false, false);
        view->GoToNextBookmark();
        EXPECT_EQ(file.GetFocusLine(), 2) << e.name;
        view->GoToNextBookmark();
        EXPECT_EQ(file.GetFocusLine(), 1) << e.name << ": wraps to the first";
    }
}

TEST_F(ViewSelectionTest, FindMatchesMergeIntoBookmarksOncePerLine) {
    VirtualLineFile& file = Open(20);
    view->SetCurrentLine(4, false, false, false);
    view->ToggleBookmark();
    FindRegex(u"^line (5|8) ", 2);
    Run(32877);
    std::vector<int64_t> lines;
    for (const FindMatch& m : file.GetBookmarks()) lines.push_back(m.line);
    EXPECT_EQ(lines, (std::vector<int64_t>{4, 7}));
    EXPECT_EQ(view->BookmarkMarkLines(), lines);
}

TEST_F(ViewSelectionTest, CopyPrefersTheQuickHighlightThenSelectionThenCurrentLine) {
    VirtualLineFile& file = Open(10);
    view->SetCurrentLine(3, false, false, false);
    EXPECT_TRUE(view->CopySelection(false));
    EXPECT_EQ(Clipboard(), Orvik::fromUtf8(NumberedLine(3))) << "nothing selected: the current line";
    file.SelectLines(1, 2);
    EXPECT_EQ(plat::SendMessage(view->GetHwnd(), ClipboardCopyMessageId(), 0, 0), 1);
    EXPECT_EQ(Clipboard(), Orvik::fromUtf8(NumberedLine(1) + "\r\n" + NumberedLine(2)));
    view->SetQuickHighlightString(u"generated");
    plat::SendMessage(view->GetHwnd(), ClipboardCopyMessageId(), 1, 0);
    EXPECT_EQ(Clipboard(), Orvik::fromUtf8(NumberedLine(1) + "\r\n" + NumberedLine(2)) + u"\r\ngenerated")
        << "Copy (add) appends after a line break";
    view->SetQuickHighlightString(u"");
    EXPECT_EQ(plat::SendMessage(view->GetHwnd(), GlobalSnippetCopyMessageId(), 0, 0), 0);
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(ViewSelectionTest, CopyStopsAfterTheLineThatPassedTheLimit) {
    const std::string line(1000, 'q');
    VirtualLineFile& file = Open(22000, [&](int64_t) { return line; });
    view->SelectAll();
    EXPECT_FALSE(view->CopySelection(false));
    const size_t limit = VirtualLineFile::kMaxCopyUnits;
    // Each line adds 1000 characters and a line break before it: the first length above the limit.
    size_t expected = 1000;
    while (expected <= limit) expected += 1002;
    // The line that crosses the limit is kept whole, and a length equal to the limit does not stop
    // the copy. With a limit of 5000 the lengths would run 1000, 2002, 3004, 4006 and end at 5008.
    EXPECT_EQ(Clipboard().size(), expected);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(
        messageBoxes[0],
        u"Copy limit exceeded!: The current copy operation was stopped when exceeding the copy limit of 50 "
        u"MB.\n\nThe copied clipboard content is not complete!");
    (void)file;
}

}  // namespace
}  // namespace vuna::test
