/*
 * Paints single cell items onto small white canvases and checks what comes out, either as pixels
 * or as text records in a draw log. The fixture holds a layout of one 300 pixel column, and its
 * PaintItem takes one item through InitItemPaintContext and PaintDrawItems. Check boxes are
 * compared with icons drawn straight from the image list, swatches at chosen pixels, expanders as
 * character pictures, and texts by their logged flags, colours and rectangle. The image test
 * builds its context itself, since it varies the lists that the context carries.
 */
#include "PaintTestSupport.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/MulDiv.h"
#include "toolkit/CellPainting.h"
#include "toolkit/PaintBuffer.h"

namespace vuna::test {
namespace {

// One item painted on a white canvas.
class CellPicturesTest : public AppearanceTest {
protected:
    // Each test starts at 96 dpi, whatever resolution a previous one left in the manager; the
    // swatch test switches to 144. The inset of 6 and the line height of 20 are the numbers that
    // the expected rectangles below are worked out from.
    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        m_layout.columns.resize(1);
        m_layout.columns[0].width = 300;
        m_layout.cellInset = 6;
        m_layout.averageCharWidth = 7;
        m_layout.lineHeight = 20;
    }

    // Wraps the item in a list of one and paints it as the painter of a whole row would. Without a
    // log the drawing is not recorded and the pixels are the only result.
    void PaintItem(Canvas& canvas, const CellDrawItem& item, plat::DrawLog* log = nullptr) {
        std::vector<CellDrawItem> items{item};
        ItemPaintContext context;
        InitItemPaintContext(context, &items, &m_layout, false, true, 300, nullptr, {16, 16},
                             {0, 0, 300, 20});
        PaintBuffer buffer;
        canvas.Dc().SelectObject(*Manager().GetDefaultFont());
        // The log is on for the painting alone and is taken off again afterwards, because it
        // belongs to the caller and may be gone before the canvas is.
        canvas.Dc().SetDrawLog(log);
        PaintDrawItems(canvas.Dc(), context, buffer, m_layout.columns);
        canvas.Dc().SetDrawLog(nullptr);
    }

    // Right and bottom are exclusive, and the first differing pixel ends the comparison. An empty
    // area counts as equal, so the area must cover the whole picture for the answer to mean
    // anything.
    static bool SamePixels(const Canvas& a, const Canvas& b, const plat::Rect& area) {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }

