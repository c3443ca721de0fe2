/*
 * Checks line selection at two levels: the functions that search, merge and cut selection blocks,
 * run on bare data without a window, and then the single and block selection of real list controls
 * created inside a host window. The small list classes record the events they receive and the
 * lines whose cells are requested, so a test can see what was reported and what was painted. A
 * window test builds its list with Make, changes the selection, and then compares the selection
 * state, the event counts and the lines returned by Repainted. Painting still pending from the
 * setup has to be flushed first, or it would be counted with the change under test.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
using Blocks = std::vector<std::pair<int64_t, int64_t>>;
constexpr int32_t kRow = 20;

// Reads m_count entries only, so slots beyond the count play no part in a comparison. A MultiList
// can be passed directly, as it is itself usable as SelectionBlocks.
Blocks BlocksOf(const SelectionBlocks& blocks) {
    Blocks out;
    for (uint64_t i = 0; i < blocks.m_count; ++i)
        out.emplace_back(blocks.m_items[i].first, blocks.m_items[i].last);
    return out;
}

// Appends every pair at index m_count, exactly as given: nothing is sorted, joined or dropped,
// which lets the merge cases start from touching, overlapping or empty blocks. A failed assertion
// here leaves Fill only, and the calling test runs on.
void Fill(SelectionBlocks& blocks, const Blocks& from) {
    blocks.Clear();
    for (const auto& [first, last] : from) {
        const SelectionBlock b{first, last};
        ASSERT_NE(InsertArrayEntries(blocks, &b, blocks.m_count, 1), nullptr);
    }
}

// What both kinds of list keep of their events and paints.
template <class T>
class RecordingList : public CTreeListView<T> {
public:
    std::vector<Kind> events;
    // Filled by GetCellInfo in the derived lists. Being a set, it holds a line once however often
    // its cells are requested.
    std::set<int64_t> rendered;

    bool HandleListEvent(TreeListEvent& e) {
        events.push_back(e.kind);
        return true;
    }
    size_t Count(Kind kind) const { return size_t(std::count(events.begin(), events.end(), kind)); }
    void Forget() {
        events.clear();
        rendered.clear();
    }
    int64_t Top() const { return this->Layout().panes[0].topLine; }

    using TreeListControlCore::m_layout;
};

class SingleList : public RecordingList<SingleList>, public SingleSelect<SingleList> {
public:
    // The selected state is worked out from m_selectedLine at each request, so a line shows a new
    // selection only once it is painted again.
    bool GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
        rendered.insert(line);
        cell.selected = line == m_selectedLine;
        return true;
    }
    using SingleSelect::m_selectedLine;
};

class MultiList : public RecordingList<MultiList>, public FocusAndSelectionHandler<MultiList> {
public:
    bool GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
        rendered.insert(line);
        cell.selected = IsLineSelected(line);
        return true;
    }
    using FocusAndSelectionHandler::m_anchorLine;
    using FocusAndSelectionHandler::m_focusLine;
};

// A list that tells its parent itself, as the file list does, instead of raising FocusChanged.
class UpdatingList : public RecordingList<UpdatingList>, public FocusAndSelectionHandler<UpdatingList> {
public:
    int updates = 0;
    void NotifyListUpdated() { ++updates; }
    // Does not add to `rendered`, so Repainted would return an empty set for this list whatever
    // was painted.
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo&) { return true; }
};

class TreeListSelectionTest : public AppearanceWindowTest {
protected:
    // 300 x 190 with 20-pixel rows and header: 8 whole rows and a part of a ninth.
    template <class L>
    void Make(L& list, int64_t lines) {
        // The assertions return from Make, not from the test that called it.
        ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
        // Both heights must be set before UpdateLayout works out the rows: (190 - 20) / 20 gives 8
        // whole rows, the figure on which the expected top lines of the tests rest.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.AddColumn(u"Line", 200, 0, 0, -1, -1, 0);
        list.SetLineCount(lines);
        list.UpdateLayout(-1, false);
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
        ASSERT_EQ(list.Layout().panes[0].visibleLines, 8);
        // Drops what creation and the first paint recorded, so each test starts with no events and
        // no rendered lines.
        list.Forget();
    }
    // Returns the lines painted by this call alone: earlier records are cleared, then the pending
    // paint is carried out. Tests also call it and ignore the result, to flush painting before the
    // step they measure.
    template <class L>
    static std::set<int64_t> Repainted(L& list) {
        list.rendered.clear();
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
        return list.rendered;
    }
};

// Blocks ------------------------------------------------------------------------------------------

TEST(SelectionBlocksTest, ALineIsSelectedExactlyWhenABlockHoldsIt) {
    SelectionBlocks blocks;
    Fill(blocks, {{2, 4}, {8, 9}});
    // The search returns the index of the block, or m_count when no block holds the line, hence
    // the comparison with m_count rather than with a fixed value.
    for (const int64_t line : {2, 3, 4, 8, 9})
        EXPECT_LT(FindSelectionBlock(blocks, line), blocks.m_count) << line;
    // These lie before the first block, in the gap at both of its edges, and after the last block.
    for (const int64_t line :
         {int64_t(-1), int64_t(0), int64_t(1), int64_t(5), int64_t(7), int64_t(10), INT64_MAX})
        EXPECT_EQ(FindSelectionBlock(blocks, line), 2u) << line;
    EXPECT_EQ(FindSelectionBlock(blocks, 8), 1u);
    SelectionBlocks none;
    // With no blocks, "not found" is 0, the same number as the first index, so a caller has to
    // compare with m_count.
    EXPECT_EQ(FindSelectionBlock(none, 0), 0u);
}

TEST(SelectionBlocksTest, TheSearchAnswersAsAWalkFromTheFirstBlockDoes) {
    // The fixed seed gives the same blocks on every run, so a failing round can be repeated.
    std::mt19937_64 random(7);
    for (int round = 0; round < 50; ++round) {
        SelectionBlocks blocks;
        Blocks made;
        int64_t line = int64_t(random() % 3);
        // Gives 0 to 299 blocks, so an empty list can come up too.
        const int n = int(random() % 300);
        for (int i = 0; i < n; ++i) {
            const int64_t first = line + int64_t(random() % 4);
            const int64_t last = first + int64_t(random() % 3);
            made.emplace_back(first, last);
            // Leaves at least one unselected line between blocks, which keeps them sorted and
            // apart without a merge. After block 4..5, `line` is 7 and the next block starts
            // somewhere from 7 to 10.
            line = last + 2;
        }
        Fill(blocks, made);
        // Starts below zero and ends beyond the last block, so misses on both outer sides are
        // compared as well.
        for (int64_t l = -2; l <= line + 2; ++l) {
            // The walk: stop at the first block that starts after the line.
            bool walked = false;
            for (const auto& [first, last] : made) {
                if (first > l) break;
                if (l <= last) {
                    walked = true;
                    break;
                }
            }
            ASSERT_EQ(FindSelectionBlock(blocks, l) < blocks.m_count, walked)
                << "round " << round << " line " << l;
        }
    }
}

TEST(SelectionBlocksTest, MergingJoinsTouchingAndOverlappingBlocksAndDropsEmptyOnes) {
    struct Case {
        Blocks before;
        Blocks after;
    };
    // Blocks touch when one starts on the line after the other ends, as 2..4 and 5..7 do. A block
    // inside another must not shorten it: after 2..8 and 3..4 the end has to stay 8, or 9..9 would
    // not join. The pair -1, -1 stands for an empty block and does not keep its neighbours 2..3
    // and 4..5 apart.
    const Case cases[] = {
        {{{2, 4}, {5, 7}}, {{2, 7}}},           {{{2, 4}, {4, 6}}, {{2, 6}}},
        {{{2, 8}, {3, 4}}, {{2, 8}}},           {{{2, 8}, {3, 4}, {9, 9}}, {{2, 9}}},
        {{{2, 3}, {-1, -1}, {4, 5}}, {{2, 5}}}, {{{-1, -1}, {-1, -1}}, {}},
        {{{2, 3}, {5, 6}}, {{2, 3}, {5, 6}}},   {{{0, 0}, {1, 1}, {2, 2}, {4, 4}}, {{0, 2}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SelectionBlocks blocks;
        Fill(blocks, c.before);
        MergeSelectionBlocks(blocks);
        EXPECT_EQ(BlocksOf(blocks), c.after) << c.before.size();
        // What the merge gave back reads as zero again.
        for (uint64_t i = blocks.m_count; i < c.before.size(); ++i) {
            // The index is past m_count but below the number of blocks put in: when 2..4 and 5..7
            // become one block, slot 1 is checked.
            EXPECT_EQ(blocks.m_items[i].first, 0);
            EXPECT_EQ(blocks.m_items[i].last, 0);
        }
    }
}

TEST(SelectionBlocksTest, RemovingARangeCutsSplitsAndEmptiesTheBlocksItMeets) {
    struct Case {
        Blocks before;
        SelectionBlock range;
        Blocks after;
    };
    // Both ends of the range are removed too, so cutting 4..6 out of 2..9 leaves 2..3 and 7..9. A
    // range whose first line is greater than its last, such as 9..3, removes nothing.
    const Case cases[] = {
        {{{2, 9}}, {4, 6}, {{2, 3}, {7, 9}}},
        {{{2, 9}}, {2, 9}, {}},
        {{{2, 9}}, {0, 4}, {{5, 9}}},
        {{{2, 9}}, {6, 12}, {{2, 5}}},
        {{{2, 4}}, {2, 2}, {{3, 4}}},
        {{{2, 4}}, {4, 4}, {{2, 3}}},
        {{{2, 4}}, {5, 7}, {{2, 4}}},
        {{{2, 4}, {8, 9}, {12, 20}}, {3, 13}, {{2, 2}, {14, 20}}},
        {{{2, 4}, {8, 9}, {12, 20}}, {-1, 100}, {}},
        {{{2, 4}, {8, 9}}, {9, 3}, {{2, 4}, {8, 9}}},
    };
    for (const Case& c : cases) {
        SelectionBlocks blocks;
        Fill(blocks, c.before);
        RemoveSelectionRange(blocks, c.range);
        // The expected blocks describe the state after both steps; what the removal leaves before
        // the merge is not checked.
        MergeSelectionBlocks(blocks);
        EXPECT_EQ(BlocksOf(blocks), c.after) << c.range.first << ".." << c.range.last;
    }
}

TEST(SelectionBlocksTest, SelectedLinesAreEveryLineOfEveryBlockInOrder) {
    SelectionBlocks blocks;
    Fill(blocks, {{2, 4}, {8, 9}});
    EXPECT_EQ(SelectionBlockLines(blocks), (std::vector<int64_t>{2, 3, 4, 8, 9}));
    InsertSelectionBlock(blocks, {6, 6});
    EXPECT_EQ(BlocksOf(blocks), (Blocks{{2, 4}, {6, 6}, {8, 9}})) << "inserted in order";
}

TEST(SelectionBlocksTest, TheFileListMessageIsRegisteredOnce) {
    const plat::MsgId id = FileListUpdateMessageId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(FileListUpdateMessageId(), id);
    // Registering the same string again yields the same id, so this ties the function to that
    // exact message name.
    EXPECT_EQ(plat::RegisterWindowMessage(u"FileList::UpdateList"), id);
}

// Single selection --------------------------------------------------------------------------------

TEST_F(TreeListSelectionTest, ASingleSelectionIsClampedRepaintedScrolledAndReported) {
    struct Case {
        const char* name;
        int64_t lines;
        int64_t before;  // selected first; -1 none
        // Set after `before` has been selected, because selecting a line can scroll the pane.
        int64_t top;
        int64_t request;
        int64_t selected;
        // Compared only when the top line stays put. In the two cases that scroll, the empty set
        // is therefore not an expectation; in the others it means no line is painted.
        std::set<int64_t> repainted;
        size_t focusEvents;
        int64_t topAfter;
    };
    const Case cases[] = {
        {"past the end keeps the last line", 10, 9, 2, 12, 9, {9}, 1, 2},
        {"the line already selected", 10, 9, 2, 9, 9, {}, 0, 2},
        {"below zero selects the first", 10, 4, 0, -5, 0, {0, 4}, 1, 0},
        {"an empty list", 0, -1, 0, 3, -1, {}, 1, 0},
        {"below the pane: its last whole row", 100, 3, 0, 50, 50, {}, 1, 43},
        {"above the pane: its first row", 100, 70, 60, 10, 10, {}, 1, 10},
        {"inside the pane: no scroll", 100, 61, 60, 63, 63, {61, 63}, 1, 60},
    };
    for (const Case& c : cases) {
        SingleList list;
        Make(list, c.lines);
        if (c.before >= 0) list.SetSelectedLine(c.before);
        list.SetTopLine(c.top, -1);
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
        list.Forget();
        list.SetSelectedLine(c.request);
        // Taken before Repainted, so events raised while painting are not included.
        const size_t scrolls = list.Count(Kind::TopLineChanged);
        const std::set<int64_t> repainted = Repainted(list);
        EXPECT_EQ(list.m_selectedLine, c.selected) << c.name;
        EXPECT_EQ(list.Count(Kind::FocusChanged), c.focusEvents) << c.name;
        EXPECT_EQ(list.Top(), c.topAfter) << c.name;
        EXPECT_EQ(scrolls, c.topAfter != c.top ? 1u : 0u) << c.name;
        // A scroll repaints the pane anyway; otherwise only the two lines.
        if (c.topAfter == c.top) {
            EXPECT_EQ(repainted, c.repainted) << c.name;
        }
    }
    SingleList list;
    Make(list, 10);
    list.SelectIndex(4);
    EXPECT_EQ(list.m_selectedLine, 4) << "the suggestion popup's name for the same operation";
}

// Block selection ---------------------------------------------------------------------------------

struct Click {
    char how;  // 'p' plain, 's' Shift, 'c' Ctrl
    int64_t line;
};

TEST_F(TreeListSelectionTest, ClicksLeaveSortedMergedBlocks) {
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        Blocks blocks;
        // Every click moves the anchor, Shift clicks included, so focus and anchor normally end on
        // the same line. They differ when Ctrl removes the last selected line: the focus becomes
        // -1 and the anchor stays on the clicked line.
        int64_t focus;
        int64_t anchor;
        // One per click, and one more for a plain click that clears a selection.
        size_t reports;
    };
    const Case cases[] = {
        {"a plain click", {{'p', 3}}, {{3, 3}}, 3, 3, 1},
        {"a plain click replaces the selection", {{'p', 3}, {'s', 6}, {'p', 9}}, {{9, 9}}, 9, 9, 4},
        {"Shift from a selected anchor", {{'p', 3}, {'s', 6}}, {{3, 6}}, 6, 6, 2},
        {"Shift upwards", {{'p', 6}, {'s', 3}}, {{3, 6}}, 3, 3, 2},
        {"Ctrl adds, and n..m and m + 1..k merge", {{'p', 3}, {'c', 5}, {'c', 4}}, {{3, 5}}, 4, 4, 3},
        {"Ctrl keeps apart what does not touch", {{'p', 3}, {'c', 5}}, {{3, 3}, {5, 5}}, 5, 5, 2},
        {"Ctrl takes the last line away", {{'p', 3}, {'c', 3}}, {}, -1, 3, 2},
        {"Ctrl splits a block", {{'p', 3}, {'s', 9}, {'c', 6}}, {{3, 5}, {7, 9}}, 6, 6, 3},
        {"Shift from an anchor before an earlier block",
         {{'p', 20}, {'c', 30}, {'c', 5}, {'s', 25}},
         {{5, 25}, {30, 30}},
         25,
         25,
         4},
        {"Shift from an anchor after the blocks",
         {{'p', 5}, {'c', 30}, {'s', 10}},
         {{5, 5}, {10, 30}},
         10,
         10,
         3},
        {"Shift from an unselected anchor deselects",
         {{'p', 5}, {'s', 15}, {'c', 10}, {'s', 13}},
         {{5, 9}, {14, 15}},
         13,
         13,
         4},
        {"a click past the end takes the last line", {{'p', 500}}, {{99, 99}}, 99, 99, 1},
    };
    for (const Case& c : cases) {
        MultiList list;
        Make(list, 100);
        for (const Click& k : c.clicks) list.SelectLine(k.line, 0, k.how == 's', k.how == 'c');
        EXPECT_EQ(BlocksOf(list), c.blocks) << c.name;
        EXPECT_EQ(list.m_focusLine, c.focus) << c.name;
        EXPECT_EQ(list.m_anchorLine, c.anchor) << c.name;
        // Checks the gaps as well as the blocks, against the table rather than the list's own
        // blocks.
        for (int64_t line = 0; line < 100; ++line) {
            const bool inBlock = std::any_of(c.blocks.begin(), c.blocks.end(), [&](const auto& b) {
                return b.first <= line && line <= b.second;
            });
            ASSERT_EQ(list.IsLineSelected(line), inBlock) << c.name << " line " << line;
        }
        EXPECT_EQ(list.Count(Kind::FocusChanged), c.reports) << c.name;
    }
}

TEST_F(TreeListSelectionTest, TheFocusScrollsIntoTheActivePane) {
    MultiList list;
    Make(list, 1000);
    list.SelectLine(50, 0, false, false);
    EXPECT_EQ(list.Top(), 43) << "the last whole row";
    list.SelectLine(10, 0, false, false);
    EXPECT_EQ(list.Top(), 10) << "the first row";
    list.SelectLine(12, 0, false, true);
    EXPECT_EQ(list.Top(), 10);
    // An empty list selects nothing and tells nobody.
    MultiList empty;
    Make(empty, 0);
    // This differs from single selection, where a request on an empty list still raises
    // FocusChanged.
    empty.SelectLine(0, 0, false, false);
    EXPECT_EQ(empty.m_count, 0u);
    EXPECT_TRUE(empty.events.empty());
}

TEST_F(TreeListSelectionTest, BlocksGrowFrom128ByDoubling) {
    MultiList list;
    Make(list, 1000);
    list.SelectLine(0, 0, false, false);
    for (int64_t line = 2; line < 2 * 200; line += 2) list.SelectLine(line, 0, false, true);
    EXPECT_EQ(list.m_count, 200u);
    EXPECT_EQ(list.m_capacity, 256u);
    EXPECT_EQ(list.GetSelectedLines().size(), 200u);
    list.ClearSelection(true);
    // Clearing gives up the storage as well as the count.
    EXPECT_EQ(list.m_capacity, 0u);
    EXPECT_EQ(list.m_items, nullptr);
}

TEST_F(TreeListSelectionTest, ClearingRepaintsTheShownSelectedLinesOnlyAndReportsOnce) {
    constexpr int64_t kLines = 10000000;
    MultiList list;
    Make(list, kLines);
    // One block over the whole list, the view at its end.
    list.SelectLine(0, 0, false, false);
    list.SelectLine(kLines - 1, 0, true, false);
    ASSERT_EQ(BlocksOf(list), (Blocks{{0, kLines - 1}}));
    Repainted(list);
    list.Forget();
    list.ClearSelection(true);
    EXPECT_EQ(list.m_count, 0u);
    EXPECT_EQ(list.m_focusLine, -1);
    EXPECT_EQ(list.m_anchorLine, -1);
    EXPECT_EQ(list.Count(Kind::FocusChanged), 1u);
    const std::set<int64_t> shown = Repainted(list);
    // The view ends with the last line, so there is no partly shown ninth line to paint.
    EXPECT_EQ(shown.size(), 8u) << "the whole rows at the end";
    EXPECT_EQ(*shown.begin(), kLines - 8);

    // Again, with nothing selected: nothing happens.
    list.Forget();
    list.ClearSelection(true);
    EXPECT_TRUE(list.events.empty());
    EXPECT_TRUE(Repainted(list).empty());

    // A selection out of view is cleared without a repaint; without redraw none either.
    list.SelectLine(5, 0, false, false);
    list.SetTopLine(kLines, -1);
    Repainted(list);
    list.Forget();
    list.ClearSelection(true);
    EXPECT_TRUE(Repainted(list).empty());
    EXPECT_EQ(list.Count(Kind::FocusChanged), 1u);
    // This line is within the view, so the empty repaint below is due to the `false` argument and
    // not to the line being out of sight.
    list.SelectLine(kLines - 3, 0, false, false);
    Repainted(list);
    list.ClearSelection(false);
    EXPECT_TRUE(Repainted(list).empty());
}

TEST_F(TreeListSelectionTest, DeselectingRepaintsTheShownLinesThatWereSelected) {
    MultiList list;
    Make(list, 1000);
    list.SelectLine(0, 0, false, false);
    list.SelectLine(999, 0, true, false);
    list.SelectLine(2, 0, false, true);  // 0..1 and 3..999
    list.SetTopLine(0, -1);
    Repainted(list);
    list.DeselectRange({2, 500});
    EXPECT_EQ(BlocksOf(list), (Blocks{{0, 1}, {501, 999}}));
    // Not line 2, which was not selected, nor the lines below the pane.
    EXPECT_EQ(Repainted(list), (std::set<int64_t>{3, 4, 5, 6, 7, 8}));
}

TEST_F(TreeListSelectionTest, AListThatTellsItsParentHearsOfEveryChangeInsteadOfFocusChanged) {
    UpdatingList list;
    Make(list, 100);
    list.SelectLine(4, 0, false, false);
    list.SelectLine(8, 0, true, false);
    // One update for each SelectLine call; the clearing below adds one more.
    EXPECT_EQ(list.updates, 2);
    list.ClearSelection(true);
    EXPECT_EQ(list.updates, 3);
    EXPECT_EQ(list.Count(Kind::FocusChanged), 0u);
}

}  // namespace
}  // namespace vuna::test
