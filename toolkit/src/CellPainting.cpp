/*
 * Turns the cells of one tree-list row into a flat list of draw items and then paints that list
 * onto a device context. InitItemPaintContext resets the row's context, LayoutCellDrawItems runs
 * once per column and appends items, and PaintDrawItems draws them in list order, so later items
 * cover earlier ones. Columns must go from left to right: column 0 may add the row background
 * first, and in run mode the last column closes the row with a fill. The context tracks the
 * rightmost edge reached, while the PaintBuffer remembers between paints which text and trailing
 * fill the bitmap holds.
 */
#include "toolkit/CellPainting.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "orvik/DebugMessenger.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/MulDiv.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/ThemeColors.h"

namespace vuna {

namespace {

constexpr int32_t kAlignRight = 2;
constexpr int32_t kSwatchWidth = 50;

// Check-box pictures by state, enabled and disabled.
constexpr uint32_t kCheckedIcon = 10058;
constexpr uint32_t kThirdStateIcon = 10347;
constexpr uint32_t kUncheckedIcon = 10060;
constexpr uint32_t kDisabledSetIcon = 10059;
constexpr uint32_t kDisabledClearIcon = 10061;

plat::ColorRef Theme(size_t entry) {
    return AppearanceManager::GetInstance().GetThemeColors()[entry].GetColor();
}

// x of a character cell; huge texts stop at the coordinate range instead of wrapping round.
int32_t CharX(int64_t chars, int32_t cw, int32_t x0, int32_t pad) {
    const int64_t x = chars * cw + x0 + pad;
    return int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

std::u16string_view TextOf(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Joins the rectangles of the columns the cell spans. A span below 1 counts as 1, and a span past
// the last column is cut: column 1 with span 3 in a list of three columns covers columns 1 and 2.
plat::Rect CellRect(const ItemPaintContext& context, int32_t span) {
    const TreeListLayout& layout = *context.layout;
    const int32_t first = context.column;
    const int32_t last = std::min<int32_t>(first + std::max(span, 1), int32_t(layout.columns.size()));
    plat::Rect rect{TreeListColumnsWidth(layout, first), 0, TreeListColumnsWidth(layout, first + 1),
                    layout.lineHeight};
    for (int32_t c = first + 1; c < last; ++c) {
        rect = plat::Rect::Union(rect, {TreeListColumnsWidth(layout, c), 0,
                                        TreeListColumnsWidth(layout, c + 1), layout.lineHeight});
    }
    return rect;
}

CellDrawItem MakeItem(const ItemPaintContext& context, int32_t kind, const plat::Rect& rect) {
    CellDrawItem item;
    item.kind = kind;
    item.rect = rect;
    item.column = context.column;
    return item;
}

// Where the characters of a row's text start, from the text's own origin: k whole cells with a
// fixed-cell font, else the extent of the text before character k in the row's font (kerning
// included, as the whole text is drawn).
class CharPositions {
public:
    CharPositions(std::u16string_view text, int32_t cw, const plat::DeviceContext* measure)
        : m_text(text), m_cw(cw), m_measure(measure) {}

    bool Measured() const { return m_measure != nullptr; }

    // Without a measuring context the answer is k * m_cw, so character 5 of 8-pixel cells starts
    // at 40. With one, the prefix is measured once and kept, because the layout asks for the same
    // few positions again; a failed measurement falls back to the cell estimate.
    int64_t At(int64_t k) {
        k = std::clamp<int64_t>(k, 0, int64_t(m_text.size()));
        if (!m_measure || k == 0) return k * m_cw;
        for (const auto& [index, x] : m_known) {
            if (index == k) return x;
        }
        plat::Size extent;
        const int64_t x =
            m_measure->GetTextExtentPoint32(m_text.substr(0, size_t(k)), &extent) ? extent.cx : k * m_cw;
        m_known.emplace_back(k, x);
        return x;
    }

private:
    std::u16string_view m_text;
    int32_t m_cw;
    const plat::DeviceContext* m_measure;
    // Pairs of character index and x, searched from the front; a row asks for few enough positions
    // that no ordering is kept.
    std::vector<std::pair<int64_t, int64_t>> m_known;
};

int32_t ClampX(int64_t x) { return int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)); }

// Lays out a run-mode cell as one item for the whole visible text, followed by one item for each
// other run that shows, which is painted over it. The cell rectangle is taken by value because
// images and the last column move its edges.
void LayoutRunText(const TreeListCellInfo& cell, ItemPaintContext& context, plat::Rect cellRect,
                   bool lastColumn) {
    const TreeListLayout& layout = *context.layout;
    const int32_t pad = layout.cellInset;
    const int32_t cw = layout.averageCharWidth;
    const int32_t height = layout.lineHeight;
    // Images stand before the text, which starts behind them.
    const int32_t imageCount = cell.images && context.iconSize.cx > 0 ? std::max(cell.imageCount, 0) : 0;
    for (int32_t i = 0; i < imageCount; ++i) {
        // Each box starts one inset after the previous one. With left 0, an inset of 2 and
        // 16-pixel icons the boxes cover 2 to 18 and 20 to 36, and the text origin x0 is then 36
        // before indenting.
        const plat::Rect box = plat::Rect::FromSize(cellRect.left + pad, (height - context.iconSize.cy) / 2,
                                                    context.iconSize.cx, context.iconSize.cy);
        CellDrawItem item = MakeItem(context, eDrawItem_Image, box);
        item.image = int16_t(cell.images[i] & 0xFFFF);
        context.AddDrawItem(item);
        cellRect.left = box.right;
    }
    const std::u16string_view text = TextOf(cell.text);
    const int32_t n = int32_t(std::min<size_t>(text.size(), INT32_MAX));
    // One indent level is three insets wide, so level 2 with an inset of 2 moves the text by 12
    // pixels; a negative indent counts as none.
    const int32_t x0 = cellRect.left + (cell.indent > 0 ? cell.indent * 3 * pad : 0);
    const int64_t textX = int64_t(x0) + pad;
    const TreeListTextRun* base = nullptr;
    const int32_t runCount = cell.runs ? std::max(cell.runCount, 0) : 0;
    // The first marked run becomes the base: it lends its colours to the whole text and its start
    // and length are not used. Further marked runs are drawn like ordinary ones.
    for (int32_t i = 0; i < runCount; ++i) {
        if (cell.runs[i].marked) {
            base = &cell.runs[i];
            break;
        }
    }
    // A proportional face places characters and runs by measuring; whole-pixel cells by index.
    CharPositions at(text, cw, layout.exactCharCells ? nullptr : context.measure);
    const bool right = cell.format == kAlignRight;

    // Only the characters that can show are laid out: a row of a very long line costs what a
    // screen of it costs.
    const int64_t visibleLeft = context.rowRect.left;
    const int64_t visibleRight = context.rowRect.right;
    int64_t first = 0;
    int64_t last = n;
    // Right-aligned text is laid out whole, since its characters are placed from the right edge.
    // The test on cw also guards the divisions below.
    if (!right && cw > 0 && n > 0) {
        // In the measured case first stays 0 and only the end is cut. With 400 pixels of room and
        // cw 8 the first guess is 50 + 16 = 66 characters; if those end before the right edge, the
        // count doubles to 132, and so on up to n.
        if (!at.Measured()) {
            // With textX 2, cw 8 and a view from 100 to 180, first is 98 / 8 = 12 and last is 185
            // / 8 + 1 = 24. Character 12 covers 98 to 106, so a character cut by the left edge is
            // still included.
            first = std::clamp<int64_t>((visibleLeft - textX) / cw, 0, n);
            last = std::clamp<int64_t>((visibleRight - textX + cw - 1) / cw + 1, first, n);
        } else {
            // Measured from the start: grow a bound past the right edge of the view.
            last = std::clamp<int64_t>((visibleRight - textX) / cw + 16, 1, n);
            while (last < n && textX + at.At(last) < visibleRight) last = std::min<int64_t>(n, 2 * last);
        }
    }

    // In the last column the cell ends with its text and not at the column's edge. Ten characters
    // of 8 pixels with x0 0 and an inset of 2 end at 82.
    if (lastColumn) {
        cellRect.right = CharX(n, cw, x0, pad);
        // The estimate holds for whole-pixel fixed cells only; a text that ends in view is
        // measured, so that no font loses its last characters to the item's clip.
        plat::Size extent;
        if (at.Measured() && last == n && n > 0) {
            cellRect.right = std::max(cellRect.right, ClampX(textX + at.At(n)));
        } else if (!at.Measured() && context.measure && n > 0 && cellRect.right < visibleRight &&
                   context.measure->GetTextExtentPoint32(text, &extent)) {
            cellRect.right = std::max(cellRect.right, CharX(1, extent.cx, x0, pad));
        }
    }

    // The rectangle runs from x0, in front of the inset, to the cell's right edge even if only
    // part of the text is kept, so the background covers the whole cell.
    CellDrawItem whole = MakeItem(context, eDrawItem_TextRun, {x0, 0, cellRect.right, height});
    whole.length = int32_t(last - first);
    whole.format = cell.format;
    // Moves the drawing position to the first kept character. With an inset of 2, cw 8 and first
    // 12 the text starts 98 pixels right of x0, where it would stand if nothing had been cut.
    whole.textOffset = ClampX(pad + at.At(first));
    whole.text = text.substr(size_t(first), size_t(last - first));
    whole.textColour = base ? base->textColor : cell.textColor;
    whole.backColour = base ? base->backColor : cell.backColor;
    context.AddDrawItem(whole);

    for (int32_t i = 0; i < runCount; ++i) {
        const TreeListTextRun& run = cell.runs[i];
        // Compared by address, so just the base run itself is left out and a second run with equal
        // contents is still drawn.
        if (&run == base) continue;
        // Whatever a list hands in, a run covers only characters of the text.
        const int64_t start = std::clamp<int64_t>(run.start, 0, n);
        // The sum is taken in 64 bits so that a huge length cannot overflow. A run with start -2
        // and length 5 covers characters 0 to 2.
        const int64_t end = std::clamp<int64_t>(int64_t(run.start) + run.length, 0, n);
        // Runs wholly outside the characters that can show leave the row as it is.
        if (end <= start || end <= first || start >= last) continue;
        const int64_t from = std::max(start, first);
        const int64_t to = std::min(end, last);
        // The rectangle starts at the run's true start, even when that is scrolled out of view;
        // textOffset then skips to the first kept character. PaintTextRun adds the two again to
        // find the drawing position.
        const int64_t left = textX + at.At(start);
        CellDrawItem item =
            MakeItem(context, eDrawItem_TextRun, {ClampX(left), 0, ClampX(textX + at.At(to)), height});
        // A run whose end was cut off still reaches at least to the estimated place of its last
        // character, so its background does not stop at the cut.
        if (end > to) item.rect.right = std::max(item.rect.right, ClampX(CharX(end, cw, x0, pad)));
        item.length = int32_t(to - from);
        item.textOffset = ClampX(at.At(from) - at.At(start));
        item.text = text.substr(size_t(from), size_t(to - from));
        item.textColour = run.textColor;
        item.backColour = run.backColor;
        context.AddDrawItem(item);
    }
    // Replaces the edge and colour gathered by AddDrawItem, so that the closing fill of the row
    // starts where the whole text ends and continues the base run's background.
    if (base) {
        context.rightmostEdge = whole.rect.right;
        context.rightmostBackColour = base->backColor;
    }
}

// Lays out a cell outside run mode from left to right: indent, expander or marker in column 0,
// leading images, text, then trailing images. Here x is the running left edge, and each part moves
// it past itself.
void LayoutText(const TreeListCellInfo& cell, ItemPaintContext& context, const plat::Rect& cellRect) {
    const TreeListLayout& layout = *context.layout;
    const int32_t pad = layout.cellInset;
    const int32_t height = layout.lineHeight;
    int32_t x = cellRect.left;
    if (context.column == 0) {
        x += pad + (cell.indent > 0 ? cell.indent * 3 * pad : 0);
        const plat::Rect box = AppearanceManager::GetInstance().GetMetrics().expanderRect;
        const int32_t top = (height - box.Height()) / 2;
        const plat::Rect square = plat::Rect::FromSize(x, top, box.Width(), box.Height());
        // An expander wins over a marker. Both use the same square, so texts of rows with either
        // line up; a row with neither reserves no room, and its text starts directly after the
        // indent.
        if (cell.hasChildren || cell.showExpander) {
            CellDrawItem expander = MakeItem(context, eDrawItem_Expander, square);
            expander.expanded = cell.expanded;
            context.AddDrawItem(expander);
            x += box.Width() + pad;
        } else if (cell.showMarker) {
            CellDrawItem marker = MakeItem(context, eDrawItem_Fill, square);
            marker.textColour =
                Theme(cell.selected ? ThemeColors::menuSelectedBack : ThemeColors::windowBack);
            context.AddDrawItem(marker);
            x += box.Width() + pad;
        }
    }
    const int32_t imageCount = cell.images ? std::max(cell.imageCount, 0) : 0;
    const plat::Size icon = context.iconSize;
    const int32_t iconTop = (height - icon.cy) / 2;
    // Only the choice of image list is recorded here; PaintImage picks the list itself when the
    // item is drawn.
    const auto image = [&](int32_t left, int32_t i) {
        CellDrawItem item =
            MakeItem(context, eDrawItem_Image, plat::Rect::FromSize(left, iconTop, icon.cx, icon.cy));
        item.image = int16_t(cell.images[i] & 0xFFFF);
        item.useSystemImages = cell.shellImages;
        context.AddDrawItem(item);
    };
    const bool trailing = cell.imagesAfterText && imageCount > 0;
    if (!trailing) {
        for (int32_t i = 0; i < imageCount; ++i) {
            image(x, i);
            x += icon.cx + pad;
        }
    }

    plat::ColorRef textColour = cell.textColor;
    plat::ColorRef backColour = cell.backColor;
    // Theme colours replace the cell's own. The selected background is the same entry that
    // LayoutCellDrawItems uses for the fill of a selected row.
    if (context.themeColours) {
        textColour = Theme(ThemeColors::menuText);
        backColour = Theme(cell.selected ? ThemeColors::barBackShade : ThemeColors::menuBack);
    }
    int32_t reserve = 0;
    // Trailing images get at most half of the width that is left, so the text keeps the other
    // half: with x at 10 and the cell ending at 110 the reserve is no more than 50.
    if (trailing) reserve = std::min((icon.cy + pad) * imageCount, (cellRect.right - x) / 2);
    const int32_t right = cellRect.right - reserve;
    // In a very narrow cell the inset shrinks so that the text rectangle does not turn inside out:
    // 2 pixels of room with an inset of 4 give an inset of 1 and a width of 0.
    const int32_t inset = std::min(pad, (right - x) / 2);
    const std::u16string_view text = TextOf(cell.text);
    CellDrawItem item = MakeItem(context, eDrawItem_Text, {x + inset, 0, right - inset, height});
    item.text = text;
    item.length = int32_t(text.size());
    item.format = cell.format;
    item.textColour = textColour;
    item.backColour = backColour;
    context.AddDrawItem(item);

    if (trailing) {
        int32_t at = cellRect.right - reserve;
        for (int32_t i = 0; i < imageCount; ++i) {
            image(at, i);
            at += icon.cx;
        }
    }
}

std::u16string ColourText(plat::ColorRef c) {
    return FormatString(u"RGB(%d,%d,%d)", int32_t(plat::GetRValue(c)), int32_t(plat::GetGValue(c)),
                        int32_t(plat::GetBValue(c)));
}

// Writes the items gathered for the row to the debug log. The list pointer must not be null here;
// LayoutCellDrawItems has checked it before calling.
void TraceRow(const ItemPaintContext& context) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // Leaving early spares the string formatting for each item when nothing would be logged.
    if (!log.isActive() || log.getLevel() < Orvik::eLevelDebug) return;
    log.writeMessage(Orvik::eLevelDebug, u"Line ");
    for (const CellDrawItem& item : *context.items) {
        const plat::Rect& r = item.rect;
        const std::u16string rect =
            FormatString(u"%d %d %d %d (%d x %d)", r.left, r.top, r.right, r.bottom, r.Width(), r.Height());
        // The temporary strings from ColourText live until the end of this full expression, so
        // their c_str pointers stay valid for the call.
        log.writeMessage(Orvik::eLevelDebug, u"Item: %d %s (fg = %s, bg = %s)", item.kind, rect.c_str(),
                         ColourText(item.textColour).c_str(), ColourText(item.backColour).c_str());
    }
}

}  // namespace

