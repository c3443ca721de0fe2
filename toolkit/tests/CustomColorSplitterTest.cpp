/*
 * Drives the splitter template through real window messages and checks its position, the places of
 * its panes, and the capture, focus, cursor and drawing. VSplit and HSplit are its two
 * orientations, and TopRowSplit replaces some of its methods. The fixture's Make creates the
 * splitter, then the panes, then sets the position; Mouse and Key play the user. A drag begins
 * with a press on the bar and ends with a release, a key, a press elsewhere or the loss of the
 * capture, and the tests follow its state from one message to the next. Expected numbers are
 * computed from the bar width at the current screen resolution.
 */
#include <QImage>
#include <algorithm>
#include <vector>

#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Focus.h"
#include "platform/core/GdiConstants.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/core/SystemMetrics.h"
#include "toolkit/CustomColorSplitter.h"

namespace vuna::test {
namespace {

// The tests look at the state of the template.
class VSplit : public CCustomColorSplitter<VSplit, true> {
public:
    using CSplitterImpl<VSplit>::m_barEdge;
    using CSplitterImpl<VSplit>::m_barWidth;
    using CSplitterImpl<VSplit>::m_cursor;
    using CSplitterImpl<VSplit>::m_dragStart;
    using CSplitterImpl<VSplit>::m_fullDrag;
    using CSplitterImpl<VSplit>::m_minPaneSize;
    using CSplitterImpl<VSplit>::m_newPosition;
    using CSplitterImpl<VSplit>::m_redrawFrozen;
};

// The same members made public for a horizontal bar, where the panes lie one above the other and a
// position is a distance from the top.
class HSplit : public CCustomColorSplitter<HSplit, false> {
public:
    using CSplitterImpl<HSplit>::m_barEdge;
    using CSplitterImpl<HSplit>::m_barWidth;
    using CSplitterImpl<HSplit>::m_cursor;
    using CSplitterImpl<HSplit>::m_dragStart;
    using CSplitterImpl<HSplit>::m_fullDrag;
    using CSplitterImpl<HSplit>::m_minPaneSize;
    using CSplitterImpl<HSplit>::m_newPosition;
    using CSplitterImpl<HSplit>::m_redrawFrozen;
};

// A pane that paints itself in one colour and counts the redraw switches it gets.
class Pane : public plat::Window {
public:
    explicit Pane(plat::ColorRef color = plat::RGB(40, 120, 200)) : color(color) {}
    // Painting is dealt with completely here, so the pane's pixels are one known colour that a
    // ghost bar visibly changes. Other messages are left to the default handling.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_SETREDRAW) {
            redraws.push_back(wParam != 0);
            // The switch is noted but not consumed: the default handling still has to turn drawing
            // off and on, or the pane would go on painting during a ghost drag.
            return false;
        }
        if (msg == plat::WM_PAINT) {
            plat::PaintStruct ps;
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                dc->FillSolidRect(plat::GetClientRect(hwnd), color);
                plat::EndPaint(hwnd, &ps);
            }
            result = 0;
            return true;
        }
        return false;
    }
    plat::ColorRef color;
    // One entry for each switch in order of arrival, false for off. A complete ghost drag leaves
    // false, true; a live drag leaves nothing.
    std::vector<bool> redraws;
};

// The pane's rectangle in its parent's client coordinates.
plat::Rect PlaceOf(plat::Hwnd pane) {
    // The window rectangle is in screen coordinates. Converting its corner is enough, since the
    // size is the same in both systems.
    const plat::Rect w = plat::GetWindowRect(pane);
    const plat::Point p = plat::ScreenToClient(plat::GetParent(pane), {w.left, w.top});
    return plat::Rect::FromSize(p.x, p.y, w.Width(), w.Height());
}

// The bar width expected at the current screen resolution: 4 at 96 dpi, 6 at 144. Expectations use
// it in place of a fixed 4 so that they hold on other screens too.
int32_t Scaled4() { return plat::MulDiv(4, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96); }

