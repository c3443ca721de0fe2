#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/DateTimePickerControl.h"
#include "platform/controls/EditControl.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"
#include "toolkit/CellPainting.h"
#include "toolkit/ListCombo.h"
#include "toolkit/ListDate.h"
#include "toolkit/ListEdit.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListHelpers.h"
#include "toolkit/TreeListLayout.h"
#include "toolkit/TreeListScrollZone.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

struct PaintBuffer;
class TreeListControlCore;

// The calls into a list class, bound when the template is built for it.
struct TreeListHooks {
    bool (*handleListEvent)(TreeListControlCore& control, TreeListEvent& event) = nullptr;
    bool (*getCellInfo)(TreeListControlCore& control, int64_t line, int32_t column, int32_t columnId,
                        TreeListCellInfo& cell) = nullptr;
    // One step of a header drag to the given width; start marks a drag's first step. Null: the
    // control's SetColumnWidth.
    void (*resizeColumn)(TreeListControlCore& control, int32_t column, int32_t width, bool start) = nullptr;
};

// Everything of the tree-list that does not depend on the list class: the fields, the message map
// and the operations. CTreeListControl<T> binds its list class's hooks and is what list classes
// derive from. User-interface thread only; nothing here is locked.
class TreeListControlCore : public plat::Window {
public:
    // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    static constexpr uint32_t kDefaultStyle = 0x56000000;
    // WS_THICKFRAME in a list's style switches splitting off.
    static constexpr uint32_t kNoSplitStyle = 0x00040000;
    // WM_NOTIFY code with which the in-place editors end an edit.
    static constexpr int32_t kEditEndNotify = -1505;
    // WM_GETDLGCODE: arrows and characters; Enter, Escape and Tab stay with the dialog.
    static constexpr plat::LResult kDialogCode = 0x81;

    ~TreeListControlCore() override;