TreeListCellInfo TreeListCellInfo::Defaults(int32_t columnFormat, const ThemeColors& colors) {
    TreeListCellInfo cell;
    cell.format = columnFormat;
    cell.textColor = colors[ThemeColors::windowText].GetColor();
    cell.backColor = colors[ThemeColors::windowBack].GetColor();
    return cell;
}

// Uses fixed black on white, so no theme has to be at hand.
TreeListCellInfo TreeListCellInfo::HitTestDefaults(int32_t columnFormat) {
    TreeListCellInfo cell;
    cell.format = columnFormat;
    cell.textColor = 0;
    cell.backColor = 0xFFFFFF;
    return cell;
}

// Appends the item if it touches the row's visible rectangle and returns whether it did. The
// rightmost edge is updated before that test, so an item out of view still counts for where the
// closing fill begins. If two items end at the same edge, the first one's colour stays.
bool ItemPaintContext::AddDrawItem(const CellDrawItem& item) {
    if (item.rect.right > rightmostEdge) {
        rightmostEdge = item.rect.right;
        rightmostBackColour = item.backColour;
    }
    if (!items || !rowRect.Intersects(item.rect)) return false;
    items->push_back(item);
    return true;
}

// Fills the context for a new row. The item vector is only attached, not emptied, so items already
// in it stay.
ItemPaintContext& InitItemPaintContext(ItemPaintContext& context, std::vector<CellDrawItem>* items,
                                       const TreeListLayout* layout, bool runMode, bool themeColours,
                                       int32_t visibleWidth, plat::HImageList* imageList, plat::Size iconSize,
                                       const plat::Rect& rowRect) {
    // Must come first: it puts the fields that have no parameter here, such as column, measure,
    // systemImageList and rightmostEdge, back to their defaults. A caller that needs other values
    // sets them after this call.
    context = ItemPaintContext{};
    context.items = items;
    context.layout = layout;
    context.runMode = runMode;
    context.themeColours = themeColours;
    context.visibleWidth = visibleWidth;
    context.imageList = imageList;
    context.iconSize = iconSize;
    context.rowRect = rowRect;
    return context;
}

