/*
 * Checks the life of a PaintBuffer: it is initialised with a size, given a line, collects a dirty
 * rectangle, gets its bitmap only when that rectangle is not empty, and is resized, invalidated or
 * released. Cells are also laid out and painted into buffers with and without a device context of
 * their own, and the pixels are compared. Whether a buffer owns a context is decided by shared
 * paint switches at the moment of InitPaintBuffer, so the switches have to be set before it. The
 * last tests cover the growing list of painted text entries and how the switches follow the
 * configuration.
 */
#include <cstring>

#include "PaintTestSupport.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "toolkit/CellPainting.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/PaintSwitches.h"

namespace vuna::test {
namespace {

class PaintBufferTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        // The switches are shared by all buffers, so they are put into a known state here and
        // again in TearDown; a test that turns one off would otherwise change the tests after it.
        SetPaintSwitches(true, true);
    }
    void TearDown() override {
        SetPaintSwitches(true, true);
        AppearanceTest::TearDown();
    }

    // A handle that GetObject does not know gives {-1, -1}. The resize test relies on this to see
    // that an old bitmap was deleted.
    static plat::Size BitmapSize(plat::HBitmap bitmap) {
        plat::BitmapInfo info;
        return plat::GetObject(bitmap, &info) ? plat::Size{info.width, info.height} : plat::Size{-1, -1};
    }
};

TEST_F(PaintBufferTest, OnlyADirtyBufferIsPainted) {
    struct Case {
        plat::Rect dirty;
        bool paint;
    };
    // Dirty means a positive extent: left equal to right (3, 3) and left beyond right (5, 4) both
    // count as empty, while a strip one pixel wide is enough to paint.
    const Case cases[] = {{{}, false},
                          {{3, 0, 3, 20}, false},
                          {{5, 0, 4, 20}, false},
                          {{0, 0, 1, 20}, true},
                          {{10, 5, 300, 6}, true}};
    for (const Case& c : cases) {
        PaintBuffer buffer;
        InitPaintBuffer(buffer, {}, 300, 20);
        EXPECT_EQ(buffer.line, -1);
        EXPECT_TRUE(buffer.dirtyRect.IsEmpty());
        buffer.dirtyRect = c.dirty;
        EXPECT_EQ(EnsurePaintBufferBitmap(buffer), c.paint) << c.dirty.left << " " << c.dirty.right;
        EXPECT_EQ(bool(buffer.bitmap), c.paint) << "a bitmap only once something is dirty";
        if (!c.paint) continue;
        EXPECT_EQ(BitmapSize(buffer.bitmap), (plat::Size{300, 20}));
        // The bitmap is selected into the buffer's own context for good.
        buffer.memoryDC->FillSolidRect({0, 0, 300, 20}, 0x336699);
        // One 32-bit value per pixel, so 300 * 20 pixels take 24000 bytes, and GetBitmapBits has
        // to report that it copied them all.
        std::vector<uint32_t> bits(300 * 20);
        ASSERT_EQ(plat::GetBitmapBits(buffer.bitmap, bits.size() * 4, bits.data()), bits.size() * 4);
        // A ColorRef holds red in its lowest byte, the bitmap's pixels hold blue there. 0x336699
        // is red 0x99, green 0x66, blue 0x33, which reads back as 0x996633.
        EXPECT_EQ(bits[0], 0x996633u);
        const plat::HBitmap first = buffer.bitmap;
        // The dirty rectangle is still set, as asking for the bitmap does not clear it; so the
        // answer is true again.
        EXPECT_TRUE(EnsurePaintBufferBitmap(buffer));
        EXPECT_EQ(buffer.bitmap, first) << "made once";
    }
}

