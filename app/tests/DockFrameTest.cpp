#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "platform/Codes.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace vuna::test {
namespace {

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
        root.SetTabsAtBottom(bottom);
        EXPECT_TRUE(root.IsLeaf());
        EXPECT_FALSE(root.GetStrip());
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
        EXPECT_EQ(root.InsertTab(b, u"b.log", {2}, 0, true), 1);
        EXPECT_EQ(root.GetStrip(), strip);
        EXPECT_EQ(strip->GetTabs()[0].text, u"b.log");
        EXPECT_EQ(strip->GetTabs()[0].images, std::vector<int32_t>{2});
        EXPECT_EQ(strip->GetActiveWindow(), b);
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
    EXPECT_EQ(PlaceOf(a), plat::GetClientRect(root.GetHwnd()));
}

TEST_F(DockFrameTest, ASizeLaysOutTheStripAndTheActiveWindow) {
    DockFrame root;
    MakeRoot(root);
    const plat::Hwnd a = NewPane(host.GetHwnd());
    root.InsertTab(a, u"a", {}, -1, true);
    plat::MoveWindow(root.GetHwnd(), 10, 20, 200, 150, true);
    EXPECT_EQ(PlaceOf(root.GetStrip()->GetHwnd()), (plat::Rect{0, 0, 200, 150}));
    const int32_t h = Manager().GetRowHeight();
    EXPECT_EQ(PlaceOf(a), (plat::Rect{0, h, 200, 150}));
    // A WM_SIZE alone lays out again too.
    plat::SetWindowPos(root.GetStrip()->GetHwnd(), {}, 0, 0, 5, 5, plat::SWP_NOZORDER);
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
    Recorder view;
    ASSERT_TRUE(view.Create(a, {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    EXPECT_TRUE(root.ContainsWindow(a));
    EXPECT_TRUE(root.ContainsWindow(view.GetHwnd()));
    EXPECT_FALSE(root.ContainsWindow(stranger));
    EXPECT_FALSE(root.ContainsWindow({}));
    EXPECT_FALSE(root.ContainsWindow(root.GetHwnd()));
}

TEST_F(DockFrameTest, CloseLeavesTheFrameAndAnEmptyRootPaintsTheDockBackground) {
    DockFrame root;
    MakeRoot(root);
    plat::test::Drain();
    const plat::ColorRef dock = Manager().GetThemeColors()[ThemeColors::panelBack].GetColor();
    EXPECT_EQ(Pixel(root.GetHwnd(), 100, 100), dock);
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), plat::WM_CLOSE), 0);
    plat::test::Drain();
    EXPECT_TRUE(root.IsWindow());
    // No non-client area.
    plat::Rect calc{0, 0, 50, 50};
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), plat::WM_NCCALCSIZE, 0, plat::LParam(&calc)), 0);
    EXPECT_EQ(calc, (plat::Rect{0, 0, 50, 50}));

    // With a strip the frame leaves the background to it; once the strip goes the dock colour
    // is back.
    const plat::Hwnd a = NewPane(host.GetHwnd(), plat::RGB(200, 10, 10));
    root.InsertTab(a, u"a", {}, -1, true);
    plat::test::Drain();
    EXPECT_EQ(Pixel(a, 50, 50), plat::RGB(200, 10, 10));
    root.GetStrip()->RemoveTab(0, false);
    root.DestroyStrip();
    EXPECT_FALSE(root.GetStrip());
    EXPECT_TRUE(plat::IsWindow(a));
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
    host.handler = [](plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result) {
        if (msg == TabTooltipMessageId()) {
            result = 7;
            return true;
        }
        return false;
    };
    TabPointRecord record{{3, 4}, a};
    const plat::LParam recordParam = plat::PackPointer(&record);
    const plat::MsgId sent[] = {DockUpdateOrderMessageId(), TabContextMenuMessageId(), TabDblClkMessageId(),
                                UpdateChildFocusMessageId()};
    for (const plat::MsgId msg : sent) {
        EXPECT_EQ(plat::SendMessage(root.GetHwnd(), msg, 0, recordParam), 0);
        EXPECT_EQ(host.Count(msg), 1u);
    }
    EXPECT_EQ(host.Only(TabContextMenuMessageId())[0].lParam, recordParam);
    EXPECT_EQ(plat::SendMessage(root.GetHwnd(), TabTooltipMessageId(), 0, a.ToLParam()), 7);
    // A root posts the close request: the tab may be closed only after the strip's handler ends.
    plat::SendMessage(root.GetHwnd(), TabCloseItemMessageId(), 0, a.ToLParam());
    EXPECT_EQ(host.Count(TabCloseItemMessageId()), 0u);
    plat::test::Drain();
    ASSERT_EQ(host.Count(TabCloseItemMessageId()), 1u);
    EXPECT_EQ(host.Only(TabCloseItemMessageId())[0].lParam, a.ToLParam());
    (void)strip;
}

TEST_F(DockFrameTest, ALeafAnswersTheDragSizeWithItsOwnExtent) {
    DockFrame root;
    MakeRoot(root);
    plat::MoveWindow(root.GetHwnd(), 0, 0, 210, 130, true);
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
    const plat::Hwnd strip = plat::GetParent(plat::GetParent(view.GetHwnd()));
    ASSERT_EQ(strip, root.GetStrip()->GetHwnd());
    const std::u16string caption = u"big.log";
    plat::SendMessage(strip, TabSetTextMessageId(), plat::PackPointer<plat::WParam>(caption.c_str()),
                      view.GetHwnd().ToLParam());
    plat::SendMessage(strip, TabSetImageMessageId(), plat::WParam(11), view.GetHwnd().ToLParam());
    EXPECT_EQ(root.GetStrip()->GetTabs()[0].text, u"big.log");
    EXPECT_EQ(root.GetStrip()->GetTabs()[0].images, std::vector<int32_t>{11});
    EXPECT_EQ(plat::SendMessage(strip, TabGetImageCountMessageId(), 0, fileView.ToLParam()), 1);
}

}  // namespace
}  // namespace vuna::test
