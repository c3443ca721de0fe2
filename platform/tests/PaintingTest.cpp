/*
 * Checks how invalidated areas become WM_PAINT messages, and what painting and direct drawing
 * leave in a window's pixels. The fixture keeps one child window of 100 by 60 whose first paint is
 * already over; a test invalidates, validates, hides or locks it, lets the queue run with
 * test::Drain or paints at once with UpdateWindow, then compares the recorded rectangles. Those
 * are read from BeginPaint, so they show what the layer had gathered, not what the handler filled.
 * Later tests look at pixels instead, through widget grabs and through device contexts on bare
 * surfaces.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Surface.h"

namespace plat {
namespace {

using test::RecordingWindow;

constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);
constexpr ColorRef kWhite = RGB(255, 255, 255);

// The channels are unpacked and packed again with RGB, so the result compares directly with the
// ColorRef constants whatever order either type stores them in. Alpha is dropped.
ColorRef PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

// Whether every pixel of r in the image has the colour.
bool AllOf(const QImage& image, const Rect& r, ColorRef color) {
    // right and bottom are excluded, so {0, 0, 80, 60} reads x 0 to 79 and y 0 to 59. The
    // rectangle must lie inside the image; an empty one gives true without reading a pixel.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (PixelOf(image, x, y) != color) {
                return false;
            }
        }
    }
    return true;
}

// Paints its update area in one colour and remembers each WM_PAINT's rectangle.
class PaintingWindow : public Window {
public:
    explicit PaintingWindow(ColorRef color = kRed) : color(color) {}

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam, LResult& result,
                              uint32_t) override {
        if (msg == WM_ERASEBKGND) {
            ++erases;
            eraseDcs.push_back(reinterpret_cast<DeviceContext*>(wParam));
            // A result of 1 says the background is done. With 0 the erase stays open, and the
            // PaintStruct of that paint reports it in erase.
            result = erasesBackground ? 1 : 0;
            return true;
        }
        if (msg != WM_PAINT) {
            return false;
        }
        PaintStruct ps;
        // Must come before rcPaint and erase are read, since this call fills them in.
        DeviceContext* dc = BeginPaint(hwnd, &ps);
        painted.push_back(ps.rcPaint);
        eraseFlags.push_back(ps.erase);
        dc->FillSolidRect(GetClientRect(hwnd), color);
        // The hook runs between BeginPaint and EndPaint, so whatever it invalidates arrives while
        // a paint is still under way.
        if (onPaint) {
            onPaint();
        }
        EndPaint(hwnd, &ps);
        return true;
    }

    ColorRef color;
    bool erasesBackground = true;
    // One entry for each WM_PAINT handled, in client coordinates and in the order of painting.
    std::vector<Rect> painted;
    std::vector<bool> eraseFlags;
    std::vector<DeviceContext*> eraseDcs;
    int erases = 0;
    std::function<void()> onPaint;
};

class PaintingTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        m_hwnd = m_window.Create(Host(), {10, 10, 110, 70}, {}, WS_CHILD | WS_VISIBLE);
        ASSERT_TRUE(m_hwnd);
        // The window is created visible, so a first paint is due. It runs here and its records are
        // dropped, which lets the tests count from zero.
        test::Drain();
        m_window.painted.clear();
        m_window.eraseFlags.clear();
        m_window.erases = 0;
    }
    PaintingWindow m_window;
    Hwnd m_hwnd;
};

// The two rectangles merge into their bounding box {5, 5, 40, 50} instead of giving two paints.
// UpdateWindow paints at once and uses the area up, so neither the queue nor a second UpdateWindow
// paints again.
TEST_F(PaintingTest, InvalidAreasCollectIntoOnePaintOfTheirUnion) {
    const Rect a{5, 5, 20, 15}, b{30, 10, 40, 50};
    InvalidateRect(m_hwnd, &a, false);
    InvalidateRect(m_hwnd, &b, false);
    ASSERT_TRUE(UpdateWindow(m_hwnd));
    EXPECT_EQ(m_window.painted, std::vector<Rect>{Rect::Union(a, b)});
    test::Drain();
    EXPECT_EQ(m_window.painted.size(), 1u) << "nothing was left to paint";
    UpdateWindow(m_hwnd);
    EXPECT_EQ(m_window.painted.size(), 1u);

    // Areas outside the client area are cut off; the whole client area when no rectangle is given.
    const Rect beyond{90, 50, 300, 300};
    // Cut at the client size of 100 by 60, this becomes {90, 50, 100, 60}.
    InvalidateRect(m_hwnd, &beyond, false);
    test::Drain();
    InvalidateRect(m_hwnd, nullptr, false);
    test::Drain();
    const std::vector<Rect> want{Rect::Union(a, b), {90, 50, 100, 60}, {0, 0, 100, 60}};
    EXPECT_EQ(m_window.painted, want);
}

TEST_F(PaintingTest, PaintWaitsUntilPostedMessagesAreDone) {
    RecordingWindow other;
    const Hwnd hOther = other.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD);
    std::vector<std::string> order;
    other.handler = [&](MsgId msg, WParam, LParam, LResult&) {
        if (msg == WM_USER) {
            order.push_back("posted");
            // Invalidating from a posted message joins the same paint.
            const Rect r{0, 0, 1, 1};
            InvalidateRect(m_hwnd, &r, false);
        }
        return false;
    };
    m_window.onPaint = [&] { order.push_back("paint"); };
    // Invalidated before either message is posted, and still painted after both. With the
    // rectangle added by the handler the union is {0, 0, 60, 50}.
    const Rect r{50, 40, 60, 50};
    InvalidateRect(m_hwnd, &r, false);
    PostMessage(hOther, WM_USER);
    PostMessage(hOther, WM_USER);
    test::Drain();
    const std::vector<std::string> want{"posted", "posted", "paint"};
    EXPECT_EQ(order, want);
    EXPECT_EQ(m_window.painted, std::vector<Rect>{Rect::Union(r, {0, 0, 1, 1})});
}

TEST_F(PaintingTest, TheEventLoopPaintsOnItsOwn) {
    const Rect r{3, 4, 5, 6};
    InvalidateRect(m_hwnd, &r, false);
    // Only Qt's own event processing runs here, not test::Drain, so the invalidation itself must
    // have scheduled the paint. The limit of ten rounds turns a paint that does not come into a
    // failed expectation instead of a hang.
    for (int round = 0; round < 10 && m_window.painted.empty(); ++round) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m_window.painted, std::vector<Rect>{r});
}

// Validating takes b out again, so the paint covers a alone and not the union {0, 0, 60, 10}. A
// null rectangle validates the whole window, and no WM_PAINT follows.
TEST_F(PaintingTest, ValidatedAreasAreNotPainted) {
    const Rect a{0, 0, 10, 10}, b{50, 0, 60, 10};
    InvalidateRect(m_hwnd, &a, false);
    InvalidateRect(m_hwnd, &b, false);
    ValidateRect(m_hwnd, &b);
    test::Drain();
    EXPECT_EQ(m_window.painted, std::vector<Rect>{a});
    InvalidateRect(m_hwnd, &a, false);
    ValidateRect(m_hwnd, nullptr);
    test::Drain();
    EXPECT_EQ(m_window.painted.size(), 1u);
}

TEST_F(PaintingTest, SetRedrawFalseHoldsPaintingUntilTrue) {
    PaintingWindow grandchild(kBlue);
    ASSERT_TRUE(grandchild.Create(m_hwnd, {0, 0, 20, 20}, {}, WS_CHILD | WS_VISIBLE));
    test::Drain();
    grandchild.painted.clear();

    SendMessage(m_hwnd, WM_SETREDRAW, 0);
    const Rect r{1, 2, 3, 4};
    InvalidateRect(m_hwnd, &r, false);
    InvalidateRect(grandchild.GetHwnd(), nullptr, false);
    test::Drain();
    UpdateWindow(m_hwnd);
    // Even a forced update is held back while redraw is off. It invalidates both windows in full.
    RedrawWindow(m_hwnd, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(m_window.painted.empty());
    EXPECT_TRUE(grandchild.painted.empty()) << "children of a locked window wait too";

    SendMessage(m_hwnd, WM_SETREDRAW, 1);
    test::Drain();
    EXPECT_EQ(m_window.painted, std::vector<Rect>{GetClientRect(m_hwnd)});
    EXPECT_EQ(grandchild.painted, std::vector<Rect>{GetClientRect(grandchild.GetHwnd())});
}

TEST_F(PaintingTest, InvalidatingDuringPaintSchedulesAnotherPaint) {
    const Rect during{70, 30, 80, 40};
    bool once = true;
    m_window.onPaint = [&] {
        // The flag limits this to the first paint; without it each paint would ask for the next
        // one and the queue would not run empty.
        if (std::exchange(once, false)) {
            InvalidateRect(m_hwnd, &during, false);
        }
    };
    const Rect first{0, 0, 10, 10};
    InvalidateRect(m_hwnd, &first, false);
    test::Drain();
    // BeginPaint has already taken the first area when the hook runs, so the new one is neither
    // merged into it nor lost at EndPaint.
    const std::vector<Rect> want{first, during};
    EXPECT_EQ(m_window.painted, want);
}

TEST_F(PaintingTest, EraseIsAskedOnlyWhenInvalidatedWithErase) {
    const Rect r{0, 0, 10, 10};
    InvalidateRect(m_hwnd, &r, false);
    test::Drain();
    EXPECT_EQ(m_window.erases, 0);

    InvalidateRect(m_hwnd, &r, true);
    InvalidateRect(m_hwnd, &r, false);  // does not take the erase back
    test::Drain();
    EXPECT_EQ(m_window.erases, 1);
    ASSERT_FALSE(m_window.eraseDcs.empty());
    EXPECT_NE(m_window.eraseDcs.back(), nullptr) << "wParam carries the paint's device context";

    m_window.erasesBackground = false;
    InvalidateRect(m_hwnd, &r, true);
    test::Drain();
    // One flag per paint: no erase asked for, erase asked for and done, erase asked for and
    // declined.
    const std::vector<bool> want{false, false, true};
    EXPECT_EQ(m_window.eraseFlags, want) << "PaintStruct::erase tells that nobody erased";
}

TEST_F(PaintingTest, HiddenWindowsPaintWhenShown) {
    ShowWindow(m_hwnd, SW_HIDE);
    // A hidden window gets no WM_PAINT for this; showing it brings a single one.
    InvalidateRect(m_hwnd, nullptr, false);
    test::Drain();
    EXPECT_TRUE(m_window.painted.empty());
    ShowWindow(m_hwnd, SW_SHOW);
    test::Drain();
    EXPECT_EQ(m_window.painted.size(), 1u);
}

TEST_F(PaintingTest, RedrawWindowReachesChildrenInTheirCoordinates) {
    PaintingWindow child(kBlue);
    ASSERT_TRUE(child.Create(m_hwnd, {40, 20, 90, 50}, {}, WS_CHILD | WS_VISIBLE));
    test::Drain();
    child.painted.clear();
    m_window.painted.clear();

    // The child's corner lies at (40, 20) in the parent, so in the child's coordinates this area
    // is {50 - 40, 30 - 20, 60 - 40, 45 - 20}, that is {10, 10, 20, 25}. The parent paints it in
    // both calls, the child only in the second.
    const Rect area{50, 30, 60, 45};
    RedrawWindow(m_hwnd, &area, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(child.painted.empty()) << "without RDW_ALLCHILDREN the children stay as they are";
    RedrawWindow(m_hwnd, &area, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Painted at once, before any queue runs.
    const std::vector<Rect> parentWant{area, area};
    EXPECT_EQ(m_window.painted, parentWant);
    EXPECT_EQ(child.painted, (std::vector<Rect>{Rect{10, 10, 20, 25}}));
}

TEST_F(PaintingTest, AHandlerThatNeverBeginsPaintingIsNotRepaintedForever) {
    test::RecordingWindow careless;
    // Claims WM_PAINT without calling BeginPaint, so nothing in the handler marks the area as
    // painted. The count of one shows that the message is not sent again for the same area.
    careless.handler = [](MsgId msg, WParam, LParam, LResult& result) {
        result = 0;
        return msg == WM_PAINT;
    };
    const Hwnd hwnd = careless.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD | WS_VISIBLE);
    test::Drain();
    EXPECT_EQ(careless.Count(WM_PAINT), 1u);
    EXPECT_TRUE(IsWindow(hwnd));
}

// What the window painted is what the widget shows, with the same pixels under every platform.
TEST_F(PaintingTest, RedPaintShowsInSnapshotAndGrab) {
    // The outer window is 80 by 60 and the inner one covers x 20 to 39 and y 10 to 29 of it. The
    // snapshot must be red there too, while the grab of the whole widget shows the child's blue.
    PaintingWindow frame(kRed);
    const Hwnd top = frame.Create({}, {200, 150, 280, 210}, {}, WS_POPUP);
    PaintingWindow inner(kBlue);
    ASSERT_TRUE(inner.Create(top, {20, 10, 40, 30}, {}, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(test::ShowActive(top));
    test::Drain();

    const QImage own = test::Snapshot(top);
    ASSERT_EQ(own.size(), QSize(80, 60));
    EXPECT_TRUE(AllOf(own, {0, 0, 80, 60}, kRed)) << "a window's surface holds only its own painting";

    const QImage shown = WidgetOf(top)->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(80, 60));
    EXPECT_TRUE(AllOf(shown, {0, 0, 20, 60}, kRed));
    EXPECT_TRUE(AllOf(shown, {40, 0, 80, 60}, kRed));
    EXPECT_TRUE(AllOf(shown, {20, 10, 40, 30}, kBlue)) << "the child shows over its parent";
    // The first row below the child, whose bottom edge 30 is excluded.
    EXPECT_EQ(PixelOf(shown, 20, 30), kRed);
    EXPECT_TRUE(AllOf(WidgetOf(inner.GetHwnd())->grab().toImage(), {0, 0, 20, 20}, kBlue));
}

TEST_F(PaintingTest, DrawingThroughGetDcShowsWithoutPaint) {
    DeviceContext* dc = GetDC(m_hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetClipBox(), GetClientRect(m_hwnd));
    dc->FillSolidRect({-10, -10, 30, 20}, kBlue);  // clipped to the client area
    ReleaseDC(m_hwnd, dc);
    EXPECT_TRUE(m_window.painted.empty());
    const QImage shown = WidgetOf(m_hwnd)->grab().toImage();
    EXPECT_TRUE(AllOf(shown, {0, 0, 30, 20}, kBlue));
    // After clipping, the fill covers {0, 0, 30, 20}. This pixel and the next one lie just past
    // its right and bottom edges and keep the red painted during SetUp.
    EXPECT_EQ(PixelOf(shown, 30, 5), kRed);
    EXPECT_EQ(PixelOf(shown, 5, 20), kRed);
}

TEST(DeviceContext, FillAndCopyFollowTheHalfOpenRule) {
    Surface target({8, 6}, kWhite);
    DeviceContext dc(target);
    // Covers x 1 to 2 and y 1 to 3.
    dc.FillSolidRect({1, 1, 3, 4}, kRed);
    EXPECT_EQ(dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(dc.GetPixel(2, 3), kRed);
    EXPECT_EQ(dc.GetPixel(3, 1), kWhite) << "right edge not drawn";
    EXPECT_EQ(dc.GetPixel(1, 4), kWhite) << "bottom edge not drawn";
    dc.FillSolidRect({5, 5, 5, 6}, kRed);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite) << "empty rectangle";

    Surface source({4, 4}, kBlue);
    DeviceContext src(source);
    // The one red pixel marks the source's origin. The copy starts at (1, 1), so red at (5, 2)
    // would mean that the source offset was ignored.
    src.FillSolidRect({0, 0, 1, 1}, kRed);
    // The source part outside its surface is not copied.
    EXPECT_TRUE(dc.BitBlt(5, 2, 6, 6, src, 1, 1, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(5, 2), kBlue);
    // Target (x, y) reads source (x - 4, y - 1): (7, 4) takes (3, 3), the last pixel of the
    // source, while (7, 5) would need row 4. Columns 8 to 10 of the copy fall outside the target.
    EXPECT_EQ(dc.GetPixel(7, 4), kBlue);
    EXPECT_EQ(dc.GetPixel(7, 5), kWhite) << "its source row does not exist";
    EXPECT_EQ(dc.GetPixel(4, 2), kWhite);
    EXPECT_EQ(dc.GetPixel(5, 1), kWhite);
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, src, 0, 0, 0x008800C6)) << "an operation the layer does not do";
    // The surface is 8 wide, so x = 8 is the first column outside it.
    EXPECT_EQ(target.GetPixel(8, 0), CLR_INVALID);
}

TEST(DeviceContext, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    // A scroll by one row: each row must take the old content of the row above.
    Surface s({1, 5}, kWhite);
    DeviceContext dc(s);
    // Each row gets a colour of its own, so the result tells which row it was copied from.
    const ColorRef rows[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)};
    for (int y = 0; y < 5; ++y) {
        dc.FillSolidRect({0, y, 1, y + 1}, rows[y]);
    }
    // Rows 0 to 3 go to rows 1 to 4 of the same surface. A plain copy from the top down would read
    // row 1 after overwriting it and spread rows[0] over the whole surface.
    dc.BitBlt(0, 1, 1, 4, dc, 0, 0, SRCCOPY);
    const ColorRef want[] = {rows[0], rows[0], rows[1], rows[2], rows[3]};
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(dc.GetPixel(0, y), want[y]) << y;
    }
}

}  // namespace
}  // namespace plat