TEST_F(PaintBufferTest, InvalidatedColumnsMakeTheirStripsDirty) {
    TreeListLayout layout;
    for (const int32_t width : {100, 50, 60, 70, 80}) {
        layout.columns.push_back(TreeListColumn{});
        layout.columns.back().width = width;
    }
    // The width of the first n columns is the left edge of column n. With 100, 50, 60, 70 and 80,
    // column 2 spans 150 to 210 and column 4 spans 280 to 360.
    const auto strip = [&](int32_t column) {
        return plat::Rect{TreeListColumnsWidth(layout, column), 0, TreeListColumnsWidth(layout, column + 1),
                          20};
    };
    PaintBuffer buffer;
    InitPaintBuffer(buffer, {}, 400, 20);
    ReassignPaintBuffer(buffer, 42);
    EXPECT_EQ(buffer.line, 42);
    EXPECT_EQ(buffer.dirtyRect, (plat::Rect{0, 0, 400, 20})) << "a new line is dirty as a whole";
    // Emptied by hand, as after a paint, so that what follows shows only the strips added.
    buffer.dirtyRect = {};
    AddPaintBufferDirtyRect(buffer, strip(2));
    EXPECT_EQ(buffer.dirtyRect, (plat::Rect{150, 0, 210, 20}));
    AddPaintBufferDirtyRect(buffer, strip(4));
    EXPECT_EQ(buffer.dirtyRect, (plat::Rect{150, 0, 360, 20})) << "both and the space between";
    // A plain minimum and maximum of the edges would stretch the area to 500 here.
    AddPaintBufferDirtyRect(buffer, {500, 0, 500, 20});
    EXPECT_EQ(buffer.dirtyRect, (plat::Rect{150, 0, 360, 20})) << "an empty rectangle changes nothing";
    // The second argument decides whether the buffer also gives up its line; -1 stands for no
    // line.
    InvalidatePaintBuffer(buffer, false);
    EXPECT_EQ(buffer.line, 42);
    InvalidatePaintBuffer(buffer, true);
    EXPECT_EQ(buffer.line, -1);
    EXPECT_EQ(buffer.dirtyRect, (plat::Rect{0, 0, 400, 20}));
}

TEST_F(PaintBufferTest, ResizingKeepsOrDropsTheBitmap) {
    struct Case {
        const char* what;
        bool painted;
        plat::Size size;
        bool keepContent;
        // The bitmap after the resize: none, or one of the new size.
        bool bitmap;
    };
    // Only a change of width can keep the content. With a new height the bitmap goes even though
    // keepContent is true.
    const Case cases[] = {
        {"no bitmap yet", false, {500, 20}, true, false},
        {"new width, same height, kept", true, {500, 20}, true, true},
        {"new width, not kept", true, {500, 20}, false, false},
        {"new height", true, {300, 24}, true, false},
    };
    for (const Case& c : cases) {
        PaintBuffer buffer;
        InitPaintBuffer(buffer, {}, 300, 20);
        // Taking a line makes the whole buffer dirty, without which EnsurePaintBufferBitmap below
        // would make no bitmap.
        ReassignPaintBuffer(buffer, 7);
        if (c.painted) {
            ASSERT_TRUE(EnsurePaintBufferBitmap(buffer));
        }
        // Only the handle is kept, to ask after the resize whether its bitmap still exists.
        const plat::HBitmap before = buffer.bitmap;
        // The dirty area is emptied and the remembered fill set to something, so that the values
        // found after the resize must come from the resize.
        buffer.dirtyRect = {};
        buffer.lastFillRect = {10, 0, 300, 20};
        buffer.lastFillColour = 0xFFFFFF;
        ResizePaintBuffer(buffer, c.size.cx, c.size.cy, c.keepContent);
        EXPECT_EQ(buffer.width, c.size.cx) << c.what;
        EXPECT_EQ(buffer.height, c.size.cy) << c.what;
        EXPECT_EQ(buffer.line, 7) << c.what;
        EXPECT_EQ(buffer.dirtyRect, (plat::Rect{0, 0, c.size.cx, c.size.cy})) << c.what;
        EXPECT_EQ(bool(buffer.bitmap), c.bitmap) << c.what;
        if (c.painted) {
            // This holds for kept content too: the buffer then has a new bitmap, not the old one
            // made larger.
            EXPECT_EQ(BitmapSize(before).cx, -1) << "the old bitmap is gone: " << c.what;
        }
        if (c.bitmap) {
            EXPECT_EQ(BitmapSize(buffer.bitmap), c.size) << c.what;
            EXPECT_TRUE(buffer.lastFillRect.IsEmpty()) << c.what;
        }
        // The next dirty paint has a bitmap of the new size in the buffer's context.
        ASSERT_TRUE(EnsurePaintBufferBitmap(buffer));
        EXPECT_EQ(BitmapSize(buffer.bitmap), c.size) << c.what;
        // The last pixel of the new size, such as (499, 19) for 500 by 20, lies outside the old
        // 300 by 20 bitmap, so it reads back only if the new one is selected.
        buffer.memoryDC->SetPixel(c.size.cx - 1, c.size.cy - 1, 0x0000FF);
        EXPECT_EQ(buffer.memoryDC->GetPixel(c.size.cx - 1, c.size.cy - 1), 0x0000FFu) << c.what;
    }
    // The same size changes nothing.
    PaintBuffer same;
    InitPaintBuffer(same, {}, 300, 20);
    AddPaintBufferDirtyRect(same, {0, 0, 5, 5});
    ASSERT_TRUE(EnsurePaintBufferBitmap(same));
    const plat::HBitmap kept = same.bitmap;
    same.dirtyRect = {};
    // keepContent is false, yet the bitmap stays and nothing turns dirty, because neither side
    // changed.
    ResizePaintBuffer(same, 300, 20, false);
    EXPECT_EQ(same.bitmap, kept);
    EXPECT_TRUE(same.dirtyRect.IsEmpty());
}