// Appends the items of the cell in context.column. It does nothing without a layout and an item
// list, and a cell of an unknown kind adds no content of its own.
void LayoutCellDrawItems(const TreeListCellInfo& cell, ItemPaintContext& context) {
    if (!context.layout || !context.items) return;
    const TreeListLayout& layout = *context.layout;
    const int32_t lastColumn = int32_t(layout.columns.size()) - 1;
    const bool isLast = context.column == lastColumn;
    const int32_t height = layout.lineHeight;
    if (context.column == 0 && !context.runMode) {
        // Goes in before the cell's content, because items are painted in list order and this fill
        // would otherwise cover it. It spans the view or the columns, whichever is wider.
        CellDrawItem fill = MakeItem(context, eDrawItem_Fill,
                                     {0, 0, std::max(layout.visibleWidth, layout.columnsWidth), height});
        // A list that draws in its own colours gives the row's background with its first cell.
        fill.textColour = context.themeColours || cell.selected
                              ? Theme(cell.selected ? ThemeColors::barBackShade : ThemeColors::windowBack)
                              : cell.backColor;
        context.AddDrawItem(fill);
    }
    const plat::Rect cellRect = CellRect(context, cell.span);
    switch (cell.kind) {
        case eCellKind_Text:
            if (context.runMode)
                LayoutRunText(cell, context, cellRect, isLast);
            else
                LayoutText(cell, context, cellRect);
            break;
        case eCellKind_CheckBox: {
            CellDrawItem box = MakeItem(context, eDrawItem_CheckBox, cellRect);
            box.checkState = cell.checked;
            box.disabled = cell.checkDisabled;
            context.AddDrawItem(box);
            break;
        }
        case eCellKind_Empty:
            context.AddDrawItem(MakeItem(context, eDrawItem_Placeholder, cellRect));
            break;
        case eCellKind_Color: {
            CellDrawItem swatch = MakeItem(context, eDrawItem_ColourSwatch, cellRect);
            swatch.textColour = cell.color;
            context.AddDrawItem(swatch);
            break;
        }
        default:
            break;
    }
    // Run mode has no background fill in column 0, so the rest of the row is covered here, from
    // the rightmost edge to the right end of the view. A view 500 wide scrolled by 200 ends at
    // 700.
    if (context.runMode && isLast) {
        CellDrawItem fill =
            MakeItem(context, eDrawItem_Fill,
                     {context.rightmostEdge, 0, context.visibleWidth + layout.hScrollPos, height});
        fill.textColour = context.rightmostBackColour;
        context.AddDrawItem(fill);
    }
    // Traced at the last column only, when the row's list is complete; the flag is read from that
    // column's cell.
    if (cell.traceLayout && isLast) TraceRow(context);
}

