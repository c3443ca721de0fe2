/*
 * Exercises the process-wide tip window: where it is placed for a point or a control, how its
 * title, body and icon are laid out, what it paints, when it hides and how it passes clicks to the
 * window below. The fixture creates the tip before each test and destroys it afterwards; two tests
 * replace it midway, to get a fresh window or another owner. Shape 0 is a plain rectangle, 1 a
 * balloon hanging below its point and 2 a balloon standing above it. Positions are checked through
 * window rectangles and the tip's own layout, painting through snapshots.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/TitleTip.h"

namespace vuna::test {
namespace {

using plat::Hwnd;
using plat::Point;
using plat::Rect;

// Needed because ColorRef has red in the low byte and QRgb has it in the third, so the raw numbers
// cannot be compared.
QRgb Rgb(plat::ColorRef c) { return qRgb(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)); }

// Drops the top byte: snapshots may carry an alpha value there that says nothing about the colour.
bool SameColour(QRgb a, QRgb b) { return (a & 0xFFFFFFu) == (b & 0xFFFFFFu); }

// The process's tip owned by the harness's host, at 96 DPI.
class TitleTipTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        // Fixes the DPI before the tip is created; the 3, 5 and 20 pixel distances expected below
        // hold at 96 DPI.
        Manager().Initialize(nullptr, 96);
        CreateTitleTip(Host());
        ASSERT_TRUE(GetTitleTip() && GetTitleTip()->IsWindow());
    }
    void TearDown() override {
        DestroyTitleTip();
        AppearanceWindowTest::TearDown();
    }
    // Dereferences the tip, so it may be called only while GetTitleTip() returns one, not after
    // DestroyTitleTip().
    static Hwnd Tip() { return GetTitleTip()->GetHwnd(); }

    // A Qt press and release of the button at a point of the tip.
    static void ClickTip(Point local, Qt::MouseButton button) {
        // Looked up once for both events, so the tip has to survive the press. A click passed
        // through leaves it in place, which the click test checks.
        QWidget* widget = plat::WidgetOf(Tip());
        const Point screen = plat::ClientToScreen(Tip(), local);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
            QMouseEvent e(type, QPointF(local.x, local.y), QPointF(screen.x, screen.y), button, held,
                          Qt::NoModifier);
            QApplication::sendEvent(widget, &e);
        }
        plat::test::Drain();
    }
};

// A title alone is not enough, and neither is a body without a point. Each refused call answers
// false and leaves the tip hidden, and the same calls stay harmless once the tip is destroyed.
TEST_F(TitleTipTest, NothingShowsWithoutATipOrABody) {
    const Point at{100, 100};
    EXPECT_FALSE(ShowTitleTip(&at, true, {}, u"", u"A title", -1, 0));
    EXPECT_FALSE(ShowTitleTip(nullptr, true, {}, u"body", u"", -1, 0));
    EXPECT_FALSE(plat::IsWindowVisible(Tip()));
    EXPECT_FALSE(HideTitleTip());
    DestroyTitleTip();
    EXPECT_EQ(GetTitleTip(), nullptr);
    EXPECT_FALSE(ShowTitleTip(&at, true, {}, u"body", u"", -1, 0));
    EXPECT_FALSE(ShowTitleTipForControl(Host(), 0, u"body", u"", -1, 0));
    EXPECT_FALSE(HideTitleTip());
}

// Where the window goes for each shape; the balloons add the 20-pixel pointer above or below.
TEST_F(TitleTipTest, ShapesPlaceTheWindowAboveOrBelowThePoint) {
    const Point at{150, 500};
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Line one\nLine two", u"Title", -1, 0));
    const Rect plain = plat::GetWindowRect(Tip());
    // A plain tip has its top left corner exactly at the point; its size is then the measure for
    // the balloons with the same text.
    EXPECT_EQ(plain.TopLeft(), at);
    struct Case {
        int32_t shape;
        int32_t top;
    };
    const int32_t balloonHeight = plain.Height() + 20;
    // Shape 1 starts at the point and grows down. Shape 2 ends at it: with a plain height of 40
    // the balloon is 60 high and its top is at 440.
    const Case cases[] = {{1, 500}, {2, 500 - balloonHeight}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Line one\nLine two", u"Title", -1, c.shape)) << c.shape;
        const Rect r = plat::GetWindowRect(Tip());
        EXPECT_EQ(r, Rect::FromSize(150, c.top, plain.Width(), balloonHeight)) << c.shape;
    }
    // The title above the body, both inside the 5-pixel margin; for shape 1 below the pointer.
    const CTitleTip& tip = *GetTitleTip();
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Body", u"Title", -1, 1));
    // The pointer takes the top 20 pixels of shape 1, so the 5-pixel margin starts there: 20 + 5 =
    // 25.
    EXPECT_EQ(tip.GetTitleRect().TopLeft(), (Point{5, 25}));
    // A gap of 3 pixels separates title and body.
    EXPECT_EQ(tip.GetBodyRect().top, tip.GetTitleRect().bottom + 3);
    // Client coordinates of a window are made screen coordinates first.
    const Point local{10, 20};
    ASSERT_TRUE(ShowTitleTip(&local, false, Host(), u"Body", u"", -1, 0));
    EXPECT_EQ(plat::GetWindowRect(Tip()).TopLeft(), plat::ClientToScreen(Host(), local));
}

// The icon goes before the title, or before the body when there is no title, and pushes that
// text right by its width and the 3-pixel gap; the window holds it all.
TEST_F(TitleTipTest, TheIconStandsBeforeTheFirstLine) {
    const int32_t warning = Manager().GetImageIndex(10256);
    // Without the image the icon cases would run with index -1 and test nothing, so the test stops
    // here.
    ASSERT_GE(warning, 0);
    const int32_t icon = Manager().GetIconSizeValue();
    struct Case {
        const char16_t* title;
        int32_t image;
        int32_t titleLeft;
        int32_t bodyLeft;
    };
    // With a 16-pixel icon the text beside it starts at 5 + 16 + 3 = 24. The 0 in the second row
    // is a filler, as the title position is not checked when there is no title.
    const Case cases[] = {
        {u"Warning", warning, 5 + icon + 3, 5},
        {u"", warning, 0, 5 + icon + 3},
        {u"Warning", -1, 5, 5},
    };
    const Point at{120, 200};
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"x", c.title, c.image, 0));
        plat::test::Drain();
        const CTitleTip& tip = *GetTitleTip();
        if (c.image >= 0) {
            EXPECT_EQ(tip.GetIconRect(), Rect::FromSize(5, 5, icon, icon))
                << (*c.title ? "with a title" : "without a title");
        } else {
            EXPECT_TRUE(tip.GetIconRect().IsEmpty());
        }
        if (*c.title) {
            EXPECT_EQ(tip.GetTitleRect().left, c.titleLeft) << "with a title";
        }
        EXPECT_EQ(tip.GetBodyRect().left, c.bodyLeft) << (*c.title ? "with a title" : "without a title");
        const Rect window = plat::GetWindowRect(Tip());
        // Short text is lower than an icon with its two margins, so the icon may set the height;
        // the bound is asked of the case without an icon too.
        EXPECT_GE(window.Height(), 5 + icon + 5) << (*c.title ? "with a title" : "without a title");
        // The icon is drawn: the warning's red, which neither the text nor the background has.
        const QImage shot = plat::test::Snapshot(Tip());
        int red = 0;
        for (int y = 5; y < 5 + icon; ++y)
            for (int x = 5; x < 5 + icon; ++x)
                red += qRed(shot.pixel(x, y)) - qGreen(shot.pixel(x, y)) > 60 ? 1 : 0;
        // A pixel counts when red exceeds green by more than 60. More hits than one icon row is
        // wide means the icon is there; a few stray ones from text smoothing do not.
        EXPECT_EQ(red > icon, c.image >= 0) << (*c.title ? "with a title" : "without a title");
    }
}

TEST_F(TitleTipTest, ForAControlTheTipHangsFivePercentInAtItsBottom) {
    WindowRecorder control;
    // The width of 99 is chosen for the rounding: 5 percent is 4.95, and the tip must start 4
    // pixels in, not 5. The last argument, 77, is the id by which the second case finds the
    // control.
    ASSERT_TRUE(control.Create(Host(), Rect::FromSize(20, 40, 99, 21), u"", plat::WS_CHILD | plat::WS_VISIBLE,
                               0, 77));
    const Rect c = plat::GetWindowRect(control.GetHwnd());
    struct Case {
        Hwnd window;
        int32_t item;
    };
    // The control itself, or found as an item of its parent.
    for (const Case& k : {Case{control.GetHwnd(), 0}, Case{Host(), 77}}) {
        // Item 0 means the given window is the control itself; another number is looked up among
        // the children of that window.
        ASSERT_TRUE(ShowTitleTipForControl(k.window, k.item, u"Not a valid number", u"", -1, 1));
        EXPECT_EQ(plat::GetWindowRect(Tip()).TopLeft(), (Point{c.left + 4, c.bottom})) << k.item;
    }
}

// With a blank body every painted pixel is frame or background: the one-pixel black frame runs
// along the region's edge, and what lies outside the region (the rounded corners, the strip beside
// the pointer) is never painted.
TEST_F(TitleTipTest, ABalloonPaintsOnlyInsideItsRegionWithABlackFrame) {
    const QRgb back = Rgb(GetTitleTip()->GetBackground());
    const QRgb black = qRgb(0, 0, 0);
    const QRgb untouched = qRgb(255, 255, 255);
    // Whether a pixel was painted is judged by its difference from white, which works only while
    // the tip's background is not white itself.
    ASSERT_FALSE(SameColour(back, untouched));
    for (const int32_t shape : {1, 2}) {
        // Each shape gets a new window, so nothing painted for the first balloon can show up in
        // the snapshot of the second.
        DestroyTitleTip();
        CreateTitleTip(Host());
        const Point at{80, 300};
        // Spaces make a body that is not empty and has width, yet draw no glyphs that would count
        // as neither frame nor background.
        ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"                    ", u"", -1, shape));
        plat::test::Drain();
        const QImage shot = plat::test::Snapshot(Tip());
        const int w = shot.width();
        const int h = shot.height();
        ASSERT_EQ(h, plat::GetWindowRect(Tip()).Height());
        // Points outside the image count as unpainted, so pixels on the image border are treated
        // as edge without a special case.
        const auto painted = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && !SameColour(shot.pixel(x, y), untouched);
        };
        // The body's rounded corners and the strip beside the pointer.
        const int bodyTop = shape == 1 ? 20 : 0;
        const int bodyBottom = shape == 1 ? h - 1 : h - 21;
        const int strip = shape == 1 ? 2 : h - 3;
        for (const QPoint p : {QPoint(0, bodyTop), QPoint(w - 1, bodyTop), QPoint(0, bodyBottom),
                               QPoint(w - 1, bodyBottom), QPoint(3, strip), QPoint(w - 3, strip)}) {
            EXPECT_FALSE(painted(p.x(), p.y())) << "shape " << shape << " at " << p.x() << "," << p.y();
        }
        // The pointer is there, a little right of the left edge.
        EXPECT_TRUE(shape == 1 ? painted(12, 15) : painted(11, h - 6)) << "shape " << shape;
        int frame = 0;
        int inside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!painted(x, y)) continue;
                // A painted pixel is edge if one of its four direct neighbours is unpainted.
                // Diagonal neighbours are left out, since they would make the frame look thicker
                // at the corners and slopes.
                const bool edge =
                    !painted(x - 1, y) || !painted(x + 1, y) || !painted(x, y - 1) || !painted(x, y + 1);
                const QRgb want = edge ? black : back;
                if (!SameColour(shot.pixel(x, y), want)) {
                    ADD_FAILURE() << "shape " << shape << " at " << x << "," << y
                                  << (edge ? " edge" : " inside");
                    // Stops at the first wrong pixel; one fault in the outline would otherwise
                    // report a failure for very many of them.
                    return;
                }
                ++(edge ? frame : inside);
            }
        }
        // Guards against passing with nothing painted: the frame must exceed the top and bottom
        // edges together, and the inside must cover more than ten full rows.
        EXPECT_GT(frame, 2 * w) << "shape " << shape;
        EXPECT_GT(inside, w * 10) << "shape " << shape;
    }
}

TEST_F(TitleTipTest, APlainTipIsFramedAroundItsWholeWindow) {
    const Point at{80, 60};
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Plain", u"", -1, 0));
    plat::test::Drain();
    const QImage shot = plat::test::Snapshot(Tip());
    const int w = shot.width();
    const int h = shot.height();
    // All four corners are black, so a plain tip has no rounded region; the pixel diagonally
    // inside the first one is already background, so the frame is one pixel wide.
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        EXPECT_TRUE(SameColour(shot.pixel(p), qRgb(0, 0, 0))) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(SameColour(shot.pixel(1, 1), Rgb(plat::GetSysColor(plat::COLOR_INFOBK))));
}

TEST_F(TitleTipTest, HidingAnswersWhetherTheTipWasShown) {
    const Point at{80, 60};
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Body", u"", -1, 0));
    EXPECT_TRUE(HideTitleTip());
    // The answer tells whether this call hid something, so the second one in a row is false.
    EXPECT_FALSE(HideTitleTip());
    // A move over the tip keeps it; one that left it hides it.
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"Body", u"", -1, 0));
    plat::SendMessage(Tip(), plat::WM_MOUSEMOVE, 0, plat::PackPoint({2, 2}));
    EXPECT_TRUE(plat::IsWindowVisible(Tip()));
    // The coordinates are client ones and may be negative: -3 lies left of the tip. The tip hides
    // itself on this message, so HideTitleTip afterwards finds nothing to hide.
    plat::SendMessage(Tip(), plat::WM_MOUSEMOVE, 0, plat::PackPoint({-3, 2}));
    EXPECT_FALSE(plat::IsWindowVisible(Tip()));
    EXPECT_FALSE(HideTitleTip());
}

// The owner below the tip: a caption strip of 20 pixels, the client area under it.
class TipOwner : public WindowRecorder {
public:
    TipOwner() {
        handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult& result) {
            // Other messages get false, so the recorder's normal handling goes on for them.
            if (msg != plat::WM_NCHITTEST) return false;
            // WM_NCHITTEST carries screen coordinates, while the strip is measured from the top of
            // the client area.
            const Point client = plat::ScreenToClient(GetHwnd(), plat::UnpackPoint(lParam));
            result = client.y < 20 ? plat::HTCAPTION : plat::HTCLIENT;
            return true;
        };
    }
};

// The tip must never take a click for itself: it asks the owner what lies under the point and
// sends on the client or the non-client form of the message accordingly.
TEST_F(TitleTipTest, ClicksGoToTheWindowBelowAndTheFocusStays) {
    TipOwner owner;
    ASSERT_TRUE(
        owner.Create({}, Rect::FromSize(400, 300, 300, 200), u"owner", plat::WS_POPUP | plat::WS_VISIBLE));
    // The fixture's tip belongs to the harness's host, so it is replaced by one owned by this
    // window.
    DestroyTitleTip();
    CreateTitleTip(owner.GetHwnd());
    // Read after the owner is shown, so that the comparison covers just what the tip does and not
    // the owner's own activation.
    const Hwnd focus = plat::GetFocus();
    const Hwnd foreground = plat::GetForegroundWindow();

    struct Case {
        Point tipAt;  // screen
        Qt::MouseButton button;
        plat::MsgId wantDown;
        plat::MsgId wantUp;
        bool client;
    };
    // The owner's top is at 300 and the click lands 4 pixels below the tip's top. A tip at y 380
    // is thus hit at 384, row 84, in the client area; one at 302 is hit at 306, row 6, in the
    // caption.
    const Case cases[] = {
        {{450, 380}, Qt::LeftButton, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP, true},
        {{450, 380}, Qt::RightButton, plat::WM_RBUTTONDOWN, plat::WM_RBUTTONUP, true},
        {{450, 302}, Qt::LeftButton, plat::WM_NCLBUTTONDOWN, plat::WM_NCLBUTTONUP, false},
        {{450, 302}, Qt::MiddleButton, plat::WM_NCMBUTTONDOWN, plat::WM_NCMBUTTONUP, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowTitleTip(&c.tipAt, true, {}, u"Click through", u"", -1, 0));
        plat::test::Drain();
        // Cleared after the tip is shown and drained, so the counts hold only messages caused by
        // the click.
        owner.log.clear();
        const Point local{6, 4};
        const Point screen{c.tipAt.x + local.x, c.tipAt.y + local.y};
        ClickTip(local, c.button);
        const auto downs = owner.Only(c.wantDown);
        const auto ups = owner.Only(c.wantUp);
        ASSERT_EQ(downs.size(), 1u) << c.wantDown;
        ASSERT_EQ(ups.size(), 1u) << c.wantUp;
        if (c.client) {
            // Client messages carry the owner's client coordinates, while the non-client ones
            // below keep screen coordinates and put the hit code in wParam.
            EXPECT_EQ(plat::UnpackPoint(downs[0].lParam), plat::ScreenToClient(owner.GetHwnd(), screen));
        } else {
            EXPECT_EQ(downs[0].wParam, plat::WParam(plat::HTCAPTION));
            EXPECT_EQ(plat::UnpackPoint(downs[0].lParam), screen);
        }
        EXPECT_TRUE(plat::IsWindowVisible(Tip())) << "a click leaves the tip";
        EXPECT_EQ(plat::GetFocus(), focus);
        EXPECT_EQ(plat::GetForegroundWindow(), foreground);
    }
    // Over the frame a wheel turn goes nowhere.
    owner.log.clear();
    // The point is in screen coordinates, row 4 of the owner and so in the caption. The single hit
    // test shows that the tip did ask before it dropped the turn.
    plat::SendMessage(Tip(), plat::WM_MOUSEWHEEL, plat::MakeWParam(0, 120), plat::PackPoint({452, 304}));
    plat::test::Drain();
    EXPECT_EQ(owner.Count(plat::WM_MOUSEWHEEL), 0u);
    EXPECT_EQ(owner.Count(plat::WM_NCHITTEST), 1u);

    // The tip goes with its owner; showing it then fails quietly.
    plat::DestroyWindow(owner.GetHwnd());
    // Destroying the owner takes the window away but leaves the tip object, so GetTitleTip() can
    // still be used here and the calls below answer false.
    EXPECT_FALSE(plat::IsWindow(Tip()));
    const Point at{450, 380};
    EXPECT_FALSE(ShowTitleTip(&at, true, {}, u"Click through", u"", -1, 0));
    EXPECT_FALSE(HideTitleTip());
    EXPECT_EQ(plat::GetFocus(), focus);
}

}  // namespace
}  // namespace vuna::test
