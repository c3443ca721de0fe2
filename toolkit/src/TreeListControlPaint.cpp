// Painting of the tree-list: row buffers, header, scroll bars, markers and the window frame, all
// drawn off screen and copied.
#include <algorithm>
#include <cmath>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Pen.h"
#include "platform/shell/ShellImageList.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {

namespace {

using TC = ThemeColors;

bool Shows(const TreeListPane& pane, int64_t line) {
    return pane.topLine <= line && line < pane.topLine + pane.visibleLinesPartial;
}

// The slot is the row's place within the pane, not its line number. Callers subtract topLine
// first, which keeps the value small enough for 32 bits in a list of any length.
plat::Rect RowRect(const TreeListPane& pane, int64_t slot, int32_t lineHeight) {
    const int32_t top = pane.rect.top + int32_t(slot) * lineHeight;
    return {pane.rect.left, top, pane.rect.right, top + lineHeight};
}

// The frame colour of each border style; anything else uses the first.
constexpr TC::Entry kFrameColours[] = {TC::frameLine, TC::borderRed, TC::borderGreen, TC::borderBlue,
                                       TC::borderSoftGreen};

}  // namespace

// More than a question: for an empty size it deletes the bitmap, clears the handle and reports a
// match. Callers therefore need no case of their own for a hidden bar or header, but they must not
// skip the call as if it had no effect.
bool BitmapHasSize(plat::HBitmap& bitmap, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        if (bitmap) {
            plat::DeleteObject(bitmap);
        }
        bitmap = {};
        return true;
    }
    plat::BitmapInfo info;
    // The size is read from the bitmap itself, so no stored size can get out of step with it. A
    // null handle ends the test before GetObject is called.
    return bitmap && plat::GetObject(bitmap, &info) && info.width == width && info.height == height;
}

// Replaces the bitmap only when its size differs, and the old picture is lost then. The handle is
// null for an empty rectangle or when creation fails, so the painting methods test it before use.
void EnsureBitmapSize(plat::HBitmap& bitmap, const plat::Rect& rect, const plat::DeviceContext* dc) {
    if (BitmapHasSize(bitmap, rect.Width(), rect.Height())) {
        return;
    }
    if (bitmap) {
        plat::DeleteObject(bitmap);
    }
    bitmap = plat::CreateCompatibleBitmap(dc, rect.Width(), rect.Height());
}

// Finds the range that contains value or, failing that, the first one after it. The ranges must be
// sorted and must not overlap, and first and last are both included. For 1-3, 10-12 and 20-25,
// value 11 gives index 1, value 15 gives 2 and value 30 gives 3, which is last + 1 and means none.
uint64_t FindFirstMarkerLine(const std::vector<ScrollMarkerKind::Range>& ranges, int64_t value,
                             uint64_t first, uint64_t last) {
    if (ranges.empty() || first > last) {
        return last + 1;
    }
    uint64_t middle = (first + last) / 2;
    while (last - first >= 2) {
        middle = (first + last) / 2;
        const ScrollMarkerKind::Range& r = ranges[middle];
        if (r.first <= value && value <= r.last) {
            return middle;
        }
        if (r.last < value) {
            first = middle;
        } else {
            // The middle range starts after value, so it may itself be the answer and stays in the
            // search. Halving stops at two neighbours, because the middle of two is the lower one
            // and the span would no longer shrink.
            last = middle;
        }
    }
    for (uint64_t i = first; i <= last; ++i) {
        if (ranges[i].last >= value) {
            return i;
        }
    }
    return last + 1;
}

// Without a device context of its own, a buffer borrows the shared m_memDC. A result is then good
// only until another bitmap is selected there, so it must be fetched again after any painting that
// uses the shared context.
plat::DeviceContext* TreeListControlCore::BufferDC(PaintBuffer& buffer) {
    if (GetPaintSwitches().lineMapDCs && buffer.memoryDC) {
        return buffer.memoryDC;
    }
    if (!m_memDC || !buffer.bitmap) {
        return nullptr;
    }
    m_memDC->SelectObject(buffer.bitmap);
    return m_memDC;
}

// Returns the buffer that already holds the line or gives the line the one at m_bufferTail. A
// re-keyed buffer does not yet show its new line; Paint looks at dirtyRect to find that out. The
// result is null when there are no buffers.
PaintBuffer* TreeListControlCore::GetPaintBuffer(int64_t line) {
    const auto found = m_lineBuffers.find(line);
    if (found != m_lineBuffers.end()) {
        MoveBufferToLruTail(m_bufferTail, m_bufferHead, m_bufferCount, found->second);
        return found->second;
    }
    PaintBuffer* b = m_bufferTail;
    if (!b) {
        return nullptr;
    }
    const auto old = m_lineBuffers.find(b->line);
    // The old entry goes only if it still leads to this buffer. The same line may by now be held
    // by another one, whose entry must stay.
    if (old != m_lineBuffers.end() && old->second == b) {
        m_lineBuffers.erase(old);
    }
    ReassignPaintBuffer(*b, line);
    m_lineBuffers[line] = b;
    MoveBufferToLruTail(m_bufferTail, m_bufferHead, m_bufferCount, b);
    return b;
}

