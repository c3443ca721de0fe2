/*
 * Runs the window side of a multi-column list: its columns, its cached paint buffers and a message
 * map that turns window messages into layout updates, input calls and TreeListEvents. The list
 * class takes part through m_hooks: events reach it by DispatchEvent, cell data is asked for by
 * CallGetCellInfo. Columns and panes live in m_layout; after a change UpdateLayout recomputes and
 * InvalidateAll marks the buffers, and WM_PAINT refreshes them before it paints. The buffers form
 * an owning linked list, while m_lineBuffers only points into it, so freeing buffers has to empty
 * that map as well.
 */
#include "toolkit/TreeListControlCore.h"

#include <algorithm>
#include <climits>

#include "orvik/DebugMessenger.h"
#include "platform/drawing/Bitmap.h"
#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MinMaxInfo.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/TitleTip.h"

namespace vuna {

// Leaves the layout with one pane from the start, before any window exists. The pane keeps a
// pointer to the m_layout member, so that pointer holds only while the control stays at the same
// address.
TreeListControlCore::TreeListControlCore() {
    InitTreeListLayout(m_layout);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_font = appearance.GetDefaultFont();
    m_headerFont = appearance.GetDefaultFont();
    m_edit.endOnArrows = true;
    TreeListPane pane;
    pane.layout = &m_layout;
    m_layout.panes.push_back(std::move(pane));
}

TreeListControlCore::~TreeListControlCore() {
    // A window still alive here would deliver its last messages to a list class that is gone.
    UnbindHooks();
    // Destroying the window sends messages back into HandleMessage, so this has to come while the
    // members it uses still exist. With the hooks gone, DispatchEvent answers those events with
    // true and calls nobody.
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    ReleasePaintBuffers();
    m_scrollMarkers.clear();
    for (plat::HBitmap* bitmap : {&m_headerBitmap, &m_hScrollBitmap, &m_vScrollBitmap}) {
        // A handle is cleared only when its deletion succeeded.
        if (*bitmap && plat::DeleteObject(*bitmap)) {
            *bitmap = {};
        }
    }
    DeleteGdiObjectPair(m_backgroundBrush);
    DeleteGdiObjectPair(m_extraBrushes);
    if (m_memDC) {
        plat::DeleteDC(m_memDC);
        m_memDC = nullptr;
    }
    DestroyTreeListLayout(m_layout);
}

// Puts back a default-constructed hook set; DispatchEvent and CallGetCellInfo test their hook
// before the call, so both keep working afterwards.
void TreeListControlCore::UnbindHooks() { m_hooks = TreeListHooks(); }

// A style of 0 means "use kDefaultStyle", so a caller cannot ask for a window with no style bits
// at all.
plat::Hwnd TreeListControlCore::Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text,
                                       uint32_t style, uint32_t exStyle, int32_t id) {
    return Window::Create(parent, rect, text, style == 0 ? kDefaultStyle : style, exStyle, id);
}

// Windows returns the same id for the same string throughout a session, so a sender can call this
// and get the number the control listens for. The string is therefore part of the contract between
// both sides.
plat::MsgId TreeListControlCore::RegisterInvalidateLineMessage() {
    return plat::RegisterWindowMessage(u"TreeList::InvalidateLine");
}

plat::MsgId TreeListControlCore::RegisterEditItemMessage() {
    return plat::RegisterWindowMessage(u"TreeList::EditItem");
}

plat::MsgId TreeListControlCore::RegisterLayoutChangedMessage() {
    return plat::RegisterWindowMessage(u"TreeList::LayoutChanged");
}

bool TreeListControlCore::DispatchEvent(TreeListEvent& event) {
    // A list class without an event handler answers every event with true.
    const bool answer = m_hooks.handleListEvent ? m_hooks.handleListEvent(*this, event) : true;
    // Runs after the handler, on the same event object, so it sees whatever the handler wrote into
    // it. The answer was stored before and is not affected.
    TakeCurrentLine(event);
    return answer;
}

