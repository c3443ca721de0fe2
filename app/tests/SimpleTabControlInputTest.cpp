#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "platform/windows/Capture.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/QtBridge.h"

namespace vuna::test {
namespace {

// A strip whose parent is the recording host, so that every message it sends up is seen.
class SimpleTabControlInputTest : public DockWindowTest {
protected:
    void SetUp() override {
        DockWindowTest::SetUp();
        ASSERT_TRUE(strip.Create(host.GetHwnd(), {0, 0, 300, 150}));
        // The pointer rests over the strip: a mouse-leave request waits for it to go.
        plat::WidgetOf(strip.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    }
    void TearDown() override {
        plat::ReleaseCapture();
        DockWindowTest::TearDown();
    }
    std::vector<plat::Hwnd> Fill(int32_t count, bool closable, const std::u16string& stem = u"tab") {
        std::vector<plat::Hwnd> windows;
        for (int32_t i = 0; i < count; ++i) {
            windows.push_back(NewPane(host.GetHwnd()));
            strip.InsertTab(stem + std::u16string(1, char16_t(u'0' + i)), windows.back(), {}, -1, closable);
        }
        return windows;
    }
    void Send(plat::MsgId msg, plat::Point p, plat::WParam keys = plat::MK_LBUTTON) {
        plat::SetCursorPos(plat::ClientToScreen(strip.GetHwnd(), p));
        plat::SendMessage(strip.GetHwnd(), msg, keys, plat::PackPoint(p));
    }
    static void Advance(uint64_t ms) { plat::test::Clock().Advance(ms); }
    plat::Point Centre(int32_t index) const {
        const plat::Rect r = strip.GetScrolledRect(index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Inside the close square of a tab.
    plat::Point OnClose(int32_t index) const {
        const plat::Rect r = strip.GetScrolledRect(index);
        return {r.right - r.Height() / 2, (r.top + r.bottom) / 2};
    }
    // Left of the close square, on the caption.
    plat::Point OnCaption(int32_t index) const {
        const plat::Rect r = strip.GetScrolledRect(index);
        return {r.left + 3, (r.top + r.bottom) / 2};
    }
    // The drag notifications the parent got, copied while they were sent.
    void RecordDrags() {
        host.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
            if (msg == plat::WM_NOTIFY && header->code == kTabDragNotifyCode) {
                drags.push_back(*plat::UnpackPointer<const TabDragNotify>(lParam));
            }
            return false;
        };
    }
    size_t DragNotifies() const { return drags.size(); }

    std::vector<TabDragNotify> drags;

    SimpleTabControl strip;
};

TEST_F(SimpleTabControlInputTest, HoldingAScrollButtonScrollsOnceThenRepeatsAfterTwentyTicks) {
    Fill(12, false);
    strip.SelectTab(0);
    ASSERT_EQ(strip.GetScrollButtons().size(), 2u);
    ASSERT_EQ(strip.GetScrollOffset(), 0);
    const plat::Rect right = strip.GetScrollButtons()[1].rect;
    const plat::Rect left = strip.GetScrollButtons()[0].rect;
    const plat::Point onRight{(right.left + right.right) / 2, (right.top + right.bottom) / 2};
    const plat::Point onLeft{(left.left + left.right) / 2, (left.top + left.bottom) / 2};

    // The left button cannot scroll at offset 0: nothing happens, no capture.
    Send(plat::WM_LBUTTONDOWN, onLeft);
    EXPECT_NE(plat::GetCapture(), strip.GetHwnd());
    Send(plat::WM_LBUTTONUP, onLeft, 0);

    Send(plat::WM_LBUTTONDOWN, onRight);
    EXPECT_EQ(plat::GetCapture(), strip.GetHwnd());
    // One tab at once: the offset is the start of the second tab.
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetTabs()[1].rect.left);
    Advance(19 * 20);
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetTabs()[1].rect.left);
    Advance(20);
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetTabs()[2].rect.left);
    Advance(20);
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetTabs()[3].rect.left);
    Send(plat::WM_LBUTTONUP, onRight, 0);
    EXPECT_NE(plat::GetCapture(), strip.GetHwnd());
    Advance(200);
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetTabs()[3].rect.left);

    // Held long enough it stops at the maximum.
    Send(plat::WM_LBUTTONDOWN, onRight);
    Advance(2000);
    EXPECT_EQ(strip.GetScrollOffset(), strip.GetMaxScrollOffset());
    Send(plat::WM_LBUTTONUP, onRight, 0);
    // And back: the left button moves to the start of the tab the offset falls in.
    const int32_t before = strip.GetScrollOffset();
    Send(plat::WM_LBUTTONDOWN, onLeft);
    EXPECT_LT(strip.GetScrollOffset(), before);
    Send(plat::WM_LBUTTONUP, onLeft, 0);
}