// Measures once and keeps the result in the layout, where a negative width means "not measured
// yet". If there is no window or the measuring fails, the width stays negative, the caller gets 0
// and the next call tries again.
int32_t TreeListControlCore::AverageCharWidth() {
    TreeListLayout& l = m_layout;
    if (l.averageCharWidth < 0 && IsWindow()) {
        if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
            const plat::HFont previous = m_font && *m_font ? dc->SelectObject(*m_font) : plat::HFont{};
            plat::Size extent;
            if (dc->GetTextExtentPoint32(u"12345678901234567890", &extent)) {
                // Twenty digits of 160 pixels give 8. With 150 pixels the division gives 7, and
                // since 20 * 7 is not 150, the font does not count as having exact cells.
                l.averageCharWidth = extent.cx / 20;
                // The narrowest and widest letters tell a whole-pixel cell from a proportional face.
                plat::Size narrow, wide;
                l.exactCharCells = extent.cx == 20 * l.averageCharWidth &&
                                   dc->GetTextExtentPoint32(u"iiiiiiiiii", &narrow) &&
                                   dc->GetTextExtentPoint32(u"WWWWWWWWWW", &wide) &&
                                   narrow.cx == 10 * l.averageCharWidth && wide.cx == 10 * l.averageCharWidth;
            }
            if (m_font && *m_font) {
                dc->SelectObject(previous);
            }
            plat::ReleaseDC(GetHwnd(), dc);
        }
    }
    return std::max(l.averageCharWidth, 0);
}

// Asks the list class for each cell of the line, collects the draw items in m_rowItems and then
// paints them in one go. A line outside the list collects no items but still goes through
// PaintDrawItems.
PaintBuffer* TreeListControlCore::PaintLineToBuffer(int64_t line) {
    PaintBuffer* buffer = GetPaintBuffer(line);
    if (!buffer) {
        return nullptr;
    }
    // The buffer is returned unpainted, with its dirtyRect left as it was.
    if (!EnsurePaintBufferBitmap(*buffer)) {
        return buffer;
    }
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ThemeColors& colors = appearance.GetThemeColors();
    // One item list serves all rows, so what the row before left in it has to go.
    m_rowItems.clear();
    TreeListLayout& l = m_layout;
    // Called for what it stores in the layout, which is handed to the context just below.
    AverageCharWidth();
    ItemPaintContext context;
    // The area is given in column coordinates: it starts at the horizontal offset and is one
    // buffer wide. The viewport shift further down matches it.
    InitItemPaintContext(context, &m_rowItems, &l, m_simpleTextRows, m_themeCellColours, buffer->width,
                         m_imageList, m_iconSize,
                         {l.hScrollPos, 0, l.hScrollPos + buffer->width, l.lineHeight});
    context.systemImageList = m_systemImageList;
    plat::DeviceContext* dc = BufferDC(*buffer);
    const plat::HFont previousFont = dc && m_font ? dc->SelectObject(*m_font) : plat::HFont{};
    context.measure = dc;
    bool shellImages = false;
    if (line >= 0 && line < l.lineCount) {
        const int32_t count = int32_t(l.columns.size());
        for (int32_t c = 0; c < count;) {
            TreeListCellInfo cell = TreeListCellInfo::Defaults(l.columns[size_t(c)].format, colors);
            // A refusal ends the row here, and the cells laid out so far are still painted.
            if (!CallGetCellInfo(line, c, l.columns[size_t(c)].id, cell)) {
                break;
            }
            if (cell.shellImages && !m_systemImageList) {
                // Fetched once; until the shell delivers it, each row that needs it asks again.
                m_systemImageList = plat::ShellImageList::Get();
                if (m_systemImageList) {
                    l.systemIconSize = plat::ShellImageList::IconSize();
                    context.systemImageList = m_systemImageList;
                }
            }
            shellImages = shellImages || cell.shellImages;
            context.column = int16_t(c);
            LayoutCellDrawItems(cell, context);
            context.trace = context.trace || cell.traceLayout;
            // A span of 0 or less covers its own column: the loop always moves on.
            c += std::max(cell.span, 1);
        }
    }
    context.systemImageList = m_systemImageList;
    if (!dc) {
        buffer->dirtyRect = {};
        return buffer;
    }
    plat::Point origin;
    // Items are placed in column coordinates. With an offset of 300, an item at x = 300 lands at 0
    // in the buffer. The former origin is put back below, because the context may be the shared
    // one.
    dc->SetViewportOrgEx(-l.hScrollPos, 0, &origin);
    PaintDrawItems(*dc, context, *buffer, l.columns);
    if (m_font) {
        dc->SelectObject(previousFont);
    }
    dc->SetViewportOrgEx(origin.x, origin.y, nullptr);
    // Marks the picture as current, so that Paint copies it without painting it again.
    buffer->dirtyRect = {};
    return buffer;
}