// Puts the splitters into a parent window that records its messages, and supplies the input. The
// parent is 320 x 200, which leaves a margin around the usual 300 x 180 splitter.
class CustomColorSplitterTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 320, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override {
        // A failed assertion can leave a test in the middle of a drag. The capture must not pass
        // from there into the next test.
        plat::ReleaseCapture();
        AppearanceWindowTest::TearDown();
    }

    // A splitter over the whole parent with two panes and the bar at pos.
    template <class S>
    void Make(S& s, Pane& first, Pane& second, int32_t pos, plat::Rect rect = {0, 0, 300, 180}) {
        // A failed assertion in here returns from Make only, not from the test that called it, so
        // the checks that follow in the test still run.
        ASSERT_TRUE(s.Create(parent.GetHwnd(), rect));
        ASSERT_TRUE(first.Create(s.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(second.Create(s.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        // The panes are handed over before the position is set, so that setting it can move both
        // from their 10 x 10 starting rectangles to their places.
        s.SetSplitterPanes(first.GetHwnd(), second.GetHwnd(), false);
        s.SetSplitterPos(pos);
        // Paints still waiting from the setup are dealt with here, so a log attached after Make
        // records only what the test itself causes.
        plat::test::Drain();
    }
    template <class S>
    static void Mouse(S& s, plat::MsgId msg, plat::Point p) {
        // The real pointer goes along with the message. Messages such as WM_SETCURSOR carry no
        // point, and the key tests read the pointer's position, so the two must agree.
        plat::SetCursorPos(plat::ClientToScreen(s.GetHwnd(), p));
        // The button counts as held in every message but its release, as it would be during a real
        // drag.
        plat::SendMessage(s.GetHwnd(), msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(p));
    }
    template <class S>
    static void Key(S& s, uint32_t vk) {
        plat::SendMessage(s.GetHwnd(), plat::WM_KEYDOWN, vk, 0);
    }
    // Counts the strokes of the ghost bar. PATINVERT flips the pixels, so a second stroke in the
    // same place restores them: an odd count means that a ghost is on the screen, an even one that
    // all have been taken off.
    static size_t Inversions(const plat::DrawLog& log) {
        size_t n = 0;
        for (const plat::DrawRecord& r : log.OfKind(plat::DrawKind::PatBlt)) {
            n += r.flags == plat::PATINVERT ? 1 : 0;
        }
        return n;
    }

    WindowRecorder parent;
};

// Checks the values a splitter has right after its creation, before any pane or position is given.
// The vertical bar takes its minimum pane size and its cursor from the horizontal measures, the
// horizontal bar from the vertical ones.
TEST_F(CustomColorSplitterTest, SettingsFollowTheScreenDpiAndTheSystemEdge) {
    VSplit v;
    HSplit h;
    ASSERT_TRUE(v.Create(parent.GetHwnd(), {0, 0, 300, 180}));
    ASSERT_TRUE(h.Create(parent.GetHwnd(), {0, 0, 300, 180}));
    EXPECT_EQ(v.m_barWidth, Scaled4());
    EXPECT_EQ(h.m_barWidth, Scaled4());
    EXPECT_EQ(v.m_minPaneSize, 2 * plat::GetSystemMetrics(plat::SM_CXEDGE));
    EXPECT_EQ(h.m_minPaneSize, 2 * plat::GetSystemMetrics(plat::SM_CYEDGE));
    EXPECT_EQ(v.m_barEdge, 0);
    EXPECT_FALSE(v.m_fullDrag);
    EXPECT_FALSE(h.m_fullDrag);
    EXPECT_EQ(v.m_cursor, plat::LoadCursor(plat::IDC_SIZEWE));
    EXPECT_EQ(h.m_cursor, plat::LoadCursor(plat::IDC_SIZENS));
    EXPECT_EQ(v.GetSplitterExtendedStyle(), VSplit::SPLIT_PROPORTIONAL | VSplit::SPLIT_FIXEDBARSIZE);
    // Masked, because the window may carry further style bits; those of kWindowStyle must all be
    // there.
    EXPECT_EQ(plat::GetWindowLong(v.GetHwnd(), plat::GWL_STYLE) & VSplit::kWindowStyle, VSplit::kWindowStyle);

    // A settings change reads them again: the system part once more, then the program's.
    v.m_barWidth = 9;
    // Both fields now hold values that the settings would not give, so the checks after the
    // message show that they were really read again.
    v.m_fullDrag = true;
    plat::SendMessage(v.GetHwnd(), plat::WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(v.m_barWidth, Scaled4());
    EXPECT_FALSE(v.m_fullDrag);

    // A splitter with a client edge of its own has no minimum pane size; the bar edge stays 0.
    VSplit edged;
    ASSERT_TRUE(
        edged.Create(parent.GetHwnd(), {0, 0, 300, 180}, u"", VSplit::kWindowStyle, plat::WS_EX_CLIENTEDGE));
    EXPECT_EQ(edged.m_minPaneSize, 0);
    EXPECT_EQ(edged.m_barEdge, 0);
}

// Runs requested positions through the limits and checks both forms in which a position is kept,
// pixels and ten thousandths of the extent without the bar. At 96 dpi the bar takes 4 of 300, so
// position 100 is stored as 100 * 10000 / 296, rounded to 3378.
TEST_F(CustomColorSplitterTest, PositionIsLimitedAndStoredInTenThousandths) {
    const int32_t bar = Scaled4();
    const int32_t min = 2 * plat::GetSystemMetrics(plat::SM_CXEDGE);
    struct Case {
        int32_t width;
        int32_t defaultPos;
        bool proportionalDefault;
        int32_t requested;
        int32_t position;
        int32_t proportional;
    };
    // What the two panes share once the bar is taken off, 296 at 96 dpi. The middle is then 148,
    // and a default of 2500 ten thousandths is 74.
    const int32_t usable = 300 - bar;
    // In a splitter without any width the two kinds of request end differently: -1 gives the
    // minimum size and a plain 50 gives 0. The proportion is 0 in both cases, as there is no
    // extent to divide by.
    const Case cases[] = {
        {300, -1, false, 100, 100, plat::MulDiv(100, 10000, usable)},
        // -1: the default, the middle of the usable extent unless one is set.
        {300, -1, false, -1, usable / 2, plat::MulDiv(usable / 2, 10000, usable)},
        {300, 70, false, -1, 70, plat::MulDiv(70, 10000, usable)},
        {300, 2500, true, -1, plat::MulDiv(2500, usable, 10000),
         plat::MulDiv(plat::MulDiv(2500, usable, 10000), 10000, usable)},
        // Both panes keep their minimum size.
        {300, -1, false, 0, min, plat::MulDiv(min, 10000, usable)},
        {300, -1, false, -2, min, plat::MulDiv(min, 10000, usable)},
        {300, -1, false, 1000, usable - min, plat::MulDiv(usable - min, 10000, usable)},
        // Too small for the bar and both minimums: never a negative position, no proportion.
        {bar, -1, false, 50, 0, 0},
        {0, -1, false, -1, min, 0},
        {0, -1, false, 50, 0, 0},
        {0, 5000, true, -1, min, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " requested " << c.requested);
        VSplit s;
        ASSERT_TRUE(s.Create(parent.GetHwnd(), {0, 0, c.width, 180}));
        s.SetSplitterDefaultPos(c.defaultPos, c.proportionalDefault);
        const int32_t before = s.GetSplitterPos();
        // The result tells whether the position changed, not whether the request was met in full.
        // The size given at creation may already have put the bar where the case wants it, so the
        // expected answer depends on the position before the call.
        EXPECT_EQ(s.SetSplitterPos(c.requested), before != c.position);
        EXPECT_EQ(s.GetSplitterPos(), c.position);
        EXPECT_EQ(s.GetProportionalPos(), c.proportional);
        // The same request again changes nothing.
        EXPECT_FALSE(s.SetSplitterPos(c.requested));
        plat::DestroyWindow(s.GetHwnd());
    }
}

// Compares the rectangles that the splitter reports with the places where the pane windows really
// are. A bar edge of 3 widens the bar, at 96 dpi from 4 to 7, and the second pane gives up the
// space; the first one keeps its 100 pixels.
TEST_F(CustomColorSplitterTest, PanesTakeTheirRectanglesInBothOrientations) {
    struct Case {
        bool vertical;
        int32_t edge;
        plat::Rect first;
        plat::Rect bar;
        plat::Rect second;
    };
    const int32_t b = Scaled4();
    const Case cases[] = {
        {true, 0, {0, 0, 100, 180}, {100, 0, 100 + b, 180}, {100 + b, 0, 300, 180}},
        {true, 3, {0, 0, 100, 180}, {100, 0, 103 + b, 180}, {103 + b, 0, 300, 180}},
        {false, 0, {0, 0, 300, 100}, {0, 100, 300, 100 + b}, {0, 100 + b, 300, 180}},
        {false, 3, {0, 0, 300, 100}, {0, 100, 300, 103 + b}, {0, 103 + b, 300, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " edge " << c.edge);
        Pane p1, p2;
        VSplit v;
        HSplit h;
        plat::Rect bar, first, second;
        if (c.vertical) {
            Make(v, p1, p2, 50);
            // The edge is set between two different positions, 50 and 100, so the move that
            // follows lays the panes out with the new edge.
            v.m_barEdge = c.edge;
            v.SetSplitterPos(100);
            ASSERT_TRUE(v.GetSplitterBarRect(&bar));
            ASSERT_TRUE(v.GetSplitterPaneRect(0, &first));
            ASSERT_TRUE(v.GetSplitterPaneRect(1, &second));
            // The hit area is the bar's rectangle with its far side excluded. At 96 dpi without an
            // edge, 100 to 103 are on the bar, 99 and 104 are not.
            EXPECT_TRUE(v.IsOverSplitterBar(c.bar.left, 50));
            EXPECT_TRUE(v.IsOverSplitterBar(c.bar.right - 1, 50));
            EXPECT_FALSE(v.IsOverSplitterBar(c.bar.right, 50));
            EXPECT_FALSE(v.IsOverSplitterBar(c.bar.left - 1, 50));
        } else {
            Make(h, p1, p2, 50);
            h.m_barEdge = c.edge;
            h.SetSplitterPos(100);
            ASSERT_TRUE(h.GetSplitterBarRect(&bar));
            ASSERT_TRUE(h.GetSplitterPaneRect(0, &first));
            ASSERT_TRUE(h.GetSplitterPaneRect(1, &second));
            EXPECT_TRUE(h.IsOverSplitterBar(50, c.bar.top));
            EXPECT_FALSE(h.IsOverSplitterBar(50, c.bar.bottom));
        }
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(PlaceOf(p1.GetHwnd()), c.first);
        EXPECT_EQ(PlaceOf(p2.GetHwnd()), c.second);
    }
}

TEST_F(CustomColorSplitterTest, SinglePaneModeShowsOnePaneOverTheWholeRectangle) {
    Pane p1, p2;
    HSplit s;
    Make(s, p1, p2, 80);
    // The panes are 0 and 1, so 2 is refused.
    EXPECT_FALSE(s.SetSinglePaneMode(2));
    ASSERT_TRUE(s.SetSinglePaneMode(HSplit::SPLIT_PANE_BOTTOM));
    EXPECT_FALSE(plat::IsWindowVisible(p1.GetHwnd()));
    EXPECT_TRUE(plat::IsWindowVisible(p2.GetHwnd()));
    EXPECT_EQ(PlaceOf(p2.GetHwnd()), (plat::Rect{0, 0, 300, 180}));
    // The remaining pane also becomes the default active one, so that the focus does not go to a
    // hidden window.
    EXPECT_EQ(s.GetDefaultActivePane(), 1);
    plat::Rect r;
    // A hidden pane has no rectangle to report, and the call says so through its result.
    EXPECT_FALSE(s.GetSplitterPaneRect(0, &r));
    // No bar to grab.
    EXPECT_FALSE(s.IsOverSplitterBar(10, 80));
    Mouse(s, plat::WM_LBUTTONDOWN, {10, 81});
    EXPECT_NE(plat::GetCapture(), s.GetHwnd());

    // Leaving the mode brings back the bar at 80, the position from before: it is kept while one
    // pane fills the splitter.
    ASSERT_TRUE(s.SetSinglePaneMode(HSplit::SPLIT_PANE_NONE));
    EXPECT_TRUE(plat::IsWindowVisible(p1.GetHwnd()));
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, 0, 300, 80}));
    EXPECT_EQ(PlaceOf(p2.GetHwnd()).top, 80 + Scaled4());
}

// What a resize keeps depends on the style. At 96 dpi, 60 of 200 is stored as 3061 ten thousandths
// and gives 121 when the height becomes 400. Right aligned, the 140 pixels after the bar's
// position stay and it moves to 260. With neither style it remains at 60.
TEST_F(CustomColorSplitterTest, ResizeKeepsTheProportionOrTheSecondPaneAsTheStyleSays) {
    const int32_t b = Scaled4();
    struct Case {
        uint32_t style;
        int32_t height;
        int32_t position;
    };
    // The bar starts at 60 of 200; the splitter then gets 400 high.
    const Case cases[] = {
        {HSplit::SPLIT_PROPORTIONAL, 400, plat::MulDiv(plat::MulDiv(60, 10000, 200 - b), 400 - b, 10000)},
        {HSplit::SPLIT_RIGHTALIGNED, 400, 400 - (200 - 60)},
        {0, 400, 60},
        // Shrunk below the first pane's size: the pixel position stays, the second pane is empty.
        {0, 40, 60},
        {HSplit::SPLIT_RIGHTALIGNED, 100, 100 - (200 - 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " height " << c.height);
        Pane p1, p2;
        HSplit s;
        // The style is set before Make creates the window, so it already applies to the first
        // size.
        s.SetSplitterExtendedStyle(c.style | HSplit::SPLIT_FIXEDBARSIZE);
        Make(s, p1, p2, 60, {0, 0, 300, 200});
        ASSERT_EQ(s.GetSplitterPos(), 60);
        plat::MoveWindow(s.GetHwnd(), 0, 0, 300, c.height, true);
        // Right aligned in a height of 100 the position would be 100 - 140 = -40, so the minimum
        // pane size takes over. Without an alignment style the position is expected just as it
        // was.
        const int32_t expected = std::max(c.position, 2 * plat::GetSystemMetrics(plat::SM_CYEDGE));
        EXPECT_EQ(s.GetSplitterPos(), c.style == 0 ? c.position : expected);
        EXPECT_EQ(PlaceOf(p1.GetHwnd()).bottom, s.GetSplitterPos());
        const plat::Rect second = PlaceOf(p2.GetHwnd());
        // With a height of 40 and the bar still at 60, the second pane begins below the visible
        // area, at 64 on a 96 dpi screen. Its bottom is then equal to its top: the height is 0,
        // not negative.
        EXPECT_EQ(second.bottom, std::max(c.height, second.top));
        EXPECT_GE(second.Height(), 0);
    }

    // A minimised splitter keeps its rectangle.
    Pane p1, p2;
    HSplit s;
    Make(s, p1, p2, 60, {0, 0, 300, 200});
    // The message reports a size of 0 x 0. Taking that as a real size would lose the position
    // before the window is restored.
    plat::SendMessage(s.GetHwnd(), plat::WM_SIZE, plat::SIZE_MINIMIZED, plat::MakeLParam(0, 0));
    EXPECT_EQ(s.GetSplitterRect(), (plat::Rect{0, 0, 300, 200}));
    EXPECT_EQ(s.GetSplitterPos(), 60);
}

TEST_F(CustomColorSplitterTest, ARatioGivenBeforeTheFirstSizeShowsAfterIt) {
    Pane p1, p2;
    HSplit s;
    ASSERT_TRUE(s.Create(parent.GetHwnd(), {0, 0, 0, 0}));
    ASSERT_TRUE(p1.Create(s.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    ASSERT_TRUE(p2.Create(s.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    s.SetSplitterPanes(p1.GetHwnd(), p2.GetHwnd());
    // Without an extent the ratio cannot become a pixel position yet. It has to be remembered
    // until a size arrives.
    s.SetProportionalPos(7500);
    plat::test::Drain();
    // Nothing is laid out without a position.
    EXPECT_EQ(s.GetSplitterPos(), -1);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, 0, 10, 10}));

    plat::MoveWindow(s.GetHwnd(), 0, 0, 300, 180, true);
    const int32_t usable = 180 - Scaled4();
    EXPECT_EQ(s.GetSplitterPos(), plat::MulDiv(7500, usable, 10000));
    // The ratio must still be the one given, not one worked back from the rounded pixels. With a
    // bar of 6 the position is 131 of 174, which would read back as 7529.
    EXPECT_EQ(s.GetProportionalPos(), 7500);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()).bottom, plat::MulDiv(7500, usable, 10000));

    // Down to nothing and back: the ratio survives.
    plat::MoveWindow(s.GetHwnd(), 0, 0, 300, 0, true);
    plat::test::Drain();
    // At height 0 no exact position is asked for, only that neither the position nor the pane's
    // height turns negative.
    EXPECT_GE(s.GetSplitterPos(), 0);
    EXPECT_GE(PlaceOf(p2.GetHwnd()).Height(), 0);
    plat::MoveWindow(s.GetHwnd(), 0, 0, 300, 180, true);
    EXPECT_EQ(s.GetSplitterPos(), plat::MulDiv(7500, usable, 10000));
}

// Follows a drag in which an inverted bar moves and the panes stay. Position, redraw switches and
// the count of strokes are checked after each step.
TEST_F(CustomColorSplitterTest, GhostDragMovesThePanesOnlyAtTheDrop) {
    Pane p1(plat::RGB(40, 120, 200)), p2(plat::RGB(200, 200, 40));
    VSplit s;
    Make(s, p1, p2, 100);
    plat::DrawLog log, paneLog;
    plat::SetWindowDrawLog(s.GetHwnd(), &log);
    plat::SetWindowDrawLog(p2.GetHwnd(), &paneLog);
    // The focus starts somewhere known, so that the end of the test can show it was given back
    // after the splitter had taken it for the keys.
    plat::SetFocus(parent.GetHwnd());
    const int32_t b = Scaled4();
    const plat::Rect second = PlaceOf(p2.GetHwnd());

    // The press is one pixel inside the bar. That distance is kept during the whole drag, so the
    // pointer at 161 means position 160 and at 201 position 200.
    Mouse(s, plat::WM_LBUTTONDOWN, {101, 50});
    EXPECT_EQ(plat::GetCapture(), s.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), s.GetHwnd());
    EXPECT_TRUE(s.m_redrawFrozen);
    EXPECT_EQ(p1.redraws, std::vector<bool>{false});
    EXPECT_EQ(p2.redraws, std::vector<bool>{false});
    EXPECT_EQ(s.m_dragStart, 100);
    EXPECT_TRUE(s.IsGhostBarShown());
    ASSERT_EQ(Inversions(log), 1u);
    const plat::DrawRecord ghost = log.OfKind(plat::DrawKind::PatBlt)[0];
    EXPECT_EQ(ghost.rect, (plat::Rect{100, 0, 100 + b, 180}));
    EXPECT_EQ(ghost.bkColor, 0xC0C0C0u);

    // Over the second pane the ghost shows on the pane's own picture.
    Mouse(s, plat::WM_MOUSEMOVE, {161, 50});
    EXPECT_EQ(s.GetSplitterPos(), 160);
    // One stroke from the press, then one that takes the old ghost off and one that draws the new
    // one.
    EXPECT_EQ(Inversions(log), 3u);
    EXPECT_EQ(PlaceOf(p2.GetHwnd()), second);
    // The same column seen from inside the second pane, one pixel into the ghost. At 96 dpi the
    // pane starts at 104, which makes it 160 - 104 + 1 = 57.
    const int32_t inPane = 160 - second.left + 1;
    EXPECT_NE(plat::test::Snapshot(p2.GetHwnd()).pixel(inPane, 50) & 0xFFFFFFu,
              qRgb(200, 200, 40) & 0xFFFFFFu);
    EXPECT_FALSE(paneLog.OfKind(plat::DrawKind::PatBlt).empty());
    // Moving on takes it off there again, exactly.
    Mouse(s, plat::WM_MOUSEMOVE, {201, 50});
    // The exact colour is back because flipping the same pixels twice cancels out. A pane that
    // repainted between the two strokes would break that, which is why its drawing is switched off
    // during the drag.
    EXPECT_EQ(plat::test::Snapshot(p2.GetHwnd()).pixel(inPane, 50) & 0xFFFFFFu,
              qRgb(200, 200, 40) & 0xFFFFFFu);
    // The same point again changes nothing.
    const size_t count = Inversions(log);
    Mouse(s, plat::WM_MOUSEMOVE, {201, 50});
    EXPECT_EQ(Inversions(log), count);

    Mouse(s, plat::WM_LBUTTONUP, {201, 50});
    EXPECT_EQ(Inversions(log) % 2, 0u);
    EXPECT_FALSE(s.IsGhostBarShown());
    EXPECT_NE(plat::GetCapture(), s.GetHwnd());
    EXPECT_EQ(s.GetSplitterPos(), 200);
    // -1 stands for no drag and for no pending position. The press and the next resize must find
    // both cleared.
    EXPECT_EQ(s.m_dragStart, -1);
    EXPECT_EQ(s.m_newPosition, -1);
    EXPECT_FALSE(s.m_redrawFrozen);
    EXPECT_EQ(p1.redraws, (std::vector<bool>{false, true}));
    EXPECT_EQ(p2.redraws, (std::vector<bool>{false, true}));
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, 0, 200, 180}));
    EXPECT_EQ(PlaceOf(p2.GetHwnd()), (plat::Rect{200 + b, 0, 300, 180}));
    EXPECT_EQ(plat::GetFocus(), parent.GetHwnd());
    // The logs are declared after the windows and so are destroyed before them. They have to be
    // detached while they still exist.
    plat::SetWindowDrawLog(s.GetHwnd(), nullptr);
    plat::SetWindowDrawLog(p2.GetHwnd(), nullptr);
}

