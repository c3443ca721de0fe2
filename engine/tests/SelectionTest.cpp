/*
 * Exercises what a user does with the lines of an open log: selecting, copying, bookmarking,
 * stepping through matches, collecting ids and exporting. Each test writes a small text to disk,
 * opens it through the fixture, which waits for the line information, and then compares line
 * ranges, texts or exported bytes. Most texts have lines of ten bytes, so a position is the line
 * number times ten. Searches run asynchronously and count only once their results are committed.
 * The last two tests change selection and bookmarks while other threads read them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testsupport/RecordingView.h"
#include "TestFolder.h"
#include "engine/internal/ExportSelection.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

using Lines = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Keeps only the first and last line of each range, both inclusive, so that a test can compare a
// set with a plain list.
Lines RangesOf(const LineRangeSet& set) {
    Lines out;
    for (const LineRange& r : set.Ranges()) out.emplace_back(r.start.line, r.end.line);
    return out;
}

// count lines of ten bytes: line n starts at 10 n and reads "line 000n".
std::string TenByteLines(std::int64_t count) {
    std::string text;
    char buffer[32];
    for (std::int64_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "line %04lld\n", static_cast<long long>(i));
        text += buffer;
    }
    return text;
}

}  // namespace

class SelectionTest : public TestFolder {
protected:
    // The file is closed and destroyed before the base class tears down its part. The check for
    // null is needed because a test may have released the file itself.
    void TearDown() override {
        if (m_file) m_file->Close();
        m_file.reset();
        TestFolder::TearDown();
    }
    // Returns with the line information committed, so a test can ask for lines and counts at once.
    // The reference is valid until m_file is reset or replaced. The wait is checked with
    // EXPECT_TRUE because an ASSERT cannot be used in a function that returns a value.
    VirtualLineFile& OpenText(const std::string& text) {
        WriteFile(Path("a.log"), text);
        m_file = std::make_unique<VirtualLineFile>(false, Path("a.log"), 65536, -1, false, false);
        m_file->Open(&m_view, false, {}, true, true);
        EXPECT_TRUE(m_view.WaitForLineInfo());
        m_file->CommitBlockUpdates();
        return *m_file;
    }
    // Finds the regular expression and commits its matches into slot 0.
    void Find(const char16_t* pattern) {
        // A failed ASSERT in here leaves only this helper, not the calling test, so callers that
        // depend on the matches check their number afterwards. The view is cleared before the find
        // starts, so that nothing recorded earlier can satisfy the wait.
        FindParameters request;
        FindExpression e;
        e.text = pattern;
        e.type = eFindExpression_Regex;
        e.matchCase = true;
        request.expressions.push_back(e);
        m_view.Clear();
        ASSERT_EQ(m_file->PrepareFind(request), 0);
        ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Find));
        m_file->CommitFindResults();
    }

    // Declared before m_file and therefore destroyed after it, since the file is opened with a
    // pointer to this view.
    RecordingView m_view;
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(SelectionTest, SelectLinesKeepsThePreviousSelectionForRestore) {
    VirtualLineFile& file = OpenText(TenByteLines(10));
    file.SelectLines(5, 5);
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{5, 5}}));
    EXPECT_TRUE(file.PreviousSelection().IsEmpty()) << "an empty selection is not kept";
    for (std::int64_t n = 0; n < 10; ++n) {
        EXPECT_EQ(file.IsLineSelected(n), n == 5) << n;
        EXPECT_EQ(file.GetLine(n)->selected, n == 5) << n;
    }
    file.SelectLines(8, 7);
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{5, 5}, {7, 8}}));
    EXPECT_EQ(RangesOf(file.PreviousSelection()), (Lines{{5, 5}}));
    // Restoring swaps the current and the previous selection, so a second call undoes the first.
    file.RestorePreviousSelection();
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{5, 5}}));
    EXPECT_EQ(RangesOf(file.PreviousSelection()), (Lines{{5, 5}, {7, 8}}));
    file.RestorePreviousSelection();
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{5, 5}, {7, 8}}));
}

TEST_F(SelectionTest, InvertSelection) {
    VirtualLineFile& file = OpenText(TenByteLines(10));
    file.InvertSelection();
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{0, 9}})) << "nothing selected: everything";
    file.ClearSelection();

    const struct {
        Lines selected;
        Lines inverted;
    } cases[] = {
        {{{3, 4}}, {{0, 2}, {5, 9}}},
        {{{0, 2}, {6, 9}}, {{3, 5}}},
        {{{0, 9}}, {}},
        {{{1, 1}, {3, 3}}, {{0, 0}, {2, 2}, {4, 9}}},
    };
    for (const auto& c : cases) {
        file.ClearSelection();
        for (const auto& [first, last] : c.selected) file.SelectLines(first, last);
        file.InvertSelection();
        EXPECT_EQ(RangesOf(file.Selection()), c.inverted);
        EXPECT_EQ(RangesOf(file.PreviousSelection()), c.selected) << "the old selection is the previous one";
        if (c.inverted.empty()) continue;
        file.InvertSelection();
        EXPECT_EQ(RangesOf(file.Selection()), c.selected) << "twice gives the first set again";
    }
}

TEST_F(SelectionTest, ADragIsCommittedWithItsMode) {
    VirtualLineFile& file = OpenText(TenByteLines(30));
    file.SelectLines(10, 20);
    file.SetTemporarySelection(12, 12, false, false);
    EXPECT_FALSE(file.IsLineSelected(12));
    EXPECT_FALSE(file.GetLine(12)->selected);
    file.CommitTemporarySelection();
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{10, 11}, {13, 20}}));
    EXPECT_FALSE(file.IsLineSelected(12));
}

TEST_F(SelectionTest, MillionsOfSelectedLinesAreOneRange) {
    std::string text;
    text.reserve(2 * 2000000);
    for (int i = 0; i < 2000000; ++i) text += "x\n";
    VirtualLineFile& file = OpenText(text);
    ASSERT_EQ(file.GetLineCount(), 2000000u);
    // One range has to cover all lines here: the count is that of ranges, not of lines.
    file.InvertSelection();
    ASSERT_EQ(file.Selection().Count(), 1u);
    file.SelectLines(1000000, 1000000);  // the range holding it is replaced
    // Brings back the full range that the single line replaced. Without this step the drag below
    // would have nothing to split into 0 to 999999 and 1000001 to 1999999.
    file.RestorePreviousSelection();
    file.SetTemporarySelection(1000000, 1000000, false, false);
    file.CommitTemporarySelection();
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{0, 999999}, {1000001, 1999999}}));
    EXPECT_TRUE(file.IsLineSelected(1999999));
    EXPECT_FALSE(file.IsLineSelected(1000000));
    EXPECT_TRUE(file.GetLine(999999)->selected);
}

TEST_F(SelectionTest, CopySelectionJoinsTheSelectedLines) {
    VirtualLineFile& file = OpenText(TenByteLines(10));
    std::u16string text;
    EXPECT_TRUE(file.CopySelection(text, false));
    EXPECT_EQ(text, u"") << "no selection and no focus line";
    file.SetFocusLine(6);
    EXPECT_TRUE(file.CopySelection(text, false));
    EXPECT_EQ(text, u"line 0006");
    text.clear();
    file.SelectLines(1, 2);
    file.SelectLines(8, 8);
    EXPECT_TRUE(file.CopySelection(text, false));
    // Lines are joined by CR LF although the file has bare line feeds, and no break follows the
    // last line.
    EXPECT_EQ(text, u"line 0001\r\nline 0002\r\nline 0008");
}

// The global snippet's text: header, the selected lines (or, without a selection, the fallback,
// also while there is a focus line) and footer, each after a line break.
TEST_F(SelectionTest, CopySelectionToClipboardFramesTheSelectedLines) {
    VirtualLineFile& file = OpenText(TenByteLines(10));
    file.SetFocusLine(6);
    const struct {
        Lines selected;
        std::u16string want;
    } cases[] = {
        {{}, u"head\r\nthe row as shown\r\nfoot"},
        {{{2, 2}}, u"head\r\nline 0002\r\nfoot"},
        {{{1, 2}, {8, 8}}, u"head\r\nline 0001\r\nline 0002\r\nline 0008\r\nfoot"},
    };
    for (const auto& c : cases) {
        file.ClearSelection();
        for (const auto& [first, last] : c.selected) file.SelectLines(first, last);
        // Puts other text on the clipboard first, so that a call which copied nothing cannot pass
        // on the result of the case before.
        Orvik::ClipboardHelper::copyString(u"earlier text");
        EXPECT_TRUE(file.CopySelectionToClipboard(u"head", u"foot", u"the row as shown"));
        EXPECT_EQ(Orvik::ClipboardHelper::getInternalData(), c.want);
    }
    Orvik::ClipboardHelper::clear();
}

TEST_F(SelectionTest, SelectLineClicksAndFocusOnTheSelectionsEnds) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    EXPECT_FALSE(file.FocusFirstSelected());
    EXPECT_FALSE(file.FocusLastSelected());
    EXPECT_EQ(file.GetFocusLine(), -1) << "no selection, no move";

    // The rows build on each other: every click starts from the selection and anchor the row
    // before left, and the previous column is that earlier selection. The two Shift clicks do not
    // set the anchor, so it stays at 3 and the range turns from 3 to 6 into 1 to 3.
    const struct {
        std::int64_t line;
        bool extend, setAnchor;
        Lines selection;
        Lines previous;
    } clicks[] = {
        {3, false, true, {{3, 3}}, {}},
        {6, true, false, {{3, 6}}, {{3, 3}}},   // Shift: from the anchor
        {1, true, false, {{1, 3}}, {{3, 6}}},   // the extension from the same anchor is replaced
        {-4, false, true, {{0, 0}}, {{1, 3}}},  // below 0: line 0
        {12, false, true, {{12, 12}}, {{0, 0}}},
        {15, true, false, {{12, 15}}, {{12, 12}}},
    };
    for (const auto& c : clicks) {
        file.SelectLine(c.line, c.extend, c.setAnchor);
        EXPECT_EQ(RangesOf(file.Selection()), c.selection) << c.line;
        EXPECT_EQ(RangesOf(file.PreviousSelection()), c.previous) << c.line;
    }
    // Adds a range ahead of 12 to 15, so first and last are told apart by line order and not by
    // the order of selecting: the last selected line is 15, the first is 2, at position 20.
    file.SelectLines(2, 4);
    EXPECT_TRUE(file.FocusLastSelected());
    EXPECT_EQ(file.GetFocusLine(), 15);
    EXPECT_TRUE(file.FocusFirstSelected());
    EXPECT_EQ(file.GetFocusLine(), 2);
    EXPECT_EQ(file.GetFocusPosition(), 20);
}

TEST_F(SelectionTest, ExtractFromCurrentLineGivesGroupOneOrAReason) {
    VirtualLineFile& file = OpenText("ERR-42 x\nWARN-7 y ERR-9\n\nno value\n");
    // Starts with a leftover text to show that the call empties the reason even when it has no
    // line to work on.
    std::u16string reason = u"stale";
    EXPECT_EQ(file.ExtractFromCurrentLine(u"(.)", &reason), u"") << "no focus line";
    EXPECT_EQ(reason, u"");
    const struct {
        std::int64_t line;
        const char16_t* expression;
        const char16_t* want;
        bool refused;  // a reason is given
    } cases[] = {
        {0, u"([A-Z]+)-(\\d+)", u"ERR", false},
        {1, u"([A-Z]+)-(\\d+)", u"WARN", false},
        {1, u"ERR-(\\d+)", u"9", false},
        {3, u"([A-Z]+)-(\\d+)", u"", false},  // no match
        {2, u"(.*)", u"", false},             // the line is empty
        {0, u"(y)?ERR", u"", false},          // group 1 took no part
        {0, u"[A-Z]+-\\d+", u"", true},       // no group: never the whole match
        {0, u"([A-Z]+", u"", true},           // does not compile
        {0, u"", u"", true},
    };
    for (const auto& c : cases) {
        file.SetFocusLine(c.line);
        reason = u"stale";
        EXPECT_EQ(file.ExtractFromCurrentLine(c.expression, &reason), c.want) << Orvik::toUtf8(c.expression);
        EXPECT_EQ(!reason.empty(), c.refused) << Orvik::toUtf8(c.expression) << ": " << Orvik::toUtf8(reason);
    }
    // The reason is optional, also for an expression that does not compile.
    EXPECT_EQ(file.ExtractFromCurrentLine(u"(", nullptr), u"");
}

namespace {

// Counts its living instances in an integer owned by the test, which must outlive every instance
// because the destructor writes to it.
struct CountedData : VirtualLineFileUserData {
    explicit CountedData(int& alive) : alive(alive) { ++alive; }
    ~CountedData() override { --alive; }
    int& alive;
};

}  // namespace

TEST_F(SelectionTest, UserDataIsKeptPerOwnerUntilTheFileGoes) {
    VirtualLineFile& file = OpenText(TenByteLines(2));
    int alive = 0;
    // The owners are told apart by address, not by value: both integers are 0, yet each has its
    // own entry.
    const int paneA = 0;
    const int paneB = 0;
    EXPECT_EQ(file.GetUserData(&paneA), nullptr);
    file.SetUserData(&paneA, std::make_shared<CountedData>(alive));
    auto b = std::make_shared<CountedData>(alive);
    file.SetUserData(&paneB, b);
    EXPECT_EQ(file.GetUserData(&paneB), b);
    EXPECT_NE(file.GetUserData(&paneA), nullptr);
    EXPECT_NE(file.GetUserData(&paneA), file.GetUserData(&paneB));
    // The count goes from 2 to 3 when the new object is made and back to 2 when the file lets go
    // of the one it held for this owner.
    file.SetUserData(&paneA, std::make_shared<CountedData>(alive));
    EXPECT_EQ(alive, 2) << "the replaced data went";
    file.SetUserData(&paneB, nullptr);
    EXPECT_EQ(file.GetUserData(&paneB), nullptr);
    EXPECT_EQ(alive, 2) << "the owner still holds its own copy";
    b.reset();
    EXPECT_EQ(alive, 1);
    // The file is destroyed inside the test, while the counter its remaining data refers to still
    // exists.
    m_file.reset();
    EXPECT_EQ(alive, 0) << "the file drops what it holds";
}

TEST_F(SelectionTest, CopySelectionStopsAfterTheLineThatPassesTheLimit) {
    const std::string line(100000, 'a');
    std::string text;
    for (int i = 0; i < 300; ++i) text += line + "\n";
    VirtualLineFile& file = OpenText(text);
    file.SelectLines(0, 299);
    std::u16string copied;
    // False reports that the copy is incomplete. After 209 lines there are 20,900,000 units of
    // text and 416 of line breaks, still under the limit, so one more line is taken; the other 90
    // are left out.
    EXPECT_FALSE(file.CopySelection(copied, false));
    // 210 lines pass 20,971,520 units; the 210th is written whole.
    EXPECT_EQ(copied.size(), 210u * 100000u + 209u * 2u);
    // The break sits exactly one line length before the end, which proves that the last line was
    // not cut.
    EXPECT_EQ(copied.substr(copied.size() - 100002, 2), u"\r\n");
}

TEST_F(SelectionTest, ThreadIdsComeFromTheSelectedLines) {
    VirtualLineFile& file = OpenText("[7] a\n[3] b\n[7] c\n[9] d\nno id\n");
    const std::u16string pattern = u"^\\[(\\d+)\\]";
    EXPECT_TRUE(file.CollectThreadIds(pattern).empty()) << "neither selection nor focus line";
    file.SetFocusLine(3);
    EXPECT_EQ(file.CollectThreadIds(pattern), (std::vector<std::u16string>{u"9"}));
    // With a selection the focus line no longer counts, so 9 is missing from the result. The ids
    // 7, 3 and 7 come out once each and in ascending order, and the line without an id adds
    // nothing.
    file.SelectLines(0, 2);
    file.SelectLines(4, 4);
    EXPECT_EQ(file.CollectThreadIds(pattern), (std::vector<std::u16string>{u"3", u"7"}));
    EXPECT_TRUE(file.CollectThreadIds(u"(").empty());
}

TEST_F(SelectionTest, SnippetRangesAndGoingBackToTheFile) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    EXPECT_FALSE(file.GoToSnippetOffset(0)) << "no ranges";
    file.AddSnippetLine(1);
    // The lines are given in descending order and still end up as one range.
    file.AddSnippetLines({5, 4});
    EXPECT_EQ(RangesOf(file.SnippetRanges()), (Lines{{1, 1}, {4, 5}})) << "adjacent lines merge";
    const struct {
        std::int64_t offset;
        bool found;
        std::int64_t line;
    } cases[] = {
        {0, true, 1},  {9, true, 1},  {10, true, 4},   {15, true, 4},
        {20, true, 5}, {29, true, 5}, {30, false, -1}, {-1, false, -1},
    };
    for (const auto& c : cases) {
        // Parks the focus on a line outside the snippet, so that a refused offset can be seen to
        // leave it alone.
        file.SetFocusLine(19);
        EXPECT_EQ(file.GoToSnippetOffset(c.offset), c.found) << c.offset;
        EXPECT_EQ(file.GetFocusLine(), c.found ? c.line : 19) << c.offset;
    }
}

TEST_F(SelectionTest, BookmarksBecomeSnippetRanges) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    file.AppendBookmark(30, 3, 0);
    file.AppendBookmark(70, 7, 0);
    file.AppendBookmark(80, 8, 10);
    ASSERT_EQ(file.GetBookmarks().size(), 3u);
    EXPECT_EQ(file.GetBookmarks()[0].length, 10) << "0 stands for the whole line";
    EXPECT_EQ(file.GetBookmarks()[0].column, 0);
    EXPECT_EQ(file.GetBookmarks()[0].expression, -1);
    file.AddBookmarksToSnippetRanges();
    EXPECT_EQ(RangesOf(file.SnippetRanges()), (Lines{{3, 3}, {7, 8}}));
    EXPECT_TRUE(file.GoToSnippetOffset(25));
    EXPECT_EQ(file.GetFocusLine(), 8);
}

TEST_F(SelectionTest, MatchNavigationWrapsAtTheEnds) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    file.SetFocusLine(5);
    EXPECT_EQ(file.FindAdjacentMatch(true).position, -1) << "no matches";
    EXPECT_EQ(file.FindAdjacentMatch(false).index, -1);
    Find(u"line 00(03|08|12)");
    ASSERT_EQ(file.GetFindMatchCount(), 3);
    const struct {
        std::int64_t focus;
        bool forward;
        std::int64_t line;
        std::int64_t index;
    } cases[] = {
        {0, true, 3, 0},    {3, true, 8, 1},   {8, true, 12, 2}, {12, true, 3, 0},  {19, true, 3, 0},
        {19, false, 12, 2}, {12, false, 8, 1}, {4, false, 3, 0}, {3, false, 12, 2}, {0, false, 12, 2},
    };
    for (const auto& c : cases) {
        file.SetFocusLine(c.focus);
        const MatchLocation at = file.FindAdjacentMatch(c.forward);
        EXPECT_EQ(at.line, c.line) << c.focus << (c.forward ? " forward" : " back");
        EXPECT_EQ(at.index, c.index) << c.focus;
        EXPECT_EQ(at.position, c.line * 10);
        EXPECT_EQ(at.reserved, -1);
    }
    const MatchLocation second = file.GetMatchPosition(1);
    EXPECT_EQ(second.position, 80);
    EXPECT_EQ(second.line, 8);
    // Three matches have the indexes 0 to 2; an index on either side gives -1 instead of wrapping.
    EXPECT_EQ(file.GetMatchPosition(3).position, -1);
    EXPECT_EQ(file.GetMatchPosition(-1).line, -1);
}

TEST_F(SelectionTest, FindMatchLinesWithContext) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    Find(u"line 00(01|05|07|18)");
    file.SelectLines(10, 10);
    file.SelectFindMatchLines(1, 2);
    EXPECT_EQ(RangesOf(file.Selection()), (Lines{{0, 9}, {17, 19}}));
    EXPECT_EQ(RangesOf(file.PreviousSelection()), (Lines{{10, 10}}));
}

TEST_F(SelectionTest, ClearingFindResultsKeepsTheCounts) {
    VirtualLineFile& file = OpenText(TenByteLines(20));
    file.SetFocusLine(0);
    Find(u"line 00(01|05)");
    ASSERT_EQ(file.GetFindMatchCount(), 2);
    const auto counts = file.GetFindCounts();
    EXPECT_EQ(counts.first + counts.second, 2);
    EXPECT_EQ(file.GetPerExpressionList().size(), 1u);
    // Removes the matches, and with them navigation and the line marks, while the counts taken
    // before stay readable.
    file.ClearFindResults();
    EXPECT_EQ(file.GetFindMatchCount(), 0);
    EXPECT_EQ(file.GetFindCounts(), counts);
    EXPECT_EQ(file.GetFindResultSlot(0)->percent, 0);
    EXPECT_EQ(file.GetFindResultSlot(0)->valid, 1);
    EXPECT_TRUE(file.GetFindResultSlot(0)->messages.empty());
    EXPECT_EQ(file.FindAdjacentMatch(true).line, -1);
    std::uint32_t flags = 99;
    file.GetLineText(1, &flags);
    EXPECT_EQ(flags & eLineMark_FindMatch, 0u);
}

TEST_F(SelectionTest, LineTextCarriesItsMarks) {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += i % 2 == 0 ? "[00:00:0" + std::to_string(i) + ".000] even\n" : "odd line\n";
    VirtualLineFile& file = OpenText(text);
    file.SetTimePatterns({u"[hh:mm:ss.lll]"});
    ASSERT_TRUE(file.HasTimePattern());
    Find(u"^odd");
    file.SetFocusLine(3);
    file.ToggleBookmark();
    file.SelectLines(2, 3);
    const struct {
        std::int64_t line;
        std::uint32_t flags;
    } cases[] = {
        {0, eLineMark_TimeStamp},
        {1, eLineMark_FindMatch},
        {2, eLineMark_TimeStamp | eLineMark_Selected},
        {3, eLineMark_Bookmark | eLineMark_FindMatch | eLineMark_Selected},
        {99, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t flags = 12345;
        const std::u16string shown = file.GetLineText(c.line, &flags);
        EXPECT_EQ(flags, c.flags) << c.line;
        EXPECT_EQ(shown.empty(), c.line == 99) << c.line;
    }
    EXPECT_EQ(file.GetLineText(1), u"odd line");
    std::uint32_t flags = 0;
    EXPECT_EQ(file.GetCurrentLineText(&flags), u"odd line");
    EXPECT_EQ(flags, eLineMark_Bookmark | eLineMark_FindMatch | eLineMark_Selected);
}

TEST_F(SelectionTest, MarkedLinesAndTheirIndexes) {
    VirtualLineFile& file = OpenText(TenByteLines(30));
    EXPECT_EQ(file.MarkedLineToIndex(0), -1);
    EXPECT_EQ(file.IndexToMarkedLine(0), -1);
    for (const auto& [first, last] : Lines{{2, 4}, {10, 10}, {20, 22}})
        file.Marks().AppendRange(
            {LineRangeSet::PointOfLine(file, first), LineRangeSet::PointOfLine(file, last), 0});
    // The ranges are appended directly to the set, so it is sorted and normalised before the
    // lookups below use it.
    file.Marks().SortRanges();
    file.Marks().Normalize();
    const std::vector<std::int64_t> marked = {2, 3, 4, 10, 20, 21, 22};
    for (std::size_t i = 0; i < marked.size(); ++i) {
        EXPECT_EQ(file.IndexToMarkedLine(static_cast<std::int64_t>(i)), marked[i]);
        EXPECT_EQ(file.MarkedLineToIndex(marked[i]), static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(file.IndexToMarkedLine(7), -1) << "the marked line count is past the last";
    EXPECT_EQ(file.IndexToMarkedLine(-1), -1);
    for (std::int64_t line : {0, 5, 11, 23}) EXPECT_EQ(file.MarkedLineToIndex(line), -1) << line;
}

TEST_F(SelectionTest, ExportWritesTheSelectedLinesIntoANewFile) {
    VirtualLineFile& file = OpenText(TenByteLines(10));
    std::atomic<std::uint16_t> progress{0};
    // An empty selection is no failure: the result is a valid object and a file of zero bytes.
    auto empty = ExportSelection(file, Path("empty.log"), &progress, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(ReadAll(Path("empty.log")), "");

    file.SelectLines(1, 2);
    file.SelectLines(7, 7);
    auto exported = ExportSelection(file, Path("out.log"), &progress, nullptr);
    ASSERT_TRUE(exported);
    EXPECT_EQ(ReadAll(Path("out.log")), "line 0001\nline 0002\nline 0007\n");
    EXPECT_LE(progress.load(), 100);
    EXPECT_GT(progress.load(), 50);
    // The exported file is opened here before its lines are counted. The line feed at its end does
    // not open a fourth line.
    exported->Open(nullptr, false, {}, false, true);
    EXPECT_EQ(exported->GetLineCount(), 3u);
    exported->Close();

    // A temporary target takes the source's extension.
    FileSystem::setTempFolder(u"");  // the private folder under this test's TMPDIR
    auto temporary = ExportSelection(file, "", nullptr, nullptr);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->GetPath().substr(temporary->GetPath().size() - 4), ".log");
    EXPECT_EQ(ReadAll(temporary->GetPath()), "line 0001\nline 0002\nline 0007\n");
    temporary.reset();
    FileSystem::setTempFolder(u"");

    // The flag is set before the export begins, and the result is null, just as for a target
    // folder that does not exist.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(ExportSelection(file, Path("canceled.log"), nullptr, &cancel));
    EXPECT_FALSE(Exists(Path("canceled.log"))) << "a cancelled export leaves no file";
    EXPECT_FALSE(ExportSelection(file, Path("no/such/folder/x.log"), nullptr, nullptr));
}

TEST_F(SelectionTest, ExportCopiesLargeRangesPieceByPiece) {
    // 20 MiB of lines: the selected range is larger than the copy window.
    std::string text;
    const std::string line = std::string(1023, 'z') + "\n";
    for (int i = 0; i < 20480; ++i) text += line;
    // Makes one place in otherwise identical lines recognisable, so that a piece written twice or
    // at the wrong offset shows up. The replacement has the same length as what it covers, so
    // every line keeps its 1024 bytes.
    text.replace(9 * 1024 * 1024, 5, "MIDDL");
    VirtualLineFile& file = OpenText(text);
    file.SelectLines(1, 20478);
    std::atomic<std::uint16_t> progress{0};
    auto exported = ExportSelection(file, Path("big.log"), &progress, nullptr);
    ASSERT_TRUE(exported);
    // Compared inside EXPECT_TRUE so that a failure does not print both texts of some 20 MB.
    EXPECT_TRUE(ReadAll(Path("big.log")) == text.substr(1024, 20478 * 1024));
    EXPECT_LE(progress.load(), 100);
}

TEST_F(SelectionTest, ExportOfAWideFileStartsWithItsMark) {
    std::u16string wide = u"\uFEFFone\ntwo\nthree\n";
    // The units are passed on as raw bytes, with an explicit length because every other byte of
    // this text is zero.
    VirtualLineFile& file =
        OpenText(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
    ASSERT_TRUE(file.IsWide());
    auto empty = ExportSelection(file, Path("w0.log"), nullptr, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(ReadAll(Path("w0.log")), std::string("\xFF\xFE"));
    // The selected line is not the first, so the mark in the export cannot have come along with
    // the copied bytes; it has to be written separately.
    file.SelectLines(1, 1);
    ASSERT_TRUE(ExportSelection(file, Path("w1.log"), nullptr, nullptr));
    const std::u16string two = u"two\n";
    EXPECT_EQ(
        ReadAll(Path("w1.log")),
        std::string("\xFF\xFE") + std::string(reinterpret_cast<const char*>(two.data()), two.size() * 2));
}

// Export and thread-id collection run on worker threads while the view's thread keeps changing
// the selection (growing it past its capacity, clearing it): they work on a copy, and what they
// write is always whole lines of the file.
TEST_F(SelectionTest, WorkersReadTheSelectionWhileTheViewChangesIt) {
    VirtualLineFile& file = OpenText(TenByteLines(2000));
    file.SelectLines(0, 0);
    std::atomic<bool> done{false};
    std::atomic<int> exports{0}, collections{0}, broken{0};
    std::thread exporter([&] {
        while (!done) {
            auto copy = ExportSelection(file, Path("export.log"), nullptr, nullptr);
            if (copy == nullptr) {
                ++broken;
                continue;
            }
            // Lets go of the exported file before its bytes are read and before the next round
            // writes to the same path.
            copy.reset();
            const std::string text = ReadAll(Path("export.log"));
            // An empty export is fine, since the selection may just have been cleared. Otherwise a
            // length that is no multiple of ten, or another beginning, means a torn line.
            if (text.size() % 10 != 0 || (!text.empty() && text.compare(0, 5, "line ") != 0)) ++broken;
            ++exports;
        }
    });
    std::thread collector([&] {
        while (!done) {
            // Every line of this file carries four digits, so an id of another length comes from a
            // line that was not read whole.
            for (const std::u16string& id : file.CollectThreadIds(u"line (\\d+)"))
                if (id.size() != 4) ++broken;
            ++collections;
        }
    });
    // Runs for at least 20 rounds and then until both workers have finished five passes. The limit
    // on rounds lets a stuck worker fail the checks at the end instead of keeping this loop going
    // for ever.
    for (int round = 0; round < 20 || exports < 5 || collections < 5; ++round) {
        // Every second line is taken, so no two ranges touch and the set grows to 500 of them
        // before it is cleared.
        for (std::int64_t line = 0; line < 1000; line += 2) file.SelectLines(line, line);
        file.ClearSelection();
        if (round > 2000) break;
    }
    done = true;
    // Both threads use the locals of this test by reference and have to end before it returns.
    exporter.join();
    collector.join();
    EXPECT_EQ(broken, 0);
    EXPECT_GE(exports, 5);
    EXPECT_GE(collections, 5);
}

// A worker reads lines with their marks while the UI thread sets and removes bookmarks: the list
// changes under the lock the readers take.
TEST_F(SelectionTest, BookmarksChangeWhileAnotherThreadReadsLines) {
    VirtualLineFile& file = OpenText(TenByteLines(50));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done.load())
            for (std::int64_t n = 0; n < 50; n += 7) {
                // Steps of seven reach even and odd lines in turn. A bookmark reported on an odd
                // line, or an empty text, counts as wrong.
                std::uint32_t flags = 0;
                if (file.GetLineText(n, &flags).empty() || ((flags & eLineMark_Bookmark) != 0 && n % 2 == 1))
                    ++wrong;
            }
    });
    for (int round = 0; round < 200; ++round) {
        // Walks over the 25 even lines. In 200 rounds each is toggled eight times, so bookmarks
        // are both set and removed under the reader.
        file.SetFocusLine((round * 2) % 50);
        file.ToggleBookmark();
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0) << "only even lines are ever bookmarked";
}
