/*
 * Drives the bars between docked panes with synthetic mouse and key messages and compares bar
 * positions and pane sizes before and after. The fixture supplies a root frame with one tab, and
 * each test splits it into the tree it needs. A drag is a press on the bar, moves that shift only
 * the ghost bar, and then a release or Enter to drop it or Escape to cancel. Messages are sent,
 * not posted, so each result can be read on the next line. Sizes are mostly compared with earlier
 * readings, so few checks depend on the exact width of the bar.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockFrame.h"
#include "platform/windows/Capture.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"

namespace vuna::test {
namespace {

// A root of 300 x 180 with leaves made by splitting; every leaf holds one tab.
class DockSplitterTest : public DockWindowTest {
protected:
    void SetUp() override {
        DockWindowTest::SetUp();
        ASSERT_TRUE(root.Create(host.GetHwnd(), {0, 0, 300, 180}, u"MainDockFrame", DockFrame::kRootStyle));
        root.InsertTab(NewPane(host.GetHwnd()), u"a", {}, -1, true);
    }
    void TearDown() override {
        // A test that stops at a failed assertion in mid-drag leaves the mouse captured; it is
        // released while the windows still exist.
        plat::ReleaseCapture();
        DockWindowTest::TearDown();
    }
    // Splits the leaf that holds the tab window and gives the new leaf a tab of its own.
    DockFrame* SplitLeaf(DockFrame& leaf, int32_t direction, double ratio = 0.5) {
        DockFrame* made = leaf.Split(direction, ratio);
        // A failed split gives null, which is passed on for the caller to assert.
        if (made) made->InsertTab(NewPane(host.GetHwnd()), u"n", {}, -1, true);
        return made;
    }
    // The point is in the splitter's client coordinates. The real cursor is placed first so that
    // it matches the message, and a button-up carries no MK_LBUTTON because the button is no
    // longer down by then.
    static void Mouse(plat::Hwnd splitter, plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(splitter, p));
        plat::SendMessage(splitter, msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(p));
    }
    static void Key(plat::Hwnd splitter, uint32_t vk) {
        plat::SendMessage(splitter, plat::WM_KEYDOWN, vk, 0);
    }
    static plat::Size SizeOf(const DockFrame* frame) {
        return plat::GetClientRect(frame->GetHwnd()).GetSize();
    }
    // Counts the inverting fills. Inverting the same area twice restores it, so an even count
    // means that each ghost bar drawn has been taken away again, and an odd one that a bar is
    // still on the screen.
    static size_t Inversions(const plat::DrawLog& log) {
        size_t n = 0;
        for (const plat::DrawRecord& r : log.OfKind(plat::DrawKind::PatBlt))
            n += r.flags == plat::PATINVERT ? 1 : 0;
        return n;
    }

    // Belongs to the derived fixture, so it is destroyed before the host and the panes, which are
    // members of the base.
    DockFrame root;
};

TEST_F(DockSplitterTest, TheGhostBarIsInvertedAndInvertedBackAndEscapePutsEverythingBack) {
    DockFrame* right = SplitLeaf(root, eDockRight);
    ASSERT_TRUE(right);
    CVerticalDockSplitter& s = *root.GetVerticalSplitter();
    const plat::Hwnd hwnd = s.GetHwnd();
    const int32_t start = s.GetSplitterPos();
    const plat::Size left = SizeOf(root.GetFirstChild());
    const plat::Size rightSize = SizeOf(right);
    plat::DrawLog log;
    plat::SetWindowDrawLog(hwnd, &log);

    // Presses one pixel inside the bar. That offset is kept during the drag, so moving the pointer
    // to start + 41 puts the bar at start + 40.
    Mouse(hwnd, plat::WM_LBUTTONDOWN, {start + 1, 50});
    ASSERT_EQ(plat::GetCapture(), hwnd);
    EXPECT_EQ(Inversions(log), 1u);
    Mouse(hwnd, plat::WM_MOUSEMOVE, {start + 41, 50});
    EXPECT_EQ(s.GetSplitterPos(), start + 40);
    // The panes keep their size while the ghost moves.
    EXPECT_EQ(SizeOf(right), rightSize);
    Key(hwnd, plat::VK_ESCAPE);
    EXPECT_FALSE(plat::GetCapture());
    // Still the log from the press on: the ghost's first drawing, its moves and its removal must
    // pair up.
    EXPECT_EQ(Inversions(log) % 2, 0u);
    EXPECT_FALSE(s.IsGhostBarShown());
    // During the drag the position had already gone to start + 40, so cancelling has to restore
    // the number as well as the picture.
    EXPECT_EQ(s.GetSplitterPos(), start);
    EXPECT_EQ(SizeOf(root.GetFirstChild()), left);
    EXPECT_EQ(SizeOf(right), rightSize);

    // A real drop moves both halves by the travel.
    Mouse(hwnd, plat::WM_LBUTTONDOWN, {start + 1, 50});
    Mouse(hwnd, plat::WM_MOUSEMOVE, {start + 21, 50});
    Mouse(hwnd, plat::WM_LBUTTONUP, {start + 21, 50});
    EXPECT_EQ(Inversions(log) % 2, 0u);
    EXPECT_EQ(s.GetSplitterPos(), start + 20);
    // What one half gains the other loses, since the bar keeps its width.
    EXPECT_EQ(SizeOf(root.GetFirstChild()).cx, left.cx + 20);
    EXPECT_EQ(SizeOf(right).cx, rightSize.cx - 20);

    // A double click on the bar: the default, the middle.
    plat::SendMessage(hwnd, plat::WM_LBUTTONDBLCLK, 0, plat::PackPoint({start + 21, 50}));
    // The bar itself is centred, not its left edge: a bar 4 wide in 300 would start at 148.
    EXPECT_EQ(s.GetSplitterPos(), (300 - s.GetBarWidth()) / 2);
    // The log is a local of this test, so the window has to let go of it before it goes out of
    // scope.
    plat::SetWindowDrawLog(hwnd, nullptr);
}

// An arrow key during a drag moves the pointer 10 pixels, but only across the split: Right and
// Left for panes side by side, Down for panes one above the other. Keys for the other direction
// leave pointer and bar where they are.
TEST_F(DockSplitterTest, ArrowKeysMoveThePointerAlongTheBarOnly) {
    struct Case {
        int32_t direction;
        uint32_t key;
        int32_t travel;
    };
    const Case cases[] = {
        {eDockRight, plat::VK_RIGHT, 10}, {eDockRight, plat::VK_LEFT, -10}, {eDockRight, plat::VK_DOWN, 0},
        {eDockBottom, plat::VK_DOWN, 10}, {eDockBottom, plat::VK_LEFT, 0},  {eDockBottom, plat::VK_RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " key " << c.key);
        // A new frame for each case, so that no case starts from a bar that an earlier one has
        // moved.
        DockFrame frame;
        ASSERT_TRUE(frame.Create(host.GetHwnd(), {0, 0, 300, 180}, u"", DockFrame::kRootStyle));
        frame.InsertTab(NewPane(host.GetHwnd()), u"a", {}, -1, true);
        ASSERT_TRUE(SplitLeaf(frame, c.direction));
        const bool vertical = c.direction == eDockRight;
        const plat::Hwnd hwnd =
            vertical ? frame.GetVerticalSplitter()->GetHwnd() : frame.GetHorizontalSplitter()->GetHwnd();
        const int32_t start = vertical ? frame.GetVerticalSplitter()->GetSplitterPos()
                                       : frame.GetHorizontalSplitter()->GetSplitterPos();
        // The press lies one pixel into the bar along the axis it moves on; the 50 is just a place
        // along its length.
        const plat::Point press = vertical ? plat::Point{start + 1, 50} : plat::Point{50, start + 1};
        Mouse(hwnd, plat::WM_LBUTTONDOWN, press);
        const plat::Point before = plat::GetCursorPos();
        Key(hwnd, c.key);
        const plat::Point after = plat::GetCursorPos();
        EXPECT_EQ(vertical ? after.x - before.x : after.y - before.y, c.travel);
        // The coordinate along the bar must not change for any key.
        EXPECT_EQ(vertical ? after.y : after.x, vertical ? before.y : before.x);
        // Enter drops the bar where the keys have brought it, so no button-up is needed.
        Key(hwnd, plat::VK_RETURN);
        const int32_t end = vertical ? frame.GetVerticalSplitter()->GetSplitterPos()
                                     : frame.GetHorizontalSplitter()->GetSplitterPos();
        EXPECT_EQ(end, start + c.travel);
    }
}

// Moving an outer bar must be absorbed by the leaves that touch it. Without a correction in the
// nested splitters, c would change its width too, though it lies behind b.
TEST_F(DockSplitterTest, InNestedFramesOnlyTheTwoLeavesBesideTheBarChange) {
    // a | (b | c): the outer bar between a and b.
    DockFrame* rest = SplitLeaf(root, eDockRight, 0.3);
    ASSERT_TRUE(rest);
    DockFrame* a = root.GetFirstChild();
    DockFrame* c = SplitLeaf(*rest, eDockRight, 0.5);
    ASSERT_TRUE(c);
    // Splitting rest made it a parent, so its old tab now lives in its first child. The same goes
    // for a and a1 below.
    DockFrame* b = rest->GetFirstChild();
    // and a split top/bottom: a1 over a2, both beside the bar.
    DockFrame* a2 = SplitLeaf(*a, eDockBottom);
    ASSERT_TRUE(a2);
    DockFrame* a1 = a->GetFirstChild();
    const plat::Size sa1 = SizeOf(a1), sa2 = SizeOf(a2), sb = SizeOf(b), sc = SizeOf(c);

    CVerticalDockSplitter& s = *root.GetVerticalSplitter();
    const int32_t start = s.GetSplitterPos();
    for (const int32_t travel : {25, -40}) {
        SCOPED_TRACE(testing::Message() << "travel " << travel);
        // Widths are read again on each pass because the travels add up, while heights and the
        // size of c are compared with the very first reading.
        const plat::Size ba1 = SizeOf(a1), ba2 = SizeOf(a2), bb = SizeOf(b);
        const int32_t from = s.GetSplitterPos();
        Mouse(s.GetHwnd(), plat::WM_LBUTTONDOWN, {from + 1, 50});
        Mouse(s.GetHwnd(), plat::WM_MOUSEMOVE, {from + 1 + travel, 50});
        Mouse(s.GetHwnd(), plat::WM_LBUTTONUP, {from + 1 + travel, 50});
        EXPECT_EQ(s.GetSplitterPos(), from + travel);
        EXPECT_EQ(SizeOf(a1).cx, ba1.cx + travel);
        EXPECT_EQ(SizeOf(a2).cx, ba2.cx + travel);
        EXPECT_EQ(SizeOf(b).cx, bb.cx - travel);
        // The leaf away from the bar keeps its width, and heights stay.
        EXPECT_EQ(SizeOf(c), sc);
        EXPECT_EQ(SizeOf(a1).cy, sa1.cy);
        EXPECT_EQ(SizeOf(a2).cy, sa2.cy);
        EXPECT_EQ(SizeOf(b).cy, sb.cy);
    }
    // 25 to the right and then 40 to the left leave the bar 15 left of where it began.
    EXPECT_EQ(s.GetSplitterPos(), start - 15);

    // Escape puts the bar back and leaves every pane as it was.
    const plat::Size ea1 = SizeOf(a1), ea2 = SizeOf(a2), eb = SizeOf(b), ec = SizeOf(c);
    const int32_t from = s.GetSplitterPos();
    Mouse(s.GetHwnd(), plat::WM_LBUTTONDOWN, {from + 1, 50});
    Mouse(s.GetHwnd(), plat::WM_MOUSEMOVE, {from + 31, 50});
    Key(s.GetHwnd(), plat::VK_ESCAPE);
    EXPECT_EQ(s.GetSplitterPos(), from);
    EXPECT_EQ(SizeOf(a1), ea1);
    EXPECT_EQ(SizeOf(a2), ea2);
    EXPECT_EQ(SizeOf(b), eb);
    EXPECT_EQ(SizeOf(c), ec);
}

// A partner splitter takes over the position only if it is as wide as the splitter that moves.
TEST_F(DockSplitterTest, APartnerOfAnotherWidthIsNeverMoved) {
    DockFrame* right = SplitLeaf(root, eDockRight);
    ASSERT_TRUE(right);
    CVerticalDockSplitter& s = *root.GetVerticalSplitter();
    // Two partners below the root: one as wide as the root's splitter, one narrower.
    for (const int32_t width : {300, 250}) {
        SCOPED_TRACE(testing::Message() << "partner width " << width);
        CVerticalDockSplitter partner;
        ASSERT_TRUE(partner.Create(host.GetHwnd(), {0, 0, width, 20}));
        partner.SetSplitterPanes(NewPane(partner.GetHwnd()), NewPane(partner.GetHwnd()));
        // 40 is well away from the root's bar near the middle, so a partner that followed cannot
        // be mistaken for one that stayed.
        partner.SetSplitterPos(40);
        s.SetSplitterPartner(partner.GetHwnd());
        s.SetSplitterPos(s.GetSplitterPos() + 7);
        EXPECT_EQ(partner.GetSplitterPos(), width == 300 ? s.GetSplitterPos() : 40);
        // The partner is destroyed at the end of this pass, so the root's splitter must drop its
        // handle first.
        s.SetSplitterPartner({});
    }
}

// The limit for a drag to the left comes from a2, the pane that touches the bar, not from the
// whole width of a. Once a2 is down to its minimum the bar stops, and a1 is never squeezed.
TEST_F(DockSplitterTest, ADragLeftStopsWhenTheFirstPanesRightmostColumnHasNoWidthLeft) {
    // (a1 | a2) | b
    DockFrame* b = SplitLeaf(root, eDockRight, 0.6);
    ASSERT_TRUE(b);
    DockFrame* a = root.GetFirstChild();
    DockFrame* a2 = SplitLeaf(*a, eDockRight, 0.5);
    ASSERT_TRUE(a2);
    DockFrame* a1 = a->GetFirstChild();
    const plat::Size sa1 = SizeOf(a1);
    // The inner splitter keeps its panes at their minimum width.
    const int32_t column = SizeOf(a2).cx - a->GetVerticalSplitter()->GetMinPaneSize();
    // Makes sure there is some travel before the stop, so that the check below means something.
    ASSERT_GT(column, 20);

    CVerticalDockSplitter& s = *root.GetVerticalSplitter();
    const int32_t start = s.GetSplitterPos();
    Mouse(s.GetHwnd(), plat::WM_LBUTTONDOWN, {start + 1, 50});
    // Asks for far more than is allowed, nearly the whole way to the left edge; the bar must stop
    // after column pixels.
    Mouse(s.GetHwnd(), plat::WM_MOUSEMOVE, {1, 50});
    EXPECT_EQ(s.GetSplitterPos(), start - column);
    Mouse(s.GetHwnd(), plat::WM_LBUTTONUP, {1, 50});
    EXPECT_EQ(SizeOf(a2).cx, a->GetVerticalSplitter()->GetMinPaneSize());
    EXPECT_EQ(SizeOf(a1), sa1);
    // b gets all that is left of the 300 after the bar's new position and the bar's own width.
    EXPECT_EQ(SizeOf(b).cx, 300 - s.GetBarWidth() - (start - column));

    // To the right only the whole second pane limits the bar (the splitter's own minimum aside).
    const int32_t from = s.GetSplitterPos();
    // The second drag starts where the first one ended, with a2 at its minimum, and shows that
    // this does not hinder the way back.
    Mouse(s.GetHwnd(), plat::WM_LBUTTONDOWN, {from + 1, 50});
    Mouse(s.GetHwnd(), plat::WM_MOUSEMOVE, {from + 1 + 60, 50});
    EXPECT_EQ(s.GetSplitterPos(), from + 60);
    Mouse(s.GetHwnd(), plat::WM_LBUTTONUP, {from + 61, 50});
}

// Asks frames how much size they have at a given edge. The answer depends on how the frame is
// split: an edge next to a pane that the splitter can shrink gives that pane's extent less the
// minimum, other edges give the frame's full extent.
TEST_F(DockSplitterTest, SizeMessagesFollowTheEdgeTable) {
    // a | (b over c)
    DockFrame* rest = SplitLeaf(root, eDockRight, 0.5);
    ASSERT_TRUE(rest);
    DockFrame* c = SplitLeaf(*rest, eDockBottom, 0.5);
    ASSERT_TRUE(c);
    // The edge travels in the WPARAM and the answer is the message result, in pixels.
    const auto ask = [](plat::Hwnd w, int32_t edge) {
        return int32_t(plat::SendMessage(w, DockDragSizeMessageId(), plat::WParam(edge)));
    };
    const plat::Size whole = SizeOf(&root);
    const plat::Size rs = SizeOf(rest);
    const plat::Size cs = SizeOf(c);
    const int32_t min = rest->GetHorizontalSplitter()->GetMinPaneSize();
    // A left/right split answers the right edge through its splitter (the second pane), the
    // others with its own extent.
    EXPECT_EQ(ask(root.GetHwnd(), eDockEdgeLeft), whole.cx);
    EXPECT_EQ(ask(root.GetHwnd(), eDockEdgeTop), whole.cy);
    // The minimum is taken from the root's own vertical splitter, as min above belongs to the
    // horizontal one inside rest.
    EXPECT_EQ(ask(root.GetHwnd(), eDockEdgeRight), rs.cx - root.GetVerticalSplitter()->GetMinPaneSize());
    EXPECT_EQ(ask(root.GetHwnd(), eDockEdgeBottom), whole.cy);
    // A top/bottom split asks its splitter for every edge.
    EXPECT_EQ(ask(rest->GetHwnd(), eDockEdgeLeft), rs.cx);
    // Top and bottom each look at the pane on that side. With panes 88 high and a minimum of 20,
    // each would answer 68.
    EXPECT_EQ(ask(rest->GetHwnd(), eDockEdgeTop), SizeOf(rest->GetFirstChild()).cy - min);
    EXPECT_EQ(ask(rest->GetHwnd(), eDockEdgeBottom), cs.cy - min);
    // 7 is none of the four edges used here, and such a value gets 0.
    EXPECT_EQ(ask(rest->GetHwnd(), 7), 0);
    // A leaf, which has no splitter, corrects nothing.
    EXPECT_EQ(plat::SendMessage(c->GetHwnd(), DockCorrectChildFrameSizeMessageId(), 0, 10), 0);
    EXPECT_EQ(SizeOf(c), cs);
}

}  // namespace
}  // namespace vuna::test
