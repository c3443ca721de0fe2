/*
 * Pins down the small value helpers that the rest of the layer passes around: rectangle
 * arithmetic, scaled integer division, message parameters, colour words and message numbers. The
 * tests create no window and share no state; most run a table of rows through a function and
 * compare the result with a literal written in the row. A change to a bit layout, a rounding rule
 * or an edge convention therefore shows up as a failed row instead of being repeated by the test.
 * The longer tables also print the inputs of the row that failed.
 */
#include <gtest/gtest.h>

#include "platform/core/ColorRef.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Rect.h"

namespace plat {
namespace {

// The left and top edges belong to the rectangle, the right and bottom edges do not. For {10, 20,
// 30, 40}, x may run from 10 to 29 and y from 20 to 39, so {29, 39} is the last point inside and
// {30, 20} is already out.
TEST(Rect, PointTestIsHalfOpen) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{30, 40}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // The height does not help here: y = 5 lies between 5 and 8, but no x satisfies 5 <= x < 5.
    EXPECT_FALSE((Rect{5, 5, 5, 9}).Contains({5, 5})) << "a zero-width rectangle holds no point";
}

TEST(Rect, UnionAndIntersection) {
    struct Case {
        // An empty result is compared with a default-made Rect, so a rectangle that merely has no
        // area is not what the rows ask for.
        Rect a, b, unite, common;
    };
    const Case cases[] = {
        // Overlapping.
        {{0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}, {5, 5, 10, 10}},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}, {}},
        // Apart.
        {{0, 0, 2, 2}, {8, 8, 9, 9}, {0, 0, 9, 9}, {}},
        // An empty operand does not stretch the union, wherever it lies.
        {{-50, -50, -50, 100}, {5, 5, 6, 6}, {5, 5, 6, 6}, {}},
        {{5, 5, 6, 6}, {100, 100, 90, 120}, {5, 5, 6, 6}, {}},
        {{1, 1, 1, 1}, {7, 7, 3, 3}, {}, {}},
        // Nested.
        {{0, 0, 100, 100}, {10, 20, 30, 40}, {0, 0, 100, 100}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rect::Union(c.a, c.b), c.unite);
        // With the operands swapped, an empty one must be ignored on either side.
        EXPECT_EQ(Rect::Union(c.b, c.a), c.unite);
        EXPECT_EQ(Rect::Intersect(c.a, c.b), c.common);
        // Filled with other numbers first, so that a call which finds nothing in common and leaves
        // the output untouched fails the comparison below.
        Rect out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&out, c.a, c.b), !c.common.IsEmpty());
        EXPECT_EQ(out, c.common);
    }
}

// Computes a * b / c to the nearest integer. The value -1 is also a possible result, as for -1 * 1
// / 1, so a caller cannot tell failure from the answer alone and has to rule out a zero divisor or
// an overflow beforehand.
TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsWithMinusOne) {
    struct Case {
        int32_t a, b, c, want;
    };
    // Two rows traced: 3 * 120 = 360 and 360 / 96 = 3.75, which rounds to 4; INT32_MAX * 2 / 1 =
    // 4294967294, which is beyond 32 signed bits, hence -1.
    const Case cases[] = {
        {6, 144, 96, 9},                               // DPI scaling, exact
        {5, 1, 2, 3},                                  // 2.5 -> 3
        {-5, 1, 2, -3},                                // -2.5 -> -3
        {5, -1, 2, -3},                                //
        {-5, -1, 2, 3},                                //
        {5, 1, -2, -3},                                // the divisor's sign counts too
        {7, 1, 2, 4},                                  // 3.5 -> 4
        {7, 1, 3, 2},                                  // 2.33 -> 2
        {8, 1, 3, 3},                                  // 2.67 -> 3
        {16, 120, 96, 20},                             //
        {-12, 96, 72, -16},                            // font heights from points
        {9, 144, 72, 18},                              //
        {3, 120, 96, 4},                               // 3.75 -> 4
        {-3, 120, 96, -4},                             //
        {1, 1, 0, -1},                                 // zero divisor
        {0, 5, 0, -1},                                 //
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // the product needs 64 bits
        {INT32_MAX, 2, 1, -1},                         // result does not fit
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, -1, 1, -1},  // 2^31 does not fit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(MessageParams, CoordinatesTravelAsSigned16BitValues) {
    // Includes the limits of a signed 16-bit half, -32768 and 32767, in both positions. {1234,
    // -5678} is 0x04D2 and 0xE9D2, which pack to 0xE9D204D2 with x in the low word.
    const Point points[] = {{0, 0}, {-1, -1}, {-32768, 32767}, {1234, -5678}, {32767, -32768}};
    for (const Point& p : points) {
        const LParam lp = PackPoint(p);
        EXPECT_EQ(UnpackPoint(lp), p);
        EXPECT_EQ(GetXLParam(lp), p.x);
        EXPECT_EQ(GetYLParam(lp), p.y);
        // An LParam is signed and wider than the packed pair. {-1, -1} has to be
        // 0x00000000FFFFFFFF; widening the pair as a signed number would set the upper half as
        // well.
        EXPECT_EQ(uint64_t(lp) >> 32, 0u) << "only the low 32 bits are used";
    }
    // A negative x must not leak into y.
    EXPECT_EQ(MakeLParam(-1, 0), LParam(0x0000FFFF));
    // The first argument goes to the low word and the second to the high word, giving 0x03001234.
    EXPECT_EQ(LoWord(MakeWParam(0x1234, 0x0300)), 0x1234);
    EXPECT_EQ(HiWord(MakeWParam(0x1234, 0x0300)), 0x0300);
}

