/*
 * Paints icons onto a solid green surface and reads single pixels back, so a pixel that is still
 * green was masked out or never touched. Icons go from IconStore::Load through
 * ImageList_ReplaceIcon into a list and from there through ImageList_Draw or ImageList_DrawEx to a
 * surface. The fixture gives each test an empty 16-pixel list, which the test fills itself, while
 * the IconStore tests build one list per size. The icon handle is destroyed before the drawing, so
 * the tests also rely on the list keeping its own picture.
 */
#include <gtest/gtest.h>

#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Surface.h"
#include "platform/core/SysColor.h"

namespace plat {
namespace {

constexpr ColorRef kGreen = RGB(0, 200, 0);
// Differs from kGreen, so a masked-out pixel tells whether the list's background was painted or
// the surface shows through.
constexpr ColorRef kListBack = RGB(0xC0, 0xC0, 0xC0);
constexpr uint32_t kFirstIcon = 10140;

// An image list of one size holding the store's icons, drawn onto a green surface.
class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 20, 8);
        ASSERT_TRUE(m_list);
        ImageList_SetBkColor(m_list, kListBack);
    }
    void TearDown() override { ImageList_Destroy(m_list); }

    // Appends one icon, since index -1 asks ImageList_ReplaceIcon for a new image, and returns its
    // index or -1. The handle can go at once because the list draws without it.
    int32_t Add(uint32_t id, int32_t size = 16) {
        const HIcon icon = IconStore::Load(id, size);
        const int32_t index = ImageList_ReplaceIcon(m_list, -1, icon);
        DestroyIcon(icon);
        return index;
    }

    HImageList m_list;
    // Has to stay declared before m_dc, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    Surface m_surface{{40, 20}, kGreen};
    DeviceContext m_dc{m_surface};
};