// Works in two rounds: bars, header and touched rows are painted into their bitmaps, then
// everything is copied to dc. The rows go first, the bars and header after them and the border
// last, so later parts lie over earlier ones.
void TreeListControlCore::Paint(plat::DeviceContext& dc, const plat::Rect& update) {
    TreeListLayout& l = m_layout;
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    if (m_memDC && (l.vScrollVisible || l.hScrollVisible)) {
        PaintScrollBars(*m_memDC);
    }
    PaintHeader();
    const int32_t lh = l.lineHeight;
    for (const TreeListPane& pane : l.panes) {
        if (!update.Intersects(pane.rect)) {
            continue;
        }
        // Repaints each row that the update touches, whether or not its buffer is marked dirty.
        for (int32_t k = 0; k < pane.visibleLinesPartial; ++k) {
            if (RowRect(pane, k, lh).Intersects(update)) {
                PaintLineToBuffer(pane.topLine + k);
            }
        }
    }
    plat::Rect u = update;
    if (l.hScrollVisible) {
        // Keeps the row copies off the horizontal bar, which is copied separately further down.
        u.bottom = std::min(u.bottom, l.hScrollRect.top);
    }
    for (size_t p = 0; p < l.panes.size(); ++p) {
        const TreeListPane& pane = l.panes[p];
        if (u.Intersects(pane.rect)) {
            // Skips the rows above the update: with the pane's top at 20, a line height of 16 and
            // the update starting at 85, copying begins at the fifth row.
            const int64_t first = pane.topLine + std::max(0, u.top - pane.rect.top) / lh;
            const int64_t end = std::min(pane.topLine + pane.visibleLinesPartial, l.lineCount);
            for (int64_t line = first; line < end; ++line) {
                const plat::Rect row = RowRect(pane, line - pane.topLine, lh);
                const plat::Rect clipped =
                    plat::Rect::Intersect(plat::Rect::Intersect(row, u), pane.clipRect);
                if (clipped.IsEmpty()) {
                    continue;
                }
                PaintBuffer* buffer = GetPaintBuffer(line);
                if (!buffer) {
                    continue;
                }
                // Never a picture that is not current (a re-keyed buffer of a small pool).
                if (!buffer->dirtyRect.IsEmpty()) {
                    // With fewer buffers than shown rows, a row painted in the first round may
                    // have lost its buffer to a later row.
                    PaintLineToBuffer(line);
                }
                // Fetched only now, since painting the line may have selected another bitmap into
                // the shared context.
                plat::DeviceContext* source = BufferDC(*buffer);
                if (!source) {
                    continue;
                }
                // The buffer's x starts inside the border, hence the subtraction. The source y is
                // the part of the row that is cut off above: a row at 20 clipped to start at 25 is
                // read from its line of pixels 5.
                dc.BitBlt(clipped.left, clipped.top, clipped.Width(), clipped.Height(), source,
                          clipped.left - l.borderWidth, (clipped.top - row.top) % lh, plat::SRCCOPY);
            }
            // The height of the lines from topLine to the end of the list. Ten lines of 16 pixels
            // fill 160, and the rest of the pane gets the background. The value is negative when
            // topLine lies past the end, and the filler then starts at the pane's top.
            const int64_t filled = (l.lineCount - pane.topLine) * int64_t(lh);
            if (filled < pane.clipRect.Height()) {
                const plat::Rect filler{pane.rect.left, pane.rect.top + int32_t(std::max<int64_t>(filled, 0)),
                                        pane.rect.right, pane.clipRect.bottom};
                dc.SelectClipRgn(plat::HRgn{});
                dc.FillRect(filler, m_backgroundBrush.first ? m_backgroundBrush.first
                                                            : colors[TC::windowBack].GetBrush());
            }
        }
        if (pane.index > 0 && size_t(pane.index) < l.panes.size()) {
            // The gap is the space between the bottom of the previous pane and the top of this
            // one, so the first pane has none.
            const plat::Rect gap{pane.rect.left, l.panes[size_t(pane.index) - 1].rect.bottom, pane.rect.right,
                                 pane.rect.top};
            dc.FillRect(gap, colors[TC::paneSeparator].GetBrush());
        }
    }
    if (!m_memDC) {
        return;
    }
    if (l.hScrollVisible && m_hScrollBitmap) {
        m_memDC->SelectObject(m_hScrollBitmap);
        const plat::Rect& s = l.hScrollStrip;
        dc.BitBlt(s.left, s.top, std::min(s.right, l.clientRect.right) - s.left, s.Height(), m_memDC, 0, 0,
                  plat::SRCCOPY);
    }
    if (l.vScrollVisible && m_vScrollBitmap) {
        m_memDC->SelectObject(m_vScrollBitmap);
        const plat::Rect& v = l.vScrollRect;
        dc.BitBlt(v.left, v.top, v.Width(), v.Height(), m_memDC, 0, 0, plat::SRCCOPY);
    }
    if (l.headerVisible && m_headerBitmap) {
        m_memDC->SelectObject(m_headerBitmap);
        const plat::Rect& h = l.headerRect;
        // The header bitmap is as wide as the header rectangle, so scrolling just moves the place
        // it is read from. PaintHeader has painted exactly this part.
        dc.BitBlt(h.left, h.top, std::min(h.right, l.clientRect.right) - h.left, h.Height(), m_memDC,
                  l.hScrollPos, 0, plat::SRCCOPY);
    }
    if (IsWindow() && (uint32_t(plat::GetWindowLong(GetHwnd(), plat::GWL_STYLE)) & plat::WS_BORDER)) {
        // Guards the table index; a style outside 1 to 4 uses entry 0.
        const bool known = m_borderStyle >= 1 && m_borderStyle <= 4;
        dc.FrameRect(l.clientRect, colors[kFrameColours[known ? m_borderStyle : 0]].GetBrush());
    }
}