namespace {

// How many leading characters of the run are on the bitmap already, as the buffer remembers it.
int32_t UnchangedCharacters(const PaintedTextEntry& entry, const CellDrawItem& item, std::u16string_view text,
                            int32_t length) {
    // A negative length marks an entry that holds nothing usable. Different colours change every
    // pixel of the run, so no character can be kept.
    if (entry.length < 0 || entry.textColor != item.textColour || entry.backColor != item.backColour)
        return 0;
    // The row's items shift when a run is added before others, and a cut text starts elsewhere
    // when the row is scrolled: what the entry remembers is then elsewhere.
    if (entry.left != item.rect.left + item.textOffset) return 0;
    // Old characters past the new end would stay on the bitmap.
    if (entry.length > length) return 0;
    const size_t limit = std::min(text.size(), PaintedTextEntry::kTextLength);
    // In right-aligned text a changed character moves those before it, so the answer is either the
    // full length or 0.
    if (item.format == kAlignRight) {
        if (text.size() > PaintedTextEntry::kTextLength || entry.length != length) return 0;
        return std::equal(text.begin(), text.end(), entry.text) ? length : 0;
    }
    // Old "abcd" and new "abxd" give 2, so the caller redraws "xd". The comparison stops at
    // kTextLength, the most an entry stores; characters beyond it are drawn again.
    size_t same = 0;
    while (same < limit && text[same] == entry.text[same]) ++same;
    return int32_t(same);
}

// Must run after UnchangedCharacters, which would otherwise compare the text with itself. The left
// position is the same sum that is compared there.
void Remember(PaintedTextEntry& entry, const CellDrawItem& item, std::u16string_view text, int32_t length) {
    entry.textColor = item.textColour;
    entry.backColor = item.backColour;
    entry.length = length;
    entry.left = item.rect.left + item.textOffset;
    // Clears the old characters first, so that leftovers behind a shorter text cannot match a
    // later, longer one.
    std::fill(std::begin(entry.text), std::end(entry.text), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), PaintedTextEntry::kTextLength), entry.text);
}