TEST_F(CustomColorSplitterTest, LiveDragMovesThePanesWithThePointer) {
    Pane p1, p2;
    HSplit s;
    Make(s, p1, p2, 60);
    // Set after Make, because creating the splitter reads the settings and leaves this flag off.
    s.m_fullDrag = true;
    plat::DrawLog log;
    plat::SetWindowDrawLog(s.GetHwnd(), &log);
    const int32_t b = Scaled4();

    // Two pixels inside the bar at 60, so the pointer at 102 gives 100 and at 122 gives 120.
    Mouse(s, plat::WM_LBUTTONDOWN, {30, 62});
    EXPECT_EQ(plat::GetCapture(), s.GetHwnd());
    // The panes have to repaint while they follow the pointer, so their drawing is not switched
    // off, and no ghost is drawn.
    EXPECT_TRUE(p1.redraws.empty());
    Mouse(s, plat::WM_MOUSEMOVE, {30, 102});
    EXPECT_EQ(s.GetSplitterPos(), 100);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, 0, 300, 100}));
    EXPECT_EQ(PlaceOf(p2.GetHwnd()).top, 100 + b);
    Mouse(s, plat::WM_MOUSEMOVE, {30, 122});
    EXPECT_EQ(PlaceOf(p1.GetHwnd()).bottom, 120);
    Mouse(s, plat::WM_LBUTTONUP, {30, 122});
    EXPECT_EQ(s.GetSplitterPos(), 120);
    EXPECT_EQ(Inversions(log), 0u);
    EXPECT_TRUE(p1.redraws.empty());
    plat::SetWindowDrawLog(s.GetHwnd(), nullptr);
}