// Brings the bitmaps and row buffers in line with the layout and returns early when nothing has
// changed. Otherwise the buffers' cached state is reset first and the bitmaps are made afterwards.
void TreeListControlCore::UpdatePaintResources() {
    TreeListLayout& l = m_layout;
    // Joined with & and not &&, so that all three calls run. Each may have to delete a bitmap
    // whose area has become empty, and && would skip that after the first mismatch.
    const bool bitmapsFit = BitmapHasSize(m_hScrollBitmap, l.hScrollStrip.Width(), l.hScrollStrip.Height()) &
                            BitmapHasSize(m_vScrollBitmap, l.vScrollRect.Width(), l.vScrollRect.Height()) &
                            BitmapHasSize(m_headerBitmap, l.headerRect.Width(), l.headerRect.Height());
    if (!m_columnsChanged && bitmapsFit && PaintBuffersValid()) {
        return;
    }
    m_columnsChanged = false;
    for (PaintBuffer* b = m_bufferTail; b; b = b->next) {
        ResetPaintBufferCache(*b);
    }
    if (!IsWindow()) {
        return;
    }
    // The window's own context is used because a bitmap made compatible with it gets the screen's
    // colour format.
    plat::DeviceContext* dc = plat::GetDC(GetHwnd());
    EnsureBitmapSize(m_hScrollBitmap, l.hScrollStrip, dc);
    EnsureBitmapSize(m_vScrollBitmap, l.vScrollRect, dc);
    EnsureBitmapSize(m_headerBitmap, l.headerRect, dc);
    UpdatePaintBuffers();
    plat::ReleaseDC(GetHwnd(), dc);
}