// Without a getCellInfo hook the result is false and cell stays as the caller passed it.
bool TreeListControlCore::CallGetCellInfo(int64_t line, int32_t column, int32_t columnId,
                                          TreeListCellInfo& cell) {
    return m_hooks.getCellInfo && m_hooks.getCellInfo(*this, line, column, columnId, cell);
}

bool TreeListControlCore::NotifyFocusChanged() {
    TreeListEvent event(TreeListEventKind::FocusChanged);
    return DispatchEvent(event);
}

// Tells the parent synchronously: SendMessage returns only after the parent has dealt with the
// message, so the layout must already be consistent here. EndDrag calls this last but one, after
// its drag fields are reset.
void TreeListControlCore::NotifyLayoutChanged() {
    const plat::Hwnd parent = plat::GetParent(GetHwnd());
    if (parent) {
        plat::SendMessage(parent, RegisterLayoutChangedMessage(), 0, 0);
    }
}

// Maps a column position to the id given in AddColumn. Positions outside the list, including the
// -1 used for "no column", give -1, so callers need no check of their own.
int32_t TreeListControlCore::ColumnIdOf(int32_t column) const {
    if (column < 0 || size_t(column) >= m_layout.columns.size()) {
        return -1;
    }
    return m_layout.columns[size_t(column)].id;
}

// Hit-tests the point at the moment of the call, so layout or pane changes must be made before it
// for the event to describe the new state.
bool TreeListControlCore::DispatchContextEvent(TreeListEventKind kind, plat::Point point) {
    TreeListHitInfo hit;
    HitTest(point, hit);
    TreeListEvent event;
    MakeTreeListContextEvent(event, kind, hit);
    return DispatchEvent(event);
}

// Columns -----------------------------------------------------------------------------------------

void TreeListControlCore::AddColumn(const char16_t* title, int32_t width, int32_t id, int32_t format,
                                    int32_t value, int32_t position, uint8_t flag) {
    const size_t n = m_layout.columns.size();
    // Saved widths are matched by the number of columns present before this one is added, not by
    // position or id. With saved widths {80, 120}, the first column added gets 80, the second 120
    // and the third keeps its argument.
    if (n < m_savedColumnWidths.size()) {
        width = m_savedColumnWidths[n];
    }
    TreeListColumn column;
    // INT_MAX as the width marks a stretch column. The test comes after the saved width was
    // applied, so a column with a saved width is a fixed one unless that width is itself INT_MAX.
    column.stretch = width == INT_MAX ? 1 : 0;
    column.width = width;
    column.title = title ? title : u"";
    column.value = value;
    column.format = format;
    column.id = id;
    column.rememberText = flag;
    auto& columns = m_layout.columns;
    // A negative position appends. So does any position while the list is empty, which also keeps
    // n - 1 below from wrapping around at n = 0.
    if (position < 0 || columns.empty()) {
        columns.push_back(std::move(column));
    } else {
        // The index is capped at the last column, so a large position inserts before that column:
        // with three columns, position 5 becomes index 2 and the old last column moves to index 3.
        const size_t at = std::min(size_t(position), n - 1);
        columns.insert(columns.begin() + std::ptrdiff_t(at), std::move(column));
    }
    UpdateLayout(-1, true);
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE);
    }
}

// Marks everything stale and asks for a repaint. With updateNow the painting happens before the
// call returns; otherwise it waits for the next WM_PAINT.
void TreeListControlCore::Refresh(bool updateNow) {
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect,
                           plat::RDW_INVALIDATE | (updateNow ? plat::RDW_UPDATENOW : 0));
    }
}