// An arrow key moves the pointer by 10 pixels, and the bar follows it. Keys across the direction
// of travel change nothing, and Return ends the drag like a release of the button.
TEST_F(CustomColorSplitterTest, KeysDuringADragMoveThePointerAlongTheBarOnly) {
    struct Case {
        bool vertical;
        uint32_t key;
        int32_t position;
    };
    // Bars at 100 of 300 x 180; the minimum keeps the far bound at the extent less bar and minimum.
    const Case cases[] = {
        {true, plat::VK_RIGHT, 110}, {true, plat::VK_LEFT, 90},    {true, plat::VK_UP, 100},
        {true, plat::VK_DOWN, 100},  {false, plat::VK_DOWN, 110},  {false, plat::VK_UP, 90},
        {false, plat::VK_LEFT, 100}, {false, plat::VK_RIGHT, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " key " << c.key);
        Pane p1, p2;
        VSplit v;
        HSplit h;
        if (c.vertical) {
            Make(v, p1, p2, 100);
            Mouse(v, plat::WM_LBUTTONDOWN, {101, 50});
            Key(v, c.key);
            EXPECT_EQ(v.GetSplitterPos(), c.position);
            // The pointer must travel with the bar and keep its one pixel distance: from 101 to
            // 111 for the right arrow. Otherwise the next mouse movement would make the bar jump.
            EXPECT_EQ(plat::GetCursorPos().x,
                      plat::ClientToScreen(v.GetHwnd(), {101 + c.position - 100, 0}).x);
            Key(v, plat::VK_RETURN);
            EXPECT_EQ(v.GetSplitterPos(), c.position);
            EXPECT_EQ(PlaceOf(p1.GetHwnd()).right, c.position);
        } else {
            Make(h, p1, p2, 100);
            Mouse(h, plat::WM_LBUTTONDOWN, {50, 101});
            Key(h, c.key);
            EXPECT_EQ(h.GetSplitterPos(), c.position);
            Key(h, plat::VK_RETURN);
            EXPECT_EQ(h.GetSplitterPos(), c.position);
            EXPECT_EQ(PlaceOf(p1.GetHwnd()).bottom, c.position);
        }
        EXPECT_FALSE(plat::GetCapture());
    }

    // Near the far end the pointer moves only as far as the bar may go.
    Pane p1, p2;
    VSplit s;
    Make(s, p1, p2, 100);
    // The last position that leaves the second pane its minimum size. From 4 pixels before it a
    // full step of 10 would overshoot, so bar and pointer both move just 4.
    const int32_t far = 300 - Scaled4() - s.m_minPaneSize;
    s.SetSplitterPos(far - 4);
    Mouse(s, plat::WM_LBUTTONDOWN, {far - 4, 50});
    Key(s, plat::VK_RIGHT);
    EXPECT_EQ(s.GetSplitterPos(), far);
    EXPECT_EQ(plat::GetCursorPos().x, plat::ClientToScreen(s.GetHwnd(), {far, 0}).x);
    // Ends the drag, so that the test does not finish with the capture held.
    Key(s, plat::VK_ESCAPE);
}