// Draws one text run and leaves out the leading characters that the buffer says are on the bitmap
// already. The buffer entry is found by the item's position in the row's list.
void PaintTextRun(plat::DeviceContext& dc, const ItemPaintContext& context, PaintBuffer& buffer,
                  const std::vector<TreeListColumn>& columns, size_t index, const CellDrawItem& item) {
    const TreeListLayout& layout = *context.layout;
    const std::u16string_view text = item.text;
    // A negative length stands for the whole text, and a length beyond the text is cut to it.
    const int32_t length =
        item.length < 0 ? int32_t(text.size()) : std::min(item.length, int32_t(text.size()));
    const bool right = item.format == kAlignRight;
    dc.SetTextColor(item.textColour);
    dc.SetBkColor(item.backColour);
    // A tail drawn over old characters must cover them with its background.
    dc.SetBkMode(plat::OPAQUE);
    dc.SetTextAlign(right ? plat::TA_RIGHT : plat::TA_LEFT);
    int32_t unchanged = 0;
    const bool column =
        item.column >= 0 && size_t(item.column) < columns.size() && columns[size_t(item.column)].rememberText;
    if (GetPaintSwitches().storePaintContent && column) {
        PaintedTextEntry& entry = GetPaintedTextEntry(buffer, index);
        unchanged = UnchangedCharacters(entry, item, text, length);
        Remember(entry, item, text, length);
    }
    // With nothing to keep, the whole rectangle is cleared with the background colour and the text
    // drawn anew. If every character is unchanged, neither branch runs and the bitmap stays as it
    // is.
    if (unchanged == 0) {
        const int32_t x = right ? item.rect.right - layout.cellInset : item.rect.left + item.textOffset;
        dc.ExtTextOut(x, 0, plat::ETO_OPAQUE, &item.rect, text.substr(0, size_t(length)));
    } else if (unchanged < length) {
        // Only left-placed text gets here, since a right-aligned run is kept whole or not at all.
        dc.SetTextAlign(plat::TA_LEFT);
        // The tail goes where the characters before it end, whatever the font's pitch.
        plat::Size prefix;
        if (!dc.GetTextExtentPoint32(text.substr(0, size_t(unchanged)), &prefix))
            prefix.cx = unchanged * layout.averageCharWidth;
        const int32_t x = item.rect.left + item.textOffset + prefix.cx;
        dc.ExtTextOut(x, 0, 0, nullptr, text.substr(size_t(unchanged), size_t(length - unchanged)));
    }
}

