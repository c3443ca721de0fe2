/*
 * Runs tab drags through the window messages a mouse would cause and checks the cursor, the
 * capture, the picture on screen and the resulting tree. BeginDrag sends the strip's drag
 * notification to its parent window and then a mouse move; Release sends the button-up and checks
 * that the drag has ended cleanly, and a test can change things between the two. Points are worked
 * out on a strip and converted to the root's coordinates, because the root holds the capture and
 * takes the mouse messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "platform/Capture.h"
#include "platform/Cursor.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace vuna::test {
namespace {

// [abc] | [de] in a root over the host, dragged with the test mouse.
class DockDragTest : public DockWindowTest {
protected:
    void SetUp() override {
        DockWindowTest::SetUp();
        ASSERT_TRUE(root.Create(host.GetHwnd(), {0, 0, kHostSize.cx, kHostSize.cy}, u"MainDockFrame",
                                DockFrame::kRootStyle));
        Build();
    }
    void Build() {
        // A case before this one may have left Shift down.
        plat::ResetKeyState();
        root.DetachAllTabs(host.GetHwnd());
        root.Collapse();
        w.clear();
        names.clear();
        for (int i = 0; i < 5; ++i) {
            // The red part is 0 for a and rises by 40 up to 160 for e, which tells the panes apart
            // in a picture.
            w.push_back(NewPane(host.GetHwnd(), plat::RGB(uint8_t(40 * i), 120, 200)));
            names[w.back().Value()] = char('a' + i);
        }
        for (size_t i = 0; i < 3; ++i)
            root.InsertTab(w[i], std::u16string(1, char16_t('a' + i)), {}, -1, true);
        DockFrame* right = root.Split(eDockRight, 0.5, w[0]);
        for (size_t i = 3; i < 5; ++i)
            right->InsertTab(w[i], std::u16string(1, char16_t('a' + i)), {}, -1, true);
        root.UpdateLayout(true);
        ASSERT_EQ(Describe(root), "V([abc]|[de])");
    }
    void TearDown() override {
        // The last case may have ended with Shift down, and the next test must not start with it.
        plat::ResetKeyState();
        DockWindowTest::TearDown();
    }
    std::string Describe(const DockFrame& frame) {
        if (!frame.IsLeaf()) {
            const bool vertical = frame.GetVerticalSplitter() != nullptr;
            return std::string(vertical ? "V(" : "H(") + Describe(*frame.GetFirstChild()) +
                   (vertical ? "|" : "/") + Describe(*frame.GetSecondChild()) + ")";
        }
        std::string text = "[";
        // Letters stay in names after a window dies, so a dead tab left in a strip would still
        // show up in the string.
        if (const SimpleTabControl* strip = frame.GetStrip())
            for (const TabItem& tab : strip->GetTabs()) text += names[tab.window.Value()];
        return text + "]";
    }
    // 'd' - 'a' is 3, the place of d in w. The helpers below use the result unchecked, so the
    // letter has to name a tab that is still in the tree.
    SimpleTabControl* StripOf(char name) { return root.FindStripHoldingWindow(w[size_t(name - 'a')]); }
    // A point of a strip given in its client coordinates, as the root sees it.
    plat::Point InRoot(const SimpleTabControl* strip, plat::Point client) {
        // The way leads over screen coordinates because splitters and child frames, each with an
        // offset of its own, can lie between the root and the strip.
        return plat::ScreenToClient(root.GetHwnd(), plat::ClientToScreen(strip->GetHwnd(), client));
    }
    plat::Point OnTab(char name) {
        SimpleTabControl* strip = StripOf(name);
        const plat::Rect r = strip->GetScrolledRect(strip->FindTab(w[size_t(name - 'a')]));
        return InRoot(strip, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    plat::Point OnEmptyBar(char name) {
        SimpleTabControl* strip = StripOf(name);
        const plat::Rect bar = strip->GetBarRect();
        // Three pixels from the right end is empty only as long as the tabs do not reach that far.
        return InRoot(strip, {bar.right - 3, (bar.top + bar.bottom) / 2});
    }
    // A point of a strip's content at fractions of its width and height.
    plat::Point InContent(char name, double fx, double fy) {
        SimpleTabControl* strip = StripOf(name);
        const plat::Rect area = strip->GetWindowArea();
        // The offsets are cut to whole pixels: half of a width of 201 is 100. Fractions below 1
        // keep the point inside the area.
        return InRoot(strip,
                      {area.left + int32_t(area.Width() * fx), area.top + int32_t(area.Height() * fy)});
    }
    // Presses a tab (or, with whole, the strip's empty bar) and moves to point.
    void BeginDrag(char name, bool whole, plat::Point point) {
        SimpleTabControl* strip = StripOf(name);
        // The notification takes the place of pressing and pulling the tab on the strip itself. It
        // is sent, not posted, so the drag has begun when the call returns.
        TabDragNotify notify;
        notify.header.hwndFrom = strip->GetHwnd();
        notify.header.code = kTabDragNotifyCode;
        notify.pressedIndex = whole ? -1 : strip->FindTab(w[size_t(name - 'a')]);
        notify.strip = strip;
        plat::SendRecord(plat::GetParent(strip->GetHwnd()), plat::WM_NOTIFY, 0, notify);
        ASSERT_TRUE(root.GetDragState());
        EXPECT_EQ(plat::GetCapture(), root.GetHwnd());
        // The root has the capture now, so the move goes to it whichever strip lies under the
        // point. This first move already sets the drop kind and the cursor.
        plat::SendMessage(root.GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(point.x, point.y));
    }
    void Release(plat::Point point) {
        plat::SendMessage(root.GetHwnd(), plat::WM_LBUTTONUP, 0, plat::MakeLParam(point.x, point.y));
        EXPECT_FALSE(root.GetDragState());
        EXPECT_NE(plat::GetCapture(), root.GetHwnd());
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_ARROW));
        // The tree is hidden during the drag and must show again. Its topmost window is the
        // splitter of a split root, or the strip if the drop turned the root into a leaf, as in
        // "[abcde]".
        EXPECT_TRUE(plat::IsWindowVisible(root.GetFirstChild() ? root.GetVerticalSplitter()
                                                                     ? root.GetVerticalSplitter()->GetHwnd()
                                                                     : root.GetHorizontalSplitter()->GetHwnd()
                                                               : root.GetStrip()->GetHwnd()));
    }

    DockFrame root;
    std::vector<plat::Hwnd> w;
    std::map<uint64_t, char> names;
};

// The edge zones are fifths of the content: 0.95 of the width is past 0.8 and so in the right one,
// while 0.5 of the height is in neither the top nor the bottom one, and the drop splits to the
// right. Shift wins over the zones, as the same point with Shift swaps. A drop on a tab takes that
// tab's index: a over c goes to 2 and gives [bca].
TEST_F(DockDragTest, DropsFollowThePlaceAndTheCursorTellsTheKind) {
    enum Place { kTab, kBar, kContent };
    const struct {
        const char* name;
        char dragged;
        bool whole;
        Place place;
        // For kTab this is the tab itself, otherwise any tab of the strip that is meant.
        char over;
        // Read only for kContent.
        double fx, fy;
        bool shift;
        uint32_t cursor;
        const char* tree;
    } cases[] = {
        {"onto another tab of its strip", 'a', false, kTab, 'c', 0, 0, false, plat::kCursorDropInto,
         "V([bca]|[de])"},
        {"onto the empty part of its bar", 'b', false, kBar, 'a', 0, 0, false, plat::kCursorDropInto,
         "V([acb]|[de])"},
        {"with Shift onto another strip's tab", 'a', false, kTab, 'e', 0, 0, true, plat::kCursorDropSwap,
         "V([ebc]|[da])"},
        // Below the tabs the exchange is with the strip's last tab.
        {"with Shift anywhere in another strip", 'a', false, kContent, 'd', 0.95, 0.5, true,
         plat::kCursorDropSwap, "V([ebc]|[da])"},
        {"the right fifth of another strip", 'a', false, kContent, 'd', 0.95, 0.5, false,
         plat::kCursorDropRight, "V([bc]|V([de]|[a]))"},
        {"the left fifth", 'a', false, kContent, 'd', 0.05, 0.5, false, plat::kCursorDropLeft,
         "V([bc]|V([a]|[de]))"},
        {"the top fifth", 'a', false, kContent, 'd', 0.5, 0.05, false, plat::kCursorDropTop,
         "V([bc]|H([a]/[de]))"},
        {"the bottom fifth", 'a', false, kContent, 'd', 0.5, 0.95, false, plat::kCursorDropBottom,
         "V([bc]|H([de]/[a]))"},
        {"the centre of another strip", 'a', false, kContent, 'd', 0.5, 0.5, false, plat::kCursorDropInto,
         "V([bc]|[dea])"},
        {"its own leaf's edge splits it", 'c', false, kContent, 'a', 0.05, 0.5, false, plat::kCursorDropLeft,
         "V(V([c]|[ab])|[de])"},
        {"the whole strip onto another bar", 'd', true, kBar, 'a', 0, 0, false, plat::kCursorDropInto,
         "[abcde]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // The key has to be down before the drag begins, since the mouse move already chooses
        // between moving and swapping.
        plat::SetKeyDown(plat::VK_SHIFT, c.shift);
        const plat::Point point = c.place == kTab   ? OnTab(c.over)
                                  : c.place == kBar ? OnEmptyBar(c.over)
                                                    : InContent(c.over, c.fx, c.fy);
        BeginDrag(c.dragged, c.whole, point);
        // Checked before the release, which brings back the arrow.
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(c.cursor));
        Release(point);
        EXPECT_EQ(Describe(root), c.tree);
    }
}

TEST_F(DockDragTest, TheOnlyTabOverItsOwnContentOffersOnlyTheCentre) {
    // With d gone to the left strip, e is the only tab of its own.
    root.MoveTab(w[3], StripOf('a')->GetHwnd(), eDockIntoStrip, -1);
    ASSERT_EQ(Describe(root), "V([abcd]|[e])");
    BeginDrag('e', false, InContent('e', 0.95, 0.5));
    const plat::HCursor edgeCursor = plat::GetCursor();
    EXPECT_NE(edgeCursor, plat::LoadCursor(plat::kCursorDropRight));
    // Splitting a leaf for its only tab would give the same tree, so the edge offers no drop at
    // all.
    EXPECT_EQ(root.GetDragState()->kind, eDockNone);
    plat::SendMessage(root.GetHwnd(), plat::WM_MOUSEMOVE, 0,
                      plat::MakeLParam(InContent('e', 0.5, 0.5).x, InContent('e', 0.5, 0.5).y));
    // The centre is a valid target again, though dropping e into its own strip leaves the tree as
    // it was.
    EXPECT_EQ(root.GetDragState()->kind, eDockIntoStrip);
    Release(InContent('e', 0.5, 0.5));
    EXPECT_EQ(Describe(root), "V([abcd]|[e])");
}

TEST_F(DockDragTest, TheDragShowsATranslucentMarkOverTheStillPicture) {
    const plat::Point centre = InContent('d', 0.5, 0.5);
    // Taken before the drag starts, as the reference for the colours under the mark and outside
    // it.
    const QImage before = plat::test::Snapshot(root.GetHwnd());
    const QRgb under = before.pixel(centre.x, centre.y);
    BeginDrag('a', false, centre);
    // The tree is hidden; what shows is the picture with the mark blended over it.
    EXPECT_FALSE(plat::IsWindowVisible(root.GetVerticalSplitter()->GetHwnd()));
    const QImage during = plat::test::Snapshot(root.GetHwnd());
    const QRgb marked = during.pixel(centre.x, centre.y);
    // The mark has an opacity of 0x60 = 96 out of 255. A red of 120 under the mark's 0x2D = 45
    // gives (120 * 159 + 45 * 96) / 255 = 91. The checks allow a difference of 1 for rounding.
    const auto blend = [](int under, int over) { return (under * (255 - 0x60) + over * 0x60) / 255; };
    EXPECT_NEAR(qRed(marked), blend(qRed(under), 0x2D), 1);
    EXPECT_NEAR(qGreen(marked), blend(qGreen(under), 0x5A), 1);
    EXPECT_NEAR(qBlue(marked), blend(qBlue(under), 0xB4), 1);
    // The outline along the mark's edge.
    const plat::Rect mark = root.GetHighLighter().GetHighlight();
    // Four pixels in from the left, at half height, lies on the outline. Its colour is expected
    // exactly, so it is not blended with what is below.
    const QRgb edge = during.pixel(mark.left + 4, (mark.top + mark.bottom) / 2);
    EXPECT_EQ(plat::RGB(uint8_t(qRed(edge)), uint8_t(qGreen(edge)), uint8_t(qBlue(edge))),
              plat::RGB(0xA0, 0xA0, 0xA0));
    // Outside the mark the picture is as it was.
    EXPECT_EQ(during.pixel(OnTab('a').x, OnTab('a').y), before.pixel(OnTab('a').x, OnTab('a').y));
    Release(centre);
    // The picture is kept only as long as the drag lasts.
    EXPECT_FALSE(root.GetHighLighter().GetSnapshot());
}

TEST_F(DockDragTest, AWindowDestroyedDuringTheDragIsSkipped) {
    BeginDrag('d', true, OnEmptyBar('a'));
    // A timer closes view d while its strip is dragged.
    plat::DestroyWindow(w[3]);
    Release(OnEmptyBar('a'));
    // Only e is left to arrive from the dragged strip. Its old leaf goes, and the root is a single
    // leaf again.
    EXPECT_EQ(Describe(root), "[abce]");
}

}  // namespace
}  // namespace vuna::test