// Draws into the header bitmap in the header's own coordinates, with x = 0 at the first column
// whatever the scroll offset. Paint selects the part to show when it copies.
void TreeListControlCore::PaintHeader() {
    TreeListLayout& l = m_layout;
    if (!l.headerVisible || !m_memDC || !m_headerBitmap) {
        return;
    }
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    plat::DeviceContext& dc = *m_memDC;
    dc.SelectObject(m_headerBitmap);
    dc.SelectClipRgn(plat::HRgn{});
    const int32_t h = l.headerRect.Height();
    // Only the part in view is copied to the window: a header as wide as a very long line
    // costs what a screen of it costs.
    const int32_t left = std::max(l.hScrollPos, 0);
    // With an offset of 300, 800 pixels of header in the window and a header 2000 wide, the
    // painted part runs from 300 to 1100.
    const int32_t right =
        std::min(l.headerRect.Width(),
                 left + std::max(0, std::min(l.headerRect.right, l.clientRect.right) - l.headerRect.left));
    const bool focused = m_focusHeader && IsWindow() && plat::GetFocus() == GetHwnd();
    ColorEntry& back = colors[focused ? TC::panelFocusedBack : TC::panelBack];
    dc.FillRect({left, 0, right, h}, back.GetBrush());
    dc.SetBkColor(back.GetColor());
    const plat::ColorRef text = colors[TC::menuText].GetColor();
    dc.SetTextColor(text);
    dc.SetBkMode(plat::TRANSPARENT);
    const plat::HFont previousFont = m_headerFont ? dc.SelectObject(*m_headerFont) : plat::HFont{};
    const plat::HPen previousPen = dc.SelectObject(colors[TC::scrollArrow].GetPen());
    const int32_t inset = l.cellInset;
    const int32_t triangle = plat::MulDiv(6, AppearanceManager::GetInstance().GetScreenDpi().vertical, 96);
    int32_t x = 0;
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const TreeListColumn& column = l.columns[i];
        plat::Rect r{x, 0, x + column.width, h};
        // Columns out of view are not drawn, but their width still has to be added, or the columns
        // after them would move left.
        if (r.right <= left || r.left >= right) {
            x += column.width;
            continue;
        }
        // sortColumn counts from 1 so that its sign can carry the direction and 0 can mean
        // unsorted. A value of -3 marks the column with index 2 and passes true as the arrow's
        // last argument.
        if (l.sortColumn != 0 && int32_t(i) == std::abs(l.sortColumn) - 1) {
            DrawTriangleArrow(r.left + inset / 2, r.top + inset / 2, triangle, text, dc, l.sortColumn < 0);
            r.left += inset;
        }
        dc.SelectObject(colors[TC::scrollArrow].GetPen());
        // Two strokes side by side make the divider. They are measured from x and not from r,
        // whose left edge may have moved to make room for the arrow.
        for (const int32_t dx : {column.width - 2, column.width - 1}) {
            dc.MoveToEx(x + dx, inset / 2, nullptr);
            dc.LineTo(x + dx, h - inset / 2);
        }
        r.left += inset;
        r.right -= inset;
        // A negative format is replaced by 0, because converted to unsigned it would switch on a
        // mass of unrelated text flags.
        dc.DrawText(column.title, &r,
                    uint32_t(std::max(column.format, 0)) | plat::DT_END_ELLIPSIS | plat::DT_SINGLELINE |
                        plat::DT_VCENTER);
        x += column.width;
    }
    dc.SelectObject(colors[TC::scrollArrow].GetPen());
    dc.MoveToEx(left, h - 1, nullptr);
    dc.LineTo(right, h - 1);
    // The theme's pen must not stay selected in a context that outlives this call, so the former
    // pen goes back.
    dc.SelectObject(previousPen);
    if (m_headerFont) {
        dc.SelectObject(previousFont);
    }
}