// The brush is never selected into the device context, so it can be deleted straight after the
// fill.
void FillWith(plat::DeviceContext& dc, const plat::Rect& rect, plat::ColorRef colour) {
    const plat::HBrush brush = plat::CreateSolidBrush(colour);
    dc.FillRect(rect, brush);
    plat::DeleteObject(brush);
}

void PaintFill(plat::DeviceContext& dc, const ItemPaintContext& context, PaintBuffer& buffer, bool last,
               const CellDrawItem& item) {
    const plat::ColorRef colour = item.textColour;
    if (context.runMode && !last) {
        buffer.lastFillRect = item.rect;
        buffer.lastFillColour = colour;
        return;
    }
    plat::Rect& known = buffer.lastFillRect;
    // Skipping needs the same colour and a remembered area. With 100 to 500 known, a fill from 140
    // draws nothing, while a fill from 60 draws just the strip from 60 to 100.
    if (GetPaintSwitches().storePaintContent && last && buffer.lastFillColour == colour && !known.IsEmpty()) {
        // What is on the bitmap already stays; only a strip further left is new.
        if (item.rect.left >= known.left) {
            // The known area shrinks although nothing is drawn, because longer text now covers its
            // left part. When the text gets shorter again, the strip it leaves is filled below.
            known = item.rect;
            return;
        }
        if (item.rect.right > known.left) {
            FillWith(dc, {item.rect.left, item.rect.top, known.left, item.rect.bottom}, colour);
            known.left = item.rect.left;
            return;
        }
    }
    FillWith(dc, item.rect, colour);
    known = item.rect;
    buffer.lastFillColour = colour;
}