TEST_F(ImageListTest, DrawsTransparentlyOrOnABackground) {
    ASSERT_EQ(Add(kFirstIcon), 0);
    ASSERT_EQ(Add(kFirstIcon + 1), 1);
    EXPECT_EQ(ImageList_GetImageCount(m_list), 2);
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(m_list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    // The icon's corner is masked out, its middle is not.
    struct Case {
        ColorRef background;
        uint32_t style;
        ColorRef corner;
    };
    // CLR_NONE lets the surface through. CLR_DEFAULT means the list's own background, unless
    // ILD_TRANSPARENT suppresses it. An explicit colour is used in place of the list's.
    const Case cases[] = {
        {CLR_NONE, ILD_NORMAL, kGreen},
        {CLR_DEFAULT, ILD_TRANSPARENT, kGreen},
        {CLR_DEFAULT, ILD_NORMAL, kListBack},
        {RGB(1, 2, 3), ILD_NORMAL, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        Surface surface({40, 20}, kGreen);
        DeviceContext dc(surface);
        // Extents of 0, 0 mean the full 16x16 image, so drawing at (4, 2) covers columns 4 to 19
        // and rows 2 to 17. Pixel (12, 10) is therefore the image's (8, 8), and columns 3 and 20
        // are its first neighbours on either side.
        ASSERT_TRUE(ImageList_DrawEx(m_list, 0, &dc, 4, 2, 0, 0, c.background, CLR_NONE, c.style));
        EXPECT_EQ(surface.GetPixel(4, 2), c.corner) << c.background << " " << c.style;
        EXPECT_NE(surface.GetPixel(12, 10), kGreen);
        EXPECT_NE(surface.GetPixel(12, 10), c.corner);
        EXPECT_EQ(surface.GetPixel(20, 10), kGreen) << "nothing beyond the image";
        EXPECT_EQ(surface.GetPixel(3, 10), kGreen);
    }

    // Blending mixes the foreground colour into the picture.
    ImageList_Draw(m_list, 0, &m_dc, 0, 0, ILD_TRANSPARENT);
    const ColorRef plain = m_dc.GetPixel(8, 8);
    ImageList_DrawEx(m_list, 0, &m_dc, 20, 0, 0, 0, CLR_NONE, RGB(255, 0, 0), ILD_BLEND50);
    // The second copy starts at column 20, so (28, 8) is the same image pixel as (8, 8) in the
    // plain one.
    const ColorRef blended = m_dc.GetPixel(28, 8);
    // Half of the pure red foreground is mixed in: a plain red value of 100 becomes (100 + 255) /
    // 2 = 177, while green is halved because the foreground has none. The tolerance of 1 allows
    // for rounding.
    EXPECT_NEAR(GetRValue(blended), (GetRValue(plain) + 255) / 2, 1);
    EXPECT_NEAR(GetGValue(blended), GetGValue(plain) / 2, 1);
}

TEST_F(ImageListTest, IndexesOutsideTheListDrawNothing) {
    ASSERT_EQ(Add(kFirstIcon), 0);
    // With one image in the list, 1 is the first index past the end.
    for (int32_t index : {-1, 1, 100}) {
        EXPECT_FALSE(ImageList_DrawEx(m_list, index, &m_dc, 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL));
    }
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(m_surface.GetPixel(x, y), kGreen) << x << "," << y;
        }
    }
    // A part of the image only.
    ImageList_DrawEx(m_list, 0, &m_dc, 0, 0, 8, 8, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
    // An extent of 8 covers pixels 0 to 7 in both directions. CLR_DEFAULT fills masked pixels too,
    // so (7, 7) loses its green even where the icon is transparent.
    EXPECT_NE(m_surface.GetPixel(7, 7), kGreen);
    EXPECT_EQ(m_surface.GetPixel(8, 7), kGreen);
    EXPECT_EQ(m_surface.GetPixel(7, 8), kGreen);
}

TEST_F(ImageListTest, ReplacingKeepsTheCountAndOtherSizesAreScaled) {
    ASSERT_EQ(Add(kFirstIcon), 0);
    ASSERT_EQ(Add(10142, 32), 1) << "a 32-pixel icon goes into a 16-pixel list";
    const HIcon icon = IconStore::Load(10156, 16);
    // Replacing an existing index returns that index. An index past the end and an empty icon both
    // give -1 and add nothing, so the count below is still 2.
    EXPECT_EQ(ImageList_ReplaceIcon(m_list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(m_list, 5, icon), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(m_list, -1, HIcon{}), -1);
    DestroyIcon(icon);
    EXPECT_EQ(ImageList_GetImageCount(m_list), 2);
    // The call returns the previous background, the one set in SetUp.
    EXPECT_EQ(ImageList_SetBkColor(m_list, CLR_NONE), kListBack);
    EXPECT_EQ(ImageList_GetBkColor(m_list), CLR_NONE);
}

TEST(IconStore, EveryIdHasAPictureAtEverySize) {
    const std::vector<uint32_t> ids = IconStore::Ids();
    EXPECT_TRUE(IconStore::Has(kFirstIcon));
    EXPECT_TRUE(IconStore::Has(10385));
    EXPECT_TRUE(IconStore::Has(128)) << "the application icon";
    EXPECT_FALSE(IconStore::Has(12345));
    EXPECT_FALSE(IconStore::Load(12345, 16));
    EXPECT_FALSE(IconStore::Load(kFirstIcon, 0));

    for (int32_t size : {16, 20, 24, 32, 48}) {
        const HImageList list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 20, 8);
        Surface surface({size, size});
        DeviceContext dc(surface);
        for (uint32_t id : ids) {
            const HIcon icon = IconStore::Load(id, size);
            ASSERT_TRUE(icon) << id << " at " << size;
            Size got;
            ASSERT_TRUE(GetIconSize(icon, &got));
            EXPECT_EQ(got, (Size{size, size})) << id;
            const int32_t index = ImageList_ReplaceIcon(list, -1, icon);
            DestroyIcon(icon);

            // One surface serves all ids of a size, so it is repainted each time; pixels left by
            // the previous icon would otherwise be counted as painted.
            dc.FillSolidRect({0, 0, size, size}, kGreen);
            ImageList_Draw(list, index, &dc, 0, 0, ILD_TRANSPARENT);
            EXPECT_EQ(dc.GetPixel(0, 0), kGreen) << id << " has a transparent corner";
            int painted = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) painted += dc.GetPixel(x, y) != kGreen;
            }
            // A low bar that only rules out empty pictures: 8 pixels at size 16, 24 at size 48.
            EXPECT_GE(painted, size / 2) << id << " has a picture";
        }
        // Also shows that each append above succeeded, since a failed one would leave the count
        // short.
        EXPECT_EQ(ImageList_GetImageCount(list), int32_t(ids.size()));
        ImageList_Destroy(list);
    }
}

TEST(IconStore, DisabledLooksAreGreyVersionsOfTheirIcon) {
    EXPECT_TRUE(IconStore::IsDisabledLook(10141));
    EXPECT_TRUE(IconStore::IsDisabledLook(10276)) << "the disabled look of 10234";
    EXPECT_FALSE(IconStore::IsDisabledLook(10140));
    EXPECT_FALSE(IconStore::IsDisabledLook(10085)) << "its own disabled look is the icon itself";

    for (int32_t size : {16, 48}) {
        const HImageList list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 2);
        for (uint32_t id : {10140u, 10141u}) {
            const HIcon icon = IconStore::Load(id, size);
            ImageList_ReplaceIcon(list, -1, icon);
            DestroyIcon(icon);
        }
        // Room for both looks side by side: pixel (x, y) of the icon lies at (size + x, y) in its
        // disabled look. No green fill here, because the grey check below also reads masked-out
        // pixels, which show the surface's initial colour.
        Surface surface({2 * size, size});
        DeviceContext dc(surface);
        ImageList_Draw(list, 0, &dc, 0, 0, ILD_TRANSPARENT);
        ImageList_Draw(list, 1, &dc, size, 0, ILD_TRANSPARENT);
        int differ = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const ColorRef grey = dc.GetPixel(size + x, y);
                EXPECT_EQ(GetRValue(grey), GetGValue(grey));
                EXPECT_EQ(GetGValue(grey), GetBValue(grey));
                differ += grey != dc.GetPixel(x, y);
            }
        }
        // More than one row's worth of pixels has to change, at least 17 at size 16.
        EXPECT_GT(differ, size) << "the disabled look is not the icon itself";
        ImageList_Destroy(list);
    }
}

}  // namespace
}  // namespace plat
