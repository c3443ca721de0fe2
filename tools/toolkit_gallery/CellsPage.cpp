/*
 * Paints a gallery page with the same sample rows twice, in the light scheme on the left and in
 * the dark one on the right. The constructor prepares two layouts, a four-column tree and a
 * one-column log, which the later painting shares. Paint draws each side through PaintSide, which
 * switches the scheme, writes the labels and stacks the rows; PaintRow lays out the cells of a row
 * as draw items, paints them into a bitmap and copies it to the page. The scheme belongs to the
 * global appearance manager, so Paint puts the earlier one back at the end.
 */
#include "CellsPage.h"

#include <algorithm>
#include <vector>

#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/LogFont.h"
#include "platform/core/MulDiv.h"
#include "platform/core/SysColor.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CellPainting.h"
#include "toolkit/IconTable.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

// Widths before scaling, 560 in total. They feed both the tree's columns and SideWidth, so a
// change here also moves the log column and the page size.
constexpr int32_t kTreeColumns[] = {220, 130, 60, 150};
constexpr int32_t kRight = 2;
constexpr int32_t kCentre = 1;

// The manager paints in one scheme at a time; the page asks for each in turn.
void UseScheme(bool dark) {
    // The mode is set first, so that the colours are then reset for the new scheme and not for the
    // old one.
    Appearance().SetDarkMode(dark);
    Appearance().ResetThemeColorsForTest(plat::GetSysColor);
}

uint32_t Image(size_t row) {
    // A negative index, for an icon without an image, becomes 0; cast directly, -1 would turn into
    // 4294967295. The row is not checked against the icon table.
    return uint32_t(std::max(Appearance().GetImageIndex(GetIconTable()[row].iconId), 0));
}

// One sample row of the tree, with the states of its four cells: name, value, check box and last
// cell.
struct TreeRow {
    const char16_t* name;
    int32_t indent;
    uint8_t hasChildren;
    uint8_t expanded;
    uint8_t showMarker;
    uint8_t selected;
    // Number of images, at most 2, since PaintRow prepares only two ids.
    size_t images;
    const char16_t* value;
    int32_t valueFormat;
    // Moves the images from before the name to after the value.
    bool trailingImages;
    uint8_t checked;
    uint8_t checkDisabled;
    int32_t lastKind;
    plat::ColorRef color;
};

// clang-format off
const TreeRow kTreeRows[] = {
    {u"Settings",  0, 1, 1, 0, 0, 1, u"1.024",                                  kRight,  false, 1, 0, eCellKind_Color, plat::RGB(255, 0, 0)},
    {u"Appearance", 1, 1, 0, 0, 0, 1, u"centred",                               kCentre, false, 0, 0, eCellKind_Color, plat::RGB(0, 160, 0)},
    {u"Files",     1, 1, 1, 0, 1, 1, u"selected row",                           0,       false, 2, 0, eCellKind_Color, plat::RGB(40, 90, 220)},
    {u"Dark mode", 2, 0, 0, 1, 0, 0, u"a value far too long for its column",    0,       false, 1, 1, eCellKind_Color, plat::RGB(255, 200, 0)},
    {u"Font",      2, 0, 0, 1, 1, 2, u"two after",                              0,       true,  0, 1, eCellKind_Empty, 0},
};
// clang-format on

struct LogRow {
    const char16_t* text;
    // In the samples a run gives a flag, start, length, text colour and background. PaintRow
    // passes a pointer into this vector, which lives as long as the program.
    std::vector<TreeListTextRun> runs;
};

// Starts and lengths count characters in the text: the timestamp and its space take 24, so "INFO"
// is 24, 4 and "disk full" after "ERROR " is 30, 9. Changing a text means counting its runs again.
const LogRow kLogRows[] = {
    {u"2026-12-31 14:00:01.250 INFO  service started", {{0, 24, 4, 0x000000, plat::RGB(150, 230, 150)}}},
    {u"2026-12-31 14:00:02.004 ERROR disk full on /var/log",
     {{1, 0, 0, plat::RGB(255, 255, 255), plat::RGB(190, 30, 30)},
      {0, 30, 9, 0x000000, plat::RGB(255, 230, 0)}}},
    {u"2026-12-31 14:00:02.731 DEBUG found it here",
     {{0, 30, 5, 0x000000, plat::RGB(255, 170, 60)}, {0, 39, 4, 0x000000, plat::RGB(255, 170, 60)}}},
};