void TreeListControlCore::LoadColumnWidths(std::u16string_view key, std::span<const int32_t> defaults) {
    // Defaults are given for 96 dpi and scaled to the screen: 100 at 144 dpi becomes 150. Stored
    // widths further down are taken as they are, without scaling.
    const int32_t dpi = AppearanceManager::GetInstance().GetScreenDpi().horizontal;
    std::vector<int32_t> widths;
    for (const int32_t width : defaults) {
        // A -1 ends the defaults early; entries after it are ignored.
        if (width == -1) {
            break;
        }
        widths.push_back(std::max(plat::MulDiv(width, dpi, 96), 0));
    }
    const std::vector<int32_t> stored = LoadListColumns(key);
    // Stored widths replace the defaults only as a complete set: the count must match and at least
    // one must be non-zero. A stored {0, 0, 0} or a set for a different number of columns leaves
    // the scaled defaults in place.
    if (stored.size() == widths.size() &&
        std::any_of(stored.begin(), stored.end(), [](int32_t w) { return w != 0; })) {
        std::transform(stored.begin(), stored.end(), widths.begin(),
                       [](int32_t w) { return std::max(w, 0); });
    }
    // There may be fewer columns than widths, or none yet, so only the common part is applied
    // here.
    const size_t n = std::min(widths.size(), m_layout.columns.size());
    for (size_t i = 0; i < n; ++i) {
        m_layout.columns[i].width = widths[i];
    }
    // Kept for AddColumn, which takes its width from here for columns added later. Loading may
    // thus come before or after the columns are created.
    m_savedColumnWidths = std::move(widths);
    UpdateLayout(-1, true);
}

void TreeListControlCore::SaveColumnWidths(std::u16string_view key) const {
    std::vector<int32_t> widths;
    widths.reserve(m_layout.columns.size());
    for (const TreeListColumn& column : m_layout.columns) {
        // A stretch column squeezed past nothing (a hidden or narrow list) keeps no negative width.
        widths.push_back(std::max(column.width, 0));
    }
    SaveListColumns(key, widths);
}

// Paint buffers -----------------------------------------------------------------------------------

PaintBuffer* TreeListControlCore::NewPaintBuffer(int32_t width, int32_t height) {
    // The list owns the buffer; the returned pointer is valid until ReleasePaintBuffers. The tail
    // is the oldest buffer and next leads towards newer ones: after adding A and then B, the tail
    // is A, A's next is B and the head is B.
    auto* buffer = new PaintBuffer;
    InitPaintBuffer(*buffer, GetHwnd(), width, height);
    if (m_bufferHead) {
        m_bufferHead->next = buffer;
        buffer->previous = m_bufferHead;
    } else {
        m_bufferTail = buffer;
    }
    m_bufferHead = buffer;
    ++m_bufferCount;
    return buffer;
}

// Without a window nothing is touched and the result is false. Otherwise the line map is emptied
// and the buffers are marked, but they stay allocated for reuse.
bool TreeListControlCore::InvalidateAll() {
    if (!IsWindow()) {
        return false;
    }
    m_lineBuffers.clear();
    for (PaintBuffer* b = m_bufferTail; b; b = b->next) {
        InvalidatePaintBuffer(*b, true);
    }
    return plat::InvalidateRect(GetHwnd(), nullptr, true);
}

void TreeListControlCore::InvalidateLine(int64_t line, int32_t column) {
    const plat::Hwnd hwnd = GetHwnd();
    // Several panes can show the same line, so the search goes on after a match.
    for (const TreeListPane& pane : m_layout.panes) {
        if (line < pane.topLine || line >= pane.topLine + pane.visibleLinesPartial) {
            continue;
        }
        plat::Rect row = pane.rect;
        row.top = pane.rect.top + int32_t(line - pane.topLine) * m_layout.lineHeight;
        row.bottom = row.top + m_layout.lineHeight;
        if (column >= 0) {
            // Window coordinates take the horizontal scroll into account; the buffer's dirty
            // rectangle below does not, because a line buffer starts at the unscrolled left edge
            // of the first column.
            const int32_t origin = pane.rect.left - m_layout.hScrollPos;
            row.left = origin + TreeListColumnsWidth(m_layout, column);
            row.right = origin + TreeListColumnsWidth(m_layout, column + 1);
        }
        if (hwnd) {
            plat::InvalidateRect(hwnd, &row, true);
        }
    }
    // Done even if no pane shows the line, so a buffer kept for a line outside the view does not
    // hold old content.
    const auto it = m_lineBuffers.find(line);
    if (it == m_lineBuffers.end()) {
        return;
    }
    if (column < 0) {
        InvalidatePaintBuffer(*it->second, false);
    } else {
        AddPaintBufferDirtyRect(*it->second,
                                {TreeListColumnsWidth(m_layout, column), 0,
                                 TreeListColumnsWidth(m_layout, column + 1), m_layout.lineHeight});
    }
}