    TreeListLayout m_layout;
};

TEST_F(CellPicturesTest, CheckBoxesShowTheIconOfTheirState) {
    struct Case {
        uint8_t state;
        uint8_t disabled;
        uint32_t icon;
    };
    // Six combinations share five icons: a disabled box shows 10059 for state 1 as well as for
    // state 2, while an enabled one has a separate icon for state 2.
    const Case cases[] = {{0, 0, 10060}, {1, 0, 10058}, {2, 0, 10347},
                          {0, 1, 10061}, {1, 1, 10059}, {2, 1, 10059}};
    plat::HImageList list = *Manager().GetMenuImageList();
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(plat::ImageList_GetIconSize(list, &cx, &cy));
    const plat::Rect area{0, 0, 40, 24};
    // The pictures of the five icons differ, so matching one says which it is.
    std::vector<std::unique_ptr<Canvas>> icons;
    for (const uint32_t icon : {10060u, 10058u, 10347u, 10061u, 10059u}) {
        icons.push_back(std::make_unique<Canvas>(40, 24));
        // The icon stands at the item's left edge and is centred in its height. The item reaches
        // from 2 to 22, so an icon 16 high starts at 2 + (20 - 16) / 2 = 4.
        plat::ImageList_DrawEx(list, Manager().GetImageIndex(icon), &icons.back()->Dc(), 4, 2 + (20 - cy) / 2,
                               cx, cy, 0xFFFFFF, 0, plat::ILD_TRANSPARENT);
        // The newest picture is compared with those before it, which covers each pair once. The
        // bound stops short of the last entry, as that is the newest one itself.
        for (size_t i = 0; i + 1 < icons.size(); ++i)
            ASSERT_FALSE(SamePixels(*icons[i], *icons.back(), area)) << icon;
    }
    for (const Case& c : cases) {
        Canvas drawn(40, 24);
        CellDrawItem item;
        item.kind = eDrawItem_CheckBox;
        item.rect = {4, 2, 40, 22};
        item.checkState = c.state;
        item.disabled = c.disabled;
        PaintItem(drawn, item);
        Canvas expected(40, 24);
        plat::ImageList_DrawEx(list, Manager().GetImageIndex(c.icon), &expected.Dc(), 4, 2 + (20 - cy) / 2,
                               cx, cy, 0xFFFFFF, 0, plat::ILD_TRANSPARENT);
        EXPECT_TRUE(SamePixels(drawn, expected, area)) << int(c.state) << " " << int(c.disabled);
    }
}

// The swatch grows with the resolution, 50 pixels at 96 dpi and 50 * 144 / 96 = 75 at 144, but its
// margins do not. At 96 dpi it ends at 10 + 50 = 60: the frame runs from x 12 to 57 and from y 2
// to 17, with white outside it and the colour inside.
TEST_F(CellPicturesTest, ColourCellsShowAFramedSwatchAndTheirNumbers) {
    struct Case {
        int32_t dpi;
        int32_t swatch;
    };
    const plat::ColorRef red = plat::RGB(255, 0, 0);
    for (const Case& c : {Case{96, 50}, Case{144, 75}}) {
        Manager().Initialize(nullptr, c.dpi);
        // Read after Initialize, so that the expected frame colour comes from the same state of
        // the manager as the painting.
        const plat::ColorRef frame = ThemeColor(ThemeColors::scrollArrow);
        Canvas canvas(220, 20);
        CellDrawItem item;
        item.kind = eDrawItem_ColourSwatch;
        item.rect = {10, 0, 210, 20};
        // For this kind of item the text colour is the value to show: it fills the swatch and is
        // also written out as decimal red, green and blue.
        item.textColour = red;
        plat::DrawLog log;
        PaintItem(canvas, item, &log);
        const int32_t right = 10 + c.swatch;
        const struct {
            int32_t x;
            int32_t y;
            plat::ColorRef color;
        } pixels[] = {
            {11, 10, 0xFFFFFF},   {12, 10, frame},        {13, 10, red},
            {right - 4, 10, red}, {right - 3, 10, frame}, {right - 2, 10, 0xFFFFFF},
            {20, 1, 0xFFFFFF},    {20, 2, frame},         {20, 3, red},
            {20, 16, red},        {20, 17, frame},        {20, 18, 0xFFFFFF},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(canvas.At(p.x, p.y), p.color) << c.dpi << " at " << p.x << "," << p.y;
        const auto texts = log.OfKind(plat::DrawKind::DrawText);
        ASSERT_EQ(texts.size(), 1u) << c.dpi;
        EXPECT_EQ(texts[0].text, u"255,0,0");
        // The text starts 6 pixels after the swatch and stops 6 before the item's right edge, 210
        // - 6 = 204. At 96 dpi that is 66 to 204, at 144 dpi 91 to 204.
        EXPECT_EQ(texts[0].rect, (plat::Rect{right + 6, 0, 204, 20})) << c.dpi;
    }
}

TEST_F(CellPicturesTest, ExpanderBoxesShowPlusOrMinus) {
    struct Case {
        int32_t width;
        bool expanded;
        const char* art;
    };
    const Case cases[] = {
        {9, false,
         "............\n"
         ".#########..\n"
         ".#.......#..\n"
         ".#...#...#..\n"
         ".#...#...#..\n"
         ".#.#####.#..\n"
         ".#...#...#..\n"
         ".#...#...#..\n"
         ".#.......#..\n"
         ".#########..\n"
         "............\n"},
        {9, true,
         "............\n"
         ".#########..\n"
         ".#.......#..\n"
         ".#.......#..\n"
         ".#.......#..\n"
         ".#.#####.#..\n"
         ".#.......#..\n"
         ".#.......#..\n"
         ".#.......#..\n"
         ".#########..\n"
         "............\n"},
        // From 13 pixels on, with a shadow one pixel right and down.
        {13, false,
         "................\n"
         ".#############..\n"
         ".#+++++++++++#+.\n"
         ".#+..........#+.\n"
         ".#+....#.....#+.\n"
         ".#+....#+....#+.\n"
         ".#+....#+....#+.\n"
         ".#+.#######..#+.\n"
         ".#+..++#++++.#+.\n"
         ".#+....#+....#+.\n"
         ".#+....#+....#+.\n"
         ".#+.....+....#+.\n"
         ".#+..........#+.\n"
         ".#############+.\n"
         "..+++++++++++++.\n"},
        {13, true,
         "................\n"
         ".#############..\n"
         ".#+++++++++++#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#+.#######..#+.\n"
         ".#+..+++++++.#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#+..........#+.\n"
         ".#############+.\n"
         "..+++++++++++++.\n"},
    };
    // The colours must differ from one another. A map keeps the first of two equal keys, so equal
    // theme colours would make box and shadow the same character and the pictures below could not
    // match.
    const std::map<plat::ColorRef, char> key{
        {0xFFFFFF, '.'}, {ThemeColor(ThemeColors::barText), '#'}, {ThemeColor(ThemeColors::grayText), '+'}};
    for (const Case& c : cases) {
        Canvas canvas(c.width + 3, c.width + 3);
        CellDrawItem item;
        item.kind = eDrawItem_Expander;
        // One pixel in from the corner, so that the pictures also show that nothing is drawn above
        // or to the left of the box. The spare pixels on the other sides leave room for the shadow
        // of the 13 pixel box, which ends at 14.
        item.rect = plat::Rect::FromSize(1, 1, c.width, c.width);
        item.expanded = c.expanded;
        PaintItem(canvas, item);
        EXPECT_EQ(Art(canvas.Dc(), {0, 0, c.width + 3, c.width + 2}, key), c.art)
            << c.width << " " << c.expanded;
    }
}

TEST_F(CellPicturesTest, TextItemsAreEllipsizedInTheirAlignment) {
    struct Case {
        int32_t format;
        uint32_t drawn;
    };
    // Format 1 adds centring and 2 adds right alignment; 0 and the unknown value -1 add nothing,
    // which leaves the text at the left.
    const uint32_t always = plat::DT_END_ELLIPSIS | plat::DT_SINGLELINE | plat::DT_VCENTER;
    for (const Case& c : {Case{0, always}, Case{1, always | plat::DT_CENTER},
                          Case{2, always | plat::DT_RIGHT}, Case{-1, always}}) {
        Canvas canvas(80, 20);
        CellDrawItem item;
        item.kind = eDrawItem_Text;
        item.rect = {6, 0, 74, 20};
        item.text = u"a rather long file name.txt";
        // Cuts the text to its first 8 characters, "a rather". That is short enough for the
        // rectangle, so the log shows it without an ellipsis.
        item.length = 8;
        item.format = c.format;
        item.textColour = 0x0000FF;
        // This colour must not reach the text: the record is expected to have no background colour
        // at all.
        item.backColour = 0x00FF00;
        plat::DrawLog log;
        PaintItem(canvas, item, &log);
        const auto texts = log.OfKind(plat::DrawKind::DrawText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].flags, c.drawn) << c.format;
        EXPECT_EQ(texts[0].text, u"a rather") << "only length characters";
        EXPECT_EQ(texts[0].color, 0x0000FFu);
        EXPECT_EQ(texts[0].bkColor, plat::CLR_INVALID) << "transparent";
    }
    // Too long for its rectangle, a text ends in an ellipsis.
    Canvas canvas(80, 20);
    CellDrawItem item;
    item.kind = eDrawItem_Text;
    item.rect = {6, 0, 74, 20};
    item.text = u"a rather long file name.txt";
    plat::DrawLog log;
    PaintItem(canvas, item, &log);
    ASSERT_EQ(log.OfKind(plat::DrawKind::DrawText).size(), 1u);
    EXPECT_TRUE(log.OfKind(plat::DrawKind::DrawText)[0].text.ends_with(u"..."));
}

TEST_F(CellPicturesTest, ImagesComeFromTheirListOrNowhere) {
    plat::HImageList list = *Manager().GetImageList();
    const int32_t index = Manager().GetImageIndex(10058);
    struct Case {
        bool listGiven;
        bool systemGiven;
        uint8_t useSystem;
        bool drawn;
    };
    // An item that asks for the system images gets them from the system list or not at all; the
    // ordinary list does not stand in for it, as the third case shows. Both pointers lead to the
    // same list here, so the index is valid in either.
    const Case cases[] = {{true, false, 0, true},
                          {false, false, 0, false},
                          {true, false, 1, false},
                          {false, true, 1, true},
                          {true, true, 1, true}};
    for (const Case& c : cases) {
        std::vector<CellDrawItem> items(1);
        items[0].kind = eDrawItem_Image;
        items[0].rect = {2, 2, 18, 18};
        items[0].image = int16_t(index);
        items[0].useSystemImages = c.useSystem;
        ItemPaintContext context;
        InitItemPaintContext(context, &items, &m_layout, false, true, 300, c.listGiven ? &list : nullptr,
                             {16, 16}, {0, 0, 300, 20});
        // InitItemPaintContext is given the ordinary list only, so the system list is put into the
        // finished context.
        if (c.systemGiven) context.systemImageList = &list;
        Canvas canvas(20, 20);
        PaintBuffer buffer;
        PaintDrawItems(canvas.Dc(), context, buffer, m_layout.columns);
        // An empty ink box on the white canvas means that no pixel was changed, which is how a
        // missing list has to end: no picture and no failure.
        EXPECT_EQ(!InkBox(canvas.Dc(), {0, 0, 20, 20}, 0xFFFFFF).IsEmpty(), c.drawn)
            << c.listGiven << c.systemGiven << int(c.useSystem);
    }
}

}  // namespace
}  // namespace vuna::test
