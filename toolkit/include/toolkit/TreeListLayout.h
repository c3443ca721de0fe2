#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Rect.h"

namespace vuna {

struct TreeListLayout;

// One column of a tree-list, in display order.
struct TreeListColumn {
    // Added with the width INT_MAX: shares out what the fixed columns leave.
    uint8_t stretch = 0;
    int32_t width = 0;
    std::u16string title;
    // Kept for the list class: the value of the add-column call, then two zeros.
    int32_t value = -1;
    int32_t value2 = 0;
    int32_t value3 = 0;
    // DrawText alignment of the header and the cells: 0 left, 1 centre, 2 right.
    int32_t format = 0;
    int32_t id = -1;
    // Lets the row buffers remember the text painted in this column, so that a repaint draws only
    // what changed.
    uint8_t rememberText = 0;
};

// A horizontal band of the line area with its own top line and vertical scroll bar.
struct TreeListPane {
    plat::Rect rect;
    plat::Rect clipRect;
    plat::Rect scrollStrip;
    plat::Rect trackRect;
    plat::Rect thumbRect;
    plat::Rect upButtonRect;
    plat::Rect downButtonRect;
    plat::Rect splitBoxRect;
    int32_t thumbTravel = 0;
    int32_t index = 0;
    int64_t topLine = 0;
    int32_t visibleLines = 0;
    int32_t visibleLinesPartial = 0;
    bool thumbProportional = false;
    // Per marker kind, ascending offsets along thumbTravel; 32 bits, so that tall bars place marks right.
    std::vector<std::vector<int32_t>> markerPositions;
    int32_t markerHeight = -1;
    int64_t markerLineCount = -1;
    bool atEnd = false;
    bool followEnd = false;
    TreeListLayout* layout = nullptr;
};

// The geometry of a tree-list window; rectangles in client coordinates.
struct TreeListLayout {
    plat::Size systemIconSize;
    plat::Size themeIconSize;
    // Extent of "12345678901234567890" in the row font / 20; -1 until measured.
    int32_t averageCharWidth = -1;
    // Every character of the row font takes exactly averageCharWidth pixels, so that character
    // k of a text starts at k times that width; measured with it.
    bool exactCharCells = false;
    int32_t columnsWidthSum = 0;
    int32_t columnsWidth = 0;
    plat::Rect innerRect;
    plat::Rect clientRect;
    plat::Rect hScrollRect;
    plat::Rect headerRect;
    plat::Rect vScrollRect;
    bool headerVisible = true;
    bool splitEnabled = false;
    bool vScrollVisible = false;
    bool hScrollVisible = false;
    plat::Rect hThumbRect;
    plat::Rect hTrackRect;
    plat::Rect hScrollStrip;
    plat::Rect listRect;
    plat::Rect columnsRect;
    int64_t lineCount = 0;
    // Horizontal inset of cell text and the unit of tree indentation (6 px at 96 DPI).
    int32_t cellInset = 6;
    int32_t visibleWidth = 0;
    int32_t lineHeight = 32;
    int32_t textOffset = 0;
    int32_t fontHeight = 32;
    int32_t headerHeight = 36;
    int32_t hScrollPos = 0;
    int32_t lineSpacing = 3;
    int32_t borderWidth = 0;
    bool hScrollDirty = true;
    bool hasBorder = false;
    int32_t activePane = 0;
    std::vector<TreeListPane> panes;
    std::vector<TreeListColumn> columns;
    int32_t sortColumn = 0;
    int32_t scrollBarSize = 16;
    int32_t scrollBarScale = 10;
    int32_t splitBoxHeight = 0;
};

// The defaults of a new control: no panes, no columns, the metrics of a 32-pixel row, and the
// cell inset (6) and scroll-bar size (16) at the appearance manager's horizontal screen DPI. The
// split box keeps no height: splitting is switched on only later, when the window is made.
TreeListLayout& InitTreeListLayout(TreeListLayout& layout);
void DestroyTreeListLayout(TreeListLayout& layout);

// The left edge of column index in column coordinates: the sum of the widths before it (of all
// columns for an index at or past the end).
int32_t TreeListColumnsWidth(const TreeListLayout& layout, int32_t index);
// Columns first .. first + count - 1, one row high; scrolled moves it left by hScrollPos.
plat::Rect TreeListColumnSpanRect(const TreeListLayout& layout, int32_t first, int32_t count, bool scrolled);
bool TreeListHasStretchColumn(const TreeListLayout& layout);
// The thickness of a scroll bar: scrollBarSize x scrollBarScale / 10.
int32_t TreeListScrollBarThickness(const TreeListLayout& layout);
// columnsWidth becomes the width the columns may use (innerRect less a shown vertical bar); the
// stretch columns share out what the fixed ones leave, the remainder of the division unused. The
// share is negative when the fixed columns are wider than that.
void TreeListFitColumns(TreeListLayout& layout);
// Clamps the pane's top line and lays out its vertical scroll bar right of its rectangle. With no
// more lines than fit, the thumb fills the track and the travel and proportional flag keep their
// values; a thumb that would be shorter than a button is one button long.
void TreeListLayoutPaneScrollBar(TreeListPane& pane);
// The pane whose scroll bar lies under the client point: the active pane on the horizontal bar,
// else the first pane whose vertical strip holds the point; -1 on no scroll bar.
int32_t TreeListPaneFromPoint(const TreeListLayout& layout, plat::Point point);

}  // namespace vuna