void TreeListControlCore::ReleasePaintBuffers() {
    // The map goes first, as its pointers would dangle once the buffers are deleted.
    m_lineBuffers.clear();
    while (PaintBuffer* buffer = m_bufferTail) {
        // The next buffer is read before this one is deleted. The tail always points at a live
        // buffer or null, so the loop ends when the list is empty.
        m_bufferTail = buffer->next;
        if (m_bufferTail) {
            m_bufferTail->previous = nullptr;
        }
        --m_bufferCount;
        ReleasePaintBuffer(*buffer);
        delete buffer;
    }
    m_bufferHead = nullptr;
    m_bufferCount = 0;
}

// View layer --------------------------------------------------------------------------------------

void TreeListControlCore::OnViewCreate(const std::u16string& caption) {
    const plat::Hwnd hwnd = GetHwnd();
    uint32_t style = uint32_t(plat::GetWindowLong(hwnd, plat::GWL_STYLE));
    // The border bit is also kept in the local style, which is tested again for kNoSplitStyle
    // below.
    if (m_addBorder && !(style & plat::WS_BORDER)) {
        style |= plat::WS_BORDER;
        plat::SetWindowLong(hwnd, plat::GWL_STYLE, intptr_t(style));
    }
    plat::SetWindowText(hwnd, caption);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_imageList = appearance.GetImageList();
    // Stays zero when there is no image list.
    m_iconSize = {};
    if (m_imageList && *m_imageList) {
        plat::ImageList_GetIconSize(*m_imageList, &m_iconSize.cx, &m_iconSize.cy);
    }
    ApplyFont(appearance.GetDefaultFont());
    m_layout.splitEnabled = (style & kNoSplitStyle) == 0;
    // Sent last, so the handler finds the font, icon size and split setting already in place.
    TreeListEvent created(TreeListEventKind::Created);
    DispatchEvent(created);
}

