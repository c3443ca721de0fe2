/*
 * Paints small charts into a 400 x 300 memory context and checks them by the log of drawing calls,
 * the painter's layout rectangles and single pixels. Chart builds the input data with its axis
 * ranges, and Show drives the painter in order through colours, data, Prepare, Resize, Render and
 * Blit. Expected bar and line positions come from the axis mapping and the painter's own plot, so
 * they follow the layout instead of fixed pixels. Further tests cover box placement, value texts,
 * the colour palettes and data that has no drawable position.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Surface.h"
#include "toolkit/ColorShading.h"
#include "toolkit/GraphPainter.h"

namespace vuna::test {
namespace {

using plat::DrawKind;
using plat::DrawRecord;

constexpr plat::ColorRef kRed = plat::RGB(220, 0, 0);
constexpr plat::ColorRef kGreen = plat::RGB(0, 160, 0);
constexpr plat::ColorRef kBlue = plat::RGB(0, 0, 230);
constexpr uint32_t kCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;

// x counts 0, 1, 2 and so on, so a value's index is also its category.
GraphSeries Values(std::initializer_list<double> ys) {
    GraphSeries s;
    double x = 0;
    for (const double y : ys) s.push_back({x++, y});
    return s;
}

GraphInputDataPtr Chart(GraphKind kind, std::vector<GraphSeries> series,
                        std::vector<plat::ColorRef> colours = {}) {
    auto data = std::make_shared<GraphInputData>();
    data->kind = kind;
    data->series = std::move(series);
    data->colours = std::move(colours);
    // The Y range starts at 0. For SplitBars it covers the sum per category, since those bars
    // stand on each other; for the other kinds it covers the largest single value. The ranges are
    // fixed here, so a test that wants others has to overwrite them before Show.
    ComputeStackedAxisRange(data->yAxis, data->series, true, true, false, true, kind == SplitBars);
    ComputeAxisRange(data->xAxis, data->series, true, true, true, false);
    // Only XY diagrams number their X axis; the other kinds print category names, and a hidden
    // axis leaves the labels given by the test alone.
    if (kind != XYDiagram) data->xAxis.visible = false;
    return data;
}

// A painter on a 400 x 300 memory context whose paints are logged; Blit copies the chart there.
class ChartTest : public AppearanceTest {
protected:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        painter.SetDrawLog(&log);
    }

    void Show(GraphInputDataPtr data, plat::ColorRef background = 0xFFFFFF, plat::ColorRef text = 0) {
        // The log is emptied first so that it holds this chart only. Colours come before Render
        // because the default palette is chosen against the background. Render draws into the
        // painter's own bitmap; without Blit the pixels of dc would stay unchanged.
        log.Clear();
        painter.SetColours(background, text);
        painter.SetData(std::move(data));
        painter.Prepare(dc);
        painter.Resize(kWidth, kHeight, dc);
        painter.Render(dc, nullptr);
        painter.Blit(dc);
    }

    std::vector<DrawRecord> Fills(plat::ColorRef colour) const {
        std::vector<DrawRecord> out;
        // Legend swatches are fills as well and count along with the bars of that colour.
        for (const DrawRecord& r : log.OfKind(DrawKind::FillRect)) {
            if (r.color == colour) out.push_back(r);
        }
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const DrawRecord& r : log.OfKind(DrawKind::DrawText)) out.push_back(Orvik::toUtf8(r.text));
        return out;
    }
    // Valid only after Show, and for a value the axis can place: the optional is dereferenced
    // unchecked.
    int32_t Y(double v) const { return *painter.GetData()->yAxis.MapY(v, painter.GetPlot()); }
    plat::ColorRef Pixel(int32_t x, int32_t y) const { return dc.GetPixel(x, y); }

    plat::Surface surface{plat::Size{kWidth, kHeight}};
    plat::DeviceContext dc{surface};
    // Declared before painter, which is given its address, so the log is destroyed after the
    // painter. surface stands before dc for the same reason.
    plat::DrawLog log;
    GraphPainter painter;
};

TEST_F(ChartTest, GroupedBarsTakeTheLongestSeriesAsCategories) {
    auto data = Chart(MultiBars, {Values({1, 2, 3, 4, 5}), Values({2, 2, 2}), Values({3, 3, 3, 3})},
                      {kRed, kGreen, kBlue});
    data->xAxis.labels = {u"mon", u"tue", u"wed", u"thu", u"fri"};
    Show(data);
    EXPECT_EQ(data->categoryCount, 5u);
    ASSERT_EQ(painter.GetSlots().size(), 5u);

    // Category 4 (the fifth): only the first series has a value there, drawn in the left third.
    const plat::Rect slot = painter.GetSlots()[4];
    std::vector<DrawRecord> inSlot;
    for (const DrawRecord& r : log.OfKind(DrawKind::FillRect)) {
        if ((r.color == kRed || r.color == kGreen || r.color == kBlue) && r.rect.left >= slot.left &&
            r.rect.right <= slot.right)
            inSlot.push_back(r);
    }
    ASSERT_EQ(inSlot.size(), 1u);
    EXPECT_EQ(inSlot[0].color, kRed);
    EXPECT_EQ(inSlot[0].rect.left, slot.left);
    // Each series has a third of the slot, and edges are rounded to the nearest pixel: a slot
    // starting at 40 with width 50 gives floor(16.67 + 40 + 0.5) = 57.
    EXPECT_EQ(inSlot[0].rect.right, int32_t(std::floor(slot.Width() / 3.0 + slot.left + 0.5)));
    EXPECT_EQ(inSlot[0].rect.top, Y(5));
    EXPECT_EQ(inSlot[0].rect.bottom, slot.bottom);
    EXPECT_EQ(Pixel(slot.left + 1, slot.bottom - 2), kRed);
    EXPECT_EQ(Pixel((slot.left + slot.right) / 2, slot.bottom - 2), 0xFFFFFFu);
    // Category 2 has all three bars; series 2 has none in category 3.
    EXPECT_EQ(Fills(kGreen).size(), 3u);
    EXPECT_EQ(Fills(kBlue).size(), 4u);
    // The hidden X axis names the categories.
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "fri"), texts.end());
}

TEST_F(ChartTest, NegativeStackedValueDrawsNothingAndLowersTheNext) {
    // The running sum goes 4, 2, 5. The negative value has no bar but moves the base down, so the
    // third bar runs from 2 to 5 and overlaps the first between 2 and 4.
    Show(Chart(SplitBars, {Values({4}), Values({-2}), Values({3})}, {kRed, kGreen, kBlue}));
    const std::vector<DrawRecord> first = Fills(kRed);
    const std::vector<DrawRecord> third = Fills(kBlue);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_TRUE(Fills(kGreen).empty());
    EXPECT_EQ(first[0].rect.top, Y(4));
    EXPECT_EQ(first[0].rect.bottom, Y(0));
    EXPECT_EQ(third[0].rect.top, Y(5));  // 4 - 2 + 3
    EXPECT_EQ(third[0].rect.bottom, Y(2));
}

TEST_F(ChartTest, NoDataShowsTheTextCentredInAShadedColour) {
    Show(nullptr, 0xFFFFFF, 0x000000);
    const std::vector<DrawRecord> texts = log.OfKind(DrawKind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"No data available");
    EXPECT_EQ(texts[0].flags, kCentred);
    EXPECT_EQ(texts[0].rect, (plat::Rect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(texts[0].color, ShadeColor(0x000000, 50));
    EXPECT_EQ(log.Records().size(), 2u);  // the background and the text, nothing else

    // The written pixels sit around the centre.
    plat::Rect ink{kWidth, kHeight, 0, 0};
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (Pixel(x, y) != 0xFFFFFFu) {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        }
    }
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, kWidth / 2.0, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kHeight / 2.0, 3);
}

TEST_F(ChartTest, ColumnValuesNameOnlyNamedColumnsAndHideTheLegend) {
    auto data = Chart(Columns, {Values({1, 2.5, 3, 4})}, {kGraphDefaultColour, kRed, kGreen, kBlue});
    data->showValues = true;
    data->names = {u"a", u"b"};
    Show(data);
    std::vector<std::string> values;
    for (const DrawRecord& r : log.OfKind(DrawKind::DrawText)) {
        // The opening bracket after a space tells value texts from axis labels. Columns three and
        // four have no name and so get no text.
        if (Orvik::toUtf8(r.text).find(" (") != std::string::npos)
            values.push_back(Orvik::toUtf8(r.text) + (r.color == kRed ? " red"
                                                      : r.color == 0  ? " text"
                                                                      : " other"));
    }
    // From the last column to the first; the default colour writes in the text colour.
    EXPECT_EQ(values, (std::vector<std::string>{"b (2.5) red", "a (1) text"}));

    // The legend row is kept free, and nothing is drawn in it.
    const plat::Rect legend = painter.GetLegendRow();
    ASSERT_FALSE(legend.IsEmpty());
    for (const DrawRecord& r : log.Records()) {
        if (r.kind != DrawKind::FillRect || r.rect == plat::Rect{0, 0, kWidth, kHeight}) continue;
        EXPECT_FALSE(r.rect.Intersects(legend)) << r.rect.left << "," << r.rect.top;
    }
    // Columns are framed; the unset colour fills with the default shade.
    EXPECT_EQ(Fills(ShadeColor(0, 50)).size(), 1u);
    EXPECT_EQ(log.OfKind(DrawKind::FrameRect).size(), 1u + 4u);
}

TEST_F(ChartTest, CategoryNamesWiderThanTheirSlotsSkipTheirNeighbours) {
    auto data = Chart(Columns, {Values({1, 2, 3, 4, 5, 6})});
    data->xAxis.labels = {u"first category name", u"b", u"third category name", u"d", u"e", u"f"};
    Show(data);
    const plat::Rect row = painter.GetXValuesRow();
    ASSERT_FALSE(row.IsEmpty());
    std::vector<DrawRecord> drawn;
    for (const DrawRecord& r : log.OfKind(DrawKind::DrawText)) {
        if (r.rect.top == row.top && r.rect.bottom == row.bottom) drawn.push_back(r);
    }
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_LT(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].text, u"first category name");
    EXPECT_GT(drawn[0].rect.Width(), painter.GetSlots()[0].Width());  // grown to the text
    const int32_t margin = Manager().GetRowHeight() / 4;
    // A name wider than its slot is drawn whole and swallows the names it would touch; the next
    // one appears only where a full margin, a quarter of the row height, is free.
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i].rect.left, drawn[i - 1].rect.right + margin);
}

TEST_F(ChartTest, LongSeriesDrawsOnePolylineNoWiderThanThePlot) {
    GraphSeries flat(1'000'000);
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = {double(i), 5.0};
    auto data = Chart(XYDiagram, {std::move(flat)});
    data->yAxis.dataMin = 0;
    data->yAxis.dataMax = 10;
    Show(data);
    const std::vector<DrawRecord> lines = log.OfKind(DrawKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const uint32_t width = uint32_t(painter.GetPlot().Width());
    // For a polyline the flags field holds the number of points. A million points have to shrink
    // to about one per pixel column; the lower bound below makes sure they are not thinned much
    // further.
    EXPECT_LE(lines[0].flags, width + 1);
    EXPECT_GE(lines[0].flags, width / 2);
    EXPECT_EQ(lines[0].rect.top, Y(5));
}

TEST_F(ChartTest, LinesLeaveOutPointsThatHaveNoPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto data = Chart(XYDiagram, {{{0, 0}, {1, nan}, {2, 10}, {inf, 3}, {3, 0}}, {{0, 1e300}, {3, 1}}},
                      {kGraphDefaultColour, kBlue});
    // Chart has computed a Y range that includes 1e300, in which the other points would collapse
    // onto the base line. The limits are therefore set by hand and the automatic ones switched
    // off.
    data->xAxis.dataMin = 0;
    data->xAxis.dataMax = 3;
    data->yAxis.dataMin = 0;
    data->yAxis.dataMax = 10;
    data->yAxis.autoMin = data->yAxis.autoMax = false;
    Show(data, 0x000000, 0xFFFFFF);
    const std::vector<DrawRecord> lines = log.OfKind(DrawKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // Points with a non-number or an infinite coordinate are skipped, and the line runs on from
    // one neighbour to the next as a single polyline.
    EXPECT_EQ(lines[0].flags, 3u);         // (0, 0), (2, 10), (3, 0)
    EXPECT_EQ(lines[0].color, 0xFFFFFFu);  // the default colour is the text colour
    // A point far above is cut at the picture's edge: the line still arrives.
    EXPECT_EQ(lines[1].color, kBlue);
    EXPECT_GE(lines[1].rect.top, -1);
    EXPECT_EQ(lines[1].rect.bottom - 1, Y(1));
}

TEST_F(ChartTest, ValueBoxStaysInsideTheShrunkPlot) {
    auto data = Chart(XYDiagram, {Values({1, 5, 3}), Values({2, 2, 2})}, {kRed, kGraphDefaultColour});
    Show(data);
    const plat::Rect plot = painter.GetPlot();
    // 5 pixels from the right edge leave no room for the box, which is pushed left until it ends 3
    // pixels inside the plot. With room to spare it starts 16 pixels right of the given point, as
    // the last placement below shows.
    const plat::Point nearRight{plot.right - 5, plot.top + 80};
    painter.ShowValueBox({}, dc, nearRight, {{1, 5}, {1, 2}});
    const plat::Rect box = painter.GetValueBox();
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.right, plot.right - 3);
    EXPECT_EQ(box.top, nearRight.y - 16);
    const std::vector<std::string> texts = Texts();
    // The box texts are logged after the chart's own, one line per point in series order. The
    // second series has the unset colour, so its line is written in the text colour.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"1 / 5", "1 / 2"}));
    EXPECT_EQ(log.OfKind(DrawKind::DrawText).back().color, 0u);

    // The copy shows the box where it was placed.
    painter.Blit(dc);
    bool red = false;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) red = red || Pixel(x, y) == kRed;
    }
    EXPECT_TRUE(red);

    // Taller than the plot: cut to its height.
    std::vector<GraphPoint> many(60, GraphPoint{1, 1});
    // 60 lines do not fit, so the box spans the plot's height less 3 pixels at each end.
    painter.ShowValueBox({}, dc, {plot.left, plot.top}, many);
    EXPECT_EQ(painter.GetValueBox().top, plot.top + 3);
    EXPECT_EQ(painter.GetValueBox().bottom, plot.bottom - 3);
    EXPECT_EQ(painter.GetValueBox().left, plot.left + 16);

    // Resizing to the same size only drops the bitmap.
    log.Clear();
    ASSERT_TRUE(painter.HasValueBoxBitmap());
    // A resize to the same size must neither lay out nor draw again. It drops the bitmap but keeps
    // the box rectangle, which HideValueBox then empties.
    painter.Resize(kWidth, kHeight, dc);
    EXPECT_FALSE(painter.HasValueBoxBitmap());
    EXPECT_FALSE(painter.IsDirty());
    EXPECT_TRUE(log.Records().empty());
    EXPECT_FALSE(painter.GetValueBox().IsEmpty());
    painter.HideValueBox({});
    EXPECT_TRUE(painter.GetValueBox().IsEmpty());
}

TEST_F(ChartTest, TimeValuesInTheValueBox) {
    auto data = Chart(XYDiagram, {Values({1, 2})});
    data->timeValues = true;
    Show(data);
    struct Case {
        double x;
        const char* text;
    };
    // x is in microseconds: 90,000,000 are 90 seconds, so 1:30, and 1,000,250 are 1 second, 0
    // milliseconds and 250 microseconds. A negative time has no text at all. The plain 7 shows
    // that y is not treated as a time.
    const Case cases[] = {
        {90'000'000, "1:30 / 7"},         {60'000'000, "1 / 7"},  // whole minutes show no seconds
        {61'500'000, "1:01.500 / 7"},     {1'000'250, "1.000.250 / 7"},
        {86'400'000'000, "1d 00:00 / 7"}, {-5, " / 7"},
    };
    for (const Case& c : cases) {
        log.Clear();
        painter.ShowValueBox({}, dc, {100, 100}, {{c.x, 7}});
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), c.text) << c.x;
    }
}

TEST_F(ChartTest, UnsetColoursFallBackButLegendSwatchesKeepTheirs) {
    auto data = Chart(MultiBars, {Values({3, 4}), Values({2, 5})}, {kGraphDefaultColour, kGreen});
    data->names = {u"first", u"second"};
    // On this black background the default fill is the text colour shaded by 30; on white, in the
    // columns test, it is shaded by 50.
    Show(data, 0x000000, 0xFFFFFF);
    // Bars of the unset colour take the default fill.
    EXPECT_EQ(Fills(ShadeColor(0xFFFFFF, 30)).size(), 2u);
    EXPECT_EQ(Fills(kGreen).size(), 3u);  // two bars and a swatch
    // The swatch of the unset colour shows the stored value.
    const plat::Rect legend = painter.GetLegendRow();
    ASSERT_FALSE(legend.IsEmpty());
    const std::vector<DrawRecord> swatches = Fills(kGraphDefaultColour);
    ASSERT_EQ(swatches.size(), 1u);
    EXPECT_TRUE(swatches[0].rect.Intersects(legend));
    EXPECT_EQ(Pixel(swatches[0].rect.left + 2, (swatches[0].rect.top + swatches[0].rect.bottom) / 2),
              0xFFFFFFu);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "second"), texts.end());
}

TEST(GraphPalettes, LightAndDarkColoursInTheirOrder) {
    const GraphInputData first;
    const std::vector<plat::ColorRef>& light = LightPalette();
    const std::vector<plat::ColorRef>& dark = DarkPalette();
    // Series take these colours by index, so adding, removing or moving an entry changes the look
    // of charts without colours of their own. The fixed counts and sample entries make such a
    // change show up.
    ASSERT_EQ(light.size(), 197u);
    ASSERT_EQ(dark.size(), 141u);
    EXPECT_EQ(std::vector<plat::ColorRef>(light.begin(), light.begin() + 4),
              (std::vector<plat::ColorRef>{0xC0A000, 0xC0FF20, 0xC0E000, 0xC0E040}));
    EXPECT_EQ(std::vector<plat::ColorRef>(dark.begin(), dark.begin() + 4),
              (std::vector<plat::ColorRef>{0x400000, 0x404000, 0x200020, 0x408000}));
    EXPECT_EQ(light.back(), 0xFFFFFFu);
    EXPECT_EQ(dark.back(), 0x4020E0u);
    for (const plat::ColorRef c : light) EXPECT_TRUE(IsLightColour(c)) << c;
    for (const plat::ColorRef c : dark) EXPECT_FALSE(IsLightColour(c)) << c;
    for (const auto* palette : {&light, &dark}) {
        for (size_t i = 0; i < palette->size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                const int dr = int(plat::GetRValue((*palette)[i])) - plat::GetRValue((*palette)[j]);
                const int dg = int(plat::GetGValue((*palette)[i])) - plat::GetGValue((*palette)[j]);
                const int db = int(plat::GetBValue((*palette)[i])) - plat::GetBValue((*palette)[j]);
                // This is the squared distance in RGB, without a root: 1500 is about 38.7 apart. A
                // difference of 32 in one channel gives 1024 and fails, in two channels 2048 and
                // passes. The inner loop stops at i, so each pair is tested once.
                ASSERT_GE(dr * dr + dg * dg + db * db, 1500) << i << " " << j;
            }
        }
    }
}

TEST_F(ChartTest, BarsTakePaletteColoursAgainstTheBackground) {
    struct Case {
        GraphKind kind;
        plat::ColorRef background;
        const std::vector<plat::ColorRef>* palette;
    };
    // A light background takes the dark palette and a black one the light palette; 200, 200, 200
    // still counts as light. Columns and XY diagrams are assigned no colours, so their list stays
    // empty.
    const Case cases[] = {
        {MultiBars, 0xFFFFFF, &DarkPalette()},  {SplitBars, 0xFFFFFF, &DarkPalette()},
        {MultiBars, 0x000000, &LightPalette()}, {SplitBars, plat::RGB(200, 200, 200), &DarkPalette()},
        {Columns, 0xFFFFFF, nullptr},           {XYDiagram, 0xFFFFFF, nullptr},
    };
    for (const Case& c : cases) {
        auto data = Chart(c.kind, {Values({1, 2}), Values({3, 4}), Values({5, 6})});
        Show(data, c.background, c.background == 0 ? 0xFFFFFF : 0);
        if (c.palette) {
            EXPECT_EQ(data->colours, std::vector<plat::ColorRef>(c.palette->begin(), c.palette->begin() + 3))
                << c.kind;
        } else {
            EXPECT_TRUE(data->colours.empty()) << c.kind;
        }
    }
    // Colours a builder gave are kept.
    auto given = Chart(MultiBars, {Values({1}), Values({2})}, {kRed});
    Show(given);
    // One colour for two series: a list that is not empty is left as it is, even when it is
    // shorter than the series. Calling AssignDefaultColours directly appends one palette colour
    // per series behind the given one.
    EXPECT_EQ(given->colours, std::vector<plat::ColorRef>{kRed});
    painter.AssignDefaultColours(true);
    EXPECT_EQ(given->colours, (std::vector<plat::ColorRef>{kRed, LightPalette()[0], LightPalette()[1]}));
}

TEST(GraphPainterBoxes, PlaceBoxByFlags) {
    const plat::Rect area{10, 20, 110, 220};
    struct Case {
        uint32_t flags;
        plat::Size size;
        plat::Rect box;
        plat::Rect areaAfter;
    };
    // Reading the rows together, 0x1, 0x2, 0x4 and 0x8 dock the box at the left, top, right and
    // bottom; 0x100 then takes the box's width from the area and 0x200 its height. So 0x10C moves
    // the area's right edge from 110 to 80, while 0x20C with the same box moves the bottom from
    // 220 to 205.
    const Case cases[] = {
        {0x1, {30, 0}, {10, 0, 40, 0}, area},
        {0x2, {0, 15}, {0, 20, 0, 35}, area},
        {0x4, {30, 0}, {80, 0, 110, 0}, area},
        {0x8, {0, 15}, {0, 205, 0, 220}, area},
        {0x5, {30, 0}, {10, 0, 40, 0}, area},  // both edges: the width counts from the left
        {0x207, {0, 15}, {10, 20, 110, 35}, {10, 35, 110, 220}},    // a row at the top
        {0x20D, {0, 15}, {10, 205, 110, 220}, {10, 20, 110, 205}},  // a row at the bottom
        {0x103, {30, 15}, {10, 20, 40, 35}, {40, 20, 110, 220}},    // a box at the top left
        {0x10C, {30, 15}, {80, 205, 110, 220}, {10, 20, 80, 220}},  // a box at the bottom right
        {0x20C, {30, 15}, {80, 205, 110, 220}, {10, 20, 110, 205}},
        {0x100, {0, 0}, {}, area},  // a cut without a docked edge leaves the area
        {0x200, {0, 0}, {}, area},
    };
    for (const Case& c : cases) {
        plat::Rect box;
        plat::Rect a = area;
        GraphPainter::PlaceBox(box, a, c.size, c.flags);
        EXPECT_EQ(box, c.box) << std::hex << c.flags;
        EXPECT_EQ(a, c.areaAfter) << std::hex << c.flags;
    }
}

TEST(GraphPainterTexts, KindNamesAndValues) {
    const std::pair<int32_t, const char16_t*> kinds[] = {{1, u"XY-Diagram"},    {2, u"Columns"},
                                                         {3, u"MultiBars"},     {4, u"SplitBars"},
                                                         {0, u"Unknwon graph"}, {7, u"Unknwon graph"}};
    for (const auto& [kind, name] : kinds) EXPECT_EQ(GraphPainter::KindName(kind), name) << kind;
    // Whole numbers are written without decimals, others with two. 1e19 is whole but lies beyond
    // the signed 64-bit range, which ends near 9.22e18, and comes out with decimals. 0.005 as a
    // double lies slightly above its written value and so rounds up to 0.01.
    const std::pair<double, const char16_t*> values[] = {
        {42, u"42"}, {-3, u"-3"}, {2.5, u"2.50"}, {1e19, u"10000000000000000000.00"}, {0.005, u"0.01"}};
    for (const auto& [value, text] : values) EXPECT_EQ(GraphPainter::FormatValue(value), text) << value;
    EXPECT_EQ(GraphPainter::FormatValue(std::numeric_limits<double>::quiet_NaN()).find(u'.'),
              std::u16string::npos);
}

TEST_F(ChartTest, LayoutDocksTitlesRowsAndLabels) {
    auto xy = Chart(XYDiagram, {Values({0, 40, 80, 120, 160, 200, 240})});
    xy->title = u"Requests";
    xy->yAxis.title = u"per second";
    xy->xAxis.title = u"time";
    Show(xy);
    const plat::Rect plot = painter.GetPlot();
    EXPECT_EQ(painter.GetTitleBox().bottom, plot.top - 0);
    EXPECT_EQ(painter.GetTitleBox().Height(), Manager().GetRowHeight());
    EXPECT_LE(painter.GetYTitleBox().right, plot.left);
    // The X title ends the row of X labels at the right.
    EXPECT_EQ(painter.GetXValuesRow().right, painter.GetXTitleBox().left);
    EXPECT_EQ(painter.GetXValuesRow().top, painter.GetXTitleBox().top);
    // The margin is a quarter of the row height and the space at the bottom a quarter of that,
    // each rounded down: a row height of 18 gives 4 and then 1.
    EXPECT_EQ(painter.GetXValuesRow().bottom, kHeight - Manager().GetRowHeight() / 4 / 4);
    EXPECT_EQ(plot.bottom, painter.GetXValuesRow().top);

    // Kept labels stay inside and keep the margin between each other.
    const int32_t margin = Manager().GetRowHeight() / 4;
    const GraphAxis& y = xy->yAxis;
    ASSERT_EQ(y.labelRects.size(), y.labels.size());
    const plat::Rect* previous = nullptr;
    size_t shown = 0;
    for (const plat::Rect& r : y.labelRects) {
        // An empty rectangle marks a label that was left out; its entry stays, so that rectangles
        // and labels keep the same index.
        if (r.IsEmpty()) continue;
        ++shown;
        EXPECT_GE(r.top, plot.top);
        EXPECT_FALSE(r.Intersects(painter.GetYTitleBox()));
        if (previous) {
            EXPECT_GE(previous->top, r.bottom + margin);  // values rise upwards
        }
        previous = &r;
    }
    EXPECT_GE(shown, 3u);
    const GraphAxis& x = xy->xAxis;
    previous = nullptr;
    for (const plat::Rect& r : x.labelRects) {
        if (r.IsEmpty()) continue;
        EXPECT_LE(r.right, plot.right);
        EXPECT_GE(r.left, 0);
        if (previous) {
            EXPECT_GE(r.left, previous->right + margin);
        }
        previous = &r;
    }

    // The diagnostic frames every box in red and names the boxes.
    plat::DrawLog boxes;
    // DrawLayoutBoxes paints straight into dc, so the log is attached there and not to the
    // painter. It is detached again because boxes is destroyed before dc.
    dc.SetDrawLog(&boxes);
    painter.DrawLayoutBoxes(dc);
    dc.SetDrawLog(nullptr);
    std::vector<std::string> names;
    for (const DrawRecord& r : boxes.OfKind(DrawKind::DrawText)) names.push_back(Orvik::toUtf8(r.text));
    EXPECT_EQ(names,
              (std::vector<std::string>{"XY-Diagram", "Title", "XLabel", "YLabel", "Legend", "X-Values"}));
    const std::vector<DrawRecord> frames = boxes.OfKind(DrawKind::FrameRect);
    EXPECT_EQ(frames.size(), 6u + x.labelRects.size() + y.labelRects.size());
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(),
                            [](const DrawRecord& r) { return r.color == plat::RGB(255, 0, 0); }));

    // Bar charts: the legend is the lowest row and takes the X title at its right end.
    auto bars = Chart(MultiBars, {Values({1, 2}), Values({2, 1})});
    bars->names = {u"one", u"two"};
    bars->xAxis.labels = {u"a", u"b"};
    bars->xAxis.title = u"days";
    Show(bars);
    EXPECT_EQ(painter.GetLegendRow().bottom, kHeight - margin / 4);
    EXPECT_EQ(painter.GetXValuesRow().bottom, painter.GetLegendRow().top);
    EXPECT_EQ(painter.GetLegendRow().right, painter.GetXTitleBox().left);
    EXPECT_EQ(bars->xAxis.labels.size(), 2u);  // the hidden axis keeps its names
}

TEST_F(ChartTest, LongerLaterStackedSeriesDrawsOnlyTheCommonPart) {
    Show(Chart(SplitBars, {Values({1, 2, 3}), Values({1, 1, 1, 1, 1, 1})}, {kRed, kGreen}));
    // Six values meet three slots: stacked bars do not take the longest series for their
    // categories as grouped bars do, so the values at index 3 to 5 of the second series have no
    // place.
    ASSERT_EQ(painter.GetSlots().size(), 3u);
    EXPECT_EQ(Fills(kRed).size(), 3u);
    EXPECT_EQ(Fills(kGreen).size(), 3u);
    for (const DrawRecord& r : Fills(kGreen)) EXPECT_LE(r.rect.right, painter.GetSlots().back().right);
}

TEST_F(ChartTest, UnplaceableValuesInEveryKindPaintTheFrameAndEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct DataSet {
        const char* what;
        std::vector<GraphSeries> series;
    };
    // In the huge set the two first values add up to 2e308, beyond the largest double, so a
    // stacked range reaches infinity from finite input.
    const DataSet sets[] = {
        {"zero range", {Values({2, 2, 2}), Values({2, 2, 2})}},
        {"not a number", {Values({nan, 1, nan}), Values({1, nan, 2})}},
        {"infinite", {Values({inf, 1, -inf}), {{inf, 1}, {-inf, 2}}}},
        {"huge", {Values({1e308, -1e308, 1}), Values({1e308, 1e308})}},
        {"no points", {{}, {}}},
        {"no series", {}},
    };
    for (const GraphKind kind : {XYDiagram, Columns, MultiBars, SplitBars}) {
        for (const DataSet& set : sets) {
            // Chart takes the series by value, so each kind starts from the untouched set whatever
            // the painter writes into its data.
            auto data = Chart(kind, set.series);
            data->title = u"t";
            data->names = {u"a", u"b"};
            data->xAxis.title = u"x";
            Show(data);
            // The frame has to be drawn whatever the values are. The two calls after it have no
            // check of their own: they only have to return, even with texts made from a non-number
            // and infinity.
            EXPECT_EQ(log.OfKind(DrawKind::FrameRect).empty(), false) << kind << " " << set.what;
            painter.DrawLayoutBoxes(dc);
            painter.ShowValueBox({}, dc, {10, 10}, {{nan, inf}});
        }
    }
    // An axis over no points keeps its start values and lays out without ticks.
    auto empty = Chart(XYDiagram, {});
    // Leaves the data bounds inverted, from the largest double to the lowest, and the layout has
    // to cope with that.
    ComputeAxisRange(empty->yAxis, {}, true, true, false, false);
    Show(empty);
    EXPECT_TRUE(empty->yAxis.tickValues.empty() || !empty->yAxis.HasScale());
    EXPECT_TRUE(log.OfKind(DrawKind::Polyline).empty());
}

}  // namespace
}  // namespace vuna::test
