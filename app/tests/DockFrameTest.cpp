/*
 * Checks a dock frame alone and as the root of a tree: the strip made with the first tab, the
 * layout after size changes, the messages passed to the parent window, splits, and the removal of
 * a child. Each test makes its own root under the host window, inserts panes as tabs and compares
 * window parents, places and visibility with what the frame reports. The host logs the messages
 * that reach it, which shows what the root passes on. Sent messages are in that log at once,
 * posted ones only after Drain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"

namespace vuna::test {
namespace {

// The fixture keeps no root of its own. Tests make it as a local variable, some of them anew for
// each case, so it ends before the host does.
class DockFrameTest : public DockWindowTest {
protected:
    // A root frame over the whole host, as the main frame makes its two.
    void MakeRoot(DockFrame& root) {
        ASSERT_TRUE(root.Create(host.GetHwnd(), {0, 0, kHostSize.cx, kHostSize.cy}, u"MainDockFrame",
                                DockFrame::kRootStyle));
    }
};

TEST_F(DockFrameTest, TheFirstTabMakesTheStripWithTheLeafsFlags) {
    for (const bool bottom : {false, true}) {
        SCOPED_TRACE(bottom ? "tabs at bottom" : "tabs at top");
        DockFrame root;
        MakeRoot(root);
        // Set while there is no strip yet; the strip takes the setting over when the first tab
        // makes it.
        root.SetTabsAtBottom(bottom);
        EXPECT_TRUE(root.IsLeaf());
        EXPECT_FALSE(root.GetStrip());
        // The host and its log serve both rounds, so the counts are compared with this starting
        // value.
        const size_t orders = host.Count(DockUpdateOrderMessageId());

        const plat::Hwnd a = NewPane(host.GetHwnd());
        EXPECT_EQ(root.InsertTab(a, u"a.log", {}, -1, true), 0);
        SimpleTabControl* strip = root.GetStrip();
        ASSERT_TRUE(strip);
        EXPECT_EQ(plat::GetParent(strip->GetHwnd()), root.GetHwnd());
        EXPECT_EQ(strip->GetTabsAtBottom(), bottom);
        EXPECT_TRUE(strip->GetShowTabs());
        // The strip fills the frame, the tab's window the strip beside the bar.
        EXPECT_EQ(PlaceOf(strip->GetHwnd()), plat::GetClientRect(root.GetHwnd()));
        EXPECT_EQ(PlaceOf(a), strip->GetWindowArea());
        EXPECT_TRUE(plat::IsWindowVisible(a));
        // The root tells its parent window that the order changed, once per tab.
        EXPECT_EQ(host.Count(DockUpdateOrderMessageId()), orders + 1);

        const plat::Hwnd b = NewPane(host.GetHwnd());
        // The result is not the tab's position: b goes to index 0, as the lines below show, and
        // the call returns 1, which matches the number of tabs there were before.
        EXPECT_EQ(root.InsertTab(b, u"b.log", {2}, 0, true), 1);
        EXPECT_EQ(root.GetStrip(), strip);
        EXPECT_EQ(strip->GetTabs()[0].text, u"b.log");
        EXPECT_EQ(strip->GetTabs()[0].images, std::vector<int32_t>{2});
        EXPECT_EQ(strip->GetActiveWindow(), b);
        // A newly inserted tab becomes the active one, so the window shown until now is hidden.
        EXPECT_FALSE(plat::IsWindowVisible(a));
        EXPECT_EQ(host.Count(DockUpdateOrderMessageId()), orders + 2);
    }
}

TEST_F(DockFrameTest, AFrameWithoutTabsHidesItsBar) {
    DockFrame root;
    MakeRoot(root);
    root.SetShowTabs(false);
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, false);
    ASSERT_TRUE(root.GetStrip());
    EXPECT_FALSE(root.GetStrip()->GetShowTabs());
    // With no bar the strip leaves its whole area to the window, and the strip fills the frame.
    EXPECT_EQ(PlaceOf(a), plat::GetClientRect(root.GetHwnd()));
}

TEST_F(DockFrameTest, ASizeLaysOutTheStripAndTheActiveWindow) {
    DockFrame root;
    MakeRoot(root);
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    plat::MoveWindow(root.GetHwnd(), 10, 20, 200, 150, true);
    // Places are relative to the parent window, so the frame's own offset of 10, 20 does not
    // appear here.
    EXPECT_EQ(PlaceOf(root.GetStrip()->GetHwnd()), (plat::Rect{0, 0, 200, 150}));
    const int32_t h = Manager().GetRowHeight();
    // One row of tabs takes the top h pixels; the window gets the rest down to the frame's lower
    // right corner.
    EXPECT_EQ(PlaceOf(a), (plat::Rect{0, h, 200, 150}));
    // A WM_SIZE alone lays out again too.
    plat::SetWindowPos(root.GetStrip()->GetHwnd(), {}, 0, 0, 5, 5, plat::SWP_NOZORDER);
    // The frame already has this size, so nothing but the message itself can bring the strip back
    // from 5 x 5.
    plat::SendMessage(root.GetHwnd(), plat::WM_SIZE, plat::SIZE_RESTORED, plat::MakeLParam(200, 150));
    EXPECT_EQ(PlaceOf(root.GetStrip()->GetHwnd()), (plat::Rect{0, 0, 200, 150}));
    EXPECT_EQ(PlaceOf(a), (plat::Rect{0, h, 200, 150}));
    // With refresh too.
    root.UpdateLayout(true);
    EXPECT_EQ(PlaceOf(a), (plat::Rect{0, h, 200, 150}));
}

TEST_F(DockFrameTest, ContainsWindowLooksIntoTheTabsWindows) {
    DockFrame root;
    MakeRoot(root);
    const plat::Hwnd stranger = NewPane(host.GetHwnd());
    EXPECT_FALSE(root.ContainsWindow(stranger));
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    // A window inside the tab's window, not a tab itself. It has to be found as well, because a
    // view usually lies one level below the window that the strip holds.
    Recorder view;
    ASSERT_TRUE(view.Create(a, {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    EXPECT_TRUE(root.ContainsWindow(a));
    EXPECT_TRUE(root.ContainsWindow(view.GetHwnd()));
    EXPECT_FALSE(root.ContainsWindow(stranger));
    // Neither the null window nor the frame itself counts as contained.
    EXPECT_FALSE(root.ContainsWindow({}));
    EXPECT_FALSE(root.ContainsWindow(root.GetHwnd()));
}

TEST_F(DockFrameTest, CloseLeavesTheFrameAndAnEmptyRootPaintsTheDockBackground) {
    DockFrame root;
    MakeRoot(root);
    plat::test::Drain();
    const plat::ColorRef dock = Manager().GetThemeColors()[ThemeColors::panelBack].GetColor();
    EXPECT_EQ(Pixel(root.GetHwnd(), 100, 100), dock);
    // The default handling of WM_CLOSE destroys the window. The frame answers 0 itself and stays.
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), plat::WM_CLOSE), 0);
    plat::test::Drain();
    EXPECT_TRUE(root.IsWindow());
    // No non-client area.
    plat::Rect calc{0, 0, 50, 50};
    // With a wParam of 0 the message carries a single rectangle. Left unchanged, it makes the
    // client area as large as the window.
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), plat::WM_NCCALCSIZE, 0, plat::LParam(&calc)), 0);
    EXPECT_EQ(calc, (plat::Rect{0, 0, 50, 50}));

    // With a strip the frame leaves the background to it; once the strip goes the dock colour
    // is back.
    const plat::Hwnd a = NewPane(host.GetHwnd(), plat::RGB(200, 10, 10));
    root.InsertTab(a, u"a", {}, -1, true);
    plat::test::Drain();
    EXPECT_EQ(Pixel(a, 50, 50), plat::RGB(200, 10, 10));
    // The owner ends the strip; a window still in it survives.
    const plat::Hwnd b = NewPane(host.GetHwnd());
    root.InsertTab(b, u"b", {}, -1, true);
    // Here false takes the tab out without ending its window, so a lives on outside the strip
    // while b is still a tab.
    root.GetStrip()->RemoveTab(0, false);
    // Windows destroys child windows together with their parent, so the strip has to let go of b
    // first. That is why b has no parent afterwards.
    root.DestroyStrip();
    EXPECT_FALSE(root.GetStrip());
    EXPECT_TRUE(plat::IsWindow(a));
    EXPECT_TRUE(plat::IsWindow(b));
    EXPECT_FALSE(plat::GetParent(b));
    plat::test::Drain();
    EXPECT_EQ(Pixel(root.GetHwnd(), 100, 100), dock);
}

TEST_F(DockFrameTest, MessagesFromTheStripGoUpToTheParentWindow) {
    DockFrame root;
    MakeRoot(root);
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    const plat::Hwnd strip = root.GetStrip()->GetHwnd();
    host.log.clear();
    // Only the tooltip request is answered by the host. The 7 must come back through the root to
    // the sender, while the other messages end with 0.
    host.handler = [](plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result) {
        if (msg == TabTooltipMessageId()) {
            result = 7;
            return true;
        }
        return false;
    };
    TabPointRecord record{{3, 4}, a};
    // The record lives on this stack frame. Its address may travel in the message because these
    // messages are sent, and so are done with before the call returns.
    const plat::LParam recordParam = plat::PackPointer(&record);
    const plat::MsgId sent[] = {DockUpdateOrderMessageId(), TabContextMenuMessageId(), TabDblClkMessageId(),
                                UpdateChildFocusMessageId()};
    for (const plat::MsgId msg : sent) {
        EXPECT_EQ(plat::SendMessage(root.GetHwnd(), msg, 0, recordParam), 0);
        EXPECT_EQ(host.Count(msg), 1u);
    }
    // The root passes the parameter on as it is, with the same pointer and no copy of the record.
    EXPECT_EQ(host.Only(TabContextMenuMessageId())[0].lParam, recordParam);
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), TabTooltipMessageId(), 0, a.ToLParam()), 7);
    // A root posts the close request: the tab may be closed only after the strip's handler ends.
    plat::SendMessage(root.GetHwnd(), TabCloseItemMessageId(), 0, a.ToLParam());
    // The request is still waiting in the queue. Closing the tab at once could destroy the strip
    // while its own code is still running.
    EXPECT_EQ(host.Count(TabCloseItemMessageId()), 0u);
    plat::test::Drain();
    ASSERT_EQ(host.Count(TabCloseItemMessageId()), 1u);
    EXPECT_EQ(host.Only(TabCloseItemMessageId())[0].lParam, a.ToLParam());
    (void)strip;
}

TEST_F(DockFrameTest, ALeafAnswersTheDragSizeWithItsOwnExtent) {
    DockFrame root;
    MakeRoot(root);
    // Width and height differ, so an answer with the wrong one of them would show.
    plat::MoveWindow(root.GetHwnd(), 0, 0, 210, 130, true);
    // The left and right edges ask for the width, the top and bottom edges for the height. The
    // value 4 yields 0.
    const struct {
        int32_t edge;
        plat::LResult extent;
    } cases[] = {
        {eDockEdgeLeft, 210}, {eDockEdgeTop, 130}, {eDockEdgeRight, 210}, {eDockEdgeBottom, 130}, {4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(plat::SendMessage(root.GetHwnd(), DockDragSizeMessageId(), plat::WParam(c.edge)), c.extent);
    }
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), DockCorrectChildFrameSizeMessageId(), 0, 5), 0);
}

TEST_F(DockFrameTest, AViewShowsItsStateOnItsTabThroughTheFrame) {
    DockFrame root;
    MakeRoot(root);
    // A per-file window with the log view inside it: the view sends to its grandparent.
    const plat::Hwnd fileView = NewPane(host.GetHwnd());
    Recorder view;
    ASSERT_TRUE(view.Create(fileView, {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    root.InsertTab(fileView, u"", {}, -1, true);
    // The strip became the parent of fileView when the tab was inserted, so two steps up from the
    // view lead to it.
    const plat::Hwnd strip = plat::GetParent(plat::GetParent(view.GetHwnd()));
    ASSERT_EQ(strip, root.GetStrip()->GetHwnd());
    const std::u16string caption = u"big.log";
    // The last parameter names the inner view, not the window of the tab. The strip has to find
    // the tab whose window contains it.
    plat::SendMessage(strip, TabSetTextMessageId(), plat::PackPointer<plat::WParam>(caption.c_str()),
                      view.GetHwnd().ToLParam());
    plat::SendMessage(strip, TabSetImageMessageId(), plat::WParam(11), view.GetHwnd().ToLParam());
    EXPECT_EQ(root.GetStrip()->GetTabs()[0].text, u"big.log");
    EXPECT_EQ(root.GetStrip()->GetTabs()[0].images, std::vector<int32_t>{11});
    // The tab's own window is accepted as well as one inside it. The count is 1 because the tab
    // began without images and was given one.
    EXPECT_EQ(plat::SendMessage(strip, TabGetImageCountMessageId(), 0, fileView.ToLParam()), 1);
}

TEST_F(DockFrameTest, SplitMovesTheStripAsideAndReturnsTheNewArea) {
    struct Case {
        int32_t direction;
        bool stripInFirst;
        bool vertical;
    };
    // The new area lies on the side that the direction names: left and top make it the first child
    // and push the old strip into the second. Left and right divide by a vertical bar, top and
    // bottom by a horizontal one. eDockIntoStrip names no side and comes out like eDockBottom.
    const Case cases[] = {
        {eDockLeft, false, true},   {eDockRight, true, true},      {eDockTop, false, false},
        {eDockBottom, true, false}, {eDockIntoStrip, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        DockFrame root;
        MakeRoot(root);
        const plat::Hwnd a = NewPane(host.GetHwnd());
        root.InsertTab(a, u"a", {}, -1, true);
        SimpleTabControl* strip = root.GetStrip();
        // A window that no strip holds finds no leaf.
        EXPECT_EQ(root.Split(c.direction, 0.5, NewPane(host.GetHwnd())), nullptr);
        EXPECT_TRUE(root.IsLeaf());

        DockFrame* made = root.Split(c.direction, 0.5, a);
        ASSERT_TRUE(made);
        EXPECT_FALSE(root.IsLeaf());
        EXPECT_FALSE(root.GetStrip());
        EXPECT_EQ(bool(root.GetVerticalSplitter()), c.vertical);
        EXPECT_EQ(bool(root.GetHorizontalSplitter()), !c.vertical);
        DockFrame* keeper = c.stripInFirst ? root.GetFirstChild() : root.GetSecondChild();
        EXPECT_EQ(made, c.stripInFirst ? root.GetSecondChild() : root.GetFirstChild());
        // The strip object itself moves into the child frame, so a pointer taken before the split
        // stays good and the tabs need not be inserted again.
        EXPECT_EQ(keeper->GetStrip(), strip);
        EXPECT_EQ(plat::GetParent(strip->GetHwnd()), keeper->GetHwnd());
        EXPECT_EQ(made->GetStrip(), nullptr);
        EXPECT_EQ(made->GetParentFrame(), &root);
        EXPECT_TRUE(root.ContainsWindow(a));
        // The halves are the splitter's panes and share the frame, half and half.
        const plat::Hwnd splitter =
            c.vertical ? root.GetVerticalSplitter()->GetHwnd() : root.GetHorizontalSplitter()->GetHwnd();
        EXPECT_EQ(plat::GetParent(root.GetFirstChild()->GetHwnd()), splitter);
        const plat::Rect first = PlaceOf(root.GetFirstChild()->GetHwnd());
        const plat::Rect second = PlaceOf(root.GetSecondChild()->GetHwnd());
        const int32_t d = c.vertical ? first.Width() - second.Width() : first.Height() - second.Height();
        // What the bar leaves over may be an odd number of pixels, which cannot be halved evenly.
        EXPECT_LE(std::abs(d), 1);
        // The strip follows its new frame, the tab's window its strip.
        EXPECT_EQ(PlaceOf(strip->GetHwnd()), plat::GetClientRect(keeper->GetHwnd()));
        EXPECT_EQ(PlaceOf(a), strip->GetWindowArea());
        // Tabs inserted for a window go where it is; without one into the first leaf.
        const plat::Hwnd b = NewPane(host.GetHwnd());
        // The last argument is the window to go to: b joins a in whichever half the strip ended
        // up, though the call is made on the root.
        root.InsertTab(b, u"b", {}, -1, true, a);
        EXPECT_EQ(keeper->GetStrip()->GetTabCount(), 2);
        // After a split to the left or top the first leaf is the new, empty one, and this tab
        // makes its strip. In the other cases the tab joins a and b.
        root.InsertTab(NewPane(host.GetHwnd()), u"c", {}, -1, true);
        EXPECT_TRUE(root.GetFirstChild()->GetStrip());
    }
}

TEST_F(DockFrameTest, ARatioGivenBeforeTheFirstSizeShowsAfterIt) {
    DockFrame root;
    // Without any size there are no pixels to divide yet, so the split below can only remember its
    // ratio.
    ASSERT_TRUE(root.Create(host.GetHwnd(), {0, 0, 0, 0}, u"MainDockFrame", DockFrame::kRootStyle));
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    ASSERT_TRUE(root.Split(eDockRight, 0.3));
    CVerticalDockSplitter* splitter = root.GetVerticalSplitter();
    ASSERT_TRUE(splitter);
    // The ratio is kept in ten-thousandths: 0.3 * 10000 = 3000.
    EXPECT_EQ(splitter->GetProportionalPos(), 3000);
    plat::MoveWindow(root.GetHwnd(), 0, 0, 300, 200, true);
    // The bar's own width comes off before the ratio is applied. With a bar of 4 pixels 296 are
    // left, and 3000 * 296 / 10000 is 88.8 before rounding.
    const int32_t usable = 300 - splitter->GetBarWidth();
    EXPECT_EQ(splitter->GetSplitterPos(), plat::MulDiv(3000, usable, 10000));
    EXPECT_EQ(PlaceOf(root.GetFirstChild()->GetHwnd()).right, plat::MulDiv(3000, usable, 10000));

    // A frame that has its size places the bar at once.
    DockFrame* second = root.Split(eDockBottom, 0.25);
    ASSERT_TRUE(second);
    // The root already has its vertical splitter, so the split took place in a leaf below it. The
    // new frame's parent is the one that now has the horizontal bar.
    DockFrame* split = second->GetParentFrame();
    ASSERT_TRUE(split && split->GetHorizontalSplitter());
    // The vertical split left the leaf its full height of 200. The ratio is applied to the pixels
    // directly and cut down: with a bar of 4 pixels, 196 * 0.25 = 49.
    EXPECT_EQ(split->GetHorizontalSplitter()->GetSplitterPos(),
              int32_t((200 - split->GetHorizontalSplitter()->GetBarWidth()) * 0.25));
}

TEST_F(DockFrameTest, ALayoutWithRefreshRenewsEveryStripOfTheTree) {
    DockFrame root;
    MakeRoot(root);
    // Six captions of this length need more room than half the frame offers, so they take several
    // rows as soon as the option allows it.
    for (int32_t i = 0; i < 6; ++i) root.InsertTab(NewPane(host.GetHwnd()), u"left file.log", {}, -1, true);
    DockFrame* right = root.Split(eDockRight, 0.5);
    ASSERT_TRUE(right);
    for (int32_t i = 0; i < 6; ++i)
        right->InsertTab(NewPane(host.GetHwnd()), u"right file.log", {}, -1, true);
    SimpleTabControl* left = root.GetFirstChild()->GetStrip();
    ASSERT_EQ(left->GetRows(), 1);
    ASSERT_EQ(right->GetStrip()->GetRows(), 1);
    // The setting changes; strips read it again only when told to.
    Manager().SetTabOption(true);
    root.UpdateLayout(false);
    EXPECT_EQ(left->GetRows(), 1);
    root.UpdateLayout(true);
    EXPECT_GT(left->GetRows(), 1);
    EXPECT_GT(right->GetStrip()->GetRows(), 1);
    // More rows make the bar taller and the area below it smaller, so the active window has to be
    // placed again as well.
    EXPECT_EQ(PlaceOf(right->GetStrip()->GetActiveWindow()), right->GetStrip()->GetWindowArea());
}

TEST_F(DockFrameTest, RemoveChildLiftsTheSiblingAndKeepsTheRemovedWindows) {
    DockFrame root;
    MakeRoot(root);
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    DockFrame* right = root.Split(eDockRight, 0.5, a);
    ASSERT_TRUE(right);
    const plat::Hwnd b = NewPane(host.GetHwnd());
    const plat::Hwnd c = NewPane(host.GetHwnd());
    right->InsertTab(b, u"b", {7}, -1, true);
    right->InsertTab(c, u"c", {}, -1, false);
    // The left half is split again, so that the lift carries a splitter and two frames.
    DockFrame* left = root.GetFirstChild();
    DockFrame* below = left->Split(eDockBottom, 0.5, a);
    ASSERT_TRUE(below);
    const plat::Hwnd d = NewPane(host.GetHwnd());
    below->InsertTab(d, u"d", {}, -1, true);
    // Both pointers are kept to show later that the lift moves these very objects and does not
    // build new ones.
    CHoriziontalDockSplitter* lifted = left->GetHorizontalSplitter();
    DockFrame* upper = left->GetFirstChild();

    // RemoveChild takes the target by reference. It dissolves the sibling into its parent, so a
    // caller that meant to drop onto that sibling needs the pointer changed to the frame that now
    // has its content.
    DockFrame* target = left;
    const std::vector<TabItem> removed = root.RemoveChild(right, target);
    // The drop target was the sibling, whose content is now the root's.
    EXPECT_EQ(target, &root);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].text, u"b");
    EXPECT_EQ(removed[0].images, std::vector<int32_t>{7});
    EXPECT_TRUE(removed[0].closable);
    EXPECT_EQ(removed[1].window, c);
    // The removed windows wait as hidden children of the root. They belong to no strip until the
    // caller inserts them again from the returned records, so a record that is dropped leaves its
    // window unseen.
    for (const plat::Hwnd w : {b, c}) {
        EXPECT_TRUE(plat::IsWindow(w));
        EXPECT_EQ(plat::GetParent(w), root.GetHwnd());
        EXPECT_FALSE(plat::IsWindowVisible(w));
    }
    // The content of left has moved up one level: its splitter now hangs directly under the root,
    // its two frames have the root as their parent frame, and the root's own vertical splitter is
    // gone.
    EXPECT_EQ(root.GetHorizontalSplitter(), lifted);
    EXPECT_FALSE(root.GetVerticalSplitter());
    EXPECT_EQ(plat::GetParent(lifted->GetHwnd()), root.GetHwnd());
    EXPECT_EQ(root.GetFirstChild(), upper);
    EXPECT_EQ(upper->GetParentFrame(), &root);
    EXPECT_EQ(root.GetSecondChild()->GetParentFrame(), &root);
    EXPECT_EQ(PlaceOf(lifted->GetHwnd()), plat::GetClientRect(root.GetHwnd()));
    EXPECT_TRUE(root.ContainsWindow(a));
    EXPECT_TRUE(root.ContainsWindow(d));
    EXPECT_FALSE(root.ContainsWindow(b));
    EXPECT_TRUE(plat::IsWindowVisible(a));

    // Down to one leaf again: the strip comes up, and the removed windows go back in as tabs.
    DockFrame* other = root.GetFirstChild();
    DockFrame* none = nullptr;
    // This removes the half with d, so only the strip with a remains to be lifted. A null target
    // is allowed and stays null.
    const std::vector<TabItem> second = root.RemoveChild(root.GetSecondChild(), none);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(root.IsLeaf());
    ASSERT_TRUE(root.GetStrip());
    EXPECT_EQ(root.GetStrip()->GetActiveWindow(), a);
    EXPECT_EQ(plat::GetParent(root.GetStrip()->GetHwnd()), root.GetHwnd());
    EXPECT_EQ(PlaceOf(root.GetStrip()->GetHwnd()), plat::GetClientRect(root.GetHwnd()));
    (void)other;
    // A returned record holds all that InsertTab needs. With a still there, b and c make three
    // tabs, and c shows because it was inserted last; d is not put back.
    for (const TabItem& tab : removed) root.InsertTab(tab.window, tab.text, tab.images, -1, tab.closable);
    EXPECT_EQ(root.GetStrip()->GetTabCount(), 3);
    EXPECT_TRUE(plat::IsWindowVisible(c));
}

}  // namespace
}  // namespace vuna::test