TEST_F(CustomColorSplitterTest, EscapePutsTheBarBackAndTheProportionWithIt) {
    Pane p1, p2;
    VSplit s;
    Make(s, p1, p2, 100);
    // Noted before the drag, because moving the bar can change the stored proportion along with
    // the position.
    const int32_t proportional = s.GetProportionalPos();
    const plat::Rect first = PlaceOf(p1.GetHwnd());
    plat::DrawLog log;
    plat::SetWindowDrawLog(s.GetHwnd(), &log);

    // Two pixels inside the bar, so the pointer at 182 stands for position 180.
    Mouse(s, plat::WM_LBUTTONDOWN, {102, 50});
    Mouse(s, plat::WM_MOUSEMOVE, {182, 50});
    EXPECT_EQ(s.GetSplitterPos(), 180);
    Key(s, plat::VK_ESCAPE);
    EXPECT_NE(plat::GetCapture(), s.GetHwnd());
    EXPECT_EQ(s.GetSplitterPos(), 100);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), first);
    EXPECT_EQ(Inversions(log) % 2, 0u);
    EXPECT_EQ(p1.redraws, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.m_dragStart, -1);
    // The next resize keeps the bar where it was put back, not where the drag had taken it.
    EXPECT_EQ(s.GetProportionalPos(), proportional);
    // The width stays 300, but the resize works the position out from the stored proportion again.
    // One left over from the drag would put the bar near 180 here.
    plat::MoveWindow(s.GetHwnd(), 0, 0, 300, 100, true);
    EXPECT_EQ(s.GetSplitterPos(), 100);

    // A press away from the bar while dragging ends the drag the same way.
    Mouse(s, plat::WM_LBUTTONDOWN, {102, 50});
    Mouse(s, plat::WM_MOUSEMOVE, {152, 50});
    Mouse(s, plat::WM_LBUTTONDOWN, {20, 50});
    EXPECT_NE(plat::GetCapture(), s.GetHwnd());
    EXPECT_EQ(s.GetSplitterPos(), 100);
    EXPECT_FALSE(s.IsGhostBarShown());
    plat::SetWindowDrawLog(s.GetHwnd(), nullptr);
}