TEST_F(PaintBufferTest, WithoutOwnContextsRowsPaintTheSameThroughASharedOne) {
    TreeListLayout layout;
    layout.columns.resize(2);
    layout.columns[0].width = 60;
    layout.columns[1].width = 140;
    layout.cellInset = 6;
    layout.averageCharWidth = 7;
    layout.lineHeight = 18;
    layout.visibleWidth = 200;
    layout.columnsWidth = 200;
    const std::u16string texts[] = {u"first", u"second row", u"third"};
    // Paints the three rows from scratch and returns their pixels, one vector per row. The switch
    // comes first because InitPaintBuffer reads it.
    const auto paintRows = [&](bool ownContexts) {
        SetPaintSwitches(ownContexts, true);
        std::vector<std::unique_ptr<PaintBuffer>> buffers;
        plat::DeviceContext* shared = ownContexts ? nullptr : plat::CreateCompatibleDC(nullptr);
        std::vector<std::vector<uint32_t>> pixels;
        for (const std::u16string& text : texts) {
            buffers.push_back(std::make_unique<PaintBuffer>());
            PaintBuffer& buffer = *buffers.back();
            InitPaintBuffer(buffer, {}, 200, 18);
            EXPECT_EQ(buffer.memoryDC != nullptr, ownContexts);
            // The number of rows finished so far is the index of this one, 0 to 2. It serves as
            // the line and, further down, selects row 1.
            ReassignPaintBuffer(buffer, int64_t(pixels.size()));
            EXPECT_TRUE(EnsurePaintBufferBitmap(buffer));
            plat::DeviceContext* dc = buffer.memoryDC;
            plat::HBitmap previous;
            // A buffer without its own context has its bitmap selected into the shared one for the
            // time of this row. The bitmap that was there before is remembered and put back, so
            // the shared context holds none of the buffers' bitmaps when it is deleted.
            if (!dc) {
                dc = shared;
                previous = dc->SelectObject(buffer.bitmap);
            }
            std::vector<CellDrawItem> items;
            ItemPaintContext context;
            InitItemPaintContext(context, &items, &layout, false, true, 200, Manager().GetImageList(),
                                 {16, 16}, {0, 0, 200, 18});
            for (int16_t column = 0; column < 2; ++column) {
                TreeListCellInfo cell;
                cell.text = text.c_str();
                // Only the first column of a row has children, and only row 1 is selected, so the
                // comparison covers more than plain text.
                cell.hasChildren = column == 0;
                cell.selected = pixels.size() == 1;
                context.column = column;
                LayoutCellDrawItems(cell, context);
            }
            // The font belongs to the context, not to the bitmap. A fresh context per buffer needs
            // it for each row.
            dc->SelectObject(*Manager().GetDefaultFont());
            PaintDrawItems(*dc, context, buffer, layout.columns);
            if (previous) dc->SelectObject(previous);
            pixels.emplace_back(200 * 18);
            plat::GetBitmapBits(buffer.bitmap, pixels.back().size() * 4, pixels.back().data());
        }
        if (shared) plat::DeleteDC(shared);
        return pixels;
    };
    const auto own = paintRows(true);
    const auto borrowed = paintRows(false);
    ASSERT_EQ(own.size(), borrowed.size());
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i], borrowed[i]) << "row " << i;
        // Two blank bitmaps would be equal as well, so a row must also differ from an area filled
        // with its own first pixel.
        EXPECT_NE(own[i], std::vector<uint32_t>(200 * 18, own[i][0])) << "row " << i << " shows something";
    }
    EXPECT_NE(own[0], own[1]);

    // A buffer keeps the kind of context it was made with.
    SetPaintSwitches(true, true);
    PaintBuffer buffer;
    InitPaintBuffer(buffer, {}, 10, 10);
    // Turned off only after the buffer was made, so the context it already has must stay in use.
    SetPaintSwitches(false, true);
    buffer.dirtyRect = {0, 0, 10, 10};
    ASSERT_TRUE(EnsurePaintBufferBitmap(buffer));
    ASSERT_NE(buffer.memoryDC, nullptr);
    buffer.memoryDC->SetPixel(3, 3, 0x00FF00);
    EXPECT_EQ(buffer.memoryDC->GetPixel(3, 3), 0x00FF00u);
}