// A disabled box has a single picture for its set states, so 1 and 2 look alike there. If the
// image list or the picture is missing, nothing is drawn.
void PaintCheckBox(plat::DeviceContext& dc, const CellDrawItem& item) {
    uint32_t icon = kUncheckedIcon;
    if (item.disabled)
        icon = item.checkState ? kDisabledSetIcon : kDisabledClearIcon;
    else if (item.checkState == 1)
        icon = kCheckedIcon;
    else if (item.checkState == 2)
        icon = kThirdStateIcon;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::HImageList* list = appearance.GetMenuImageList();
    const int32_t index = appearance.GetImageIndex(icon);
    int32_t cx = 0, cy = 0;
    if (!list || index < 0 || !plat::ImageList_GetIconSize(*list, &cx, &cy)) return;
    plat::ImageList_DrawEx(*list, index, &dc, item.rect.left, item.rect.top + (item.rect.Height() - cy) / 2,
                           cx, cy, 0xFFFFFF, 0, plat::ILD_TRANSPARENT);
}

// Draws a framed colour sample and, behind it, the colour's components in decimal as far as the
// cell has room.
void PaintSwatch(plat::DeviceContext& dc, const ItemPaintContext& context, const CellDrawItem& item) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const int32_t pad = context.layout->cellInset;
    plat::Rect swatch = item.rect;
    // The sample is 50 pixels wide at 96 dpi and 75 at 144 dpi, but never wider than the cell.
    swatch.right = std::min(
        swatch.right, swatch.left + plat::MulDiv(kSwatchWidth, appearance.GetScreenDpi().horizontal, 96));
    plat::Rect frame = swatch;
    // A sample from 0 to 50 gets its frame at 2 to 48 and its colour at 3 to 47, just inside the
    // frame line.
    frame.Inflate(-2, -2);
    dc.FrameRect(frame, appearance.GetThemeColors()[ThemeColors::scrollArrow].GetBrush());
    frame.Inflate(-1, -1);
    FillWith(dc, frame, item.textColour);
    plat::Rect label{swatch.right + pad, item.rect.top, item.rect.right - pad, item.rect.bottom};
    if (label.Width() <= 0) return;
    const plat::ColorRef c = item.textColour;
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(Theme(ThemeColors::windowText));
    dc.DrawText(FormatString(u"%d,%d,%d", int32_t(plat::GetRValue(c)), int32_t(plat::GetGValue(c)),
                             int32_t(plat::GetBValue(c))),
                &label, plat::DT_END_ELLIPSIS | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

// Draws from the list the item asks for, with no fallback to the other one. The zero width and
// height tell ImageList_DrawEx to use the full size of the picture.
void PaintImage(plat::DeviceContext& dc, const ItemPaintContext& context, const CellDrawItem& item) {
    if (!item.useSystemImages && context.imageList && *context.imageList) {
        plat::ImageList_DrawEx(*context.imageList, item.image, &dc, item.rect.left, item.rect.top, 0, 0,
                               item.backColour, plat::CLR_NONE, plat::ILD_TRANSPARENT);
    } else if (item.useSystemImages && context.systemImageList && *context.systemImageList) {
        plat::ImageList_DrawEx(*context.systemImageList, item.image, &dc, item.rect.left, item.rect.top, 0, 0,
                               plat::CLR_NONE, plat::CLR_NONE, plat::ILD_TRANSPARENT);
    }
}

}  // namespace

