/*
 * Checks regions, brushes, pens, bitmaps and system colours mostly by their effect on pixels: an
 * object is created, used through a DeviceContext on a small Surface, and the surface is read
 * back. Much of it concerns lifetimes, since a handle may be deleted while a context still has the
 * object selected. Regions are also checked directly through their boxes, kinds and single points.
 */
#include <gtest/gtest.h>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Pen.h"
#include "platform/drawing/Region.h"
#include "platform/drawing/Surface.h"
#include "platform/core/SysColor.h"

namespace plat {
namespace {

constexpr ColorRef kWhite = RGB(255, 255, 255);
constexpr ColorRef kRed = RGB(255, 0, 0);

TEST(Regions, ShapesHoldTheirPixels) {
    struct Probe {
        int32_t x, y;
        bool inside;
    };
    struct Case {
        const char* name;
        HRgn rgn;
        Rect box;
        std::vector<Probe> probes;
    };
    const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    // Right and bottom edges are exclusive: the box {2, 3, 6, 8} covers x 2 to 5 and y 3 to 7, so
    // (5, 7) is in and (6, 7) is out. The corner ellipse of 8 by 8 makes row 0 start at x = 2 and
    // row 1 at x = 1.
    const Case cases[] = {
        {"rectangle",
         CreateRectRgn(2, 3, 6, 8),
         {2, 3, 6, 8},
         {{2, 3, true}, {5, 7, true}, {6, 7, false}, {5, 8, false}}},
        {"swapped edges", CreateRectRgn(6, 8, 2, 3), {2, 3, 6, 8}, {{2, 3, true}, {6, 8, false}}},
        {"rounded corners",
         CreateRoundRectRgn(0, 0, 20, 10, 8, 8),
         {0, 0, 20, 10},
         {{0, 0, false},
          {19, 0, false},
          {0, 9, false},
          {19, 9, false},
          {10, 0, true},
          {0, 5, true},
          {19, 5, true},
          {1, 0, false},
          {2, 0, true},
          {0, 1, false},
          {1, 1, true}}},
        {"polygon",
         CreatePolygonRgn(triangle, 3),
         {0, 0, 10, 10},
         {{1, 1, true}, {8, 0, true}, {8, 8, false}}},
    };
    for (const Case& c : cases) {
        Rect box;
        EXPECT_NE(GetRgnBox(c.rgn, &box), RGN_ERROR) << c.name;
        EXPECT_EQ(box, c.box) << c.name;
        for (const Probe& p : c.probes) {
            EXPECT_EQ(PtInRegion(c.rgn, p.x, p.y), p.inside) << c.name << " " << p.x << "," << p.y;
        }
        // The regions were created while the table was being filled, so each is deleted once its
        // own checks are done.
        EXPECT_TRUE(DeleteObject(c.rgn));
    }
}

TEST(Regions, CombineAndOffset) {
    const HRgn a = CreateRectRgn(0, 0, 10, 10);
    const HRgn b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the target is created first, even if empty.
    const HRgn out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int32_t mode, kind;
        Rect box;
        Point in, out;
    };
    // The box alone cannot prove a shape: for RGN_OR it spans 0 to 15 both ways, yet (14, 0) lies
    // in neither square. RGN_XOR keeps the same box but loses the overlap, so (7, 7) is out.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {14, 0}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {0, 0}, {5, 5}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {7, 7}, {12, 12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        Rect box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
    }
    // The square moves to x 3 to 12 and y -2 to 7, which makes (12, -2) its top right pixel.
    EXPECT_EQ(OffsetRgn(a, 3, -2), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 12, -2));
    EXPECT_EQ(CombineRgn(out, a, HRgn{}, RGN_AND), RGN_ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 99), RGN_ERROR);
    // A region minus itself is empty, which is a valid result and not an error.
    EXPECT_EQ(CombineRgn(out, b, b, RGN_DIFF), NULLREGION);
    for (HRgn r : {a, b, out}) {
        DeleteObject(r);
    }
}

