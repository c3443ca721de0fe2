#include <optional>

#include "PaintTestSupport.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/MulDiv.h"
#include "toolkit/CellPainting.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/PaintSwitches.h"

namespace vuna::test {
namespace {

using plat::DrawKind;
using plat::DrawRecord;

// A row of a log view: a time column of 120 pixels and the line, both remembering their text;
// characters 7 wide, pad 6, the window 400 wide.
class RowPaintTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        SetPaintSwitches(true, true);
        for (const int32_t width : {120, 200}) {
            TreeListColumn column;
            column.width = width;
            column.rememberText = 1;
            m_layout.columns.push_back(column);
        }
        m_layout.cellInset = 6;
        m_layout.averageCharWidth = 7;
        m_layout.lineHeight = 20;
        m_layout.visibleWidth = 400;
        m_layout.columnsWidth = 320;
        InitPaintBuffer(m_buffer, {}, 400, 20);
    }
    void TearDown() override {
        ReleasePaintBuffer(m_buffer);
        SetPaintSwitches(true, true);
        AppearanceTest::TearDown();
    }

    struct Cell {
        std::u16string text;
        plat::ColorRef textColor = 0x000000;
        plat::ColorRef backColor = 0xFFFFFF;
        int32_t format = 0;
    };

    // Paints one row into the buffer and returns what was drawn.
    std::vector<DrawRecord> Paint(const std::vector<Cell>& cells, bool runMode = true) {
        return PaintInto(m_buffer, cells, runMode);
    }

    std::vector<DrawRecord> PaintInto(PaintBuffer& buffer, const std::vector<Cell>& cells, bool runMode) {
        std::vector<CellDrawItem> items;
        ItemPaintContext context;
        InitItemPaintContext(context, &items, &m_layout, runMode, false, buffer.width, nullptr, {16, 16},
                             {0, 0, buffer.width, 20});
        for (size_t c = 0; c < cells.size(); ++c) {
            TreeListCellInfo cell;
            cell.text = cells[c].text.c_str();
            cell.textColor = cells[c].textColor;
            cell.backColor = cells[c].backColor;
            cell.format = cells[c].format;
            context.column = int16_t(c);
            LayoutCellDrawItems(cell, context);
        }
        InvalidatePaintBuffer(buffer, false);
        EXPECT_TRUE(EnsurePaintBufferBitmap(buffer));
        plat::DeviceContext& dc = *buffer.memoryDC;
        const plat::HFont previous = dc.SelectObject(m_rowFont ? *m_rowFont : *Manager().GetDefaultFont());
        plat::DrawLog log;
        dc.SetDrawLog(&log);
        PaintDrawItems(dc, context, buffer, m_layout.columns);
        dc.SetDrawLog(nullptr);
        dc.SelectObject(previous);
        EXPECT_TRUE(buffer.dirtyRect.IsEmpty());
        return log.Records();
    }

    struct Text {
        std::u16string text;
        int32_t left;
        bool opaqueRect;
        friend bool operator==(const Text&, const Text&) = default;
    };
    static std::vector<Text> Texts(const std::vector<DrawRecord>& records) {
        std::vector<Text> out;
        for (const DrawRecord& r : records) {
            if (r.kind == DrawKind::ExtTextOut)
                out.push_back({r.text, r.rect.left, (r.flags & plat::ETO_OPAQUE) != 0});
        }
        return out;
    }
    static std::vector<plat::Rect> Fills(const std::vector<DrawRecord>& records) {
        std::vector<plat::Rect> out;
        for (const DrawRecord& r : records) {
            if (r.kind == DrawKind::FillRect) out.push_back(r.rect);
        }
        return out;
    }

    TreeListLayout m_layout;
    PaintBuffer m_buffer;
    // The font rows are painted in; null: the default font.
    plat::HFont* m_rowFont = nullptr;
};