// The splitter hears of the change after the capture has gone to the other window. It has to end
// its drag as if cancelled, and must not release the capture, which is no longer its own.
TEST_F(CustomColorSplitterTest, ACaptureTakenByAnotherWindowEndsTheDragAndStaysThere) {
    Pane p1, p2, other;
    VSplit s;
    Make(s, p1, p2, 100);
    ASSERT_TRUE(other.Create(parent.GetHwnd(), {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    Mouse(s, plat::WM_LBUTTONDOWN, {101, 50});
    Mouse(s, plat::WM_MOUSEMOVE, {141, 50});
    plat::SetCapture(other.GetHwnd());
    EXPECT_EQ(plat::GetCapture(), other.GetHwnd());
    EXPECT_FALSE(s.IsGhostBarShown());
    EXPECT_FALSE(s.m_redrawFrozen);
    // Even this way out switches the drawing of the panes on again; otherwise they would stay
    // frozen.
    EXPECT_EQ(p2.redraws, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.m_dragStart, -1);
    EXPECT_EQ(s.GetSplitterPos(), 100);
}

TEST_F(CustomColorSplitterTest, DoubleClickOnTheBarGivesTheDefaultPosition) {
    Pane p1, p2;
    VSplit s;
    Make(s, p1, p2, 40);
    // Away from the bar a double click does nothing; the one at 41 is on the bar at 40.
    Mouse(s, plat::WM_LBUTTONDBLCLK, {10, 50});
    EXPECT_EQ(s.GetSplitterPos(), 40);
    Mouse(s, plat::WM_LBUTTONDBLCLK, {41, 50});
    EXPECT_EQ(s.GetSplitterPos(), (300 - Scaled4()) / 2);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()).right, (300 - Scaled4()) / 2);
    s.SetSplitterDefaultPos(2000, true);
    // The point is taken from the current position, as the bar has moved. The new default is a
    // ratio: 2000 ten thousandths of 296 give 59 at 96 dpi.
    Mouse(s, plat::WM_LBUTTONDBLCLK, {s.GetSplitterPos() + 1, 50});
    EXPECT_EQ(s.GetSplitterPos(), plat::MulDiv(2000, 300 - Scaled4(), 10000));
}

// Tries points on the bar and just beside it for both ways in which the cursor gets set, the
// cursor request and the mouse movement.
TEST_F(CustomColorSplitterTest, TheSizingCursorShowsOverTheBarOnly) {
    struct Case {
        bool vertical;
        plat::Point point;
        bool over;
    };
    const Case cases[] = {
        {true, {101, 50}, true},
        {true, {99, 50}, false},
        {true, {100 + Scaled4(), 50}, false},
        {false, {150, 100}, true},
        {false, {150, 100 + Scaled4()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.vertical ? "vertical" : "horizontal") << " at " << c.point.x << "," << c.point.y);
        Pane p1, p2;
        VSplit v;
        HSplit h;
        plat::Hwnd hwnd;
        if (c.vertical) {
            Make(v, p1, p2, 100);
            hwnd = v.GetHwnd();
        } else {
            Make(h, p1, p2, 100);
            hwnd = h.GetHwnd();
        }
        const plat::HCursor sizing = plat::LoadCursor(c.vertical ? plat::IDC_SIZEWE : plat::IDC_SIZENS);
        const plat::HCursor arrow = plat::LoadCursor(plat::IDC_ARROW);
        // Put back before each message, so that a sizing cursor left by the previous one cannot
        // pass for a result of the next.
        plat::SetCursor(arrow);
        plat::SetCursorPos(plat::ClientToScreen(hwnd, c.point));
        // The message names the window and the kind of hit but no point, so the splitter has to
        // ask for the pointer's position. An answer of 1 means that the cursor has been set, 0
        // leaves it to others.
        const plat::LResult answer = plat::SendMessage(hwnd, plat::WM_SETCURSOR, hwnd.ToWParam(),
                                                       plat::MakeLParam(plat::HTCLIENT, plat::WM_MOUSEMOVE));
        EXPECT_EQ(answer, c.over ? 1 : 0);
        EXPECT_EQ(plat::GetCursor(), c.over ? sizing : arrow);
        plat::SetCursor(arrow);
        // Sent with no button held and no drag running: the movement alone must choose the cursor.
        plat::SendMessage(hwnd, plat::WM_MOUSEMOVE, 0, plat::PackPoint(c.point));
        EXPECT_EQ(plat::GetCursor(), c.over ? sizing : arrow);
        // Not for another window's hit.
        plat::SetCursor(arrow);
        // The pointer may still be over the bar, but the hit belongs to a pane, and that pane
        // decides on its own cursor.
        plat::SendMessage(hwnd, plat::WM_SETCURSOR, p1.GetHwnd().ToWParam(),
                          plat::MakeLParam(plat::HTCLIENT, 0));
        EXPECT_EQ(plat::GetCursor(), arrow);
    }
}

TEST_F(CustomColorSplitterTest, ANonInteractiveSplitterIgnoresMouseAndKeys) {
    Pane p1, p2;
    VSplit s;
    // Set before Make creates the window, so the splitter ignores the user from its first message
    // on.
    s.SetSplitterExtendedStyle(VSplit::SPLIT_NONINTERACTIVE, VSplit::SPLIT_NONINTERACTIVE);
    Make(s, p1, p2, 100);
    const plat::HCursor arrow = plat::LoadCursor(plat::IDC_ARROW);
    plat::SetCursor(arrow);
    Mouse(s, plat::WM_MOUSEMOVE, {101, 50});
    Mouse(s, plat::WM_LBUTTONDOWN, {101, 50});
    EXPECT_NE(plat::GetCapture(), s.GetHwnd());
    EXPECT_EQ(plat::GetCursor(), arrow);
    Mouse(s, plat::WM_LBUTTONDBLCLK, {101, 50});
    EXPECT_EQ(s.GetSplitterPos(), 100);
    // The program still moves it.
    plat::SendMessage(s.GetHwnd(), SplitterSetPosMessage(), 150, 0);
    EXPECT_EQ(s.GetSplitterPos(), 150);
}

// Moves splitters by the registered message and through partners. The first two are 300 wide and
// may follow each other; the third is 250, where the same pixel position would divide the panes
// differently.
TEST_F(CustomColorSplitterTest, TheRegisteredMessageMovesTheBarAndAPartnerOfTheSameWidthFollows) {
    Pane a1, a2, b1, b2, c1, c2;
    VSplit a, b, c;
    Make(a, a1, a2, 100);
    Make(b, b1, b2, 100);
    Make(c, c1, c2, 100, {0, 0, 250, 180});
    // A registered message gets its number from its name while the system runs. Registering the
    // same name again must give the same number, so a sender needs to know only the text.
    EXPECT_EQ(plat::RegisterWindowMessage(u"CSplitterImpl::SetSplitterPos"), SplitterSetPosMessage());

    // The new position travels in the first parameter, and the answer is 0 although the bar moved.
    EXPECT_EQ(plat::SendMessage(a.GetHwnd(), SplitterSetPosMessage(), 120, 0), 0);
    EXPECT_EQ(a.GetSplitterPos(), 120);
    EXPECT_EQ(PlaceOf(a1.GetHwnd()).right, 120);

    // Tied both ways: one move, no echo.
    a.SetSplitterPartner(b.GetHwnd());
    b.SetSplitterPartner(a.GetHwnd());
    a.SetSplitterPos(140);
    EXPECT_EQ(b.GetSplitterPos(), 140);
    EXPECT_EQ(PlaceOf(b1.GetHwnd()).right, 140);
    // The tie works from the other end too: the message goes to the second splitter and the first
    // one follows.
    plat::SendMessage(b.GetHwnd(), SplitterSetPosMessage(), 90, 0);
    EXPECT_EQ(a.GetSplitterPos(), 90);

    // Another width: never moved.
    a.SetSplitterPartner(c.GetHwnd());
    a.SetSplitterPos(130);
    EXPECT_EQ(c.GetSplitterPos(), 100);
    // A partner that is gone is no harm.
    plat::DestroyWindow(b.GetHwnd());
    b.SetSplitterPartner({});
    // Whatever handle the destroyed splitter still returns, there is no window behind it. The move
    // from 130 to 135 has to succeed all the same.
    a.SetSplitterPartner(b.GetHwnd());
    EXPECT_TRUE(a.SetSplitterPos(135));
}

TEST_F(CustomColorSplitterTest, FocusGoesToTheShownOrTheDefaultActivePane) {
    Pane p1, p2;
    VSplit s;
    Make(s, p1, p2, 100);
    // No default active pane: the splitter keeps the focus.
    plat::SetFocus(s.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), s.GetHwnd());
    ASSERT_TRUE(s.SetDefaultActivePane(1));
    // The focus is moved away first. Giving it to a window that already has it sends no message,
    // and nothing would be tested.
    plat::SetFocus(parent.GetHwnd());
    plat::SetFocus(s.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), p2.GetHwnd());

    // An activating click makes the pane under the pointer the default active one.
    plat::SetCursorPos(plat::ClientToScreen(s.GetHwnd(), {20, 20}));
    // The message carries no point, so the pane is found from the pointer, which was placed at 20,
    // 20 inside the first pane.
    plat::SendMessage(s.GetHwnd(), plat::WM_MOUSEACTIVATE, Host().ToWParam(), 0);
    EXPECT_EQ(s.GetDefaultActivePane(), 0);
    plat::SetFocus(parent.GetHwnd());
    plat::SetFocus(s.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), p1.GetHwnd());

    // With only the second pane shown, the focus must go there, although the first was the default
    // active pane until now.
    s.SetSinglePaneMode(1);
    plat::SetFocus(parent.GetHwnd());
    plat::SetFocus(s.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), p2.GetHwnd());
}

