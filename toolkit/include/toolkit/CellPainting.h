#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"
#include "toolkit/TreeListLayout.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

class ThemeColors;
struct PaintBuffer;

enum TreeListCellKind : int32_t {
    eCellKind_Text = 1,
    eCellKind_CheckBox = 2,
    // Its background only.
    eCellKind_Empty = 3,
    eCellKind_Color = 4,
};

// A coloured range of a text cell. The first run with `marked` set colours the whole text.
struct TreeListTextRun {
    uint8_t marked = 0;
    int32_t start = 0;
    int32_t length = 0;
    plat::ColorRef textColor = 0;
    plat::ColorRef backColor = 0;
};

// What a list class says about one cell. Its pointers are borrowed for the layout call only.
struct TreeListCellInfo {
    // Null counts as the empty text.
    const char16_t* text = u"";
    // Shown by a colour cell.
    plat::ColorRef color = 0;
    int32_t imageCount = 0;
    // imageCount entries; the low 16 bits are an image index.
    const uint32_t* images = nullptr;
    int32_t kind = eCellKind_Text;
    // 0 unchecked, 1 checked, 2 the third state.
    uint8_t checked = 0;
    // DrawText alignment: 0 left, 1 centre, 2 right; negative means none.
    int32_t format = 0;
    // Tree depth of the line (first column only).
    int32_t indent = 0;
    // Columns covered from this one on; 0 or less covers one.
    int32_t span = 1;
    int32_t runCount = 0;
    const TreeListTextRun* runs = nullptr;
    // The images are indices of the shell's system image list.
    uint8_t shellImages = 0;
    uint8_t hasChildren = 0;
    uint8_t imagesAfterText = 0;
    uint8_t showExpander = 0;
    // Without an expander, an empty square of its size keeps leaf text aligned with its siblings.
    uint8_t showMarker = 0;
    uint8_t expanded = 0;
    uint8_t checkDisabled = 0;
    uint8_t selected = 0;
    // Write the row's draw items to the debug log after the last column.
    uint8_t traceLayout = 0;
    plat::ColorRef textColor = 0;
    plat::ColorRef backColor = 0xFFFFFF;

    // The record the control hands a list class for painting: the column's format and the theme's
    // window text on the window background.
    static TreeListCellInfo Defaults(int32_t columnFormat, const ThemeColors& colors);
    // The record the hit tests hand a list class: the column's format, black on white.
    static TreeListCellInfo HitTestDefaults(int32_t columnFormat);
};

enum DrawItemKind : int32_t {
    eDrawItem_Placeholder = 1,
    eDrawItem_TextRun = 2,
    eDrawItem_Text = 3,
    eDrawItem_Image = 4,
    eDrawItem_Expander = 5,
    eDrawItem_CheckBox = 6,
    eDrawItem_Fill = 7,
    eDrawItem_ColourSwatch = 8,
};

// One thing to paint in a row, in row-buffer (column) coordinates.
struct CellDrawItem {
    int32_t kind = eDrawItem_Placeholder;
    // Characters of text to draw; -1 up to its end.
    int32_t length = -1;
    plat::Rect rect;
    int16_t column = 0;
    int16_t image = -1;
    // Text alignment or DrawText format; negative means 0.
    int32_t format = 0;
    // x of a text run's text inside rect.
    int32_t textOffset = 0;
    uint8_t useSystemImages = 0;
    uint8_t checkState = 0;
    uint8_t disabled = 0;
    uint8_t expanded = 0;
    std::u16string text;
    // CLR_INVALID for none.
    plat::ColorRef textColour = plat::CLR_INVALID;
    plat::ColorRef backColour = plat::CLR_INVALID;
};

// The control keeps the draw items of the row it paints under this name.
using RowPaintItem = CellDrawItem;

// The state of one row paint.
struct ItemPaintContext {
    std::vector<CellDrawItem>* items = nullptr;
    const TreeListLayout* layout = nullptr;
    // The visible part of the row: left = horizontal scroll offset, width of the buffer.
    plat::Rect rowRect;
    int16_t column = 0;
    // Fixed character cells with colour runs (the log view's lines).
    bool runMode = false;
    // Text in the theme's colours rather than the cell's.
    bool themeColours = true;
    bool trace = false;
    // Right edge and background of the right-most item offered so far, added or not.
    int32_t rightmostEdge = 0;
    plat::ColorRef rightmostBackColour = 0;
    plat::Size iconSize;
    int32_t visibleWidth = 0;
    plat::HImageList* imageList = nullptr;
    // Loaded by the control on first need.
    plat::HImageList* systemImageList = nullptr;
    // With the row's font selected: measures the text of the last column, whose right edge
    // would otherwise come from the character-width estimate alone.
    const plat::DeviceContext* measure = nullptr;

    // Appends the item when it meets rowRect; returns whether it did.
    bool AddDrawItem(const CellDrawItem& item);
};

ItemPaintContext& InitItemPaintContext(ItemPaintContext& context, std::vector<CellDrawItem>* items,
                                       const TreeListLayout* layout, bool runMode, bool themeColours,
                                       int32_t visibleWidth, plat::HImageList* imageList, plat::Size iconSize,
                                       const plat::Rect& rowRect);
// Appends the draw items of the cell in the context's column.
void LayoutCellDrawItems(const TreeListCellInfo& cell, ItemPaintContext& context);
// Paints every item of the row in order, using and updating what the buffer remembers; the
// buffer's dirty rectangle is empty afterwards.
void PaintDrawItems(plat::DeviceContext& dc, const ItemPaintContext& context, PaintBuffer& buffer,
                    const std::vector<TreeListColumn>& columns);
// The box with a plus (collapsed) or minus sign; from 13 pixels on with a shadow.
void DrawExpanderBox(plat::DeviceContext& dc, const plat::Rect& rect, bool expanded);

}  // namespace vuna
