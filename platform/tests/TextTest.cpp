/*
 * Checks text drawing, measuring and font handling from two sides: the draw log tells which text
 * and rectangle a call handled, and the pixels of a small white surface tell where it landed. The
 * fixture pairs one context with one surface and one log, while tests that compare several
 * placements build a fresh surface and context for each. Expected positions are computed from
 * measured extents, so they hold whatever size the glyphs have. The font tests then follow a
 * handle through selecting, deleting and its last use, in a context and in a window.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <string>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/drawing/Font.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Surface.h"

namespace plat {
namespace {

constexpr ColorRef kWhite = RGB(255, 255, 255);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// A negative height asks for that character height, a positive one for that cell height. The
// caller owns the handle and gives it up with DeleteObject.
HFont MakeFont(int32_t height, std::u16string face = u"Segoe UI", int32_t weight = FW_NORMAL) {
    LogFont log;
    log.height = height;
    log.weight = weight;
    log.faceName = std::move(face);
    return CreateFontIndirect(log);
}

// The bounding box of the pixels that differ from white.
Rect Ink(const Surface& s) {
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < s.GetSize().cy; ++y) {
        for (int x = 0; x < s.GetSize().cx; ++x) {
            if (s.GetPixel(x, y) != kWhite) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    // With no differing pixel the box is still inside out, and callers get a plain empty rectangle
    // instead.
    return box.IsEmpty() ? Rect{} : box;
}

// A context on a white surface with a 14-pixel font and a log.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_font = MakeFont(-14);
        m_dc.SelectObject(m_font);
        m_dc.SetDrawLog(&m_log);
    }
    // The context still has the font selected here. Deleting gives up the handle, and the font
    // itself lives until the context lets go.
    void TearDown() override { DeleteObject(m_font); }

    // Measures with the font selected in m_dc, so the results match what the same context draws.
    // Measuring adds no record to the log.
    Size Extent(std::u16string_view text) const {
        Size size;
        m_dc.GetTextExtentPoint32(text, &size);
        return size;
    }

    // The surface must stay declared before the context, because members are built in this order
    // and the context is built on the surface.
    Surface m_surface{{240, 60}, kWhite};
    DeviceContext m_dc{m_surface};
    DrawLog m_log;
    HFont m_font;
};

TEST_F(TextTest, EndEllipsisElidesInsideTheRectangleOnly) {
    const std::u16string text = u"A rather long line of text that cannot fit";
    const Rect box{10, 10, 70, 30};
    // Without a background cell only glyph pixels count as ink in the check at the end.
    m_dc.SetBkMode(TRANSPARENT);
    Rect r = box;
    m_dc.DrawText(text, &r, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    const auto records = m_log.OfKind(DrawKind::DrawText);
    ASSERT_EQ(records.size(), 1u);
    const std::u16string& drawn = records[0].text;
    // More than three characters means that some of the text is left before the dots. It also
    // keeps the subtractions below from wrapping around.
    ASSERT_GT(drawn.size(), 3u);
    EXPECT_EQ(drawn.substr(drawn.size() - 3), u"...");
    EXPECT_EQ(text.compare(0, drawn.size() - 3, drawn, 0, drawn.size() - 3), 0) << "a start of the text";
    EXPECT_LE(Extent(drawn).cx, box.Width());
    // Puts back the next character of the text before the dots. That must be wider than the 60
    // pixels of the box, or the text was cut too early.
    EXPECT_GT(Extent(drawn.substr(0, drawn.size() - 3) + text[drawn.size() - 3] + u"...").cx, box.Width())
        << "the longest start that fits";
    EXPECT_EQ(records[0].rect, box);

    const Rect ink = Ink(m_surface);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_EQ(Rect::Intersect(ink, box), ink) << "no pixel outside the rectangle changed";

    // A text that fits is left whole.
    m_log.Clear();
    // Clearing the log first makes record 0 belong to this call.
    r = {0, 40, 240, 60};
    m_dc.DrawText(u"short", &r, DT_END_ELLIPSIS | DT_SINGLELINE);
    EXPECT_EQ(m_log.Records().at(0).text, u"short");
}

TEST_F(TextTest, CalcRectReturnsTheExtentAndDrawsNothing) {
    const Size one = Extent(u"Hello");
    // A rectangle without any size shows that its corner (5, 7) is kept and that right and bottom
    // are computed from the text.
    Rect r{5, 7, 5, 7};
    EXPECT_EQ(m_dc.DrawText(u"Hello", &r, DT_CALCRECT | DT_SINGLELINE), one.cy);
    EXPECT_EQ(r, (Rect{5, 7, 5 + one.cx, 7 + one.cy}));

    Rect lines{0, 0, 0, 0};
    // The pair \r\n counts as one line break, so two lines are measured and the returned height is
    // twice that of one.
    EXPECT_EQ(m_dc.DrawText(u"ab\r\nHello world", &lines, DT_CALCRECT), 2 * one.cy);
    EXPECT_EQ(lines.right, Extent(u"Hello world").cx) << "the widest line";

    Rect empty{3, 4, 50, 60};
    EXPECT_EQ(m_dc.DrawText(u"", &empty, DT_CALCRECT | DT_NOPREFIX), 0);
    EXPECT_EQ(empty, (Rect{3, 4, 3, 4})) << "an empty text has no extent";

    Rect prefixed{0, 0, 0, 0};
    m_dc.DrawText(u"&Hello", &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, one.cx) << "the prefix mark takes no room";

    // Covers the calls above together, the Extent measurements included.
    EXPECT_TRUE(m_log.Records().empty());
    EXPECT_TRUE(Ink(m_surface).IsEmpty());
}

TEST_F(TextTest, PrefixMarksAreDroppedUnlessAsked) {
    struct Case {
        std::u16string text;
        uint32_t format;
        std::u16string drawn;
    };
    // A single & is dropped, a doubled one leaves one, and one at the end vanishes. The logged
    // text keeps its line break.
    const Case cases[] = {
        {u"&File", 0, u"File"},
        {u"&File", DT_NOPREFIX, u"&File"},
        {u"Fish && Chips", 0, u"Fish & Chips"},
        {u"one\ntwo", 0, u"one\ntwo"},
        {u"end&", 0, u"end"},
    };
    for (const Case& c : cases) {
        m_log.Clear();
        Rect r{0, 0, 240, 60};
        m_dc.DrawText(c.text, &r, c.format);
        // One call makes one record, even for the text with two lines.
        ASSERT_EQ(m_log.Records().size(), 1u);
        EXPECT_EQ(m_log.Records()[0].text, c.drawn);
    }
}

TEST_F(TextTest, DrawTextPlacesTheLineInItsRectangle) {
    // In opaque mode the text's cell takes the background colour: with white glyphs on a white
    // surface its box shows the placement without depending on the glyphs' shapes.
    const Size cell = Extent(u"Text");
    // The box is 100 wide and 40 high, which is where the numbers in the cases come from. A cell
    // of 30 by 17 would be centred at 20 + 35 = 55 and 5 + 11 = 16, with the half pixel dropped.
    const Rect box{20, 5, 120, 45};
    struct Case {
        uint32_t format;
        Rect want;
    };
    const Case cases[] = {
        {DT_SINGLELINE, Rect::FromSize(20, 5, cell.cx, cell.cy)},
        {DT_SINGLELINE | DT_RIGHT, Rect::FromSize(120 - cell.cx, 5, cell.cx, cell.cy)},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         Rect::FromSize(20 + (100 - cell.cx) / 2, 5 + (40 - cell.cy) / 2, cell.cx, cell.cy)},
        {DT_SINGLELINE | DT_BOTTOM, Rect::FromSize(20, 45 - cell.cy, cell.cx, cell.cy)},
    };
    for (const Case& c : cases) {
        // A new surface for each case, since ink left by an earlier placement would widen the
        // measured box.
        Surface surface({240, 60}, kWhite);
        DeviceContext dc(surface);
        dc.SelectObject(m_font);
        dc.SetBkColor(kBlue);
        dc.SetTextColor(kWhite);
        Rect r = box;
        dc.DrawText(u"Text", &r, c.format);
        EXPECT_EQ(Ink(surface), c.want) << std::hex << c.format;
    }
}

TEST_F(TextTest, ExtTextOutIsPlacedFromTheTopOfItsCell) {
    TextMetric tm;
    ASSERT_TRUE(m_dc.GetTextMetrics(&tm));
    const Size cell = Extent(u"Hg");
    EXPECT_EQ(cell.cy, tm.height);
    struct Case {
        uint32_t align;
        Rect want;
    };
    // The point is (100, 30) in each case, and the alignment says which part of the cell lies on
    // it. For the baseline the cell starts one ascent higher; for the bottom, a whole cell height
    // higher.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, Rect::FromSize(100, 30, cell.cx, cell.cy)},
        {TA_RIGHT | TA_TOP, Rect::FromSize(100 - cell.cx, 30, cell.cx, cell.cy)},
        {TA_CENTER | TA_TOP, Rect::FromSize(100 - cell.cx / 2, 30, cell.cx, cell.cy)},
        {TA_LEFT | TA_BASELINE, Rect::FromSize(100, 30 - tm.ascent, cell.cx, cell.cy)},
        {TA_LEFT | TA_BOTTOM, Rect::FromSize(100, 30 - cell.cy, cell.cx, cell.cy)},
    };
    for (const Case& c : cases) {
        Surface surface({240, 60}, kWhite);
        DeviceContext dc(surface);
        dc.SelectObject(m_font);
        dc.SetBkColor(kBlue);
        dc.SetTextColor(kWhite);
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 30, u"Hg");
        EXPECT_EQ(Ink(surface), c.want) << c.align;
    }
}

TEST_F(TextTest, OpaqueOptionFillsExactlyItsRectangle) {
    const Rect box{30, 10, 90, 40};
    const std::u16string wide = u"A text far wider than the box";
    // If the text fitted, the test could not tell a background cut at the box from one that
    // follows the text.
    ASSERT_GT(Extent(wide).cx, box.Width());
    // Opaque background mode and a text that reaches past the rectangle: the background is the
    // rectangle only. White glyphs keep the text itself out of the picture.
    m_dc.SetBkColor(kBlue);
    m_dc.SetTextColor(kWhite);
    m_dc.ExtTextOut(32, 12, ETO_OPAQUE, &box, wide);
    EXPECT_EQ(Ink(m_surface), box);
    EXPECT_EQ(m_surface.GetPixel(30, 10), kBlue);
    // The last pixel inside, as right 90 and bottom 40 are exclusive.
    EXPECT_EQ(m_surface.GetPixel(89, 39), kBlue);

    // Without a rectangle the text's cell is the background.
    Surface cellOnly({240, 60}, kWhite);
    DeviceContext plain(cellOnly);
    plain.SelectObject(m_font);
    plain.SetBkColor(kBlue);
    plain.SetTextColor(kWhite);
    // The box is passed again but without ETO_OPAQUE or ETO_CLIPPED, so it neither fills nor cuts
    // anything.
    plain.ExtTextOut(32, 12, 0, &box, wide);
    EXPECT_EQ(Ink(cellOnly), Rect::FromSize(32, 12, Extent(wide).cx, Extent(wide).cy));

    Surface clipped({240, 60}, kWhite);
    DeviceContext dc(clipped);
    dc.SelectObject(m_font);
    dc.SetBkColor(kBlue);
    // The text colour is left at its default here, so a glyph reaching past the box would show up
    // as ink.
    dc.ExtTextOut(32, 12, ETO_OPAQUE | ETO_CLIPPED, &box, wide);
    EXPECT_EQ(Ink(clipped), box) << "ETO_CLIPPED keeps the glyphs inside too";
}

TEST(Fonts, PixelHeightGivesTheBundledFontsMetrics) {
    const HFont font = MakeFont(-18);
    ASSERT_TRUE(font);
    Surface surface({4, 4});
    DeviceContext dc(surface);
    // Selecting returns the font that was selected before. It is kept so that it can be put back
    // before the handles are deleted.
    const HFont previous = dc.SelectObject(font);
    EXPECT_TRUE(previous) << "the stock font";
    TextMetric tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));

    // Segoe UI resolves to DejaVu Sans, so Qt's own metrics for that face at 18 pixels are the
    // expected values.
    QFont bundled(QStringLiteral("DejaVu Sans"));
    bundled.setPixelSize(18);
    const QFontMetrics want(bundled);
    EXPECT_EQ(tm.ascent, want.ascent());
    EXPECT_EQ(tm.descent, want.descent());
    EXPECT_EQ(tm.height, want.ascent() + want.descent());
    EXPECT_EQ(tm.aveCharWidth, want.averageCharWidth());
    EXPECT_EQ(tm.height - tm.internalLeading, 18) << "the character height";
    EXPECT_EQ(tm.weight, FW_NORMAL);

    LogFont log;
    ASSERT_TRUE(GetObject(font, &log));
    EXPECT_EQ(log.height, -18);
    // Substitution affects drawing and metrics, while the stored description keeps the face that
    // was asked for.
    EXPECT_EQ(log.faceName, u"Segoe UI") << "the description as created";

    // A bold font of the same height is wider; a cell height gives that cell.
    const HFont bold = MakeFont(-18, u"Segoe UI", FW_BOLD);
    const HFont cell = MakeFont(20);
    Size normalSize, boldSize;
    dc.GetTextExtentPoint32(u"Wide text", &normalSize);
    dc.SelectObject(bold);
    dc.GetTextExtentPoint32(u"Wide text", &boldSize);
    EXPECT_GT(boldSize.cx, normalSize.cx);
    dc.SelectObject(cell);
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.height, 20, 1);

    dc.SelectObject(previous);
    for (HFont f : {font, bold, cell}) {
        EXPECT_TRUE(DeleteObject(f));
    }
}

TEST(Fonts, WindowsFacesResolveToInstalledOnes) {
    struct Case {
        std::u16string face, want;
    };
    // Names match without regard to case, and an installed face stands for itself. Unknown and
    // empty names fall back to DejaVu Sans.
    const Case cases[] = {
        {u"Segoe UI", u"DejaVu Sans"},         {u"segoe ui", u"DejaVu Sans"},
        {u"Consolas", u"DejaVu Sans Mono"},    {u"Courier New", u"DejaVu Sans Mono"},
        {u"Times New Roman", u"DejaVu Serif"}, {u"DejaVu Serif", u"DejaVu Serif"},
        {u"No Such Face", u"DejaVu Sans"},     {u"", u"DejaVu Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveFaceName(c.face), c.want);
    }
    // Substitutes are set for the whole process and not undone here, so these names are ones the
    // cases above do not use.
    SetFaceSubstitute(u"Frutiger", u"DejaVu Serif");
    EXPECT_EQ(ResolveFaceName(u"Frutiger"), u"DejaVu Serif");
    SetFaceSubstitute(u"Garamond", u"Not Installed Either");
    EXPECT_EQ(ResolveFaceName(u"Garamond"), u"DejaVu Sans") << "a substitute must be installed";
}

TEST(Fonts, ReleasedHandlesInUseDrawWithoutACrash) {
    Surface surface({120, 30}, kWhite);
    DeviceContext dc(surface);
    const HFont font = MakeFont(-20);
    dc.SelectObject(font);
    TextMetric before;
    dc.GetTextMetrics(&before);
    // Deleting succeeds although the context has the font selected. It ends the handle's own
    // claim, and the context's claim keeps the font usable.
    ASSERT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font)) << "once only";

    // The context still holds the font and draws with it.
    TextMetric after;
    dc.GetTextMetrics(&after);
    EXPECT_EQ(after.height, before.height);
    dc.TextOut(0, 0, u"stale");
    EXPECT_FALSE(Ink(surface).IsEmpty());
    // Selecting another font returns the deleted handle and drops the last claim on it, which the
    // checks below depend on.
    EXPECT_EQ(dc.SelectObject(MakeFont(-10)), font) << "and hands it back once";

    // Nothing holds it now: the handle finds nothing and selects nothing.
    LogFont log;
    EXPECT_FALSE(GetObject(font, &log));
    Surface other({4, 4});
    DeviceContext fresh(other);
    // A failed selection returns an empty handle and leaves the current font in place.
    EXPECT_FALSE(fresh.SelectObject(font));
    TextMetric stock;
    EXPECT_TRUE(fresh.GetTextMetrics(&stock)) << "the stock font stays selected";
    // A new font of the same description gets another handle, so a stale handle cannot come to
    // mean a newer font.
    EXPECT_NE(MakeFont(-20), font) << "handle numbers are not reused";
}

class FontWindowTest : public test::ActiveWindowTest {};

TEST_F(FontWindowTest, AWindowKeepsItsFontAliveAndItsPaintsAreLogged) {
    test::RecordingWindow w;
    const Hwnd hwnd = w.Create(Host(), {0, 0, 200, 40}, {}, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(hwnd);
    const HFont font = MakeFont(-16);
    SetFont(hwnd, font, false);
    // From here on the window's claim is the one that keeps the font alive.
    ASSERT_TRUE(DeleteObject(font));

    LogFont log;
    EXPECT_TRUE(GetObject(font, &log)) << "the window still holds the font";
    DrawLog paints;
    // The log is attached to the window, and drawing through the context from GetDC must reach it.
    SetWindowDrawLog(hwnd, &paints);
    DeviceContext* dc = GetDC(hwnd);
    ASSERT_TRUE(dc);
    // The handle was deleted above, yet it can be selected as long as the window holds the font.
    EXPECT_TRUE(dc->SelectObject(GetFont(hwnd)));
    Rect r{0, 0, 200, 40};
    dc->DrawText(u"from the window", &r, DT_SINGLELINE);
    ReleaseDC(hwnd, dc);
    // Detached before the test ends, because paints is declared after w and is destroyed before
    // it.
    SetWindowDrawLog(hwnd, nullptr);
    ASSERT_EQ(paints.OfKind(DrawKind::DrawText).size(), 1u);
    EXPECT_EQ(paints.OfKind(DrawKind::DrawText)[0].text, u"from the window");

    // An empty handle takes the font away from the window. The context was already released, so
    // nothing holds the font any more.
    SetFont(hwnd, HFont{}, false);
    EXPECT_FALSE(GetObject(font, &log)) << "released with the window's hold";
}

}  // namespace
}  // namespace plat