// Draws both bars in client coordinates. The viewport origin is moved so that the bar's corner
// falls on the bitmap's corner, and put back afterwards because the context is shared with the
// header and the rows.
void TreeListControlCore::PaintScrollBars(plat::DeviceContext& dc) {
    TreeListLayout& l = m_layout;
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    dc.SelectClipRgn(plat::HRgn{});
    const plat::HBrush line = colors[TC::scrollArrow].GetBrush();
    if (l.vScrollVisible) {
        if (!BitmapHasSize(m_vScrollBitmap, l.vScrollRect.Width(), l.vScrollRect.Height())) {
            EnsureBitmapSize(m_vScrollBitmap, l.vScrollRect, &dc);
        }
        if (m_vScrollBitmap) {
            dc.SelectObject(m_vScrollBitmap);
            plat::Point origin;
            dc.SetViewportOrgEx(-l.vScrollRect.left, -l.vScrollRect.top, &origin);
            dc.FillRect(l.vScrollRect, colors[TC::scrollTrack].GetBrush());
            dc.FrameRect(l.vScrollRect, line);
            // Narrows the buttons when the bar is thicker than a plain one, so that the arrows
            // keep their shape. For a button size of 17 and a thickness of 25 the inset is 2 on
            // each side, and it is 0 when both are equal.
            const int32_t k =
                std::min(l.scrollBarSize / 2, (TreeListScrollBarThickness(l) - l.scrollBarSize) / 4);
            for (TreeListPane& pane : l.panes) {
                dc.FillRect(pane.thumbRect, colors[TC::scrollThumb].GetBrush());
                plat::Rect up = pane.upButtonRect;
                plat::Rect down = pane.downButtonRect;
                up.left += k;
                up.right -= k;
                down.left += k;
                down.right -= k;
                DrawDirectionArrow(dc, up, eArrowUp, false);
                DrawDirectionArrow(dc, down, eArrowDown, false);
                const plat::Rect& s = pane.splitBoxRect;
                if (!s.IsEmpty()) {
                    const plat::HPen previous = dc.SelectObject(colors[TC::scrollArrow].GetPen());
                    const int32_t sh = l.splitBoxHeight;
                    DrawHorizontalLine(s.top, s.left, s.right, dc);
                    DrawHorizontalLine(s.bottom - 1, s.left, s.right, dc);
                    DrawHorizontalLine(s.top + sh / 2, s.left + sh / 4, s.right - sh / 4, dc);
                    dc.SelectObject(previous);
                }
                // The marks are drawn over the thumb's fill but before its frame, so the frame
                // stays whole where a mark crosses it.
                PaintScrollMarkers(m_scrollMarkers, pane, dc);
                dc.FrameRect(pane.thumbRect, line);
                if (!m_scrollMarkers.empty()) {
                    plat::Rect inner = pane.thumbRect;
                    // The second frame lies one pixel further in. For a thumb less than two pixels
                    // wide or high the step is 0, so the rectangle cannot turn inside out.
                    const int32_t d = std::min({inner.Width() / 2, inner.Height() / 2, 1});
                    inner.Inflate(-d, -d);
                    dc.FrameRect(inner, line);
                }
            }
            dc.SetViewportOrgEx(origin.x, origin.y, nullptr);
        }
    }
    if (l.hScrollVisible) {
        if (!BitmapHasSize(m_hScrollBitmap, l.hScrollStrip.Width(), l.hScrollStrip.Height())) {
            EnsureBitmapSize(m_hScrollBitmap, l.hScrollStrip, &dc);
        }
        l.hScrollDirty = false;
        if (m_hScrollBitmap) {
            dc.SelectObject(m_hScrollBitmap);
            plat::Point origin;
            dc.SetViewportOrgEx(-l.hScrollRect.left, -l.hScrollRect.top, &origin);
            // The strip is wider than the bar when both bars are shown: it also holds the corner
            // beside the vertical bar, which gets its own frame below.
            dc.FillRect(l.hScrollStrip, colors[TC::scrollTrack].GetBrush());
            dc.FrameRect(l.hScrollRect, line);
            plat::Rect r = l.hScrollRect;
            r.Inflate(-1, -1);
            const int32_t h = l.hScrollRect.Height();
            DrawDirectionArrow(dc, {r.left, r.top, r.left + h, r.bottom}, eArrowLeft, false);
            DrawDirectionArrow(dc, {r.right - h, r.top, r.right, r.bottom}, eArrowRight, false);
            dc.FillRect(l.hThumbRect, colors[TC::scrollThumb].GetBrush());
            dc.FrameRect(l.hThumbRect, line);
            if (l.vScrollVisible) {
                dc.FrameRect(
                    {l.hScrollRect.right, l.hScrollStrip.top, l.hScrollStrip.right, l.hScrollStrip.bottom},
                    line);
            }
            l.hScrollDirty = false;
            dc.SetViewportOrgEx(origin.x, origin.y, nullptr);
        }
    }
}

// Computes for each kind the pixel rows of its marks, measured from the start of the track. The
// result is kept until the line count or the strip's height changes. Only these two are compared,
// so a change of the marks alone does not cause a new computation.
void TreeListControlCore::UpdateMarkerPositions(const std::vector<ScrollMarkerKind>& kinds,
                                                TreeListPane& pane) {
    const int64_t lines = m_layout.lineCount;
    const int32_t height = pane.scrollStrip.Height();
    if (pane.markerLineCount == lines && pane.markerHeight == height) {
        return;
    }
    pane.markerLineCount = lines;
    pane.markerHeight = height;
    pane.markerPositions.clear();
    if (lines <= 0 || kinds.empty()) {
        return;
    }
    // In double and stored in 32 bits: bars taller than 32,767 pixels place their marks right.
    const double travel = pane.thumbTravel;
    auto at = [&](int64_t line) { return int32_t(std::floor(double(line) / double(lines) * travel + 0.5)); };
    for (const ScrollMarkerKind& kind : kinds) {
        // A kind without ranges still adds an empty list, because PaintScrollMarkers matches lists
        // and kinds by index.
        std::vector<int32_t>& positions = pane.markerPositions.emplace_back();
        for (const ScrollMarkerKind::Range& range : kind.ranges) {
            // Lines of a range lie densely: every pixel between its ends is marked once.
            const int32_t from = at(range.first);
            // A range whose last line lies before its first is treated as the first line alone.
            const int32_t to = at(std::max(range.first, range.last));
            for (int32_t y = from; y <= to; ++y) {
                // Comparing with the last entry is enough to avoid doubles between neighbouring
                // ranges, as long as the ranges come in ascending order.
                if (positions.empty() || positions.back() != y) {
                    positions.push_back(y);
                }
            }
        }
    }
}