// Paints the row's items in order and gives the device context back with its text colours,
// background mode and alignment as they were. Without items or a layout it only updates the
// buffer's state.
void PaintDrawItems(plat::DeviceContext& dc, const ItemPaintContext& context, PaintBuffer& buffer,
                    const std::vector<TreeListColumn>& columns) {
    const std::vector<CellDrawItem>* items = context.items;
    const size_t count = items && context.layout ? items->size() : 0;
    const plat::ColorRef textColor = dc.GetTextColor();
    const plat::ColorRef bkColor = dc.GetBkColor();
    const int32_t bkMode = dc.GetBkMode();
    const uint32_t align = dc.GetTextAlign();
    for (size_t i = 0; i < count; ++i) {
        const CellDrawItem& item = (*items)[i];
        switch (item.kind) {
            case eDrawItem_TextRun:
                PaintTextRun(dc, context, buffer, columns, i, item);
                break;
            case eDrawItem_Text: {
                dc.SetTextColor(item.textColour);
                dc.SetBkColor(item.backColour);
                dc.SetBkMode(plat::TRANSPARENT);
                plat::Rect rect = item.rect;
                const std::u16string_view text = item.text;
                const size_t length =
                    item.length < 0 ? text.size() : std::min(size_t(item.length), text.size());
                // The cell's format goes straight into the DrawText flags, where 2 is the bit for
                // right alignment; a negative format counts as 0.
                dc.DrawText(text.substr(0, length), &rect,
                            plat::DT_END_ELLIPSIS | plat::DT_SINGLELINE | plat::DT_VCENTER |
                                uint32_t(std::max(item.format, 0)));
                break;
            }
            case eDrawItem_Image:
                PaintImage(dc, context, item);
                break;
            case eDrawItem_Expander:
                DrawExpanderBox(dc, item.rect, item.expanded != 0);
                break;
            case eDrawItem_CheckBox:
                PaintCheckBox(dc, item);
                break;
            case eDrawItem_Fill:
                PaintFill(dc, context, buffer, i + 1 == count, item);
                break;
            case eDrawItem_ColourSwatch:
                PaintSwatch(dc, context, item);
                break;
            default:
                break;
        }
    }
    // A row that does not end in a fill leaves no trailing area to rely on, so the invalid colour
    // makes the next closing fill draw in full.
    if (count == 0 || (*items)[count - 1].kind != eDrawItem_Fill) buffer.lastFillColour = plat::CLR_INVALID;
    buffer.dirtyRect = {};
    dc.SetTextColor(textColor);
    dc.SetBkColor(bkColor);
    dc.SetBkMode(bkMode);
    dc.SetTextAlign(align);
}

// Draws a plus for a collapsed and a minus for an expanded node, with a shadow from 13 pixels up.
// Sizes come from the width, so the box is expected to be square.
void DrawExpanderBox(plat::DeviceContext& dc, const plat::Rect& rect, bool expanded) {
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const int32_t w = rect.Width();
    // For a width of 9 the margin is 2 and the middle 4. LineTo leaves out its end point, so the
    // bar covers pixels 2 to 6, evenly around the middle.
    const int32_t q = w / 4;
    const int32_t h = w / 2;
    const auto bars = [&](int32_t d) {
        dc.MoveToEx(rect.left + q + d, rect.top + h + d, nullptr);
        dc.LineTo(rect.right - q + d, rect.top + h + d);
        if (!expanded) {
            dc.MoveToEx(rect.left + h + d, rect.top + q + d, nullptr);
            dc.LineTo(rect.left + h + d, rect.bottom - q + d);
        }
    };
    const plat::HPen previous = dc.SelectObject(theme[ThemeColors::grayText].GetPen());
    if (w >= 13) {
        plat::Rect shadow = rect;
        shadow.Offset(1, 1);
        dc.FrameRect(shadow, theme[ThemeColors::grayText].GetBrush());
        bars(1);
    }
    dc.SelectObject(theme[ThemeColors::barText].GetPen());
    bars(0);
    dc.FrameRect(rect, theme[ThemeColors::barText].GetBrush());
    bars(0);
    // Puts back the pen found on entry; the theme's pens are still in use by the theme and are not
    // deleted here.
    dc.SelectObject(previous);
}

}  // namespace vuna