TEST_F(RowPaintTest, AGrowingLineDrawsOnlyWhatChanged) {
    struct Repaint {
        const char* what;
        Cell line;
        std::vector<Text> texts;
        std::vector<plat::Rect> fills;
    };
    // The line starts at 120; its text at 126; the trailing fill at 126 + 7 n. A tail goes where
    // the characters before it end: 7-pixel cells of a fixed-pitch face.
    m_rowFont = Manager().GetFont(u"DejaVu Sans Mono", 9, 400, false);
    ASSERT_TRUE(m_rowFont && *m_rowFont);
    const Repaint repaints[] = {
        {"first paint", {u"abc"}, {{u"12:00", 0, true}, {u"abc", 120, true}}, {{147, 0, 400, 20}}},
        {"one more character", {u"abcd"}, {{u"d", 147, false}}, {}},
        {"unchanged", {u"abcd"}, {}, {}},
        {"new text colour", {u"abcd", 0x0000FF}, {{u"abcd", 120, true}}, {}},
        {"shorter", {u"ab", 0x0000FF}, {{u"ab", 120, true}}, {{140, 0, 154, 20}}},
        {"changed in the middle", {u"aX", 0x0000FF}, {{u"X", 133, false}}, {}},
        {"new background", {u"aX", 0x0000FF, 0xDDDDDD}, {{u"aX", 120, true}}, {{140, 0, 400, 20}}},
    };
    for (const Repaint& repaint : repaints) {
        const auto drawn = Paint({{u"12:00"}, repaint.line});
        EXPECT_EQ(Texts(drawn), repaint.texts) << repaint.what;
        EXPECT_EQ(Fills(drawn), repaint.fills) << repaint.what;
    }
    // After a reset nothing on the bitmap counts as known.
    ResetPaintBufferCache(m_buffer);
    const auto again = Paint({{u"12:00"}, {u"aX", 0x0000FF, 0xDDDDDD}});
    EXPECT_EQ(Texts(again), (std::vector<Text>{{u"12:00", 0, true}, {u"aX", 120, true}}));
    EXPECT_EQ(Fills(again), (std::vector<plat::Rect>{{140, 0, 400, 20}}));

    // In a proportional face the tail follows the measured characters, not the 7-pixel cells.
    m_rowFont = nullptr;
    ResetPaintBufferCache(m_buffer);
    Paint({{u"12:00"}, {u"WWW"}});
    const auto tail = Paint({{u"12:00"}, {u"WWWi"}});
    plat::Size prefix;
    {
        plat::DeviceContext& dc = *m_buffer.memoryDC;
        const plat::HFont previous = dc.SelectObject(*Manager().GetDefaultFont());
        ASSERT_TRUE(dc.GetTextExtentPoint32(u"WWW", &prefix));
        dc.SelectObject(previous);
    }
    ASSERT_NE(prefix.cx, 3 * 7);
    EXPECT_EQ(Texts(tail), (std::vector<Text>{{u"i", 126 + prefix.cx, false}}));
}

TEST_F(RowPaintTest, RightAlignedNumbersAreRedrawnWholeOrNotAtAll) {
    struct Case {
        const char* what;
        bool storeContent;
        uint8_t columnFlag;
        std::vector<std::u16string> numbers;
        // Whether each paint drew the number.
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {"remembered",
         true,
         1,
         {u"42", u"42", u"43", u"143", u"143", u"43"},
         {true, false, true, true, false, true}},
        {"column without memory", true, 0, {u"42", u"42"}, {true, true}},
        {"memory switched off", false, 1, {u"42", u"42"}, {true, true}},
        {"longer than remembered",
         true,
         1,
         {u"123456789012345678901", u"123456789012345678901"},
         {true, true}},
    };
    for (const Case& c : cases) {
        SetPaintSwitches(true, c.storeContent);
        m_layout.columns[0].rememberText = c.columnFlag;
        ResetPaintBufferCache(m_buffer);
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            const auto texts = Texts(Paint({{c.numbers[i], 0, 0xFFFFFF, 2}, {u"line"}}));
            const bool drew = !texts.empty() && texts[0].text == c.numbers[i];
            EXPECT_EQ(drew, c.drawn[i]) << c.what << " paint " << i;
            if (drew) {
                // Whole, over its cell, right-aligned a pad inside it.
                EXPECT_TRUE(texts[0].opaqueRect) << c.what;
                EXPECT_EQ(texts[0].left, 0) << c.what;
            }
        }
    }
}