    // Style 0 gives kDefaultStyle.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text = {},
                      uint32_t style = 0, uint32_t exStyle = 0, int32_t id = 0);

    // The map of the control: every message the layers above pass on. False for a map id other
    // than 0 and for messages it leaves to the default procedure.
    bool HandleMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                       plat::LResult& result, uint32_t mapId);

    // Hands the event to the list class and returns its answer; afterwards a press, release,
    // double click or in-place edit that names a line makes it the current line.
    bool DispatchEvent(TreeListEvent& event);
    // FocusChanged; the current line stays.
    bool NotifyFocusChanged();
    // "TreeList::LayoutChanged" to the parent, sent once a column resize ends.
    void NotifyLayoutChanged();

    // width INT_MAX makes a stretch column. A negative position appends; any other inserts there
    // but never behind the last column (n - 1 or more inserts before it). A width remembered for
    // the n-th column added replaces the given one.
    void AddColumn(const char16_t* title, int32_t width, int32_t id, int32_t format, int32_t value,
                   int32_t position, uint8_t flag);
    void Refresh(bool updateNow);
    // defaults are widths at 96 DPI, ended by -1 (or the span's end). The stored widths apply when
    // there are as many as defaults and one is not 0, else the scaled defaults; they go to the
    // columns in order and are remembered for columns added later. Never negative.
    void LoadColumnWidths(std::u16string_view key, std::span<const int32_t> defaults);
    void LoadColumnWidths(std::u16string_view key, std::initializer_list<int32_t> defaults) {
        LoadColumnWidths(key, std::span<const int32_t>(defaults.begin(), defaults.size()));
    }
    void SaveColumnWidths(std::u16string_view key) const;

    // Every buffer dirty and unmapped, the whole window invalidated; false without a window.
    bool InvalidateAll();
    // The row (column -1) or the cell of the line, in every pane that shows it, and its buffer.
    void InvalidateLine(int64_t line, int32_t column);
    // Every buffer freed; the next paint makes them again.
    void ReleasePaintBuffers();

    // The process-wide ids of the control's registered messages.
    static plat::MsgId RegisterInvalidateLineMessage();
    static plat::MsgId RegisterEditItemMessage();
    static plat::MsgId RegisterLayoutChangedMessage();

    // A list that a dialog template names gets a border when its style has none.
    void SetAddBorder(bool add) { m_addBorder = add; }

    const TreeListLayout& Layout() const { return m_layout; }
    // The list font's average character width (and whether its letters fill whole equal cells),
    // measured once while the window exists; 0 while it cannot be measured.
    int32_t AverageCharWidth();
    // The font of the column titles; null for the window's own.
    plat::HFont* HeaderFont() const { return m_headerFont; }

    // The whole geometry again; lineCount -1 keeps the count, followEnd keeps panes that show the
    // last line showing it.
    void UpdateLayout(int64_t lineCount, bool followEnd);
    // Row metrics from the fonts (once per font), then a layout.
    void InitializeMetrics();
    // Pane -1 is the active pane. Clamped; TopLineChanged when the line moved.
    void SetTopLine(int64_t line, int32_t pane);
    void SetHorizontalOffset(int32_t offset);
    // Panes that follow the end keep showing it.
    void SetLineCount(int64_t count);
    // The least scroll that shows the line; pane -1 is the active pane.
    void EnsureLineVisible(int64_t line, int32_t pane);
    // The edit control over a cell of the active pane, with the row font; six lines high and
    // multi-line with sixLines. No editor for a line the end record cannot carry (beyond 32 bits).
    void EditCell(int64_t line, int32_t column, std::u16string_view text, bool sixLines);
    // EditCell with one line and every character shown as "*".
    void EditCellPassword(int64_t line, int32_t column, std::u16string_view text);
    // The drop-down list over a cell: only the choices can be taken; text selects the start entry.
    // The end event carries the chosen text and its position in listIndex (-1 for none).
    void EditCellCombo(int64_t line, int32_t column, std::u16string_view text,
                       const std::vector<std::u16string>& choices);
    // The colour dialog for a cell, starting at initial (0: none): QueryCustomColors, and once
    // confirmed ColorChosen and EditEnded with the colour in detail.
    void EditCellColor(int64_t line, int32_t column, plat::ColorRef initial);
    // The rows of the shown lines first .. last (inclusive) and their buffers.
    void InvalidateLines(int64_t first, int64_t last);
    // x in row-buffer coordinates, y in client coordinates. Pane -1 is the active pane; a pane past
    // the last is the last.
    plat::Rect GetLineRect(int64_t line, int32_t pane) const;
    // With a stretch column at or before it, the next column gives or takes the difference.
    void SetColumnWidth(int32_t column, int32_t width);
    // After the column widths were set: the total width again (stretch columns fitted to the
    // client width instead), the layout, and the header repainted.
    void ColumnWidthsChanged();

    // The rectangle of a zone of the pane's vertical bar, or of the horizontal bar; empty for a
    // zone of the other bar. Right and bottom are exclusive, so the pixel before and after a
    // thumb belongs to no zone.
    plat::Rect GetPaneScrollZoneRect(const TreeListPane& pane, TreeListScrollZone zone) const;
    plat::Rect GetHorizontalScrollZoneRect(TreeListScrollZone zone) const;

    // The repeat timer of the hover check.
    static constexpr uintptr_t kHoverTimer = 2001;
    static constexpr uint32_t kHoverDelayMs = 500;

    // Shows the title tip for this window (point in client coordinates unless pointIsScreen; icon
    // -1 for none) or hides it. A list class calls it while handling HoverTimeout; the control then
    // keeps the tip up until the pointer leaves the cell.
    void ShowCellTip(bool show, std::u16string_view title, std::u16string_view text, plat::Point point,
                     int32_t icon, bool pointIsScreen);