// Measures with the font now selected in the context, so the font must be chosen first. Taking
// twenty characters keeps rounding small: 181 pixels give 9.
int32_t MeasureCharWidth(plat::DeviceContext& dc) {
    plat::Size size;
    dc.GetTextExtentPoint32(u"12345678901234567890", &size);
    return size.cx / 20;
}

// Run mode puts characters at whole multiples of the average width, as on a screen whose fonts
// advance by whole pixels. This face advances 0.602 em, so a height of a multiple of 5 pixels
// keeps the runs within a pixel of their characters across a line.
plat::HFont MakeLogFont() {
    plat::LogFont log;
    // A negative height asks for the size of the em, not of the cell. At 96 dpi, 15 / 5 * 5 gives
    // 15 pixels; at 144 dpi, 23 is cut down to 20. The lower bound of 1 avoids a height of 0,
    // which would mean a default size.
    log.height = -5 * std::max(1, plat::MulDiv(15, Appearance().GetScreenDpi().horizontal, 96) / 5);
    log.faceName = u"DejaVu Sans Mono";
    return plat::CreateFontIndirect(log);
}

}  // namespace

CellsPage::CellsPage() : m_logFont(MakeLogFont()) {
    for (const int32_t width : kTreeColumns) {
        TreeListColumn column;
        column.width = Scaled(width);
        m_tree.columns.push_back(column);
    }
    m_tree.columns[1].format = kRight;
    TreeListColumn line;
    // The log has a single column as wide as the four tree columns together, so both tables end at
    // the same edge.
    line.width = SideWidth();
    line.rememberText = 1;
    m_log.columns.push_back(line);
    for (TreeListLayout* layout : {&m_tree, &m_log}) {
        layout->cellInset = Scaled(6);
        layout->lineHeight = RowHeight();
        layout->visibleWidth = SideWidth();
        // Needs the finished column list, so it comes after both layouts have their columns.
        layout->columnsWidth = TreeListColumnsWidth(*layout, int32_t(layout->columns.size()));
    }
}

// The page owns the font. PaintRow releases its buffer before it returns, so no row is still
// drawing with the font here.
CellsPage::~CellsPage() { plat::DeleteObject(m_logFont); }

// Adds up the scaled widths one by one, as the columns were scaled, so that rounding cannot make
// the side differ from its columns.
int32_t CellsPage::SideWidth() const {
    int32_t width = 0;
    for (const int32_t w : kTreeColumns) width += Scaled(w);
    return width;
}

int32_t CellsPage::RowHeight() const { return Appearance().GetRowHeight(); }

// Must match the vertical steps of PaintSide: a margin, three label lines, all sample rows, the
// gap of 8 and a margin. The width is two sides, each with a margin left and right.
plat::Size CellsPage::GetPageSize() const {
    const int32_t margin = Scaled(10);
    const int32_t line = Appearance().GetMetrics().lineHeight + Scaled(6);
    const int32_t rows = int32_t(std::size(kTreeRows) + std::size(kLogRows));
    return {2 * (SideWidth() + 2 * margin), margin + 3 * line + rows * RowHeight() + Scaled(8) + margin};
}

plat::ColorRef CellsPage::GetBackground() const { return 0xFFFFFF; }

void CellsPage::Paint(plat::DeviceContext& dc) {
    // Remembered because both sides change the manager's scheme, which the rest of the program
    // also uses.
    const bool dark = Appearance().IsDarkMode();
    PaintSide(dc, 0, false);
    PaintSide(dc, SideWidth() + 2 * Scaled(10), true);
    UseScheme(dark);
}

void CellsPage::PaintSide(plat::DeviceContext& dc, int32_t left, bool dark) {
    // The scheme has to be switched before any colour is read below.
    UseScheme(dark);
    ThemeColors& colors = Appearance().GetThemeColors();
    const int32_t margin = Scaled(10);
    const plat::Size page = GetPageSize();
    dc.FillSolidRect({left, 0, left + SideWidth() + 2 * margin, page.cy},
                     colors[ThemeColors::panelBack].GetColor());
    const plat::ColorRef text = colors[ThemeColors::windowText].GetColor();
    const int32_t line = Appearance().GetMetrics().lineHeight + Scaled(6);
    int32_t y = margin;
    DrawLabel(dc, left + margin, y, dark ? u"Dark scheme" : u"Light scheme", text, true);
    y += line;
    DrawLabel(dc, left + margin, y,
              u"Tree: expanders, markers, images, check boxes 0/1/2 and disabled, swatches", text);
    y += line;
    // PaintRow returns the top of the next row, so y carries the position down the page.
    for (size_t row = 0; row < std::size(kTreeRows); ++row) y = PaintRow(dc, left + margin, y, row, false);
    y += Scaled(8);
    DrawLabel(dc, left + margin, y, u"Log view: character cells, colour runs, a base run, trailing fill",
              text);
    y += line;
    for (size_t row = 0; row < std::size(kLogRows); ++row) y = PaintRow(dc, left + margin, y, row, true);
}