// Addresses round-trip through either parameter with all 64 bits, the upper half included (a
// sign-extended LParam must not lose or flip them).
TEST(MessageParams, PointersTravelInEitherParameterUnchanged) {
    const int32_t record = 0;
    const char16_t text[] = u"text";
    // The top bit is set, which makes this the case where signed and unsigned parameters could
    // differ. The address is just carried and compared, not dereferenced, so nothing has to be
    // mapped there.
    const uintptr_t highHalf = uintptr_t(0xFFFF8000'00001230ull);
    const struct {
        const char* what;
        const void* address;
    } cases[] = {
        {"null", nullptr},
        {"a record", &record},
        {"a text", text},
        {"the upper half of the address space", reinterpret_cast<const void*>(highHalf)},
    };
    for (const auto& c : cases) {
        const LParam lp = PackPointer(c.address);
        // The parameter type defaults to LParam; a WParam has to be asked for by name.
        const WParam wp = PackPointer<WParam>(c.address);
        EXPECT_EQ(UnpackPointer<const void>(lp), c.address) << c.what;
        EXPECT_EQ(UnpackPointer<const void>(wp), c.address) << c.what;
        EXPECT_EQ(uintptr_t(lp), wp) << c.what << ": the same bits in both parameters";
        EXPECT_EQ(uintptr_t(lp), reinterpret_cast<uintptr_t>(c.address)) << c.what;
    }
    // A packed pointer can be negative, so a comparison with > 0 is no test for a non-null one.
    EXPECT_LT(PackPointer(reinterpret_cast<const void*>(highHalf)), 0) << "an LParam is signed";
}

TEST(ColorRef, IsBlueGreenRedFromHighToLow) {
    const ColorRef c = RGB(0x12, 0x34, 0x56);
    // Red sits in the lowest byte: 0x56 << 16 | 0x34 << 8 | 0x12 gives 0x00563412. This is the
    // reverse of the usual 0xRRGGBB notation, and the top byte stays zero.
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Popups hand a click over the frame on as the non-client message of the same button.
TEST(Messages, NonClientMouseMessagesKeepTheirCustomaryNumbers) {
    struct Case {
        MsgId client;
        MsgId nonClient;
        MsgId want;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, WM_NCMOUSEMOVE, 0x00A0},         {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, 0x00A1},
        {WM_LBUTTONUP, WM_NCLBUTTONUP, 0x00A2},         {WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK, 0x00A3},
        {WM_RBUTTONDOWN, WM_NCRBUTTONDOWN, 0x00A4},     {WM_RBUTTONUP, WM_NCRBUTTONUP, 0x00A5},
        {WM_RBUTTONDBLCLK, WM_NCRBUTTONDBLCLK, 0x00A6}, {WM_MBUTTONDOWN, WM_NCMBUTTONDOWN, 0x00A7},
        {WM_MBUTTONUP, WM_NCMBUTTONUP, 0x00A8},         {WM_MBUTTONDBLCLK, WM_NCMBUTTONDBLCLK, 0x00A9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nonClient, c.want) << std::hex << c.client;
        // The distance between a client message and its non-client twin must be the same in each
        // row, so that one subtraction can convert them: WM_MOUSEMOVE is 0x0200, the distance
        // 0x0160, and WM_LBUTTONDOWN 0x0201 leads to 0x00A1.
        EXPECT_EQ(c.client - c.nonClient, WM_MOUSEMOVE - WM_NCMOUSEMOVE) << std::hex << c.client;
    }
}

}  // namespace
}  // namespace plat
