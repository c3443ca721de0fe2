/*
 * Checks how a tree of docked frames comes out of the grid and tile arrangements and how it
 * changes when tabs are moved or dropped. One root frame lies over the host window and is filled
 * with panes lettered in the order they are made; Describe and Rows turn the resulting tree, or
 * its rows on screen, into short strings to compare. Moves go through MoveTab or through a drag
 * state filled by hand and given to DropTabs, so no mouse is involved. The root is reused from
 * case to case, so its tabs are detached, the tree collapsed and the letters cleared before it is
 * filled again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockFrame.h"
#include "platform/MessageQueue.h"

namespace vuna::test {
namespace {

class DockArrangeTest : public DockWindowTest {
protected:
    void SetUp() override {
        DockWindowTest::SetUp();
        ASSERT_TRUE(root.Create(host.GetHwnd(), {0, 0, kHostSize.cx, kHostSize.cy}, u"MainDockFrame",
                                DockFrame::kRootStyle));
    }
    // Windows named a, b, c, ...
    std::vector<plat::Hwnd> Windows(size_t n) {
        std::vector<plat::Hwnd> windows;
        for (size_t i = 0; i < n; ++i) {
            windows.push_back(NewPane(host.GetHwnd()));
            // The right side of an assignment is evaluated first since C++17, so size() is read
            // before operator[] adds the entry and the first window gets 'a' + 0. Letters run on
            // over several calls until names is cleared.
            names[windows.back().Value()] = char('a' + names.size());
        }
        return windows;
    }
    // The tree: V(first|second), H(first/second), [tabs].
    std::string Describe(const DockFrame& frame) {
        if (!frame.IsLeaf()) {
            // A split without a vertical splitter is read as a horizontal one.
            const bool vertical = frame.GetVerticalSplitter() != nullptr;
            return std::string(vertical ? "V(" : "H(") + Describe(*frame.GetFirstChild()) +
                   (vertical ? "|" : "/") + Describe(*frame.GetSecondChild()) + ")";
        }
        std::string text = "[";
        // A leaf without a strip prints as []. A dead window prints as '?', so a tab left behind
        // in a strip cannot pass under its old letter.
        if (const SimpleTabControl* strip = frame.GetStrip())
            for (const TabItem& tab : strip->GetTabs())
                text += plat::IsWindow(tab.window) ? names[tab.window.Value()] : '?';
        return text + "]";
    }
    // The views row by row, rows by their strips' top edge.
    std::vector<std::string> Rows() {
        // The map puts the rows in order from top to bottom, and the pairs sort by left edge
        // first, so the result does not depend on the order of CollectLeaves. Leaves share a row
        // only if their strips' top edges match to the pixel.
        std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> rows;
        for (DockFrame* leaf : root.CollectLeaves()) {
            const plat::Rect rect = plat::GetWindowRect(leaf->GetStrip()->GetHwnd());
            std::string tabs;
            for (const TabItem& tab : leaf->GetStrip()->GetTabs()) tabs += names[tab.window.Value()];
            rows[rect.top].emplace_back(rect.left, tabs);
        }
        std::vector<std::string> out;
        for (auto& [top, row] : rows) {
            std::sort(row.begin(), row.end());
            std::string text;
            for (const auto& [left, tabs] : row) text += tabs;
            out.push_back(text);
        }
        return out;
    }
    SimpleTabControl* StripOf(plat::Hwnd window) { return root.FindStripHoldingWindow(window); }

    DockFrame root;
    std::map<uint64_t, char> names;
};

// Views are spread evenly and the remainder goes to the first rows: 7 views in three rows are 2
// each with 1 left over, so 3, 2, 2; with 8 views 2 are left over, so 3, 3, 2.
TEST_F(DockArrangeTest, GridsFillRowsInListOrderWithTheLongerRowsFirst) {
    const struct {
        size_t views;
        std::vector<std::string> rows;
    } cases[] = {
        {1, {"a"}},
        {2, {"ab"}},
        {3, {"ab", "c"}},
        {5, {"abc", "de"}},
        {7, {"abc", "de", "fg"}},
        {8, {"abc", "def", "gh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.views);
        root.DetachAllTabs(host.GetHwnd());
        root.Collapse();
        ASSERT_TRUE(root.IsLeaf());
        names.clear();
        root.ArrangeViewsInGrid(Windows(c.views));
        // Rows reads window rectangles, so the layout has to be brought up to date first.
        root.UpdateLayout(true);
        EXPECT_EQ(Rows(), c.rows);
        // Rows would print views that share one leaf as tabs just like views side by side; the
        // leaf count tells the two apart.
        EXPECT_EQ(int32_t(root.CollectLeaves().size()), int32_t(c.views));
    }
}

// The first part gets the half rounded down: 5 views go 2 and 3, and those 3 go 1 and 2. The
// topmost bar stands at the first part's share of the views, 2 / 5 of 10000 = 4000.
TEST_F(DockArrangeTest, TilesHalveTheListAtTheFirstHalfsShare) {
    for (const bool stacked : {false, true}) {
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        root.DetachAllTabs(host.GetHwnd());
        root.Collapse();
        names.clear();
        root.ArrangeViews(Windows(5), stacked, true);
        EXPECT_EQ(Describe(root),
                  stacked ? "H(H([a]/[b])/H([c]/H([d]/[e])))" : "V(V([a]|[b])|V([c]|V([d]|[e])))");
        const int32_t proportional = stacked ? root.GetHorizontalSplitter()->GetProportionalPos()
                                             : root.GetVerticalSplitter()->GetProportionalPos();
        // The bar sits on a whole pixel of the sized root.
        EXPECT_NEAR(proportional, 4000, 25);
    }
    // One view is a tab of the frame, no split.
    root.DetachAllTabs(host.GetHwnd());
    root.Collapse();
    names.clear();
    root.ArrangeViews(Windows(1), false, true);
    EXPECT_EQ(Describe(root), "[a]");
}

class DockMoveTest : public DockArrangeTest {
protected:
    void SetUp() override {
        DockArrangeTest::SetUp();
        Build();
    }
    // [abc] | [de]
    void Build() {
        root.DetachAllTabs(host.GetHwnd());
        root.Collapse();
        names.clear();
        w = Windows(5);
        for (size_t i = 0; i < 3; ++i)
            root.InsertTab(w[i], std::u16string(1, char16_t('a' + i)), {}, -1, true);
        // The split moves [abc] into the first child and returns the empty second one, so d and e
        // are inserted through that frame and not through the root.
        DockFrame* right = root.Split(eDockRight, 0.5, w[0]);
        ASSERT_TRUE(right);
        for (size_t i = 3; i < 5; ++i)
            right->InsertTab(w[i], std::u16string(1, char16_t('a' + i)), {}, -1, true);
        root.UpdateLayout(true);
        ASSERT_EQ(Describe(root), "V([abc]|[de])");
    }
    plat::Hwnd StripWindow(plat::Hwnd tab) { return StripOf(tab)->GetHwnd(); }
    std::vector<plat::Hwnd> w;
};

TEST_F(DockMoveTest, MovesReorderSplitAndEmptyLeavesLeaveTheTree) {
    const struct {
        const char* name;
        int moved;
        int target;  // a tab of the target strip
        int32_t kind;
        // The tab's index once it has left its old place: a moved to 2 leaves [bc] and then makes
        // [bca]. With -1 it goes to the end.
        int32_t position;
        const char* tree;
    } cases[] = {
        {"reorder in its strip", 0, 1, eDockIntoStrip, 2, "V([bca]|[de])"},
        {"into another strip", 0, 3, eDockIntoStrip, 1, "V([bc]|[dae])"},
        {"to the other strip's end", 1, 4, eDockIntoStrip, -1, "V([ac]|[deb])"},
        {"split another leaf right", 2, 3, eDockRight, -1, "V([ab]|V([de]|[c]))"},
        {"split another leaf below", 0, 4, eDockBottom, -1, "V([bc]|H([de]/[a]))"},
        {"split its own leaf", 2, 0, eDockLeft, -1, "V(V([c]|[ab])|[de])"},
        {"kind 0 moves nothing", 0, 3, eDockNone, 0, "V([abc]|[de])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        root.MoveTab(w[size_t(c.moved)], StripWindow(w[size_t(c.target)]), c.kind, c.position);
        EXPECT_EQ(Describe(root), c.tree);
        // Nothing of the move may outlast it: the flag is off again and the root's redraw locks
        // are back at 0.
        EXPECT_FALSE(root.GetProgrammaticMove());
        EXPECT_EQ(GetRedrawLockCount(root.GetHwnd()), 0);
    }
}

TEST_F(DockMoveTest, AllTabsOfAStripMoveAndTheEmptiedLeafGoes) {
    // Every tab of the right strip into the left one, its leaf lifted out of the tree.
    DockFrame::DragState state;
    state.kind = eDockIntoStrip;
    state.sourceStrip = StripOf(w[3]);
    state.sourceLeaf = root.FindLeafOfStrip(state.sourceStrip->GetHwnd());
    // -1 takes the whole strip instead of one tab, so both d and e go.
    state.index = -1;
    state.targetLeaf = root.FindLeafOfStrip(StripWindow(w[0]));
    state.targetStrip = StripOf(w[0]);
    root.DropTabs(state);
    EXPECT_EQ(Describe(root), "[abcde]");
    EXPECT_TRUE(root.IsLeaf());

    // Without a the strip is [bcde], and index 3 there lies between d and e.
    root.MoveTab(w[0], StripWindow(w[0]), eDockIntoStrip, 3);
    EXPECT_EQ(Describe(root), "[bcdae]");

    // The only tab of a strip onto that strip, or beside itself, changes nothing.
    root.MoveTab(w[4], StripWindow(w[4]), eDockRight, -1);
    ASSERT_EQ(Describe(root), "V([bcda]|[e])");
    // Now e is alone in its leaf. Splitting that leaf for it, or putting it back at 0, could only
    // give the same tree again.
    root.MoveTab(w[4], StripWindow(w[4]), eDockBottom, -1);
    root.MoveTab(w[4], StripWindow(w[4]), eDockIntoStrip, 0);
    EXPECT_EQ(Describe(root), "V([bcda]|[e])");
}

TEST_F(DockMoveTest, ShiftDropSwapsWithTheTargetTab) {
    DockFrame::DragState state;
    state.kind = eDockIntoStrip;
    state.sourceStrip = StripOf(w[0]);
    state.sourceLeaf = root.FindLeafOfStrip(state.sourceStrip->GetHwnd());
    state.index = 0;
    state.targetLeaf = root.FindLeafOfStrip(StripWindow(w[4]));
    state.targetStrip = StripOf(w[4]);
    // Index 1 of [de] is e. The two tabs trade places, so e takes index 0 on the left and a index
    // 1 on the right.
    state.targetPosition = 1;
    state.swap = true;
    root.DropTabs(state);
    EXPECT_EQ(Describe(root), "V([ebc]|[da])");
}

TEST_F(DockMoveTest, AWindowThatDiedDuringTheDragIsSkippedAtTheDrop) {
    DockFrame::DragState state;
    state.kind = eDockRight;
    state.sourceStrip = StripOf(w[3]);
    state.sourceLeaf = root.FindLeafOfStrip(state.sourceStrip->GetHwnd());
    state.index = -1;
    state.targetLeaf = root.FindLeafOfStrip(StripWindow(w[0]));
    state.targetStrip = StripOf(w[0]);
    // A timer closes view d while its tab is dragged.
    plat::DestroyWindow(w[3]);
    root.DropTabs(state);
    EXPECT_EQ(Describe(root), "V([abc]|[e])");
    for (DockFrame* leaf : root.CollectLeaves())
        for (const TabItem& tab : leaf->GetStrip()->GetTabs()) EXPECT_TRUE(plat::IsWindow(tab.window));
}

}  // namespace
}  // namespace vuna::test