// Looks at the first paint of a splitter that has one pane and no position. The bar, the slot
// without a pane and the edge around that slot are drawn by the splitter itself.
TEST_F(CustomColorSplitterTest, PaintingFillsTheBarAndEmptyPaneSlots) {
    VSplit s;
    Pane p1;
    // Without the proportional style the first size leaves the position unset.
    s.SetSplitterExtendedStyle(VSplit::SPLIT_FIXEDBARSIZE);
    ASSERT_TRUE(s.Create(parent.GetHwnd(), {0, 0, 300, 180}));
    ASSERT_TRUE(p1.Create(s.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    EXPECT_EQ(s.GetSplitterPos(), -1);
    // The second slot stays empty on purpose of the checks below: the splitter has to fill it, as
    // no window covers it.
    s.SetSplitterPane(0, p1.GetHwnd());
    plat::DrawLog log;
    plat::SetWindowDrawLog(s.GetHwnd(), &log);
    // No position yet: the first paint puts the bar in the middle.
    plat::InvalidateRect(s.GetHwnd(), nullptr, true);
    plat::test::Drain();
    const int32_t b = Scaled4();
    // At 96 dpi this is 148, so the bar is expected from 148 to 152 and the empty slot from there
    // to 300.
    const int32_t mid = (300 - b) / 2;
    EXPECT_EQ(s.GetSplitterPos(), mid);
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, 0, mid, 180}));
    const plat::ColorRef barColor =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::tabStripBack].GetColor();
    bool barFilled = false;
    bool emptyFilled = false;
    for (const plat::DrawRecord& r : log.OfKind(plat::DrawKind::FillRect)) {
        // The log may hold other fills as well, so it is enough that one record has exactly the
        // bar's rectangle and colour.
        barFilled |= r.rect == plat::Rect{mid, 0, mid + b, 180} && r.color == barColor;
        emptyFilled |= r.rect.left >= mid + b && r.color == plat::GetSysColor(plat::COLOR_APPWORKSPACE);
    }
    EXPECT_TRUE(barFilled);
    EXPECT_TRUE(emptyFilled);
    ASSERT_EQ(log.OfKind(plat::DrawKind::DrawEdge).size(), 1u);
    EXPECT_EQ(log.OfKind(plat::DrawKind::DrawEdge)[0].rect, (plat::Rect{mid + b, 0, 300, 180}));
    const QImage shot = plat::test::Snapshot(s.GetHwnd());
    // The log shows what was asked for; the picture shows that nothing was painted over the bar
    // afterwards. The mask drops the alpha part, which does not matter here.
    EXPECT_EQ(
        shot.pixel(mid + 1, 90) & 0xFFFFFFu,
        qRgb(plat::GetRValue(barColor), plat::GetGValue(barColor), plat::GetBValue(barColor)) & 0xFFFFFFu);
    // The background is never erased.
    EXPECT_EQ(plat::SendMessage(s.GetHwnd(), plat::WM_ERASEBKGND, 0, 0), 1);

    // Printing into a context of the caller's draws the same.
    plat::DrawLog printed;
    plat::DeviceContext* memory = plat::CreateCompatibleDC(nullptr);
    memory->SetDrawLog(&printed);
    // The context to draw into is passed as the first parameter. It stays the property of the
    // test, which deletes it below.
    plat::SendMessage(s.GetHwnd(), 0x0318, reinterpret_cast<plat::WParam>(memory), 0);
    EXPECT_EQ(printed.OfKind(plat::DrawKind::DrawEdge).size(), 1u);
    EXPECT_FALSE(printed.OfKind(plat::DrawKind::FillRect).empty());
    memory->SetDrawLog(nullptr);
    plat::DeleteDC(memory);
    plat::SetWindowDrawLog(s.GetHwnd(), nullptr);
}

