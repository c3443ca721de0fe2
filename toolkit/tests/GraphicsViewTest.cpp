#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/drawing/Bitmap.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "toolkit/GraphicsView.h"

namespace vuna::test {
namespace {

// Counts what the view leaves to its owner.
class OwnedView : public GraphicsView {
public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        const bool answered = GraphicsView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        if (msg == plat::WM_TIMER && wParam == 0) ++timerTicks;
        if (!answered && (msg == plat::WM_TIMER || msg == plat::WM_MOUSEMOVE || msg == plat::WM_LBUTTONDOWN))
            ++leftToOwner;
        return answered;
    }
    int timerTicks = 0;
    int leftToOwner = 0;
};

class GraphicsViewTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
    }
    plat::Hwnd Make(GraphicsView& view, int32_t width = 200, int32_t height = 150) {
        return view.Create(Host(), plat::Rect{0, 0, width, height}, {}, plat::WS_CHILD | plat::WS_VISIBLE);
    }
};

QColor Rgb(plat::ColorRef c) { return QColor(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)); }

TEST_F(GraphicsViewTest, DropArrowContrastsWithTheBackground) {
    struct Case {
        plat::ColorRef background;
        plat::ColorRef arrow;
    };
    const Case cases[] = {
        {0x202020, 0xFFFFFF},               // R + G + B = 96
        {plat::RGB(50, 50, 50), 0xFFFFFF},  // exactly 150
        {plat::RGB(51, 50, 50), 0x000000},  // just above
        {0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        GraphicsView view;
        view.showDropArrow = true;
        view.Painter().SetColours(c.background, c.arrow);
        ASSERT_TRUE(Make(view));
        plat::test::Drain();
        const QImage shot = plat::test::Snapshot(view.GetHwnd());
        // Rows 13 (12 pixels from x = 2) up to 8 (2 pixels from x = 7) at 96 DPI.
        EXPECT_EQ(shot.pixelColor(2, 13), Rgb(c.arrow)) << std::hex << c.background;
        EXPECT_EQ(shot.pixelColor(13, 13), Rgb(c.arrow)) << std::hex << c.background;
        EXPECT_EQ(shot.pixelColor(7, 8), Rgb(c.arrow)) << std::hex << c.background;
        EXPECT_EQ(shot.pixelColor(14, 13), Rgb(c.background)) << std::hex << c.background;
        EXPECT_EQ(shot.pixelColor(6, 8), Rgb(c.background)) << std::hex << c.background;
        EXPECT_EQ(shot.pixelColor(7, 7), Rgb(c.background)) << std::hex << c.background;
        plat::DestroyWindow(view.GetHwnd());
    }

    // Without the flag the corner is the chart's.
    GraphicsView plain;
    plain.Painter().SetColours(0x202020, 0xFFFFFF);
    ASSERT_TRUE(Make(plain));
    plat::test::Drain();
    EXPECT_EQ(plat::test::Snapshot(plain.GetHwnd()).pixelColor(7, 10), Rgb(0x202020));
}

TEST_F(GraphicsViewTest, CreationTimerSizeAndErasing) {
    OwnedView view;
    view.title = u"Client 1";
    const plat::Hwnd hwnd = Make(view, 240, 130);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Client 1");
    EXPECT_EQ(view.Painter().GetSize(), (plat::Size{240, 130}));

    plat::test::Drain();
    view.timerTicks = 0;
    plat::test::Clock().Advance(100);
    EXPECT_EQ(view.timerTicks, 10);

    plat::MoveWindow(hwnd, 0, 0, 180, 90, true);
    EXPECT_EQ(view.Painter().GetSize(), (plat::Size{180, 90}));
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_ERASEBKGND, 0, 0), 1);

    // Mouse, clicks and the timer are the owner's.
    view.leftToOwner = 0;
    plat::SendMessage(hwnd, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(20, 20));
    plat::SendMessage(hwnd, plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(20, 20));
    plat::test::Clock().Advance(10);
    EXPECT_EQ(view.leftToOwner, 3);
}

TEST_F(GraphicsViewTest, PictureIsDrawnUnscaledAtOneOne) {
    const std::vector<uint32_t> red(5 * 4, 0x00FF0000u);
    GraphicsView view;
    view.Painter().SetColours(0xFFFFFF, 0);
    view.SetPicture(plat::CreateBitmap(5, 4, 1, 32, red.data()));
    ASSERT_TRUE(Make(view));
    plat::test::Drain();
    const QImage shot = plat::test::Snapshot(view.GetHwnd());
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(5, 4), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(6, 4), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(0, 0), QColor(255, 0, 0));
    // Not the chart: its missing-data text is not painted.
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 7; x < shot.width(); ++x) {
            ASSERT_EQ(shot.pixelColor(x, y), shot.pixelColor(7, 0)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace vuna::test