int32_t CellsPage::PaintRow(plat::DeviceContext& dc, int32_t left, int32_t top, size_t row, bool logView) {
    TreeListLayout& layout = logView ? m_log : m_tree;
    PaintBuffer buffer;
    InitPaintBuffer(buffer, GetHwnd(), SideWidth(), RowHeight());
    ReassignPaintBuffer(buffer, int64_t(row));
    // Without a bitmap the row is left blank, but its height is still counted, so the rows below
    // keep their places.
    if (!EnsurePaintBufferBitmap(buffer) || !buffer.memoryDC || !buffer.bitmap) return top + RowHeight();
    plat::DeviceContext& rowDc = *buffer.memoryDC;
    // The font is selected before the character width is measured, since the log layout places its
    // characters by that width.
    rowDc.SelectObject(logView ? m_logFont : *Appearance().GetDefaultFont());
    layout.averageCharWidth = MeasureCharWidth(rowDc);

    std::vector<CellDrawItem> items;
    ItemPaintContext context;
    plat::HImageList* images = Appearance().GetImageList();
    // The context keeps pointers to the item list and the layout, so both must stay alive until
    // the items are painted. Coordinates start at 0, 0 because the row has its own bitmap.
    InitItemPaintContext(context, &items, &layout, logView, !logView, SideWidth(), images,
                         Appearance().GetIconSize(), {0, 0, SideWidth(), RowHeight()});
    ThemeColors& colors = Appearance().GetThemeColors();
    if (logView) {
        const LogRow& log = kLogRows[row];
        TreeListCellInfo cell = TreeListCellInfo::Defaults(0, colors);
        cell.text = log.text;
        cell.runs = log.runs.data();
        cell.runCount = int32_t(log.runs.size());
        LayoutCellDrawItems(cell, context);
    } else {
        const TreeRow& tree = kTreeRows[row];
        // The second image is taken 7 entries further on. With five sample rows the icon table
        // must have at least 12 entries.
        const uint32_t imageIds[] = {Image(row), Image(row + 7)};
        TreeListCellInfo name = TreeListCellInfo::Defaults(0, colors);
        name.text = tree.name;
        name.indent = tree.indent;
        name.hasChildren = tree.hasChildren;
        name.expanded = tree.expanded;
        name.showMarker = tree.showMarker;
        name.selected = tree.selected;
        name.images = imageIds;
        name.imageCount = tree.trailingImages ? 0 : int32_t(tree.images);
        // The column must be set before each layout call, as it tells where the cell goes. The
        // calls add to the same item list.
        context.column = 0;
        LayoutCellDrawItems(name, context);
        TreeListCellInfo value = TreeListCellInfo::Defaults(tree.valueFormat, colors);
        value.text = tree.value;
        value.selected = tree.selected;
        if (tree.trailingImages) {
            value.images = imageIds;
            value.imageCount = int32_t(tree.images);
            value.imagesAfterText = 1;
        }
        context.column = 1;
        LayoutCellDrawItems(value, context);
        TreeListCellInfo check = TreeListCellInfo::Defaults(0, colors);
        check.kind = eCellKind_CheckBox;
        check.checked = tree.checked;
        check.checkDisabled = tree.checkDisabled;
        context.column = 2;
        LayoutCellDrawItems(check, context);
        TreeListCellInfo last = TreeListCellInfo::Defaults(0, colors);
        last.kind = tree.lastKind;
        last.color = tree.color;
        context.column = 3;
        LayoutCellDrawItems(last, context);
    }
    // The collected cells are painted in one go, and the finished row is then copied to the page
    // before its buffer is released.
    PaintDrawItems(rowDc, context, buffer, layout.columns);
    dc.BitBlt(left, top, SideWidth(), RowHeight(), buffer.memoryDC, 0, 0, plat::SRCCOPY);
    ReleasePaintBuffer(buffer);
    return top + RowHeight();
}

}  // namespace vuna::gallery