// What a window deriving from the splitter replaces: its own rectangle below a top row, its own
// limit on drags, its own layout and drag ending, each through the template's calls.
class TopRowSplit : public CCustomColorSplitter<TopRowSplit, false> {
    using Base = CCustomColorSplitter<TopRowSplit, false>;

public:
    static constexpr int32_t kRow = 25;
    static constexpr int32_t kReach = 20;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // The base class is left out for this message, since it would take the whole client area.
        // Returning false lets the default handling go on.
        if (msg == plat::WM_SIZE && mapId == 0) {
            plat::Rect rect = plat::GetClientRect(hwnd);
            // A window lower than the row gets an empty rectangle, not an inverted one: at a
            // height of 10 the top becomes 10 as well.
            rect.top = std::min(kRow, rect.bottom);
            SetSplitterRect(&rect, true);
            return false;
        }
        return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    bool SetSplitterPos(int32_t position = -1, bool update = true) {
        // Only a running drag is limited, and a request of -1 passes unchanged because it asks for
        // the default position. With a start of 75 a drag stays between 55 and 95.
        if (m_dragStart != -1 && position != -1) {
            position = std::clamp(position, m_dragStart - kReach, m_dragStart + kReach);
        }
        return Base::SetSplitterPos(position, update);
    }
    void UpdateSplitterLayout() {
        ++layouts;
        Base::UpdateSplitterLayout();
    }
    void OnDragCaptureChanged() {
        // Read before the base class ends the drag, because that sets m_dragStart back to -1 and
        // the distance could no longer be worked out.
        travels.push_back(m_position - m_dragStart);
        Base::OnDragCaptureChanged();
    }

    // Counts the calls that arrive through the template, which shows that it uses the derived
    // method and not its own.
    int32_t layouts = 0;
    // One signed distance for each ended drag, positive when the bar went down.
    std::vector<int32_t> travels;
};

TEST_F(CustomColorSplitterTest, ADerivedWindowReplacesTheRectangleTheLimitTheLayoutAndTheDragEnd) {
    Pane p1, p2;
    TopRowSplit s;
    Make(s, p1, p2, -1);
    const int32_t b = Scaled4();
    // The row comes off the height before the bar does: 180 - 25 - 4 = 151 at 96 dpi, so the
    // default position is 75. Positions count from the top of the splitter's rectangle, not from
    // the top of the window.
    const int32_t usable = 180 - TopRowSplit::kRow - b;
    EXPECT_EQ(s.GetSplitterRect(), (plat::Rect{0, TopRowSplit::kRow, 300, 180}));
    EXPECT_EQ(s.GetSplitterPos(), usable / 2);
    const int32_t start = s.GetSplitterPos();
    EXPECT_EQ(PlaceOf(p1.GetHwnd()), (plat::Rect{0, TopRowSplit::kRow, 300, TopRowSplit::kRow + start}));
    EXPECT_GT(s.layouts, 0);

    // The pointer keeps its place on the bar below the row; the drag goes no further than its reach.
    const int32_t y = TopRowSplit::kRow + start + 1;
    Mouse(s, plat::WM_LBUTTONDOWN, {50, y});
    Mouse(s, plat::WM_MOUSEMOVE, {50, y + 10});
    EXPECT_EQ(s.GetSplitterPos(), start + 10);
    Mouse(s, plat::WM_MOUSEMOVE, {50, y + 100});
    EXPECT_EQ(s.GetSplitterPos(), start + TopRowSplit::kReach);
    // Taken just before the release, so that the comparison afterwards shows a layout caused by
    // the drop itself.
    const int32_t layouts = s.layouts;
    Mouse(s, plat::WM_LBUTTONUP, {50, y + 100});
    EXPECT_EQ(s.travels, std::vector<int32_t>{TopRowSplit::kReach});
    EXPECT_GT(s.layouts, layouts);
    EXPECT_EQ(PlaceOf(p2.GetHwnd()).top, TopRowSplit::kRow + start + TopRowSplit::kReach + b);
    // No drag runs now: the program's own calls are not limited.
    s.SetSplitterPos(10);
    EXPECT_EQ(s.GetSplitterPos(), 10);
}

TEST_F(CustomColorSplitterTest, NotificationsOfThePanesGoToTheParent) {
    Pane p1, p2;
    HSplit s;
    Make(s, p1, p2, 80);
    // The parent answers notifications with 7, a value that has to come back through the splitter
    // to the sender. Everything else it records but leaves unhandled.
    parent.handler = [](plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result) {
        result = msg == plat::WM_NOTIFY ? 7 : 0;
        return msg == plat::WM_NOTIFY;
    };
    // Creating the splitter and its panes may already have sent messages to the parent; the counts
    // below must start from nothing.
    parent.log.clear();
    plat::NotifyHeader header{p1.GetHwnd(), 5, -12};
    EXPECT_EQ(plat::SendMessage(s.GetHwnd(), plat::WM_NOTIFY, 5, plat::LParam(&header)), 7);
    plat::SendMessage(s.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(9, 0), p1.GetHwnd().ToLParam());
    plat::SendMessage(s.GetHwnd(), plat::WM_CTLCOLOREDIT, 0, p1.GetHwnd().ToLParam());
    plat::SendMessage(s.GetHwnd(), plat::WM_VSCROLL, 0, 0);
    EXPECT_EQ(parent.Count(plat::WM_NOTIFY), 1u);
    EXPECT_EQ(parent.Count(plat::WM_COMMAND), 1u);
    EXPECT_EQ(parent.Count(plat::WM_CTLCOLOREDIT), 1u);
    EXPECT_EQ(parent.Count(plat::WM_VSCROLL), 1u);
    // Its own messages stay with it.
    plat::SendMessage(s.GetHwnd(), plat::WM_KEYDOWN, plat::VK_LEFT, 0);
    EXPECT_EQ(parent.Count(plat::WM_KEYDOWN), 0u);
}

}  // namespace
}  // namespace vuna::test