TEST_F(SimpleTabControlInputTest, APressAndAMoveLaterThan150MsStartATabDrag) {
    Fill(3, true);
    RecordDrags();
    for (const uint64_t wait : {150u, 151u}) {
        SCOPED_TRACE(testing::Message() << "move after " << wait << " ms");
        drags.clear();
        Send(plat::WM_LBUTTONDOWN, OnCaption(1));
        EXPECT_EQ(strip.GetActiveIndex(), 1);
        Advance(wait);
        Send(plat::WM_MOUSEMOVE, {OnCaption(1).x + 5, OnCaption(1).y});
        const bool dragging = wait > 150;
        EXPECT_EQ(DragNotifies(), dragging ? 1u : 0u);
        if (dragging) {
            const TabDragNotify* notify = &drags[0];
            EXPECT_EQ(notify->header.hwndFrom, strip.GetHwnd());
            EXPECT_EQ(notify->pressedIndex, 1);
            EXPECT_EQ(notify->x, OnCaption(1).x);
            EXPECT_EQ(notify->y, OnCaption(1).y);
            EXPECT_EQ(notify->strip, &strip);
            // The drag took the mouse away from the strip; another move starts nothing more.
            EXPECT_NE(plat::GetCapture(), strip.GetHwnd());
            Send(plat::WM_MOUSEMOVE, OnCaption(2));
            EXPECT_EQ(DragNotifies(), 1u);
        }
        Send(plat::WM_LBUTTONUP, OnCaption(1), 0);
        EXPECT_NE(plat::GetCapture(), strip.GetHwnd());
    }
    // A press on a close square never drags.
    host.log.clear();
    drags.clear();
    Send(plat::WM_LBUTTONDOWN, OnClose(0));
    Advance(300);
    Send(plat::WM_MOUSEMOVE, OnCaption(0));
    EXPECT_EQ(DragNotifies(), 0u);
    Send(plat::WM_LBUTTONUP, OnCaption(0), 0);
    EXPECT_EQ(host.Count(TabCloseItemMessageId()), 0u);
    EXPECT_NE(plat::GetCapture(), strip.GetHwnd());
}

TEST_F(SimpleTabControlInputTest, ClicksDoubleClicksAndRightPressesReachTheParent) {
    const std::vector<plat::Hwnd> closable = Fill(2, true);
    const std::vector<plat::Hwnd> fixed = Fill(1, false, u"pane");
    host.log.clear();

    // A click on a close square asks to close that tab.
    Send(plat::WM_LBUTTONDOWN, OnClose(0));
    Send(plat::WM_LBUTTONUP, OnClose(0), 0);
    ASSERT_EQ(host.Count(TabCloseItemMessageId()), 1u);
    EXPECT_EQ(host.Only(TabCloseItemMessageId())[0].lParam, closable[0].ToLParam());
    EXPECT_NE(plat::GetCapture(), strip.GetHwnd());

    // A double click at the right end of a tab without close button selects it and reports the
    // double click with the screen point.
    strip.SelectTab(0);
    const plat::Rect r = strip.GetScrolledRect(2);
    const plat::Point end{r.right - 2, (r.top + r.bottom) / 2};
    const size_t closes = host.Count(TabCloseItemMessageId());
    std::vector<TabPointRecord> seen;
    host.handler = [&](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
        if (msg == TabDblClkMessageId() || msg == TabContextMenuMessageId()) {
            seen.push_back(*plat::UnpackPointer<const TabPointRecord>(lParam));
        }
        return false;
    };
    Send(plat::WM_LBUTTONDBLCLK, end);
    EXPECT_EQ(strip.GetActiveIndex(), 2);
    EXPECT_EQ(host.Count(TabCloseItemMessageId()), closes);
    ASSERT_EQ(host.Count(TabDblClkMessageId()), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, fixed[0]);
    EXPECT_EQ(seen[0].screenPoint, plat::ClientToScreen(strip.GetHwnd(), end));
    // On a close square the double click closes.
    Send(plat::WM_LBUTTONDBLCLK, OnClose(1));
    EXPECT_EQ(host.Count(TabCloseItemMessageId()), closes + 1);
    EXPECT_EQ(host.Count(TabDblClkMessageId()), 1u);

    // A right press selects and asks for the context menu.
    Send(plat::WM_RBUTTONDOWN, OnCaption(1), plat::MK_RBUTTON);
    EXPECT_EQ(strip.GetActiveIndex(), 1);
    ASSERT_EQ(host.Count(TabContextMenuMessageId()), 1u);
    EXPECT_EQ(seen.back().window, closable[1]);
    // Beside the tabs nothing is sent.
    Send(plat::WM_RBUTTONDOWN, {299, 3}, plat::MK_RBUTTON);
    Send(plat::WM_LBUTTONDBLCLK, {299, 3});
    EXPECT_EQ(host.Count(TabContextMenuMessageId()), 1u);
    EXPECT_EQ(host.Count(TabDblClkMessageId()), 1u);
}