TEST_F(RowPaintTest, TheLastFillSkipsWhatTheBitmapAlreadyShows) {
    // Fills of the buffer's remembered colour are judged against the remembered left edge.
    struct Case {
        int32_t previousLength;
        int32_t length;
        std::vector<plat::Rect> fills;
    };
    const Case cases[] = {
        {3, 3, {}},                    // same left edge
        {3, 10, {}},                   // starts further right: the text covered the rest
        {10, 3, {{147, 0, 196, 20}}},  // further left: only up to the old edge
    };
    for (const Case& c : cases) {
        ResetPaintBufferCache(m_buffer);
        Paint({{u"12:00"}, {std::u16string(size_t(c.previousLength), u'x')}});
        const auto drawn = Paint({{u"12:00"}, {std::u16string(size_t(c.length), u'x')}});
        EXPECT_EQ(Fills(drawn), c.fills) << c.previousLength << " -> " << c.length;
        EXPECT_EQ(m_buffer.lastFillRect.left, 126 + 7 * c.length);
        EXPECT_EQ(m_buffer.lastFillColour, 0xFFFFFFu);
    }
    // A row that does not end with a fill forgets the colour.
    m_layout.visibleWidth = 0;
    m_buffer.lastFillColour = 0x123456;
    std::vector<CellDrawItem> none;
    ItemPaintContext context;
    InitItemPaintContext(context, &none, &m_layout, true, false, 400, nullptr, {16, 16}, {0, 0, 400, 20});
    PaintDrawItems(*m_buffer.memoryDC, context, m_buffer, m_layout.columns);
    EXPECT_EQ(m_buffer.lastFillColour, plat::CLR_INVALID);
}

TEST_F(RowPaintTest, RunsThatMovedOrANewBitmapAreDrawnAgain) {
    // Highlights of one colour on a repeating text: one added in front shifts the others' items.
    const std::u16string text = u"error error error";
    const auto paintRuns = [&](std::vector<int32_t> starts) {
        std::vector<TreeListTextRun> runs;
        for (const int32_t start : starts) runs.push_back({0, start, 5, 0x000000, 0x00FFFF});
        std::vector<CellDrawItem> items;
        ItemPaintContext context;
        InitItemPaintContext(context, &items, &m_layout, true, false, 400, nullptr, {16, 16},
                             {0, 0, 400, 20});
        TreeListCellInfo cell;
        cell.text = text.c_str();
        cell.runs = runs.data();
        cell.runCount = int32_t(runs.size());
        context.column = 1;
        m_layout.columns.resize(2);
        LayoutCellDrawItems(cell, context);
        InvalidatePaintBuffer(m_buffer, false);
        EXPECT_TRUE(EnsurePaintBufferBitmap(m_buffer));
        plat::DrawLog log;
        m_buffer.memoryDC->SetDrawLog(&log);
        PaintDrawItems(*m_buffer.memoryDC, context, m_buffer, m_layout.columns);
        m_buffer.memoryDC->SetDrawLog(nullptr);
        return Texts(log.Records());
    };
    paintRuns({6, 12});
    EXPECT_EQ(paintRuns({6, 12}), (std::vector<Text>{})) << "nothing changed";
    const auto shifted = paintRuns({0, 6, 12});
    // Each run is drawn at its own place; none is taken for the one before it.
    EXPECT_EQ(shifted,
              (std::vector<Text>{{u"error", 126, true}, {u"error", 168, true}, {u"error", 210, true}}));

    // A new bitmap shows nothing of what was remembered: everything is drawn.
    Paint({{u"12:00"}, {u"abc"}});
    ResizePaintBuffer(m_buffer, 500, 20, true);
    const auto redrawn = Paint({{u"12:00"}, {u"abc"}});
    EXPECT_EQ(Texts(redrawn), (std::vector<Text>{{u"12:00", 0, true}, {u"abc", 120, true}}));
    EXPECT_EQ(Fills(redrawn), (std::vector<plat::Rect>{{147, 0, 500, 20}}));
}

// What a shorter text leaves on the bitmap must be what painting it afresh gives.
TEST_F(RowPaintTest, AShorterTextLeavesNothingOfTheOldOne) {
    PaintBuffer fresh;
    InitPaintBuffer(fresh, {}, 400, 20);
    const auto pixelsDiffer = [](const PaintBuffer& a, const PaintBuffer& b, int32_t from) {
        int32_t differ = 0;
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = from; x < 400; ++x) {
                differ += a.memoryDC->GetPixel(x, y) != b.memoryDC->GetPixel(x, y);
            }
        }
        return differ;
    };
    const Cell cases[] = {{u"abcdef"}, {u"123456", 0, 0xFFFFFF, 2}};
    for (const Cell& longer : cases) {
        Cell shorter = longer;
        shorter.text = longer.text.substr(0, 3);
        ResetPaintBufferCache(m_buffer);
        // In the first column, which the text does not size.
        Paint({longer, {u"line"}});
        PaintInto(fresh, {shorter, {u"line"}}, true);
        ASSERT_GT(pixelsDiffer(m_buffer, fresh, 0), 0) << "the longer text shows";
        Paint({shorter, {u"line"}});
        EXPECT_EQ(pixelsDiffer(m_buffer, fresh, 0), 0) << longer.format;
    }
    ReleasePaintBuffer(fresh);
}

}  // namespace
}  // namespace vuna::test
