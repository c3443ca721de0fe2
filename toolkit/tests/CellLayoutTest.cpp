/*
 * Checks how LayoutCellDrawItems turns one cell into a list of draw items: their kinds,
 * rectangles, colours and the text they carry. The tests change the shared layout, describe a cell
 * and call the fixture's Lay, which prepares a fresh paint context and returns the items; nothing
 * is painted. Two modes are compared throughout: the ordinary one, where column 0 starts with a
 * fill for the row, and run mode, where coloured runs are placed over the text by character cells.
 * Expected positions are worked out by hand from the fixture's widths, so a changed width or pad
 * moves many of them.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PaintTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "toolkit/CellPainting.h"

namespace vuna::test {
namespace {

// Five columns at 0, 100, 150, 210, 280 (total 360), pad 6, character width 7, rows of 20.
class CellLayoutTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        for (const int32_t width : {100, 50, 60, 70, 80}) {
            TreeListColumn column;
            column.width = width;
            m_layout.columns.push_back(column);
        }
        m_layout.cellInset = 6;
        m_layout.averageCharWidth = 7;
        m_layout.lineHeight = 20;
        m_layout.visibleWidth = 300;
        // Must equal the sum of the widths above. The row's fill spans this width, not that of the
        // first cell.
        m_layout.columnsWidth = 360;
    }

    // The items of one cell laid out in its column, scrolled by hScroll.
    std::vector<CellDrawItem> Lay(const TreeListCellInfo& cell, int16_t column, bool runMode,
                                  bool themeColours = false) {
        // Each call starts from an empty list and a new context, and the caller gets a copy, so
        // the results of several calls can be compared side by side.
        m_items.clear();
        // The context gets pointers to the fixture's list and layout, and the visible rectangle
        // moves with the scroll position: scrolled to 500 with a view of 300 it spans 500 to 800.
        // Layout changes therefore have to be made before calling Lay.
        InitItemPaintContext(m_context, &m_items, &m_layout, runMode, themeColours, m_layout.visibleWidth,
                             nullptr, {16, 16},
                             {m_layout.hScrollPos, 0, m_layout.hScrollPos + m_layout.visibleWidth, 20});
        m_context.column = column;
        LayoutCellDrawItems(cell, m_context);
        return m_items;
    }

    static std::vector<int32_t> Kinds(const std::vector<CellDrawItem>& items) {
        std::vector<int32_t> kinds;
        for (const CellDrawItem& item : items) kinds.push_back(item.kind);
        return kinds;
    }

    TreeListLayout m_layout;
    ItemPaintContext m_context;
    std::vector<CellDrawItem> m_items;
};

TEST_F(CellLayoutTest, ASpanCoversItsColumnsAndNothingLessThanOne) {
    struct Case {
        int32_t span;
        int32_t left;
        int32_t right;
    };
    // A span past the last column ends with the columns.
    const Case cases[] = {{3, 100, 280}, {1, 100, 150}, {0, 100, 150}, {-2, 100, 150}, {9, 100, 360}};
    // Column 1 starts at 100. A span of 3 adds 50, 60 and 70 and ends at 280, while 0 and -2 count
    // as 1 and end at 150.
    for (const Case& c : cases) {
        TreeListCellInfo cell;
        cell.kind = eCellKind_CheckBox;
        cell.span = c.span;
        const auto items = Lay(cell, 1, false);
        ASSERT_EQ(items.size(), 1u) << c.span;
        EXPECT_EQ(items[0].rect, (plat::Rect{c.left, 0, c.right, 20})) << c.span;
        EXPECT_EQ(items[0].column, 1);
    }
}

TEST_F(CellLayoutTest, EachKindGivesItsItemAndUnknownKindsNone) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> items;
    };
    const Case cases[] = {
        {eCellKind_Text, {eDrawItem_Text}},
        {eCellKind_CheckBox, {eDrawItem_CheckBox}},
        {eCellKind_Empty, {eDrawItem_Placeholder}},
        {eCellKind_Color, {eDrawItem_ColourSwatch}},
        {0, {}},
        {5, {}},
        {-1, {}},
    };
    // The colour and check fields are set for all kinds, so this also shows that they do not add
    // items to a kind that has no use for them.
    for (const Case& c : cases) {
        TreeListCellInfo cell;
        cell.kind = c.kind;
        cell.color = 0x0000FF;
        cell.checked = 2;
        cell.checkDisabled = 1;
        const auto items = Lay(cell, 2, false);
        EXPECT_EQ(Kinds(items), c.items) << c.kind;
        // Column 0 starts with the row's background, whatever the cell is.
        const auto first = Lay(cell, 0, false);
        ASSERT_FALSE(first.empty()) << c.kind;
        EXPECT_EQ(first[0].kind, eDrawItem_Fill);
        // The fill runs to 360, the end of all columns, though the first cell ends at 100 and the
        // view at 300.
        EXPECT_EQ(first[0].rect, (plat::Rect{0, 0, 360, 20}));
        // A fill item carries its colour in textColour, not in backColour.
        EXPECT_EQ(first[0].textColour, ThemeColor(ThemeColors::windowBack));
    }
    TreeListCellInfo box;
    box.kind = eCellKind_CheckBox;
    box.checked = 2;
    box.checkDisabled = 1;
    const auto check = Lay(box, 2, false);
    EXPECT_EQ(check[0].checkState, 2);
    EXPECT_EQ(check[0].disabled, 1);
    TreeListCellInfo colour;
    colour.kind = eCellKind_Color;
    colour.color = 0x00FF00;
    EXPECT_EQ(Lay(colour, 3, false)[0].textColour, 0x00FF00u);
    // A selected row takes the shaded background.
    TreeListCellInfo selected;
    selected.selected = 1;
    EXPECT_EQ(Lay(selected, 0, false)[0].textColour, ThemeColor(ThemeColors::barBackShade));
}

TEST_F(CellLayoutTest, RunsArePlacedInCharacterCellsAndClippedToTheText) {
    struct Case {
        int32_t start;
        int32_t length;
        // Expected item, or none for length 0.
        int32_t left;
        int32_t right;
        int32_t drawn;
    };
    // With the pad of 6 and cells of 7, character n starts at 6 + 7n: a run at 10 of length 5 goes
    // from 76 to 111. A run of 5 at -3 keeps characters 0 and 1, from 6 to 20. In the last case
    // start plus length exceeds 32 bits, and the sum must not wrap round into the text.
    const std::u16string text = u"0123456789abcdefghij";  // 20 characters
    const Case cases[] = {
        {10, 5, 76, 111, 5},
        {18, 5, 132, 146, 2},  // past the end: cut at the text's end
        {-3, 5, 6, 20, 2},     // before the start: cut at the first character
        {25, 3, 0, 0, 0},
        {-10, 5, 0, 0, 0},
        {5, 0, 0, 0, 0},
        {5, -3, 0, 0, 0},
        {2147483000, 2147483000, 0, 0, 0},
    };
    // A wide view, so that a missing item comes from the run's range and not from being scrolled
    // out.
    m_layout.visibleWidth = 1000;
    for (const Case& c : cases) {
        TreeListTextRun run{0, c.start, c.length, 0x0000FF, 0x00FFFF};
        TreeListCellInfo cell;
        cell.text = text.c_str();
        cell.runs = &run;
        cell.runCount = 1;
        cell.textColor = 0x111111;
        cell.backColor = 0xEEEEEE;
        const auto items = Lay(cell, 1, true);
        ASSERT_GE(items.size(), 1u);
        EXPECT_EQ(items[0].rect, (plat::Rect{100, 0, 150, 20})) << "the whole text fills its cell";
        // Run mode keeps the whole cell as the rectangle and gives the pad as an offset for the
        // text. The ordinary mode moves the rectangle's left edge instead, to 106 in this column.
        EXPECT_EQ(items[0].textOffset, 6);
        EXPECT_EQ(items[0].length, 20);
        EXPECT_EQ(items[0].textColour, 0x111111u);
        if (c.drawn == 0) {
            EXPECT_EQ(items.size(), 1u) << c.start << " " << c.length;
            continue;
        }
        // Placed on a cell at x 0 to see the character arithmetic alone.
        const auto placed = Lay(cell, 0, true);
        // Run mode puts no row fill in front for column 0, so item 0 is the whole text and item 1
        // the run.
        ASSERT_EQ(placed.size(), 2u) << c.start;
        EXPECT_EQ(placed[1].rect, (plat::Rect{c.left, 0, c.right, 20})) << c.start;
        EXPECT_EQ(placed[1].length, c.drawn) << c.start;
        // For a negative start the text begins at character 0, so -3 with length 5 carries "01".
        EXPECT_EQ(placed[1].text, text.substr(size_t(std::max(c.start, 0)), size_t(c.drawn))) << c.start;
        EXPECT_EQ(placed[1].textColour, 0x0000FFu);
        EXPECT_EQ(placed[1].backColour, 0x00FFFFu);
        EXPECT_EQ(placed[1].textOffset, 0);
    }
}

// A row of a very long text lays out only the characters in view: the whole text's item and the
// runs carry those characters, placed on their cells; runs out of view give no item.
TEST_F(CellLayoutTest, AVeryLongTextLaysOutOnlyWhatIsInView) {
    m_layout.columns.resize(1);
    // Room for 10000 characters of 7 pixels and a pad on either side.
    m_layout.columns[0].width = 70000 + 12;
    m_layout.exactCharCells = true;
    std::u16string text;
    for (int i = 0; i < 10000; ++i) text += char16_t(u'a' + i % 26);
    // The runs are not in order of position, so the layout may not stop at the first one beyond
    // the view.
    const TreeListTextRun runs[] = {
        {0, 4990, 20, 0x0000FF, 0x00FFFF}, {0, 9000, 10, 0x00FF00, 0}, {0, 5020, 5, 0xFF0000, 0}};
    TreeListCellInfo cell;
    cell.text = text.c_str();
    cell.runs = runs;
    cell.runCount = 3;
    // The start, the middle and a view that reaches past the text: 69800 + 300 is 70100, while the
    // last character ends at 70006.
    for (const int32_t scroll : {0, 35000, 69800}) {
        m_layout.hScrollPos = scroll;
        const auto items = Lay(cell, 0, true);
        const int32_t left = scroll, right = scroll + m_layout.visibleWidth;
        ASSERT_GE(items.size(), 1u);
        // Where character k of an item's text is drawn, and which character of the line that is.
        for (const CellDrawItem& item : items) {
            if (item.kind != eDrawItem_TextRun) continue;
            // Works back from the place to the character. The text offset covers the characters
            // left out in front: a text cut to begin at character 4999 would be drawn at 6 + 4999
            // x 7 = 34999. A remainder would mean that it had slipped off the character grid.
            const int32_t origin = item.rect.left + item.textOffset;
            const int32_t first = (origin - 6) / 7;
            ASSERT_EQ((origin - 6) % 7, 0) << scroll;
            EXPECT_EQ(item.text, text.substr(size_t(first), item.text.size())) << scroll;
            EXPECT_EQ(item.length, int32_t(item.text.size()));
            // Only about a view's width of characters.
            EXPECT_LE(item.text.size(), size_t(m_layout.visibleWidth / 7 + 3)) << scroll;
        }
        const CellDrawItem& whole = items[0];
        EXPECT_EQ(whole.rect, (plat::Rect{0, 0, 70006, 20}));
        // The carried characters must cover the view from edge to edge, or from the first pad and
        // up to the text's end where the view reaches beyond them. Cutting too much would leave a
        // gap when painting.
        EXPECT_LE(whole.rect.left + whole.textOffset, std::max(left, 6)) << scroll;
        EXPECT_GE(whole.rect.left + whole.textOffset + 7 * int32_t(whole.text.size()), std::min(right, 70006))
            << scroll;
        size_t runItems = 0;
        // The whole text has the same kind as the runs, so it is told apart by its address; this
        // works because whole refers into the same list.
        for (const CellDrawItem& item : items) runItems += item.kind == eDrawItem_TextRun && &item != &whole;
        // Only the two runs around character 5000 are in view at 35000.
        EXPECT_EQ(runItems, scroll == 35000 ? 2u : 0u) << scroll;
        if (scroll == 35000) {
            // The rectangle spans the full run from 34936, left of the view at 35000, even where
            // the carried text is cut.
            EXPECT_EQ(items[1].rect, (plat::Rect{6 + 4990 * 7, 0, 6 + 5010 * 7, 20}));
            EXPECT_EQ(items[2].rect, (plat::Rect{6 + 5020 * 7, 0, 6 + 5025 * 7, 20}));
            EXPECT_EQ(items[2].text, text.substr(5020, 5));
        }
    }
}

// A marked run of length 0 colours the whole line and gives no item of its own. Three runs
// therefore make the line, two run items and the fill, and the base run applies although it is
// second in the array.
TEST_F(CellLayoutTest, ABaseRunColoursTheLineAndItsTrailingFill) {
    // One column: the text decides the row's width, the fill runs on to the window's right edge.
    m_layout.columns.resize(1);
    m_layout.hScrollPos = 10;
    const std::u16string text = u"line of a log";  // 13 characters
    const TreeListTextRun runs[] = {
        {0, 0, 4, 0x0000FF, 0xC0C0C0}, {1, 0, 0, 0xFFFFFF, 0x800000}, {1, 5, 2, 0x00FF00, 0x000000}};
    TreeListCellInfo cell;
    cell.text = text.c_str();
    cell.runs = runs;
    cell.runCount = 3;
    cell.indent = 1;
    cell.textColor = 0x111111;
    cell.backColor = 0xEEEEEE;
    const auto items = Lay(cell, 0, true);
    const int32_t x0 = 18;  // one level: 3 x pad
    // The text's 91 pixels, the indent and the pad give 115. The column's width of 100 plays no
    // part, since the text sizes the last column in run mode.
    const int32_t right = 13 * 7 + x0 + 6;
    ASSERT_EQ(Kinds(items), (std::vector<int32_t>{eDrawItem_TextRun, eDrawItem_TextRun, eDrawItem_TextRun,
                                                  eDrawItem_Fill}));
    EXPECT_EQ(items[0].rect, (plat::Rect{x0, 0, right, 20}));
    EXPECT_EQ(items[0].textColour, 0xFFFFFFu);
    EXPECT_EQ(items[0].backColour, 0x800000u);
    // The other marked run is an ordinary one.
    EXPECT_EQ(items[1].rect, (plat::Rect{x0 + 6, 0, x0 + 6 + 28, 20}));
    EXPECT_EQ(items[2].rect, (plat::Rect{x0 + 6 + 35, 0, x0 + 6 + 49, 20}));
    // The fill starts where the line ends and stops at the view's right edge, 10 + 300, in the
    // base run's background.
    EXPECT_EQ(items[3].rect, (plat::Rect{right, 0, 310, 20}));
    EXPECT_EQ(items[3].textColour, 0x800000u);
    EXPECT_EQ(m_context.rightmostEdge, 310);

    // Without a base run the fill continues the cell's own background.
    const TreeListTextRun plain{0, 0, 4, 0x0000FF, 0xC0C0C0};
    cell.runs = &plain;
    cell.runCount = 1;
    const auto unmarked = Lay(cell, 0, true);
    ASSERT_EQ(unmarked.size(), 3u);
    EXPECT_EQ(unmarked[0].textColour, 0x111111u);
    EXPECT_EQ(unmarked[2].kind, eDrawItem_Fill);
    EXPECT_EQ(unmarked[2].rect.left, right);
    EXPECT_EQ(unmarked[2].textColour, 0xEEEEEEu);

    // A null text is the empty one.
    cell.text = nullptr;
    // The run of four characters is still attached, so this also lays a run over an empty text.
    const auto empty = Lay(cell, 0, true);
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty[0].length, 0);
    EXPECT_EQ(empty[0].text, u"");
}

TEST_F(CellLayoutTest, LeafMarkersKeepTextAlignedWithExpanders) {
    const plat::Rect box = Manager().GetMetrics().expanderRect;
    ASSERT_GT(box.Width(), 0);
    TreeListCellInfo parent;
    parent.text = u"parent";
    parent.indent = 2;
    parent.hasChildren = 1;
    parent.expanded = 1;
    TreeListCellInfo leaf = parent;
    leaf.hasChildren = 0;
    leaf.showMarker = 1;
    TreeListCellInfo bare = parent;
    bare.hasChildren = 0;
    // Each indent level is 18, three pads, as in run mode; the cell's own pad comes first.
    const int32_t boxLeft = 6 + 2 * 18;
    const plat::Rect square =
        plat::Rect::FromSize(boxLeft, (20 - box.Height()) / 2, box.Width(), box.Height());

    const auto withBox = Lay(parent, 0, false);
    ASSERT_EQ(Kinds(withBox), (std::vector<int32_t>{eDrawItem_Fill, eDrawItem_Expander, eDrawItem_Text}));
    EXPECT_EQ(withBox[1].rect, square);
    EXPECT_EQ(withBox[1].expanded, 1);
    const auto withMarker = Lay(leaf, 0, false);
    ASSERT_EQ(Kinds(withMarker), (std::vector<int32_t>{eDrawItem_Fill, eDrawItem_Fill, eDrawItem_Text}));
    EXPECT_EQ(withMarker[1].rect, square);
    // The marker is a plain fill the size of the expander. On a selected row it takes
    // menuSelectedBack, a different theme entry from the barBackShade of the row's fill.
    EXPECT_EQ(withMarker[1].textColour, ThemeColor(ThemeColors::windowBack));
    EXPECT_EQ(withMarker[2].rect.left, withBox[2].rect.left);
    // One pad separates the box from the text area and the second is the text's own inset. Without
    // a box the text has just the inset and starts at 48.
    EXPECT_EQ(withBox[2].rect.left, boxLeft + box.Width() + 6 + 6);
    // showExpander is the same as hasChildren; a row without either starts its text at the box.
    TreeListCellInfo shown = bare;
    shown.showExpander = 1;
    EXPECT_EQ(Lay(shown, 0, false)[2].rect.left, withBox[2].rect.left);
    EXPECT_EQ(Lay(bare, 0, false)[1].rect.left, boxLeft + 6);
    leaf.selected = 1;
    EXPECT_EQ(Lay(leaf, 0, false)[1].textColour, ThemeColor(ThemeColors::menuSelectedBack));
    // Other columns ignore indent and boxes.
    EXPECT_EQ(Kinds(Lay(parent, 1, false)), (std::vector<int32_t>{eDrawItem_Text}));
    EXPECT_EQ(Lay(parent, 1, false)[0].rect.left, 106);
}

TEST_F(CellLayoutTest, ItemsOutsideTheVisiblePartAreDroppedButStillMoveTheRightmostEdge) {
    std::vector<CellDrawItem> items;
    ItemPaintContext context;
    InitItemPaintContext(context, &items, &m_layout, true, false, 300, nullptr, {16, 16}, {500, 0, 800, 20});
    CellDrawItem left;
    left.rect = {0, 0, 120, 20};
    left.backColour = 0x123456;
    EXPECT_FALSE(context.AddDrawItem(left));
    EXPECT_TRUE(items.empty());
    // The edge and its colour are noted before the item is dropped, because a trailing fill has to
    // start where the content ends even when that content is out of view.
    EXPECT_EQ(context.rightmostEdge, 120);
    EXPECT_EQ(context.rightmostBackColour, 0x123456u);
    CellDrawItem seen;
    seen.rect = {450, 0, 700, 20};
    seen.backColour = 0x654321;
    EXPECT_TRUE(context.AddDrawItem(seen));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rect, seen.rect) << "appended unclipped";
    // Neither a narrower item nor one that only touches the visible part changes anything.
    CellDrawItem touching;
    // Ends exactly where the visible part begins, at 500; a shared edge does not count as overlap.
    touching.rect = {400, 0, 500, 20};
    touching.backColour = 0xABCDEF;
    EXPECT_FALSE(context.AddDrawItem(touching));
    EXPECT_EQ(context.rightmostEdge, 700);
    EXPECT_EQ(context.rightmostBackColour, 0x654321u);

    // Laid out in a row scrolled past it, a run-mode cell adds only the fill on the right.
    m_layout.hScrollPos = 500;
    m_layout.columns.resize(1);
    TreeListCellInfo cell;
    cell.text = u"short";
    cell.backColor = 0x00AA00;
    const auto laid = Lay(cell, 0, true);
    ASSERT_EQ(Kinds(laid), (std::vector<int32_t>{eDrawItem_Fill}));
    // The text would end at 5 x 7 + 6 = 41 and is dropped, yet the fill starts there and keeps the
    // cell's background. It runs to 500 + 300.
    EXPECT_EQ(laid[0].rect, (plat::Rect{5 * 7 + 6, 0, 800, 20}));
    EXPECT_EQ(laid[0].textColour, 0x00AA00u);
}

TEST_F(CellLayoutTest, ImagesStandBeforeTheTextOrAtTheCellsRightEnd) {
    m_layout.columns = {TreeListColumn{}, TreeListColumn{}};
    m_layout.columns[0].width = 100;
    m_layout.columns[1].width = 200;
    const uint32_t images[] = {0x10003, 7};
    TreeListCellInfo cell;
    cell.text = u"file";
    cell.images = images;
    cell.imageCount = 2;
    cell.shellImages = 1;
    const auto leading = Lay(cell, 1, false);
    ASSERT_EQ(Kinds(leading), (std::vector<int32_t>{eDrawItem_Image, eDrawItem_Image, eDrawItem_Text}));
    // Leading images start at the cell's edge without a pad and are centred in the row: (20 - 16)
    // / 2 = 2. Each takes icon plus pad, 22, so the second starts at 122 and the text at 100 + 44
    // + 6 = 150.
    EXPECT_EQ(leading[0].rect, (plat::Rect{100, 2, 116, 18}));
    EXPECT_EQ(leading[0].image, 3) << "the low 16 bits";
    EXPECT_EQ(leading[0].useSystemImages, 1);
    EXPECT_EQ(leading[1].rect, (plat::Rect{122, 2, 138, 18}));
    EXPECT_EQ(leading[2].rect, (plat::Rect{150, 0, 294, 20}));

    cell.imagesAfterText = 1;
    const auto trailing = Lay(cell, 1, false);
    ASSERT_EQ(Kinds(trailing), (std::vector<int32_t>{eDrawItem_Text, eDrawItem_Image, eDrawItem_Image}));
    // (icon + pad) per image is kept free, the images side by side at its start.
    EXPECT_EQ(trailing[0].rect, (plat::Rect{106, 0, 250, 20}));
    EXPECT_EQ(trailing[1].rect, (plat::Rect{256, 2, 272, 18}));
    EXPECT_EQ(trailing[2].rect, (plat::Rect{272, 2, 288, 18}));
    // In a narrow cell the images take at most half of it.
    m_layout.columns[1].width = 40;
    const auto narrow = Lay(cell, 1, false);
    ASSERT_EQ(narrow.size(), 3u);
    // The cell spans 100 to 140 and the images want 44 pixels, but half the cell is 20, so they
    // start at 120 and the text ends at 114.
    EXPECT_EQ(narrow[1].rect.left, 120);
    EXPECT_EQ(narrow[0].rect, (plat::Rect{106, 0, 114, 20}));
}

// The rows of a log view: a leading image moves the text and its runs behind it.
TEST_F(CellLayoutTest, InRunModeImagesStandBeforeTheTextAndItsRuns) {
    const uint32_t image = 0x10004;
    TreeListTextRun run{0, 0, 2, 0x0000FF, 0x00FFFF};
    TreeListCellInfo cell;
    cell.text = u"ERR";
    cell.runs = &run;
    cell.runCount = 1;
    const auto without = Lay(cell, 0, true);
    ASSERT_EQ(Kinds(without), (std::vector<int32_t>{eDrawItem_TextRun, eDrawItem_TextRun}));
    EXPECT_EQ(without[1].rect, (plat::Rect{6, 0, 20, 20}));

    cell.images = &image;
    cell.imageCount = 1;
    const auto with = Lay(cell, 1, true);
    ASSERT_EQ(Kinds(with), (std::vector<int32_t>{eDrawItem_Image, eDrawItem_TextRun, eDrawItem_TextRun}));
    // In run mode the image stands a pad inside the cell, at 106, unlike the ordinary mode's 100.
    // The text's rectangle starts at the image's end, 122, and its offset of 6 puts the first
    // character, and so the run, at 128.
    EXPECT_EQ(with[0].rect, (plat::Rect{106, 2, 122, 18}));
    EXPECT_EQ(with[0].image, 4);
    EXPECT_EQ(with[1].rect, (plat::Rect{122, 0, 150, 20}));
    EXPECT_EQ(with[2].rect, (plat::Rect{128, 0, 142, 20})) << "the run follows the text";
}

TEST_F(CellLayoutTest, TextColoursComeFromTheThemeOrTheCell) {
    // The control's defaults: window text on the window background, not the other way round.
    ThemeColors& theme = Manager().GetThemeColors();
    const TreeListCellInfo defaults = TreeListCellInfo::Defaults(2, theme);
    EXPECT_EQ(defaults.textColor, theme[ThemeColors::windowText].GetColor());
    EXPECT_EQ(defaults.backColor, theme[ThemeColors::windowBack].GetColor());
    EXPECT_EQ(defaults.format, 2);
    EXPECT_EQ(defaults.kind, eCellKind_Text);
    EXPECT_EQ(defaults.span, 1);
    ASSERT_FALSE(Manager().IsDarkMode());
    // The red part stands in for brightness. This holds for a light theme, hence the check for
    // dark mode before it.
    EXPECT_LT(plat::GetRValue(defaults.textColor), plat::GetRValue(defaults.backColor)) << "dark on light";

    TreeListCellInfo cell = defaults;
    cell.text = u"x";
    cell.textColor = 0x0000AA;
    cell.backColor = 0xAA0000;
    const auto own = Lay(cell, 1, false, false);
    EXPECT_EQ(own[0].textColour, 0x0000AAu);
    EXPECT_EQ(own[0].backColour, 0xAA0000u);
    EXPECT_EQ(own[0].format, 2);
    // With theme colours on, the cell's own two colours are ignored in favour of the menu entries.
    const auto themed = Lay(cell, 1, false, true);
    EXPECT_EQ(themed[0].textColour, theme[ThemeColors::menuText].GetColor());
    EXPECT_EQ(themed[0].backColour, theme[ThemeColors::menuBack].GetColor());
    cell.selected = 1;
    EXPECT_EQ(Lay(cell, 1, false, true)[0].backColour, theme[ThemeColors::barBackShade].GetColor());
}

// The row's fill of the first column: a list with its own colours gives it with the cell, the
// theme gives it otherwise; a selected row always has the selection shade.
TEST_F(CellLayoutTest, TheRowFillFollowsTheFirstCellInOwnColours) {
    ThemeColors& theme = Manager().GetThemeColors();
    TreeListCellInfo cell = TreeListCellInfo::Defaults(0, theme);
    cell.text = u"x";
    cell.backColor = 0x303030;
    struct Case {
        bool themeColours;
        uint8_t selected;
        plat::ColorRef fill;
    };
    // The theme's row fill is windowBack, while the text items of the same mode use menuBack.
    // Selection is decided first and gives the same shade in both modes.
    const Case cases[] = {
        {false, 0, 0x303030},
        {true, 0, theme[ThemeColors::windowBack].GetColor()},
        {false, 1, theme[ThemeColors::barBackShade].GetColor()},
        {true, 1, theme[ThemeColors::barBackShade].GetColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.themeColours) + std::to_string(c.selected));
        cell.selected = c.selected;
        const auto items = Lay(cell, 0, false, c.themeColours);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].kind, eDrawItem_Fill);
        EXPECT_EQ(items[0].textColour, c.fill);
    }
}

TEST_F(CellLayoutTest, ATracedRowWritesItsItemsAtTheDebugLevel) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vuna-cell-trace-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // The messenger is shared by the whole process, so its level is saved here and put back at the
    // end.
    const Orvik::eMessageLevel level = log.getLevel();
    log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), false);
    TreeListCellInfo cell;
    cell.kind = eCellKind_CheckBox;
    cell.traceLayout = 1;
    log.setLevel(Orvik::eLevelWarning);
    Lay(cell, 4, false);
    log.setLevel(Orvik::eLevelDebug);
    Lay(cell, 3, false);  // not the last column
    cell.kind = eCellKind_Color;
    cell.color = 0x0080FF;
    Lay(cell, 4, false);
    // Closed before the file is read, so that what was written is in it.
    log.closeDumpFile();
    log.setLevel(level);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    const std::string written = text.str();
    EXPECT_EQ(written.find("Item: 6"), std::string::npos) << written;
    EXPECT_NE(written.find("Line "), std::string::npos) << written;
    // Column 4 spans 280 to 360. Colours hold red in the lowest byte, so 0x0080FF is written as
    // 255, 128, 0.
    EXPECT_NE(written.find("Item: 8 280 0 360 20 (80 x 20) (fg = RGB(255,128,0), bg = RGB(255,255,255))"),
              std::string::npos)
        << written;
}

}  // namespace
}  // namespace vuna::test