TEST_F(SimpleTabControlInputTest, HoveringATabShowsItsTipAfter200Ms) {
    const std::vector<plat::Hwnd> w = Fill(2, true);
    std::vector<plat::Hwnd> asked;
    host.handler = [&](plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) {
        if (msg != TabTooltipMessageId()) return false;
        const plat::Hwnd window = plat::Hwnd::FromParam(uintptr_t(lParam));
        asked.push_back(window);
        if (window == w[0]) *plat::UnpackPointer<std::u16string>(wParam) = u"12 lines\n4 KB";
        result = 0;
        return true;
    };
    Send(plat::WM_MOUSEMOVE, OnCaption(0), 0);
    EXPECT_EQ(strip.GetTipPending(), 0);
    Advance(150);
    // Another tab restarts the delay.
    Send(plat::WM_MOUSEMOVE, OnCaption(1), 0);
    EXPECT_EQ(strip.GetTipPending(), 1);
    Advance(100);
    EXPECT_TRUE(asked.empty());
    Advance(100);
    // Tab 1 has no text: no tip.
    ASSERT_EQ(asked, std::vector<plat::Hwnd>{w[1]});
    EXPECT_FALSE(plat::IsWindowVisible(strip.GetTitleTip().GetHwnd()));
    EXPECT_EQ(strip.GetTipPending(), -1);

    Send(plat::WM_MOUSEMOVE, OnCaption(0), 0);
    Advance(200);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], w[0]);
    EXPECT_EQ(strip.GetTipText(), u"12 lines\n4 KB");
    EXPECT_EQ(strip.GetTipTitle(), u"File information");
    EXPECT_TRUE(plat::IsWindowVisible(strip.GetTitleTip().GetHwnd()));
    EXPECT_FALSE(strip.GetTitleTip().GetTitleRect().IsEmpty());

    // Leaving the strip hides it.
    plat::SendMessage(strip.GetHwnd(), plat::WM_MOUSELEAVE);
    EXPECT_FALSE(plat::IsWindowVisible(strip.GetTitleTip().GetHwnd()));
    EXPECT_TRUE(strip.GetTipText().empty());
    EXPECT_EQ(strip.GetTipPending(), -1);
}

TEST_F(SimpleTabControlInputTest, TheHotCloseCrossIsRed) {
    Fill(2, true);
    plat::DrawLog log;
    plat::SetWindowDrawLog(strip.GetHwnd(), &log);
    Send(plat::WM_MOUSEMOVE, OnClose(1), 0);
    EXPECT_EQ(strip.GetHotClose(), 1);
    plat::test::Drain();
    const auto red = [&] {
        size_t n = 0;
        for (const plat::DrawRecord& r : log.Records())
            n += r.kind == plat::DrawKind::Line && r.color == plat::RGB(255, 0, 0);
        return n;
    };
    EXPECT_GT(red(), 0u);
    Send(plat::WM_MOUSEMOVE, OnCaption(1), 0);
    EXPECT_EQ(strip.GetHotClose(), -1);
    log.Clear();
    plat::InvalidateRect(strip.GetHwnd(), nullptr, false);
    plat::test::Drain();
    EXPECT_EQ(red(), 0u);
    plat::SetWindowDrawLog(strip.GetHwnd(), nullptr);
}

TEST_F(SimpleTabControlInputTest, TheFocusLookFollowsTheFocusAndIsReportedOnce) {
    const std::vector<plat::Hwnd> w = Fill(2, true);
    plat::SetFocus(host.GetHwnd());
    Advance(120);
    EXPECT_FALSE(strip.GetFocusLook());
    // Focus inside the active tab's window (a child of it counts).
    Recorder inner;
    ASSERT_TRUE(inner.Create(w[1], {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    plat::SetFocus(inner.GetHwnd());
    host.log.clear();
    Advance(120);
    EXPECT_TRUE(strip.GetFocusLook());
    ASSERT_EQ(host.Count(UpdateChildFocusMessageId()), 1u);
    EXPECT_EQ(host.Only(UpdateChildFocusMessageId())[0].lParam, w[1].ToLParam());
    Advance(600);
    EXPECT_EQ(host.Count(UpdateChildFocusMessageId()), 1u);
    // The active tab is painted in the focused colours.
    plat::test::Drain();
    const plat::Rect r = strip.GetScrolledRect(1);
    EXPECT_EQ(Pixel(strip.GetHwnd(), r.left + 2, r.top + 2),
              Manager().GetThemeColors()[ThemeColors::tabFocusedBack].GetColor());
    plat::SetFocus(host.GetHwnd());
    Advance(120);
    EXPECT_FALSE(strip.GetFocusLook());
}

}  // namespace
}  // namespace vuna::test