protected:
    TreeListControlCore();

    void BindHooks(const TreeListHooks& hooks) { m_hooks = hooks; }
    // Before the list class is gone: no event reaches it any more.
    void UnbindHooks();
    void SetRegisteredMessages(plat::MsgId invalidateLine, plat::MsgId editItem) {
        m_invalidateLineMsg = invalidateLine;
        m_editItemMsg = editItem;
    }
    // After every call of the event hook: a tracked kind that names a line makes it current.
    void TakeCurrentLine(const TreeListEvent& event) {
        if (TracksCurrentLine(event.kind) && event.line >= 0) {
            m_currentLine = event.line;
        }
    }
    bool CallGetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);

    // The view layer's window creation and font change.
    void OnViewCreate(const std::u16string& caption);
    void ApplyFont(plat::HFont* font);

    // A new buffer of the window's, linked at the most recently used end.
    PaintBuffer* NewPaintBuffer(int32_t width, int32_t height);

    // Layout.
    plat::Rect LayoutScrollBars(const plat::Rect& area);
    bool ScrollBarsWouldChange(const plat::Rect& area) const;
    plat::Rect LayoutPanes(const plat::Rect& area);
    // True when everything must be repainted or a layout was done again.
    bool UpdateHorizontalScroll(bool check);
    void RemoveEmptyPanes();
    void MarkPanesAtEnd();
    void FollowEndInMarkedPanes();
    bool PaintBuffersValid() const;
    void UpdatePaintBuffers();

    // Painting.
    void Paint(plat::DeviceContext& dc, const plat::Rect& update);
    PaintBuffer* PaintLineToBuffer(int64_t line);
    PaintBuffer* GetPaintBuffer(int64_t line);
    void UpdatePaintResources();
    void PaintHeader();
    void PaintScrollBars(plat::DeviceContext& dc);
    void PaintScrollMarkers(const std::vector<ScrollMarkerKind>& kinds, TreeListPane& pane,
                            plat::DeviceContext& dc);
    void PaintThumbMarkers(const std::vector<int32_t>& positions, int32_t afterTop, int32_t beforeBottom,
                           plat::DeviceContext& dc, const TreeListPane& pane, const ScrollMarkerKind& kind,
                           int32_t left, int32_t right);
    void UpdateMarkerPositions(const std::vector<ScrollMarkerKind>& kinds, TreeListPane& pane);
    // The ghost bar of a column or pane-divider drag; twice restores the window.
    int InvertSizingBar();
    // The DC a buffer is drawn from and into: its own, or m_memDC with its bitmap selected.
    plat::DeviceContext* BufferDC(PaintBuffer& buffer);
    void HitTest(plat::Point point, TreeListHitInfo& hit) const;
    void HideCellTip();
    // True when a column resize, a divider drag or a thumb drag was ended; otherwise a held zone
    // is let go and the pending press cleared.
    bool EndMouseTracking();
    // The zone under the point: the horizontal bar's first, then every pane's.
    TreeListScrollZone ScrollZoneAt(plat::Point point) const;
    // A left press that landed on a scroll bar.
    void PressScrollBar(plat::Point point);
    void BeginThumbDrag(plat::Point point);
    // One step of a running thumb drag; always true.
    bool DragScrollThumb(plat::Point point);
    // One tick of the held zone, the pointer being inside it.
    void RepeatScrollStep(TreeListScrollZone zone);
    plat::Point CursorInClient() const;
    // Hit tests in client coordinates. ColumnAt gives the last column right of every column;
    // ColumnDividerAt the column whose right edge lies within 8 pixels, -1 when none.
    int32_t ColumnAt(plat::Point point) const;
    plat::Rect HeaderCellRect(int32_t column) const;
    int32_t ColumnDividerAt(plat::Point point) const;
    // The first pane whose line area holds the point, -1 when none.
    int32_t PaneAt(plat::Point point) const;
    // Not tested against the line count; -1 without a pane.
    int64_t LineAt(plat::Point point) const;
    bool IsOnCheckBox(plat::Point point);
    void ActivatePaneAt(plat::Point point);
    // Ends a column resize or a divider drag; the parent hears of a finished column resize.
    void EndDrag();
    void BeginColumnResize(plat::Point point, int32_t column);
    // One step of a column resize: relayout, repaint now, then the ghost bar; false when none runs.
    // start: the press that began the resize.
    bool DragColumnDivider(plat::Point point, bool start = false);
    // A new pane inserted at position pane, above the divider that the drag then moves.
    void BeginSplit(plat::Point point, int32_t pane);
    void BeginDividerDrag(plat::Point point);
    // One step of a divider drag: the pane above gets the nearest whole lines; always true.
    bool DragPaneDivider(plat::Point point);
    // The position of the pane whose divider band below it holds the point, -1 when none.
    int32_t PaneDividerAt(plat::Point point) const;
    bool IsOnPaneDivider(plat::Point point) const;
    bool IsOnSplitBox(plat::Point point) const;
    // The position of the first pane whose rows span y, both ends included; -1 when none.
    int32_t PaneIndexAtY(plat::Point point) const;
    // A press on the expander or a leading image of a cell as drawn; true when it raised an event.
    bool PressCellGlyph(plat::Point point, int64_t line, int32_t column);
    plat::LResult OnMouseWheel(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, bool& handled);
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags, bool systemKey);
    void OnMouseMove(uint32_t keys, plat::Point point);
    void OnTimer(uintptr_t id);
    plat::LResult OnChar(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, bool& handled);
    // The control's own answer to a key the list class refused; false for a key without one.
    bool RunDefaultKey(uint32_t key);
    void OnLButtonUp(uint32_t keys, plat::Point point);
    void OnLButtonDown(uint32_t keys, plat::Point point);
    // An editor's end record: every open editor closed and reported, the edit, the date picker and
    // then the combo box, which the list class can still ask during its event.
    plat::LResult OnEditorNotify(plat::LParam lParam);

    // The client rectangle of a cell's editor, lines high; false without a pane.
    bool CellEditorRect(int64_t line, int32_t column, int32_t lines, plat::Rect& rect) const;
    // The column id of a column index; -1 outside the column list.
    int32_t ColumnIdOf(int32_t column) const;
    bool DispatchContextEvent(TreeListEventKind kind, plat::Point point);

    bool m_titleTipShown = false;
    int32_t m_titleTipColumn = -1;
    int64_t m_titleTipLine = -1;
    bool m_metricsValid = false;
    bool m_focusHeader = false;
    bool m_lockActivePane = false;
    std::u16string m_typeAhead;
    uint32_t m_typeAheadTick = 0;
    bool m_simpleTextRows = false;
    bool m_focusOnClick = true;
    std::vector<int32_t> m_savedColumnWidths;
    plat::Point m_mousePoint;
    int32_t m_hoverColumn = -1;
    int64_t m_hoverLine = -1;
    int64_t m_currentLine = -1;
    TreeListLayout m_layout;
    plat::HImageList* m_systemImageList = nullptr;
    int32_t m_borderStyle = 0;
    std::vector<RowPaintItem> m_rowItems;
    plat::DeviceContext* m_memDC = nullptr;
    plat::HFont* m_font = nullptr;
    plat::HFont* m_headerFont = nullptr;
    plat::HImageList* m_imageList = nullptr;
    plat::Size m_iconSize;
    int32_t m_sizingOffset = -1;
    int32_t m_sizingColumn = -1;
    int32_t m_splitterDrag = -1;
    int32_t m_splitterDragPos = 0;
    int32_t m_thumbDrag = -1;
    plat::Point m_thumbGrab[2];
    int32_t m_autoScrollTimer = 0;
    int32_t m_autoScrollTicks = 0;
    int32_t m_wheelRemainder = 0;
    bool m_ignoreItemGlyphs = false;
    bool m_themeCellColours = true;
    GdiObjectPair m_extraBrushes;
    GdiObjectPair m_backgroundBrush;
    plat::Rect m_sizingBarRect;
    CListEdit m_edit;
    CListCombo m_combo;
    CListDate m_date;
    int64_t m_editLine = 0;
    int32_t m_editColumn = 0;
    std::map<int64_t, PaintBuffer*> m_lineBuffers;
    PaintBuffer* m_bufferTail = nullptr;
    PaintBuffer* m_bufferHead = nullptr;
    uint64_t m_bufferCount = 0;
    plat::HBitmap m_vScrollBitmap;
    plat::HBitmap m_hScrollBitmap;
    plat::HBitmap m_headerBitmap;
    bool m_columnsChanged = false;
    std::vector<ScrollMarkerKind> m_scrollMarkers;
    TreeListEvent m_pressEvent;

private:
    TreeListHooks m_hooks;
    plat::MsgId m_invalidateLineMsg = 0;
    plat::MsgId m_editItemMsg = 0;
    bool m_addBorder = false;
    // Nesting of UpdateLayout: a bar decision that flips relays out once, never without end.
    int32_t m_layoutDepth = 0;
};

// True when the bitmap exists at exactly that size; a size of 0 deletes the bitmap and answers true.
bool BitmapHasSize(plat::HBitmap& bitmap, int32_t width, int32_t height);
// The bitmap made as large as the rectangle, compatible with dc.
void EnsureBitmapSize(plat::HBitmap& bitmap, const plat::Rect& rect, const plat::DeviceContext* dc);
// The index of the first range in first .. last whose lines reach value (its last line >= value);
// past last when none does. Ranges ascend and do not overlap.
uint64_t FindFirstMarkerLine(const std::vector<ScrollMarkerKind::Range>& ranges, int64_t value,
                             uint64_t first, uint64_t last);

}  // namespace vuna