TEST_F(PaintBufferTest, PaintedContentMemoryDoublesFromOneHundredTwentyEight) {
    PaintBuffer buffer;
    InitPaintBuffer(buffer, {}, 100, 20);
    EXPECT_EQ(buffer.entries.size(), 0u);
    struct Growth {
        size_t index;
        size_t capacity;
    };
    // The capacity starts at 128 and doubles until the index fits: 128 needs 256, and 1000 goes
    // past 512 to 1024. Index 3 at the end shows that a small index does not shrink it.
    for (const Growth& s :
         {Growth{0, 128}, Growth{127, 128}, Growth{128, 256}, Growth{1000, 1024}, Growth{3, 1024}}) {
        const PaintedTextEntry& entry = GetPaintedTextEntry(buffer, s.index);
        EXPECT_EQ(buffer.entries.size(), s.capacity) << s.index;
        // The reference is the slot inside entries, not a copy, so writing through it changes the
        // buffer.
        EXPECT_EQ(&entry, &buffer.entries[s.index]);
    }
    // One more than the highest index asked for; the later request for index 3 does not lower it.
    EXPECT_EQ(buffer.count, 1001u);
    // New entries are zero.
    const PaintedTextEntry& fresh = buffer.entries[999];
    EXPECT_EQ(fresh.length, 0);
    EXPECT_EQ(fresh.textColor, 0u);
    EXPECT_EQ(fresh.text[0], u'\0');
    // Forgetting fills every entry with ones; nothing shrinks.
    GetPaintedTextEntry(buffer, 5).length = 3;
    ResetPaintBufferCache(buffer);
    // Looked at byte by byte, so that the whole entry is covered and not just the fields named
    // above.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&buffer.entries[5]);
    EXPECT_TRUE(
        std::all_of(bytes, bytes + sizeof(PaintedTextEntry), [](unsigned char b) { return b == 0xFF; }));
    EXPECT_EQ(buffer.lastFillColour, plat::CLR_INVALID);
    ReassignPaintBuffer(buffer, 9);
    InvalidatePaintBuffer(buffer, true);
    EXPECT_EQ(buffer.entries.size(), 1024u) << "kept while the buffer is recycled";
    // Releasing, unlike recycling, gives back the entries and the context.
    ReleasePaintBuffer(buffer);
    EXPECT_EQ(buffer.entries.size(), 0u);
    EXPECT_EQ(buffer.count, 0u);
    EXPECT_EQ(buffer.memoryDC, nullptr);
}

TEST_F(PaintBufferTest, TheSwitchesComeFromTheConfiguration) {
    const CIAppConfig config(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    ASSERT_TRUE(config.get());
    EXPECT_TRUE(config.getLineMapDCs());
    EXPECT_TRUE(config.getStorePaintContent());
    // The copy refers to the same configuration object: what is set through it is seen through
    // config, which is const and cannot be changed directly.
    CIAppConfig changed = config;
    changed.setLineMapDCs(false);
    SetPaintSwitches(config);
    EXPECT_FALSE(GetPaintSwitches().lineMapDCs);
    EXPECT_TRUE(GetPaintSwitches().storePaintContent);
    PaintBuffer borrowing;
    InitPaintBuffer(borrowing, {}, 10, 10);
    EXPECT_EQ(borrowing.memoryDC, nullptr);
    // Both settings are reversed from the step before, so a mix-up of the two would show.
    changed.setStorePaintContent(false);
    changed.setLineMapDCs(true);
    SetPaintSwitches(config);
    EXPECT_TRUE(GetPaintSwitches().lineMapDCs);
    EXPECT_FALSE(GetPaintSwitches().storePaintContent);
    // Without a loaded configuration the defaults stand.
    SetPaintSwitches(CIAppConfig());
    EXPECT_TRUE(GetPaintSwitches().lineMapDCs);
    EXPECT_TRUE(GetPaintSwitches().storePaintContent);
}

}  // namespace
}  // namespace vuna::test