TEST(Regions, ClipAndFrameFollowTheShape) {
    Surface target({20, 10}, kWhite);
    DeviceContext dc(target);
    const HRgn round = CreateRoundRectRgn(0, 0, 20, 10, 8, 8);
    const HBrush red = CreateSolidBrush(kRed);
    // The frame is one pixel wide and lies inside the region. Row 0 starts at x = 2 and row 1 at x
    // = 1, so (2, 0) and (1, 1) are border while (2, 1) is already interior.
    dc.FrameRgn(round, red, 1, 1);
    EXPECT_EQ(target.GetPixel(10, 0), kRed);
    EXPECT_EQ(target.GetPixel(0, 5), kRed);
    EXPECT_EQ(target.GetPixel(0, 0), kWhite) << "outside the corner";
    EXPECT_EQ(target.GetPixel(10, 5), kWhite) << "inside the frame";
    EXPECT_EQ(target.GetPixel(1, 1), kRed) << "the frame follows the corner";
    EXPECT_EQ(target.GetPixel(2, 0), kRed);
    EXPECT_EQ(target.GetPixel(2, 1), kWhite);

    // The clip region is copied: changing or deleting it later does not move the clip.
    Surface clipped({20, 10}, kWhite);
    DeviceContext cdc(clipped);
    EXPECT_EQ(cdc.SelectClipRgn(round), COMPLEXREGION);
    // If the context shared the region, this move by 100 would push the clip off the surface and
    // the fill below would paint nothing.
    OffsetRgn(round, 100, 0);
    DeleteObject(round);
    cdc.FillRect({0, 0, 20, 10}, red);
    EXPECT_EQ(clipped.GetPixel(0, 0), kWhite);
    EXPECT_EQ(clipped.GetPixel(10, 5), kRed);
    // A null handle removes the clip, leaving the plain rectangle of the surface.
    EXPECT_EQ(cdc.SelectClipRgn(HRgn{}), SIMPLEREGION);
    cdc.FillRect({0, 0, 20, 10}, red);
    EXPECT_EQ(clipped.GetPixel(0, 0), kRed) << "the clip region is gone";
    DeleteObject(red);
}

TEST(GdiHandles, DeletedObjectsStillSelectedKeepDrawing) {
    Surface target({6, 2}, kWhite);
    DeviceContext dc(target);
    const HBrush red = CreateSolidBrush(kRed);
    const HPen blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(red);
    dc.SelectObject(blue);
    ASSERT_TRUE(DeleteObject(red));
    ASSERT_TRUE(DeleteObject(blue));

    dc.PatBlt(0, 0, 2, 1, PATCOPY);
    dc.MoveToEx(0, 1, nullptr);
    // The end point is not drawn: the line covers x 0 and 1, so (1, 1) is its last pixel.
    dc.LineTo(2, 1);
    EXPECT_EQ(target.GetPixel(1, 0), kRed) << "the selected brush";
    EXPECT_EQ(target.GetPixel(1, 1), RGB(0, 0, 255)) << "the selected pen";

    // Not selected anywhere: a stale handle does nothing at all.
    const HBrush gone = CreateSolidBrush(kRed);
    DeleteObject(gone);
    dc.FillRect({4, 0, 6, 2}, gone);
    EXPECT_EQ(target.GetPixel(4, 0), kWhite);
    EXPECT_FALSE(dc.SelectObject(gone));
    EXPECT_FALSE(DeleteObject(gone));

    // A bitmap deleted while selected into a memory context stays its surface.
    DeviceContext* memory = CreateCompatibleDC(&dc);
    const HBitmap bitmap = CreateCompatibleBitmap(&dc, 2, 2);
    memory->SelectObject(bitmap);
    DeleteObject(bitmap);
    memory->FillSolidRect({0, 0, 2, 2}, RGB(0, 255, 0));
    // Copies the memory context's surface to columns 4 and 5, which shows that the deleted bitmap
    // still received the fill.
    dc.BitBlt(4, 0, 2, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(target.GetPixel(5, 1), RGB(0, 255, 0));
    BitmapInfo info;
    EXPECT_TRUE(GetObject(bitmap, &info)) << "still held by the memory context";
    DeleteDC(memory);
    // Deleting the context drops the last hold on the bitmap, and only now does its handle go
    // stale.
    EXPECT_FALSE(GetObject(bitmap, &info));
}

TEST(SystemColours, FixedLightTableAndItsBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), kWhite);
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));
    // Indexes outside the table give 0, which is also the value of black, so the result alone does
    // not reveal a bad index.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(31), 0u);

    Surface target({2, 1}, kWhite);
    DeviceContext dc(target);
    const HBrush face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_TRUE(face);
    // The call reports success but the brush stays usable, as the fill on the next line shows.
    EXPECT_TRUE(DeleteObject(face)) << "deleting a system brush is harmless";
    dc.FillRect({0, 0, 1, 1}, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(target.GetPixel(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(GetSysColorBrush(99));
}

}  // namespace
}  // namespace plat
