#include "PaintTestSupport.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Pen.h"
#include "platform/windows/Window.h"
#include "toolkit/DrawingPrimitives.h"

namespace vuna::test {
namespace {

constexpr plat::ColorRef kRed = plat::RGB(255, 0, 0);

class PrimitivesTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
    }
    const std::map<plat::ColorRef, char> m_key{{0xFFFFFF, '.'}, {kRed, '#'}};
};

TEST_F(PrimitivesTest, TrianglesShrinkByTwoPixelsPerLine) {
    struct Case {
        int32_t size;
        bool up;
        const char* art;
    };
    const Case cases[] = {
        {7, false,
         "............\n"
         "..#######...\n"
         "...#####....\n"
         "....###.....\n"
         ".....#......\n"
         "............\n"},
        {7, true,
         ".....#......\n"
         "....###.....\n"
         "...#####....\n"
         "..#######...\n"
         "............\n"
         "............\n"},
        {4, false,
         "............\n"
         "..####......\n"
         "...##.......\n"
         "............\n"
         "............\n"
         "............\n"},
        {0, false,
         "............\n"
         "............\n"
         "............\n"
         "............\n"
         "............\n"
         "............\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 6);
        DrawTriangleArrow(2, 1, c.size, kRed, canvas.Dc(), c.up);
        EXPECT_EQ(Art(canvas.Dc(), {0, 0, 12, 6}, m_key), c.art) << c.size << " " << c.up;
    }
    Canvas right(7, 7);
    DrawRightTriangleArrow(1, 1, 5, kRed, right.Dc());
    EXPECT_EQ(Art(right.Dc(), {0, 0, 7, 7}, m_key),
              ".......\n"
              ".#.....\n"
              ".##....\n"
              ".###...\n"
              ".##....\n"
              ".#.....\n"
              ".......\n");
    Canvas inRect(12, 8);
    DrawTriangleArrowInRect({0, 0, 12, 8}, 7, kRed, inRect.Dc(), false);
    EXPECT_EQ(InkBox(inRect.Dc(), {0, 0, 12, 8}, 0xFFFFFF), (plat::Rect{2, 2, 9, 6}));
}

TEST_F(PrimitivesTest, ScaledArrowsFollowTheScreenDpi) {
    struct Case {
        int32_t dpi;
        plat::Rect drop;
        int32_t crossInk;
    };
    for (const Case& c : {Case{96, {2, 8, 14, 14}, 26}, Case{144, {3, 12, 21, 21}, 0}}) {
        Manager().Initialize(nullptr, c.dpi);
        Canvas drop(24, 24);
        DrawSmallDropArrow(false, drop.Dc(), kRed);
        EXPECT_EQ(InkBox(drop.Dc(), {0, 0, 24, 24}, 0xFFFFFF), c.drop) << c.dpi;
        if (c.crossInk == 0) continue;
        // Two pixels thick from corner to corner.
        Canvas cross(16, 16);
        DrawCross(cross.Dc(), {4, 4, 10, 10}, kRed);
        EXPECT_EQ(InkBox(cross.Dc(), {0, 0, 16, 16}, 0xFFFFFF), (plat::Rect{3, 4, 11, 11}));
        int32_t ink = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) ink += cross.At(x, y) == kRed;
        EXPECT_EQ(ink, c.crossInk);
    }
}

TEST_F(PrimitivesTest, DirectionArrowsAreChevronsInTheMiddleOfTheirRectangle) {
    struct Case {
        int32_t direction;
        // Where the three strokes land on a 16 x 16 rectangle shrunk to its central 8 x 8.
        plat::Rect ink;
    };
    // Up and left are moved by a quarter towards their tip, whose outer stroke leaves the square.
    const Case cases[] = {{eArrowDown, {5, 4, 12, 10}},
                          {eArrowRight, {4, 5, 10, 12}},
                          {eArrowUp, {5, 3, 12, 9}},
                          {eArrowLeft, {3, 5, 9, 12}}};
    const plat::ColorRef arrow = ThemeColor(ThemeColors::scrollArrow);
    for (const Case& c : cases) {
        for (const bool keepPen : {false, true}) {
            Canvas canvas(16, 16);
            const plat::HPen red = plat::CreatePen(plat::PS_SOLID, 1, kRed);
            const plat::HPen previous = canvas.Dc().SelectObject(red);
            DrawDirectionArrow(canvas.Dc(), {0, 0, 16, 16}, c.direction, keepPen);
            EXPECT_EQ(InkBox(canvas.Dc(), {0, 0, 16, 16}, 0xFFFFFF), c.ink) << c.direction;
            const plat::ColorRef pen = keepPen ? kRed : arrow;
            for (int32_t y = 0; y < 16; ++y) {
                for (int32_t x = 0; x < 16; ++x) {
                    if (canvas.At(x, y) != 0xFFFFFF) {
                        ASSERT_EQ(canvas.At(x, y), pen) << c.direction << " " << keepPen;
                    }
                }
            }
            // The caller's pen is selected again.
            EXPECT_EQ(canvas.Dc().SelectObject(previous), red);
            plat::DeleteObject(red);
        }
    }
}