// Gives each kind its own upright stripe of the track and draws its marks in three parts: above
// the thumb, below it, and the part around the thumb, which PaintThumbMarkers handles with its own
// scale.
void TreeListControlCore::PaintScrollMarkers(const std::vector<ScrollMarkerKind>& kinds, TreeListPane& pane,
                                             plat::DeviceContext& dc) {
    if (kinds.empty()) {
        return;
    }
    UpdateMarkerPositions(kinds, pane);
    if (pane.markerPositions.empty()) {
        return;
    }
    const int32_t dpi = AppearanceManager::GetInstance().GetScreenDpi().horizontal;
    const int32_t g = plat::MulDiv(3, dpi, 96);
    const plat::Rect& track = pane.trackRect;
    const int32_t d = std::min(track.Width() / 2, g);
    const int32_t spanLeft = track.left + d;
    const int32_t spanRight = track.right - d;
    const int32_t n = int32_t(pane.markerPositions.size());
    // With 11 pixels to share, two kinds get 5 each. The last stripe runs to the right end, so it
    // takes up what the division leaves over.
    const int32_t w = (spanRight - spanLeft) / n;
    for (int32_t i = 0; i < n && size_t(i) < kinds.size(); ++i) {
        const std::vector<int32_t>& p = pane.markerPositions[size_t(i)];
        const int32_t left = spanLeft + w * i;
        const int32_t right = i == n - 1 ? spanRight - plat::MulDiv(1, dpi, 96) : spanLeft + w * (i + 1);
        if (p.empty() || right <= left) {
            continue;
        }
        const plat::HPen pen =
            plat::CreatePen(plat::PS_SOLID, plat::MulDiv(2, dpi, 96), kinds[size_t(i)].colour);
        if (!pen) {
            continue;
        }
        const plat::HPen previous = dc.SelectObject(pen);
        int32_t a = 0;
        // When the loop ends, a is the number of marks drawn above the thumb, and also the index
        // of the first one left over.
        while (size_t(a) < p.size() && p[size_t(a)] + track.top < pane.thumbRect.top - g) {
            DrawHorizontalLine(p[size_t(a)] + track.top, left, right, dc);
            ++a;
        }
        int32_t b = int32_t(p.size()) - 1;
        // Marks below the thumb are measured from the track's end, which makes room for the thumb.
        // With a track from 17 to 417 and a travel of 300, position 250 is drawn at 367 here,
        // while above the thumb it would be at 267. b stops at the last mark not drawn.
        while (b >= 0 && p[size_t(b)] + track.bottom - pane.thumbTravel > pane.thumbRect.bottom + g) {
            DrawHorizontalLine(p[size_t(b)] + track.bottom - pane.thumbTravel, left, right, dc);
            --b;
        }
        PaintThumbMarkers(p, a, b, dc, pane, kinds[size_t(i)], left, right);
        // A pen must not be deleted while it is selected, so the former one goes back first.
        dc.SelectObject(previous);
        plat::DeleteObject(pen);
    }
}

