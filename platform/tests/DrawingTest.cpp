/*
 * Draws through device contexts onto surfaces of a few pixels and compares the outcome with exact
 * expected pixels. A test usually makes a Surface, puts a DeviceContext over it, draws in logical
 * coordinates and then reads the surface or bitmap back by its own coordinates, so that a shifted
 * origin shows. Where only the shape matters, the result is reduced to the region of non-white
 * pixels and compared with a region built from rectangles. The last test attaches a DrawLog to the
 * context and checks the recorded operations instead of the pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Pen.h"
#include "platform/QtBridge.h"
#include "platform/drawing/Region.h"
#include "platform/drawing/Surface.h"
#include "platform/core/SysColor.h"

namespace plat {
namespace {

constexpr ColorRef kWhite = RGB(255, 255, 255);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// The pixels of a surface that are not white.
QRegion Painted(const Surface& s) {
    // White counts as untouched, so a surface must start out white for this to work, and anything
    // drawn in white stays invisible here. The colour of the other pixels is not reported.
    QRegion region;
    for (int y = 0; y < s.GetSize().cy; ++y) {
        for (int x = 0; x < s.GetSize().cx; ++x) {
            if (s.GetPixel(x, y) != kWhite) {
                region += QRect(x, y, 1, 1);
            }
        }
    }
    return region;
}

// Rect holds edges with right and bottom exclusive, while QRect takes a position and a size: {2,
// 2, 5, 4} becomes 3 x 2 pixels at (2, 2). Overlapping rectangles merge, and an empty list gives
// the empty region.
QRegion RegionOf(std::initializer_list<Rect> rects) {
    QRegion region;
    for (const Rect& r : rects) {
        region += QRect(r.left, r.top, r.Width(), r.Height());
    }
    return region;
}

// The surface as rows of '.' and '#', for failure messages.
std::string Picture(const Surface& s) {
    std::string out;
    for (int y = 0; y < s.GetSize().cy; ++y) {
        for (int x = 0; x < s.GetSize().cx; ++x) {
            out += s.GetPixel(x, y) == kWhite ? '.' : '#';
        }
        out += '\n';
    }
    return out;
}

HBrush Solid(ColorRef c) { return CreateSolidBrush(c); }

// An 8 x 8 brush of alternating pixels, from a monochrome bitmap.
HBrush Halftone() {
    // Even rows are 01010101 and odd rows 10101010 from the left, so a pixel is 1 exactly when x +
    // y is odd. The inversion test relies on this parity.
    uint16_t rows[8];
    for (int i = 0; i < 8; ++i) {
        rows[i] = i % 2 ? 0xAAAA : 0x5555;
    }
    // Rows are 16-bit words stored high byte first.
    uint8_t bytes[16];
    // A row of 8 pixels needs one byte, but rows are word aligned, so the second byte of each pair
    // is only padding.
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = uint8_t(rows[i] >> 8);
        bytes[2 * i + 1] = uint8_t(rows[i]);
    }
    // The bitmap is gone before the brush is first used, so callers depend on the brush working
    // without it. The caller has to delete the returned brush.
    const HBitmap bitmap = CreateBitmap(8, 8, 1, 1, bytes);
    const HBrush brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

TEST(DrawingPixels, ShapesFollowTheHalfOpenRules) {
    // The draw function gets a new context with default pen, brush, origin and clipping; want is
    // the exact set of surface pixels that must end up non-white.
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        QRegion want;
    };
    // The two segments give x = 1 to 3 on row 1 and y = 1 to 3 in column 4. The inner corner (4,
    // 1) is painted as the start of the second segment; only the end (4, 4) is left out.
    const Point polyline[] = {{1, 1}, {4, 1}, {4, 4}};
    // As a polygon this covers x = 1 to 5 and y = 1 to 4, since the outline is drawn on the points
    // themselves. That is one pixel more to the right and bottom than a fill with the same edges.
    const Point square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    const Case cases[] = {
        {"a line leaves out its last point",
         [](DeviceContext& dc) {
             dc.MoveToEx(0, 0, nullptr);
             dc.LineTo(5, 0);
         },
         RegionOf({{0, 0, 5, 1}})},
        {"also drawn backwards",
         [](DeviceContext& dc) {
             // Going left, the line paints x = 5 down to 2. The start is included and the end at x
             // = 1 is not, so the direction decides which end is missing.
             dc.MoveToEx(5, 2, nullptr);
             dc.LineTo(1, 2);
         },
         RegionOf({{2, 2, 6, 3}})},
        {"a diagonal takes one pixel per step",
         [](DeviceContext& dc) {
             dc.MoveToEx(0, 0, nullptr);
             dc.LineTo(3, 3);
         },
         RegionOf({{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}})},
        {"a fill paints right and bottom exclusive",
         [](DeviceContext& dc) {
             dc.FillRect({2, 2, 5, 4}, Solid(kRed));
         },
         RegionOf({{2, 2, 5, 4}})},
        {"an empty or swapped rectangle paints nothing",
         [](DeviceContext& dc) {
             // The first rectangle has its right edge left of its left edge and is not normalized;
             // the second has no width.
             dc.FillRect({4, 2, 2, 5}, Solid(kRed));
             dc.FrameRect({3, 3, 3, 5}, Solid(kRed));
         },
         QRegion()},
        {"a frame is the one-pixel border inside",
         [](DeviceContext& dc) {
             dc.FrameRect({1, 1, 6, 5}, Solid(kRed));
         },
         RegionOf({{1, 1, 6, 2}, {1, 4, 6, 5}, {1, 2, 2, 4}, {5, 2, 6, 4}})},
        {"a polyline leaves out its last point", [&](DeviceContext& dc) { dc.Polyline(polyline, 3); },
         RegionOf({{1, 1, 4, 2}, {4, 1, 5, 4}})},
        {"a polygon is closed and filled",
         [&](DeviceContext& dc) {
             dc.SelectObject(Solid(kRed));
             dc.Polygon(square, 4);
         },
         RegionOf({{1, 1, 6, 5}})},
        {"a rectangle's outline lies inside it", [](DeviceContext& dc) { dc.Rectangle(1, 1, 5, 4); },
         RegionOf({{1, 1, 5, 2}, {1, 3, 5, 4}, {1, 2, 2, 3}, {4, 2, 5, 3}})},
        {"a region frame of 2 x 1 pixels",
         [](DeviceContext& dc) { dc.FrameRgn(CreateRectRgn(1, 1, 7, 5), Solid(kRed), 2, 1); },
         RegionOf({{1, 1, 7, 2}, {1, 4, 7, 5}, {1, 2, 3, 4}, {5, 2, 7, 4}})},
        {"the clip region limits drawing",
         [](DeviceContext& dc) {
             // The fill covers the whole surface, so whatever is missing from the result was cut
             // off by the clip region.
             dc.SelectClipRgn(CreateRectRgn(2, 0, 4, 3));
             dc.FillRect({0, 0, 8, 6}, Solid(kRed));
         },
         RegionOf({{2, 0, 4, 3}})},
        {"the viewport origin moves every destination",
         [](DeviceContext& dc) {
             // An offset of (2, 1) is added to fills, lines and single pixels alike: the line from
             // (3, 3) to (5, 3) paints (5, 4) and (6, 4), and logical (-2, -1) is surface pixel
             // (0, 0).
             dc.SetViewportOrgEx(2, 1, nullptr);
             dc.FillRect({0, 0, 2, 2}, Solid(kRed));
             dc.MoveToEx(3, 3, nullptr);
             dc.LineTo(5, 3);
             dc.SetPixel(-2, -1, kRed);
         },
         RegionOf({{2, 1, 4, 3}, {5, 4, 7, 5}, {0, 0, 1, 1}})},
        {"a pen two pixels wide",
         [](DeviceContext& dc) {
             // Unlike the one-pixel line, this one includes its end: x = 1 to 4. The two rows are
             // y = 2 and 3, so the extra row lies below the given coordinate.
             dc.SelectObject(CreatePen(PS_SOLID, 2, kBlue));
             dc.MoveToEx(1, 2, nullptr);
             dc.LineTo(4, 2);
         },
         RegionOf({{1, 2, 5, 4}})},
        {"a null pen draws nothing",
         [](DeviceContext& dc) {
             dc.SelectObject(CreatePen(PS_NULL, 1, kBlue));
             dc.MoveToEx(1, 2, nullptr);
             dc.LineTo(4, 2);
         },
         QRegion()},
    };
    for (const Case& c : cases) {
        // A new surface and context for each case keep pens, clip regions and origins from leaking
        // into the next one.
        Surface target({8, 6}, kWhite);
        DeviceContext dc(target);
        c.draw(dc);
        // The exclusive or holds the pixels that are in just one of the two regions, so it catches
        // missing pixels as well as extra ones. The colour is not compared.
        EXPECT_TRUE(Painted(target).xored(c.want).isEmpty()) << c.name << "\n" << Picture(target);
    }
}

TEST(DrawingPixels, ViewportOriginMovesTheDestinationButNotTheSource) {
    Surface source({4, 4}, kBlue);
    DeviceContext src(source);
    // One red pixel in a blue source marks its corner, so a copy that also shifted the source
    // position would bring blue to the corner.
    src.SetPixel(0, 0, kRed);
    Surface target({10, 8}, kWhite);
    DeviceContext dc(target);
    // Starts at a value the context never had, so the check below proves that the old origin was
    // written.
    Point previous{-1, -1};
    dc.SetViewportOrgEx(3, 2, &previous);
    EXPECT_EQ(previous, (Point{0, 0}));
    // The clip box is in logical coordinates: the surface edges 0, 0, 10, 8 minus the origin (3,
    // 2).
    EXPECT_EQ(dc.GetClipBox(), (Rect{-3, -2, 7, 6}));

    ASSERT_TRUE(dc.BitBlt(0, 0, 2, 2, src, 0, 0, SRCCOPY));
    EXPECT_EQ(target.GetPixel(3, 2), kRed) << "source (0, 0) lands at the moved destination";
    EXPECT_EQ(target.GetPixel(4, 3), kBlue);
    EXPECT_EQ(target.GetPixel(2, 2), kWhite);
    EXPECT_EQ(target.GetPixel(0, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed) << "GetPixel reads logical coordinates";
    EXPECT_TRUE(Painted(target).xored(RegionOf({{3, 2, 5, 4}})).isEmpty());
}

TEST(DrawingPixels, HalftonePatternInvertedTwiceRestoresTheImage) {
    // A picture with every pixel different, so that a pattern misplaced by one pixel shows.
    Surface target({19, 13});
    DeviceContext dc(target);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 19; ++x) {
            // The largest products are 18 * 13 = 234, 12 * 19 = 228 and 18 * 12 = 216, so no
            // channel wraps around.
            dc.SetPixel(x, y, RGB(uint8_t(x * 13), uint8_t(y * 19), uint8_t(x * y)));
        }
    }
    // The copy has its own pixels and keeps the starting picture while the target is drawn over.
    const QImage before = SurfaceImage(target).copy();
    const HBrush halftone = Halftone();
    ASSERT_TRUE(halftone);
    dc.SelectObject(halftone);
    // Equal channels make the expected value the same in ColorRef and in QRgb, which order red and
    // blue differently.
    dc.SetBkColor(RGB(0xC0, 0xC0, 0xC0));

    // The corner (2, 1) has an odd sum, so it falls on a 1 bit when the pattern is aligned to the
    // surface but on a 0 bit if it started at the bar. The wrong alignment would therefore show.
    const Rect bar{2, 1, 17, 12};
    ASSERT_TRUE(dc.PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), PATINVERT));
    const QImage once = SurfaceImage(target);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 19; ++x) {
            // The mask drops the alpha byte, so only the three colour channels are compared.
            const QRgb was = before.pixel(x, y) & 0xFFFFFF;
            const QRgb is = once.pixel(x, y) & 0xFFFFFF;
            // 1 bits of the pattern take the background colour, 0 bits the (black) text colour.
            const bool oneBit = (x + y) % 2 == 1;
            const QRgb want = bar.Contains({x, y}) && oneBit ? was ^ 0xC0C0C0 : was;
            ASSERT_EQ(is, want) << x << "," << y;
        }
    }
    // BitBlt takes the same pattern operations.
    ASSERT_TRUE(dc.BitBlt(bar.left, bar.top, bar.Width(), bar.Height(), nullptr, 0, 0, PATINVERT));
    // PATINVERT is an exclusive or, so the second pass undoes the first: 0x1A becomes 0xDA and
    // then 0x1A again. This holds only if both calls place the pattern identically.
    EXPECT_EQ(SurfaceImage(target), before);
    DeleteObject(halftone);
}

TEST(DrawingPixels, RasterOperationsWithoutPattern) {
    Surface target({4, 1}, RGB(0x12, 0x34, 0x56));
    DeviceContext dc(target);
    dc.PatBlt(0, 0, 1, 1, DSTINVERT);
    dc.PatBlt(1, 0, 1, 1, BLACKNESS);
    dc.PatBlt(3, 0, -1, 1, WHITENESS);  // a negative width counts leftwards
    // Each channel is subtracted from 0xFF: 0x12 gives 0xED, 0x34 gives 0xCB and 0x56 gives 0xA9.
    EXPECT_EQ(target.GetPixel(0, 0), RGB(0xED, 0xCB, 0xA9));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(0, 0, 0));
    // Starting at x = 3, a width of -1 covers pixel 2 alone, so pixel 3 keeps its first colour.
    EXPECT_EQ(target.GetPixel(2, 0), kWhite);
    EXPECT_EQ(target.GetPixel(3, 0), RGB(0x12, 0x34, 0x56));
    EXPECT_FALSE(dc.PatBlt(0, 0, 1, 1, SRCCOPY)) << "needs a source";
}

TEST(DrawingPixels, EdgesUseTheSystemColoursAndAdjust) {
    Surface target({8, 6}, RGB(1, 2, 3));
    DeviceContext dc(target);
    Rect r{0, 0, 8, 6};
    // A sunken edge is two rings of one pixel each, the outer in shadow and highlight, the inner
    // in dark shadow and light. BF_ADJUST then moves each side of the rectangle inwards by those 2
    // pixels.
    ASSERT_TRUE(dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(r, (Rect{2, 2, 6, 4}));
    EXPECT_EQ(target.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(target.GetPixel(7, 5), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(target.GetPixel(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(target.GetPixel(6, 4), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(target.GetPixel(2, 2), RGB(1, 2, 3)) << "the middle stays";

    // Drawn over the sunken edge on purpose: only the top row may change, so (0, 1) must still
    // show the shadow colour from the first call.
    Rect top{0, 0, 8, 6};
    dc.DrawEdge(&top, BDR_RAISEDINNER, BF_TOP);
    EXPECT_EQ(top, (Rect{0, 0, 8, 6})) << "no BF_ADJUST";
    EXPECT_EQ(target.GetPixel(7, 0), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(target.GetPixel(0, 1), GetSysColor(COLOR_3DSHADOW)) << "the left side stays as it was";
}

TEST(DrawingPixels, TwentyFourBitBitmapsKeepWordAlignedRows) {
    // 3 pixels of blue, green and red bytes, each row padded to 10 bytes.
    const uint8_t bits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
    const HBitmap bitmap = CreateBitmap(3, 2, 1, 24, bits);
    BitmapInfo info;
    ASSERT_TRUE(GetObject(bitmap, &info));
    EXPECT_EQ(info.bitsPixel, 24);
    EXPECT_EQ(info.widthBytes, 10);
    uint8_t back[20] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), sizeof back);
    EXPECT_TRUE(std::equal(std::begin(bits), std::end(bits), back));
    DeviceContext* memory = CreateCompatibleDC(nullptr);
    const HBitmap previous = memory->SelectObject(bitmap);
    // Row 1 starts at byte 10 and pixel 1 three bytes later, at the bytes 13, 14, 15. They are
    // stored blue first, hence red 15.
    EXPECT_EQ(memory->GetPixel(1, 1), RGB(15, 14, 13));
    memory->SetPixel(2, 0, RGB(200, 100, 50));
    // The context releases the bitmap and is deleted before the bits are read again, which shows
    // that the drawn pixel lives in the bitmap. Pixel 2 of row 0 occupies bytes 6 to 8.
    memory->SelectObject(previous);
    DeleteDC(memory);
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), sizeof back);
    EXPECT_EQ(back[6], 50);
    EXPECT_EQ(back[8], 200);
    EXPECT_EQ(back[9], 0) << "padding stays zero";
    DeleteObject(bitmap);
    EXPECT_FALSE(CreateBitmap(3, 2, 1, 16, nullptr)) << "no other depths";
}

TEST(DrawingPixels, MemoryContextsDrawOnTheirBitmap) {
    DeviceContext* memory = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(memory);
    Surface screenLike({2, 2});
    DeviceContext window(screenLike);
    const HBitmap bitmap = CreateCompatibleBitmap(&window, 6, 4);
    BitmapInfo info;
    ASSERT_TRUE(GetObject(bitmap, &info));
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 4);
    EXPECT_EQ(info.bitsPixel, 32) << "like the window's surface";
    BitmapInfo mono;
    // This has to come before another bitmap is selected, because the new bitmap takes its depth
    // from the one the context holds at that moment.
    const HBitmap fromMemory = CreateCompatibleBitmap(memory, 3, 3);
    ASSERT_TRUE(GetObject(fromMemory, &mono));
    EXPECT_EQ(mono.bitsPixel, 1) << "like the memory context's own 1 x 1 monochrome bitmap";

    // The replaced bitmap is kept so that it can be put back before the context is deleted.
    const HBitmap stock = memory->SelectObject(bitmap);
    EXPECT_TRUE(stock);
    EXPECT_EQ(memory->GetClipBox(), (Rect{0, 0, 6, 4}));
    memory->FillSolidRect({0, 0, 6, 4}, kBlue);
    // The far corner gets its own colour: copied to (1, 1) it must arrive at (6, 4), which proves
    // the full 6 x 4 extent.
    memory->SetPixel(5, 3, kRed);
    EXPECT_FALSE(window.SelectObject(bitmap)) << "a window's context keeps its surface";

    Surface target({8, 8}, kWhite);
    DeviceContext dc(target);
    dc.BitBlt(1, 1, 6, 4, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(target.GetPixel(6, 4), kRed);
    EXPECT_TRUE(Painted(target).xored(RegionOf({{1, 1, 7, 5}})).isEmpty());
    std::vector<uint32_t> bits(6 * 4);

    EXPECT_EQ(GetBitmapBits(bitmap, bits.size() * 4, bits.data()), bits.size() * 4);
    EXPECT_EQ(bits[0], 0x000000FFu) << "0x00RRGGBB";
    // Index 23 is the last pixel, 3 * 6 + 5. Red is in the high colour byte here, whereas ColorRef
    // keeps it in the lowest one.
    EXPECT_EQ(bits[23], 0x00FF0000u);

    // A monochrome source takes the destination's text colour for 0 bits and background for 1.
    const uint8_t stripes[] = {0x50, 0x00};  // .#.#.... in one word-aligned row
    const HBitmap monochrome = CreateBitmap(4, 1, 1, 1, stripes);
    memory->SelectObject(monochrome);
    dc.SetTextColor(kRed);
    dc.SetBkColor(kBlue);
    // Row 7 lies below the area of the earlier copy, so the two results do not mix.
    dc.BitBlt(0, 7, 4, 1, memory, 0, 0, SRCCOPY);
    const ColorRef want[] = {kRed, kBlue, kRed, kBlue};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.GetPixel(x, 7), want[x]) << x;
    }
    DeleteObject(monochrome);

    // Selecting returns the handle that was selected last, even though DeleteObject has already
    // been called on it.
    EXPECT_EQ(memory->SelectObject(stock), monochrome);
    DeleteObject(bitmap);
    DeleteObject(fromMemory);
    DeleteDC(memory);
}

TEST(DrawLog, RecordsOperationsInDeviceCoordinates) {
    Surface target({20, 20}, kWhite);
    DeviceContext dc(target);
    DrawLog log;
    dc.SetDrawLog(&log);
    dc.SetViewportOrgEx(5, 0, nullptr);
    const HBrush red = Solid(kRed);
    dc.FillRect({0, 0, 3, 3}, red);
    dc.SetBkColor(kBlue);
    // With ETO_OPAQUE but no rectangle the call is still recorded, as the second of the three
    // records.
    dc.ExtTextOut(0, 10, ETO_OPAQUE, nullptr, u"");
    const Rect ignored{0, 0, 4, 4};
    dc.ExtTextOut(1, 2, 0, &ignored, u"");
    // Detaching stops the recording, so the next fill must not raise the count above 3. It also
    // matters for lifetime, as log is destroyed before dc.
    dc.SetDrawLog(nullptr);
    dc.FillRect({0, 0, 1, 1}, red);

    ASSERT_EQ(log.Records().size(), 3u);
    const DrawRecord& fill = log.Records()[0];
    EXPECT_EQ(fill.kind, DrawKind::FillRect);
    // The origin of 5 is already added: 0 to 3 becomes 5 to 8. Likewise the text at (1, 2) is
    // logged at (6, 2).
    EXPECT_EQ(fill.rect, (Rect{5, 0, 8, 3}));
    EXPECT_EQ(fill.color, kRed);
    EXPECT_EQ(log.OfKind(DrawKind::ExtTextOut).size(), 2u);
    EXPECT_EQ(log.Records()[1].bkColor, kBlue) << "opaque background mode";
    EXPECT_EQ(log.Records()[2].rect.TopLeft(), (Point{6, 2})) << "a rectangle without options is not used";
    DeleteObject(red);
}

}  // namespace
}  // namespace plat