void TreeListControlCore::ApplyFont(plat::HFont* font) {
    m_font = font;
    // The header takes this font only if it has none. The constructor sets one, so a later font
    // change leaves the header's font alone.
    if (!m_headerFont) {
        m_headerFont = font;
    }
    for (PaintBuffer* b = m_bufferTail; b; b = b->next) {
        // Cached state in the buffers belongs to the old font and has to go before anything is
        // drawn with the new one.
        ResetPaintBufferCache(*b);
    }
    // These resets must come before InitializeMetrics, so that it does not start from values of
    // the previous font.
    m_metricsValid = false;
    m_layout.averageCharWidth = -1;
    m_layout.exactCharCells = false;
    InitializeMetrics();
    InvalidateAll();
    if (IsWindow()) {
        plat::RedrawWindow(GetHwnd(), &m_layout.clientRect, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    }
}

// Operations that the layout, painting and input parts of the control fill in -------------------

void TreeListControlCore::HideCellTip() {
    // The tip window is taken down only if it belongs to a cell, with both line and column set;
    // the shown flag is cleared in either case.
    if (m_titleTipShown && m_titleTipLine >= 0 && m_titleTipColumn >= 0) {
        m_titleTipLine = -1;
        m_titleTipColumn = -1;
        HideTitleTip();
    }
    m_titleTipShown = false;
}

// The message map ---------------------------------------------------------------------------------

bool TreeListControlCore::HandleMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using namespace plat;
    // Only the main map, id 0, is served here; messages for other map ids are reported as not
    // handled.
    if (mapId != 0) {
        return false;
    }
    // The ids must be known before the map is built, since its last two entries compare against
    // them.
    if (!m_invalidateLineMsg || !m_editItemMsg) {
        SetRegisteredMessages(RegisterInvalidateLineMessage(), RegisterEditItemMessage());
    }
    // Unpacked for every message, but meaningful only where lParam carries a position, as in the
    // button and move messages.
    const Point point = UnpackPoint(lParam);
    MessageMap map(*this, msg, wParam, lParam, result, mapId);
    // The entries are joined with ||, so the first one to return true ends the search and later
    // ones are not evaluated.
    return map.On(WM_MOUSEWHEEL,
                  [&] {
                      // Starts as true; OnMouseWheel can clear it to pass the message on. WM_CHAR
                      // works the same way.
                      bool handled = true;
                      const LResult r = OnMouseWheel(msg, wParam, lParam, handled);
                      SetMsgHandled(handled);
                      return r;
                  }) ||
           map.On(WM_COMMAND,
                  [&]() -> LResult {
                      switch (HiWord(wParam)) {
                          case EN_CHANGE:
                              // A change notice can arrive while no editor window exists, and then
                              // there is no text to report. The local string outlives the
                              // dispatch, so the pointer taken from it holds during the handler
                              // call.
                              if (m_edit.IsWindow()) {
                                  const std::u16string text = GetWindowTextString(m_edit.GetHwnd());
                                  TreeListEvent event;
                                  MakeTreeListTextEvent(event, TreeListEventKind::EditChanged, text.c_str(),
                                                        m_layout.activePane, m_editLine, m_editColumn,
                                                        ColumnIdOf(m_editColumn));
                                  DispatchEvent(event);
                              }
                              return 0;
                          case CBN_CLOSEUP:
                          case CBN_SELENDOK:
                              // When a drop-down closes, the keyboard goes back to the list.
                              SetFocus(hwnd);
                              return 0;
                          default:
                              SetMsgHandled(false);
                              return result;
                      }
                  }) ||
           map.On(WM_DPICHANGED, [] { return 0; }) ||
           map.On(WM_CLOSE,
                  [&] {
                      TreeListEvent closing(TreeListEventKind::Closing);
                      // The answer is ignored, so a handler can react to the closing but cannot
                      // stop it.
                      DispatchEvent(closing);
                      ReleasePaintBuffers();
                      // The handler may have destroyed the window already; the handle is null then.
                      DestroyWindow(GetHwnd());
                      return 0;
                  }) ||
           map.On(WM_KEYDOWN,
                  [&] {
                      // The low word of lParam is the repeat count, the high word holds the key
                      // flags.
                      OnKeyDown(uint32_t(wParam), LoWord(uintptr_t(lParam)), HiWord(uintptr_t(lParam)),
                                false);
                      return 0;
                  }) ||
           map.On(WM_SYSKEYDOWN,
                  [&] {
                      OnKeyDown(uint32_t(wParam), LoWord(uintptr_t(lParam)), HiWord(uintptr_t(lParam)), true);
                      return 0;
                  }) ||
           map.On(WM_NCCALCSIZE,
                  [&] {
                      // Answering 0 here makes the client area fill the whole window, with no
                      // frame drawn by the system. WM_NCHITTEST below fits this by reporting
                      // HTCLIENT everywhere, so mouse input arrives as client messages.
                      if (wParam != 0) {
                          UpdateLayout(-1, true);
                      }
                      return 0;
                  }) ||
           map.On(WM_GETMINMAXINFO,
                  [&] {
                      if (auto* info = UnpackPointer<MinMaxInfo>(lParam)) {
                          // Lets the window be sized down to a single pixel.
                          info->ptMinTrackSize = {1, 1};
                      }
                      return 0;
                  }) ||
           map.On(WM_LBUTTONDBLCLK,
                  [&] {
                      HideCellTip();
                      DispatchContextEvent(TreeListEventKind::DoubleClick, point);
                      return 0;
                  }) ||
           map.On(WM_MOUSEMOVE,
                  [&] {
                      OnMouseMove(uint32_t(wParam), point);
                      return 0;
                  }) ||
           map.On(WM_SHOWWINDOW,
                  [&] {
                      if (wParam == 0) {
                          // A hidden list gives its buffers back; WM_PAINT rebuilds them when it
                          // is shown again. The message still goes on to default handling.
                          ReleasePaintBuffers();
                      }
                      SetMsgHandled(false);
                      return 0;
                  }) ||
           map.On(WM_NCHITTEST, [] { return HTCLIENT; }) ||
           map.On(WM_TIMER,
                  [&] {
                      OnTimer(wParam);
                      return 0;
                  }) ||
           map.On(WM_CHAR,
                  [&] {
                      bool handled = true;
                      const LResult r = OnChar(msg, wParam, lParam, handled);
                      SetMsgHandled(handled);
                      return r;
                  }) ||
           // Touch input has no source here; the message is only answered.
           map.On(WM_TOUCH, [] { return 0; }) ||
           map.On(WM_LBUTTONUP,
                  [&] {
                      OnLButtonUp(uint32_t(wParam), point);
                      return 0;
                  }) ||
           map.On(WM_LBUTTONDOWN,
                  [&] {
                      OnLButtonDown(uint32_t(wParam), point);
                      return 0;
                  }) ||
           map.On(WM_RBUTTONUP,
                  [&] {
                      HideCellTip();
                      EndMouseTracking();
                      ReleaseCapture();
                      TreeListHitInfo hit;
                      HitTest(point, hit);
                      TreeListEvent menu;
                      MakeTreeListContextEvent(menu, TreeListEventKind::ContextMenu, hit);
                      // RightUp is only sent when the handler answers ContextMenu with false.
                      // Without a handler the answer is true, so no RightUp follows.
                      if (!DispatchEvent(menu)) {
                          DispatchContextEvent(TreeListEventKind::RightUp, point);
                      }
                      return 0;
                  }) ||
           map.On(WM_RBUTTONDOWN,
                  [&] {
                      HideCellTip();
                      SetFocus(GetHwnd());
                      // The pane is activated before the event goes out, so the handler already
                      // works with the clicked pane.
                      ActivatePaneAt(point);
                      DispatchContextEvent(TreeListEventKind::RightDown, point);
                      EndMouseTracking();
                      return 0;
                  }) ||
           map.On(WM_KILLFOCUS,
                  [&] {
                      HideCellTip();
                      TreeListEvent lost(TreeListEventKind::FocusLost);
                      DispatchEvent(lost);
                      // Order matters to handlers: FocusLost arrives while a drag may still be
                      // running, MouseReleased after it has ended.
                      if (m_sizingColumn >= 0) {
                          EndDrag();
                      }
                      if (m_thumbDrag >= 0) {
                          // Releasing the capture can bring WM_CAPTURECHANGED back into this map
                          // before the next line runs. That entry resets only the values 0 and 1,
                          // so the field is cleared here for the rest.
                          ReleaseCapture();
                          m_thumbDrag = -1;
                      }
                      TreeListEvent released(TreeListEventKind::MouseReleased);
                      DispatchEvent(released);
                      // The header leaves the focused colour with the focus.
                      if (m_focusHeader && IsWindow()) {
                          InvalidateRect(GetHwnd(), &m_layout.headerRect, true);
                      }
                      // The handlers above may have destroyed the window, so it is checked again.
                      if (IsWindow() && !IsWindowVisible(GetHwnd())) {
                          ReleasePaintBuffers();
                      }
                      return 0;
                  }) ||
           map.On(WM_CAPTURECHANGED,
                  [&] {
                      // lParam names the window that gains the capture. After a plain
                      // ReleaseCapture it is null, which counts as CaptureLost.
                      TreeListEvent event(Hwnd::FromParam(uintptr_t(lParam)) == hwnd
                                              ? TreeListEventKind::CaptureToSelf
                                              : TreeListEventKind::CaptureLost);
                      // A hold or thumb drag whose release went to another window would run on
                      // with no button pressed.
                      if (event.kind == TreeListEventKind::CaptureLost) {
                          if (m_thumbDrag == 0 || m_thumbDrag == 1) {
                              m_thumbDrag = -1;
                          }
                          if (m_autoScrollTimer > 0) {
                              KillTimer(hwnd, uintptr_t(m_autoScrollTimer));
                              m_autoScrollTimer = 0;
                          }
                          // So would a resize or divider drag, and its ghost bar would stay.
                          if (m_sizingColumn >= 0 || m_splitterDrag >= 0) {
                              EndMouseTracking();
                          }
                      }
                      // Sent after the cleanup, so the handler sees the drag and the timer already
                      // stopped.
                      DispatchEvent(event);
                      return 0;
                  }) ||
           map.On(WM_NOTIFY,
                  [&]() -> LResult {
                      const auto* header = UnpackPointer<const NotifyHeader>(lParam);
                      // Only the editor's end notice is acted on; other notifications are answered
                      // with 0.
                      if (!header || header->code != kEditEndNotify) {
                          return 0;
                      }
                      const LResult r = OnEditorNotify(lParam);
                      // OnEditorNotify may clear the handled flag. That is read here and then
                      // overridden: the message counts as handled either way, but a cleared flag
                      // turns the result into 0.
                      const bool kept = IsMsgHandled();
                      SetMsgHandled(true);
                      return kept ? r : 0;
                  }) ||
           map.On(WM_SIZE,
                  [&] {
                      UpdateLayout(-1, true);
                      TreeListEvent resized(TreeListEventKind::Resized);
                      DispatchEvent(resized);
                      // Resizing with an open editor moves the focus from the editor to the list.
                      if (m_edit.IsWindow()) {
                          SetFocus(GetHwnd());
                      }
                      return 1;
                  }) ||
           map.On(WM_SETFOCUS,
                  [&] {
                      Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
                      if (!m_focusOnClick && log.getLevel() >= Orvik::eLevelDebug) {
                          log.writeMessage(u"Got focus from %lld", int64_t(wParam));
                      }
                      if (m_focusHeader) {
                          InvalidateRect(GetHwnd(), &m_layout.headerRect, true);
                      }
                      return 1;
                  }) ||
           map.On(WM_PAINT,
                  [&] {
                      // The buffers are brought up to date before BeginPaint, so Paint can draw
                      // from current content.
                      if (!PaintBuffersValid()) {
                          UpdatePaintBuffers();
                      }
                      PaintStruct ps;
                      if (DeviceContext* dc = BeginPaint(hwnd, &ps)) {
                          Paint(*dc, ps.rcPaint);
                      }
                      EndPaint(hwnd, &ps);
                      return 0;
                  }) ||
           map.On(WM_ERASEBKGND, [] { return 1; }) ||
           map.On(m_invalidateLineMsg,
                  [&] {
                      // The line travels in the low 32 bits, signed: 0xFFFFFFFF is -1.
                      InvalidateLine(int64_t(int32_t(uint32_t(wParam))), -1);
                      return 0;
                  }) ||
           map.On(m_editItemMsg, [&] {
               TreeListEvent request(TreeListEventKind::EditRequest);
               // Unlike the message above, the line travels in lParam and the column in the low 32
               // bits of wParam, signed. A column of 0xFFFFFFFF becomes -1, and its id is then -1
               // too.
               request.line = int64_t(lParam);
               request.column = int32_t(uint32_t(wParam));
               request.columnId = ColumnIdOf(request.column);
               request.pane = m_layout.activePane;
               DispatchEvent(request);
               return 0;
           });
}

}  // namespace vuna