// Inside the thumb the scale changes: its height stands for the lines in view, so a mark there
// sits at the same relative height as its row in the pane. The two indexes say where the runs
// above and below the thumb stopped, and nothing is drawn on pixels those runs have covered.
void TreeListControlCore::PaintThumbMarkers(const std::vector<int32_t>& positions, int32_t afterTop,
                                            int32_t beforeBottom, plat::DeviceContext& dc,
                                            const TreeListPane& pane, const ScrollMarkerKind& kind,
                                            int32_t left, int32_t right) {
    const std::vector<ScrollMarkerKind::Range>& ranges = kind.ranges;
    const int64_t lines = m_layout.lineCount;
    const int64_t top = pane.topLine;
    const int64_t visible = pane.visibleLines;
    // No whole row shown: no place inside the thumb to map lines to.
    if (beforeBottom < 0 || ranges.empty() || visible <= 0 || lines <= 0) {
        return;
    }
    const plat::Rect& track = pane.trackRect;
    const plat::Rect& thumb = pane.thumbRect;
    const int32_t room = track.Height() - thumb.Height();
    // Twice the whole number of lines that one pixel stands for, as a border around the visible
    // lines. With 1000 lines, 20 visible and 300 pixels of room, 980 / 300 is cut to 3 and the
    // margin is 6.
    const int64_t margin = room > 0 ? 2 * int64_t(std::trunc(double(lines - visible) / room)) : 0;
    uint64_t i = FindFirstMarkerLine(ranges, top - margin, 0, ranges.size() - 1);
    const int64_t upper = top + visible + margin;
    const double travel = pane.thumbTravel;
    // True when the pixel lies strictly between the last mark drawn above the thumb and the first
    // one drawn below it. A run that drew nothing sets no limit on its side.
    auto between = [&](double m) {
        return (afterTop < 1 || positions[size_t(afterTop) - 1] < int32_t(m)) &&
               (size_t(beforeBottom) + 1 >= positions.size() ||
                int32_t(m) < positions[size_t(beforeBottom) + 1]);
    };
    // Asks every pane, because a line below this pane's view may still be shown in another one.
    auto shownAnywhere = [&](int64_t l) {
        return std::any_of(m_layout.panes.begin(), m_layout.panes.end(),
                           [&](const TreeListPane& p) { return Shows(p, l); });
    };
    // Holds the last row drawn, so lines that share a pixel cost one stroke. The start value
    // equals no real row.
    int32_t lastY = INT32_MIN;
    for (; i < ranges.size() && ranges[i].first < upper; ++i) {
        int64_t l = std::max(ranges[i].first, top - margin);
        const int64_t end = std::min(ranges[i].last + 1, upper);
        while (l < end) {
            const double m = double(l) / double(lines) * travel;
            if (l < top) {
                // Above the shown lines many lines share a pixel: one stroke per pixel row, then
                // on to the line of the next pixel.
                const int32_t y = std::min<int32_t>(thumb.top, int32_t(m) + track.top);
                if (between(m) && y != lastY) {
                    DrawHorizontalLine(y, left, right, dc);
                    lastY = y;
                }
                const int64_t next =
                    travel > 0 ? int64_t(std::ceil((std::floor(m) + 1) * lines / travel)) : top;
                l = std::min(std::max(next, l + 1), std::min(top, end));
                continue;
            }
            if (shownAnywhere(l)) {
                const int32_t y = int32_t(double(l - top) / double(visible) * thumb.Height()) + thumb.top;
                if (between(m) && y != lastY) {
                    DrawHorizontalLine(y, left, right, dc);
                    lastY = y;
                }
                ++l;
                continue;
            }
            // The first marked line below every shown one: one mark at or under the thumb, and
            // the bottom run has the rest.
            if (between(m)) {
                DrawHorizontalLine(std::max(int32_t(m) + track.bottom - pane.thumbTravel, thumb.bottom), left,
                                   right, dc);
            }
            return;
        }
    }
}

// Does two things for each line that a pane shows: it asks Windows to repaint the row and marks
// the line's buffer as stale. last is included. A line shown in several panes is refreshed in each
// of them.
void TreeListControlCore::InvalidateLines(int64_t first, int64_t last) {
    const plat::Hwnd hwnd = GetHwnd();
    const bool window = IsWindow();
    for (const TreeListPane& p : m_layout.panes) {
        // Limits the loop to the pane's lines, so a caller may pass a huge last without a long
        // run. The end reaches one line past the view, and Shows then keeps that line from being
        // invalidated as a row.
        const int64_t to = std::min(last, p.topLine + p.visibleLinesPartial);
        for (int64_t j = std::max(first, p.topLine); j <= to; ++j) {
            for (const TreeListPane& q : m_layout.panes) {
                if (window && Shows(q, j)) {
                    const plat::Rect row = RowRect(q, j - q.topLine, m_layout.lineHeight);
                    plat::InvalidateRect(hwnd, &row, true);
                }
            }
            if (const auto it = m_lineBuffers.find(j); it != m_lineBuffers.end()) {
                InvalidatePaintBuffer(*it->second, false);
            }
        }
    }
}

// Draws the bar by inverting what is on the screen, so a second call with the same rectangle
// restores the picture. m_sizingBarRect may therefore change only between the call that erases the
// bar and the one that draws it anew.
int TreeListControlCore::InvertSizingBar() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::DeviceContext* dc = plat::GetDC(hwnd);
    if (!dc) {
        return 0;
    }
    const plat::ColorRef background = dc->SetBkColor(0xC0C0C0);
    const plat::HBrush halftone = CreateHalftoneBrush();
    if (halftone) {
        const plat::HBrush previous = dc->SelectObject(halftone);
        const plat::Rect& r = m_sizingBarRect;
        dc->PatBlt(r.left, r.top, r.Width(), r.Height(), plat::PATINVERT);
        // The brush is taken out of the context before it is deleted, since a selected brush must
        // not be deleted.
        dc->SelectObject(previous);
        plat::DeleteObject(halftone);
    }
    dc->SetBkColor(background);
    return plat::ReleaseDC(hwnd, dc);
}

}  // namespace vuna
