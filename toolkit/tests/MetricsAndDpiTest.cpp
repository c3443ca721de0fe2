/*
 * Pins the numbers behind sizes and fonts. AppearanceMetrics::Compute turns the text metrics of
 * two fonts and a DPI into pixel sizes, ScreenDpi holds a DPI and rescales stored values, and the
 * manager tests follow the path from a DPI through real fonts to the metrics. The early tests use
 * made-up text metrics and do not depend on installed fonts; the manager tests measure real ones
 * and so mostly check relations.
 */
#include <cstdlib>

#include "ToolkitTestSupport.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dpi.h"
#include "platform/drawing/Font.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Surface.h"
#include "toolkit/AppearanceMetrics.h"
#include "toolkit/ScreenDpi.h"

namespace vuna::test {
namespace {

plat::TextMetric Metrics(int32_t height, int32_t ascent) {
    plat::TextMetric t;
    t.height = height;
    t.ascent = ascent;
    // Descent is the rest, so that ascent and descent add up to the height, as in a real font.
    t.descent = height - ascent;
    t.aveCharWidth = 7;
    return t;
}

TEST(AppearanceMetrics, FollowTheDefaultFontAtNinetySixDpi) {
    const AppearanceMetrics m = AppearanceMetrics::Compute(Metrics(15, 12), Metrics(15, 12), 96);
    // The padding is 2 at 96 DPI, so the row is 15 + 4 * 2 = 23 high. The text starts at 4 with
    // its baseline at 4 + 12 = 16, and the 9-pixel expander is centred from (23 - 9) / 2 = 7 to
    // 16.
    EXPECT_EQ(m.rowHeight, 23);
    EXPECT_EQ(m.lineHeight, 19);
    EXPECT_EQ(m.textHeight, 15);
    EXPECT_EQ(m.textTop, 4);
    EXPECT_EQ(m.textBaseline, 16);
    EXPECT_EQ(m.expanderRect, (plat::Rect{0, 7, 9, 16}));
    EXPECT_EQ(m.iconSize, 16);
    EXPECT_EQ(m.menuIconSize, 16);
    EXPECT_EQ(m.gap, 3);
    EXPECT_EQ(m.checkSize, 12);
    EXPECT_EQ(m.checkInnerSize, 10);
    EXPECT_EQ(m.averageCharWidth, 7);
    EXPECT_EQ(m.glyphSize, 9);
    EXPECT_EQ(m.halfGlyphSize, 4);
    EXPECT_EQ(m.spacing10, 10);
    EXPECT_EQ(m.lineWidth, 1);
}

TEST(AppearanceMetrics, IconAndCheckSizesStepWithTheFontHeight) {
    struct Case {
        int32_t height;
        int32_t icon;
        int32_t check;
    };
    // Neighbouring heights lie on both sides of a step: 20 still gives icon 16 and 21 gives 20. In
    // these rows the check size is the largest multiple of 4 below the height, so 12 gives 8 and
    // 13 gives 12.
    const Case cases[] = {
        {8, 16, 4},   {9, 16, 8},   {12, 16, 8},  {13, 16, 12}, {17, 16, 16}, {20, 16, 16},
        {21, 20, 20}, {24, 20, 20}, {25, 24, 24}, {33, 32, 32}, {48, 32, 44}, {49, 48, 48},
    };
    for (const Case& c : cases) {
        // The menu font is another one, so each size must come from its own font.
        const AppearanceMetrics m =
            AppearanceMetrics::Compute(Metrics(c.height, c.height - 3), Metrics(30, 25), 96);
        EXPECT_EQ(m.iconSize, c.icon) << c.height;
        EXPECT_EQ(m.menuIconSize, 24) << c.height;
        EXPECT_EQ(m.checkSize, c.check) << c.height;
    }
}

TEST(AppearanceMetrics, DistancesScaleWithTheDpi) {
    struct Case {
        int32_t dpi;
        int32_t gap;        // S(3)
        int32_t padding;    // S(2)
        int32_t lineWidth;  // S(1), at most 2
    };
    // The font stays the same, so only the distances change. Halves round up: at 120 DPI 2 becomes
    // 2.5 and so 3, at 144 DPI 3 becomes 4.5 and so 5.
    const Case cases[] = {{96, 3, 2, 1}, {120, 4, 3, 1}, {144, 5, 3, 2}, {192, 6, 4, 2}};
    for (const Case& c : cases) {
        const AppearanceMetrics m = AppearanceMetrics::Compute(Metrics(15, 12), Metrics(15, 12), c.dpi);
        EXPECT_EQ(m.gap, c.gap) << c.dpi;
        EXPECT_EQ(m.paddingX, c.padding) << c.dpi;
        EXPECT_EQ(m.paddingY, c.padding) << c.dpi;
        EXPECT_EQ(m.rowHeight, 15 + 4 * c.padding) << c.dpi;
        EXPECT_EQ(m.lineWidth, c.lineWidth) << c.dpi;
        EXPECT_EQ(m.checkInnerSize, 12 - c.padding) << c.dpi;
    }
}

TEST(ScreenDpi, ScalesStoredRectanglesAndValues) {
    ScreenDpi dpi;
    dpi.Force(120);
    // Each edge is scaled by itself: 10 gives 12.5 and so 13, 410 gives 512.5 and so 513, which
    // keeps the width at 400 * 1.25 = 500.
    EXPECT_EQ(dpi.ScaleRect({10, 20, 410, 320}, 96), (plat::Rect{13, 25, 513, 400}));
    EXPECT_EQ(dpi.ScaleRect({10, 20, 410, 320}, 120), (plat::Rect{10, 20, 410, 320}));
    // A DPI that was never recorded cannot scale anything.
    EXPECT_EQ(dpi.ScaleRect({10, 20, 410, 320}, 0), (plat::Rect{10, 20, 410, 320}));
    EXPECT_EQ(dpi.ScaleRect({10, 20, 410, 320}, -96), (plat::Rect{10, 20, 410, 320}));

    struct Case {
        int32_t value, from, to, want;
    };
    // Halves go up for negative values too: 4.5 becomes 5 but -4.5 becomes -4. A source DPI of 0
    // returns the value unchanged, and a result too large for 32 bits stops at the maximum.
    const Case cases[] = {
        {10, 96, 96, 10}, {8, 96, 144, 12},  {5, 96, 120, 6},
        {3, 96, 144, 5},  {-3, 96, 144, -4}, {12, 144, 96, 8},
        {7, 0, 0, 7},     {7, 0, 144, 7},    {2000000000, 1, 1000, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleToDpi(c.value, c.from, c.to), c.want) << c.value << " " << c.from << "->" << c.to;
    }
}

TEST(ScreenDpi, RefreshReadsOnceAndForceOverrides) {
    plat::Surface surface({4, 4});
    plat::DeviceContext dc(surface);
    const int32_t screen = dc.GetDeviceCaps(plat::LOGPIXELSX);

    ScreenDpi dpi;
    dpi.Refresh(&dc, 0);
    EXPECT_TRUE(dpi.valid);
    EXPECT_EQ(dpi.horizontal, screen);
    // A marker value: it would be overwritten if the next Refresh read the context again.
    dpi.horizontal = 77;
    dpi.Refresh(&dc, 0);  // valid already: nothing is read again
    EXPECT_EQ(dpi.horizontal, 77);
    // A DPI other than 0 replaces the stored one even when that is valid.
    dpi.Refresh(&dc, 168);
    EXPECT_EQ(dpi.horizontal, 168);
    EXPECT_EQ(dpi.vertical, 168);

    ScreenDpi noContext;
    // With neither a context nor a DPI, 96 is taken and counts as valid.
    noContext.Refresh(nullptr, 0);
    EXPECT_TRUE(noContext.valid);
    EXPECT_EQ(noContext.horizontal, 96);
}

// Runs a second time with a desktop at 150 % (QT_FONT_DPI=144).
TEST(ScreenDpi, EnsureScreenDpiReadsTheScreen) {
    ScreenDpi dpi;
    EnsureScreenDpi(dpi);
    EXPECT_TRUE(dpi.valid);
    EXPECT_EQ(dpi.horizontal, plat::GetScreenDpi());
    EXPECT_EQ(dpi.vertical, plat::GetScreenDpi());
    if (const char* forced = std::getenv("QT_FONT_DPI")) {
        EXPECT_EQ(dpi.horizontal, std::atoi(forced));
    } else {
        EXPECT_EQ(dpi.horizontal, 96);
    }
    // No window gives 0, the value that Refresh and Initialize take as no DPI given.
    EXPECT_EQ(GetWindowDpi(plat::Hwnd{}), 0);
}

TEST_F(AppearanceTest, InitializeAtAForcedDpiSizesTheRealFonts) {
    Manager().Initialize(nullptr, 144);
    plat::LogFont log;
    ASSERT_TRUE(plat::GetObject(*Manager().GetDefaultFont(), &log));
    // 9 points at 144 DPI are 9 * 144 / 72 = 18 pixels, and the large font's 24 pixels are 12
    // points. A negative LogFont height asks for the character height, without the internal
    // leading.
    EXPECT_EQ(log.height, -18);
    EXPECT_EQ(log.faceName, u"Segoe UI");
    ASSERT_TRUE(plat::GetObject(*Manager().GetLargeFont(), &log));
    EXPECT_EQ(log.height, -24);
    ASSERT_TRUE(plat::GetObject(*Manager().GetBoldFont(), &log));
    EXPECT_EQ(log.weight, 800);
    EXPECT_EQ(Manager().GetMenuFont(), Manager().GetDefaultFont());

    const AppearanceMetrics& m = Manager().GetMetrics();
    EXPECT_EQ(m.paddingX, 3);
    EXPECT_EQ(m.gap, 5);
    // The metrics are those of the font the manager made, measured in a context.
    const plat::TextMetric& t = Manager().GetDefaultTextMetrics();
    EXPECT_GE(t.height, 18);
    EXPECT_EQ(m.textHeight, t.height);
    // The 12 is four times the padding of 3.
    EXPECT_EQ(m.rowHeight, t.height + 12);
    EXPECT_EQ(m.iconSize, AppearanceMetrics::IconSizeFor(t.height));
    EXPECT_EQ(Manager().GetRowHeight(), m.rowHeight);
    EXPECT_EQ(Manager().GetGap(), 5);
}

// Without a DPI of its own the manager takes the screen's (the test run at 150 % sees 144).
TEST_F(AppearanceTest, InitializeWithoutADpiTakesTheScreenDpi) {
    Manager().Initialize(nullptr, 0);
    EXPECT_EQ(Manager().GetScreenDpi().horizontal, plat::GetScreenDpi());
    plat::LogFont log;
    ASSERT_TRUE(plat::GetObject(*Manager().GetDefaultFont(), &log));
    // Gives -12 at 96 DPI and -18 at 144; the gap below is 3 and 5.
    EXPECT_EQ(log.height, -plat::MulDiv(9, plat::GetScreenDpi(), 72));
    EXPECT_EQ(Manager().GetGap(), plat::MulDiv(3, plat::GetScreenDpi(), 96));
}

}  // namespace
}  // namespace vuna::test