TEST_F(PrimitivesTest, ThickLinesGrowAcrossTheLine) {
    struct Case {
        bool vertical;
        plat::Rect ink;
    };
    for (const Case& c : {Case{true, {0, 4, 10, 7}}, Case{false, {0, 5, 11, 6}}}) {
        Canvas canvas(16, 12);
        const plat::HPen red = plat::CreatePen(plat::PS_SOLID, 1, kRed);
        const plat::HPen previous = canvas.Dc().SelectObject(red);
        DrawThickLine(canvas.Dc(), {0, 5}, {10, 5}, 2, c.vertical);
        canvas.Dc().SelectObject(previous);
        plat::DeleteObject(red);
        EXPECT_EQ(InkBox(canvas.Dc(), {0, 0, 16, 12}, 0xFFFFFF), c.ink) << c.vertical;
    }
}

TEST_F(PrimitivesTest, ShadowedTextIsDrawnLighterOnePixelRightFirst) {
    Canvas canvas(80, 20);
    canvas.Dc().SelectObject(*Manager().GetDefaultFont());
    canvas.Dc().SetTextColor(plat::RGB(1, 2, 255));
    plat::DrawLog log;
    canvas.Dc().SetDrawLog(&log);
    DrawTextWithShadow(u"shadow", 3, canvas.Dc(), {5, 0, 75, 20}, plat::DT_SINGLELINE, true);
    DrawTextWithShadow(u"plain", -1, canvas.Dc(), {5, 0, 75, 20}, plat::DT_SINGLELINE, false);
    canvas.Dc().SetDrawLog(nullptr);
    const auto texts = log.OfKind(plat::DrawKind::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"sha");
    EXPECT_EQ(texts[0].rect, (plat::Rect{6, 0, 76, 20}));
    // 60 % of the way to white, rounded.
    EXPECT_EQ(texts[0].color, plat::RGB(153, 154, 255));
    EXPECT_EQ(texts[1].text, u"sha");
    EXPECT_EQ(texts[1].rect, (plat::Rect{5, 0, 75, 20}));
    EXPECT_EQ(texts[1].color, plat::RGB(1, 2, 255));
    EXPECT_EQ(texts[2].text, u"plain");
    EXPECT_EQ(canvas.Dc().GetTextColor(), plat::RGB(1, 2, 255));
}

TEST_F(PrimitivesTest, ScrollButtonsPointWithAnEdgeAsAsked) {
    struct Case {
        bool pointLeft;
        bool filled;
        bool raised;
        bool sunken;
        // The one edge drawn, 0 for none.
        uint32_t edge;
        plat::DrawKind shape;
        plat::Rect ink;
    };
    const Case cases[] = {
        {true, false, false, false, 0, plat::DrawKind::Polyline, {7, 1, 15, 16}},
        {false, false, false, false, 0, plat::DrawKind::Polyline, {6, 1, 14, 16}},
        {true, false, true, false, 0, plat::DrawKind::Polyline, {7, 1, 15, 16}},
        {true, true, true, false, plat::BDR_RAISEDINNER, plat::DrawKind::Polygon, {}},
        {false, true, false, true, plat::BDR_SUNKENOUTER, plat::DrawKind::Polygon, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 16);
        plat::DrawLog log;
        canvas.Dc().SetDrawLog(&log);
        Manager().DrawScrollButton({0, 0, 20, 16}, canvas.Dc(), c.pointLeft, c.filled, c.raised, c.sunken);
        canvas.Dc().SetDrawLog(nullptr);
        EXPECT_EQ(log.OfKind(plat::DrawKind::DrawEdge).size(), c.edge ? 1u : 0u);
        EXPECT_EQ(log.OfKind(c.shape).size(), 1u);
        if (c.edge) {
            Canvas edge(20, 16);
            plat::Rect r{0, 0, 20, 16};
            edge.Dc().DrawEdge(&r, c.edge, plat::BF_RECT);
            for (const plat::Point p : {plat::Point{0, 0}, plat::Point{19, 15}, plat::Point{10, 0}})
                EXPECT_EQ(canvas.At(p.x, p.y), edge.At(p.x, p.y)) << c.edge;
        } else {
            EXPECT_EQ(InkBox(canvas.Dc(), {0, 0, 20, 16}, 0xFFFFFF), c.ink) << c.pointLeft;
        }
    }
}

TEST_F(PrimitivesTest, TheExpanderStandsAtTheRowsLeftEdgeCentredVertically) {
    // A 10-point default font gives a 9-pixel box.
    Manager().SetFont(u"Segoe UI", 400, 10, false, nullptr);
    const plat::Rect box = Manager().GetMetrics().expanderRect;
    ASSERT_EQ(box.Height(), 9);
    struct Case {
        plat::Rect row;
        plat::Rect expected;
    };
    const Case cases[] = {{{0, 0, 200, 24}, {0, 7, 9, 16}},
                          {{30, 100, 90, 124}, {30, 107, 39, 116}},
                          {{5, 10, 50, 20}, {5, 10, 14, 19}}};
    for (const Case& c : cases) {
        plat::Rect out{1, 2, 3, 4};
        EXPECT_EQ(&GetExpanderRect(out, Manager(), c.row), &out);
        EXPECT_EQ(out, c.expected);
    }
}

class WindowTextTest : public AppearanceWindowTest {};

TEST_F(WindowTextTest, TheWholeTextOfAWindow) {
    const std::u16string text = u"Fenster \u00FC\u00DF " + std::u16string(300, u'x');
    plat::SetWindowText(Host(), text);
    EXPECT_EQ(GetWindowTextString(Host()), text);
    plat::SetWindowText(Host(), u"");
    EXPECT_EQ(GetWindowTextString(Host()), u"");
    EXPECT_EQ(GetWindowTextString(plat::Hwnd{}), u"");
}

}  // namespace
}  // namespace vuna::test
