// Clicks, holds, drags, hover and the context event of the log view.
#include <algorithm>
#include <cmath>

#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/core/CharClass.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/ViewContextRecord.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::Tracing;

// GetKeyState sets the top bit while the key is down, which makes its signed result negative.
bool LiveKey(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

}  // namespace

// Gives the index of the content column in the current layout, or -1 if the layout has none, so
// callers must be ready for -1.
int32_t CLargeFileView::ContentColumn() const {
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        if (m_layout.columns[i].id == eColumn_Content) return int32_t(i);
    }
    return -1;
}

// Measures twenty digits and divides, so a row 165 pixels wide gives 8. Only a positive result is
// kept; if no device context or extent is available the cache stays as it is, the caller gets a
// value of 0 or less, and the next call measures again.
int32_t CLargeFileView::CharWidth() {
    if (m_charWidthCache > 0) {
        return m_charWidthCache;
    }
    if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
        const plat::HFont previous =
            m_viewFont && *m_viewFont ? dc->SelectObject(*m_viewFont) : plat::HFont{};
        plat::Size size;
        if (dc->GetTextExtentPoint32(u"12345678901234567890", &size) && size.cx > 0) {
            m_charWidthCache = size.cx / 20;
        }
        if (m_viewFont && *m_viewFont) {
            // The former font has to be selected back before the context is released, so that the
            // view's font does not stay selected in it.
            dc->SelectObject(previous);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }
    return m_charWidthCache;
}

// False means no usable pane, and hit is left untouched. True can still come with character -1,
// when the point is in no column or no width is known. The line is limited only at 0, so it may
// lie past the end of the file.
bool CLargeFileView::HitTestCell(plat::Point client, CellHit& hit) {
    const int32_t paneIndex = PaneAt(client);
    if (paneIndex < 0 || size_t(paneIndex) >= m_layout.panes.size() || m_layout.lineHeight <= 0) {
        return false;
    }
    const TreeListPane& pane = m_layout.panes[size_t(paneIndex)];
    // With topLine 100, a pane top of 20, a line height of 16 and client.y 70, the offset 50 / 16
    // is 3 and the line is 103.
    hit.line = std::max<int64_t>(pane.topLine + (client.y - pane.rect.top) / m_layout.lineHeight, 0);
    hit.column = ColumnAt(client);
    const int32_t width = CharWidth();
    if (hit.column < 0 || width <= 0) {
        hit.character = -1;
        return true;
    }
    const int32_t left = TreeListColumnsWidth(m_layout, hit.column);
    // With a scroll of 40, x 200, a margin of 20, a column start of 60 and a width of 8, this is
    // 160 / 8, character 20.
    hit.character = (m_layout.hScrollPos + client.x - m_margin - left) / width;
    return true;
}

// Returns a half-open range, empty when the index is outside the text or not on a word character.
// In "a-b c" index 1 gives {1, 1} normally, as the hyphen is no word character, but {0, 3} in
// extended mode, where only blanks and tabs separate.
std::pair<int32_t, int32_t> CLargeFileView::WordAt(std::u16string_view text, int32_t index, bool extended) {
    const auto inWord = [&](char16_t c) {
        return extended ? c != u' ' && c != u'\t' : c == u'_' || plat::IsCharAlphaNumeric(c);
    };
    if (index < 0 || size_t(index) >= text.size() || !inWord(text[size_t(index)])) {
        return {index, index};
    }
    size_t begin = size_t(index);
    size_t end = begin;
    while (begin > 0 && inWord(text[begin - 1])) --begin;
    while (end < text.size() && inWord(text[end])) ++end;
    return {int32_t(begin), int32_t(end)};
}

int32_t CLargeFileView::GetDragSourceKind(const TreeListEvent& event) {
    if (!m_lineFile || event.line < 0 || event.column < 0 || event.line >= GetLineCount()) {
        return eDrag_None;
    }
    const bool selected = m_lineFile->IsLineSelected(event.line);
    if (event.columnId == eColumn_Marker) {
        // PrepareLine fills m_lineInfo for this line, so it must succeed before the fields are
        // read. A find match wins over a bookmark, and a bookmark over the selection.
        if (!PrepareLine(event.line, true)) return eDrag_None;
        if (m_lineInfo.findMatch) return eDrag_FindMatch;
        if (m_lineInfo.bookmarked) return eDrag_Bookmark;
        return selected ? eDrag_Selected : eDrag_Line;
    }
    if (event.columnId == eColumn_Content) {
        if (!m_quickHighlightText.empty() && m_averageCharWidth > 0 && PrepareLine(event.line, true)) {
            // The occurrence as painted: tabs take their width in the row.
            std::u16string expanded;
            for (const char16_t c : m_lineInfo.content) {
                if (c == u'\t') {
                    const size_t tab = size_t(std::max<int64_t>(m_tabWidth, 1));
                    // A tab fills up to the next stop: with width 4 and two characters so far, 4 -
                    // 2 % 4 adds two blanks. The max keeps the divisor from being 0.
                    expanded.append(tab - expanded.size() % tab, u' ');
                } else {
                    expanded.push_back(c);
                }
            }
            const size_t at = expanded.find(m_quickHighlightText);
            const int32_t left = TreeListColumnsWidth(m_layout, event.column);
            const int64_t character =
                (int64_t(m_layout.hScrollPos) + event.clientPoint.x - left) / m_averageCharWidth;
            // The end is exclusive: a text of length 3 found at 4 covers characters 4 to 6.
            if (at != std::u16string::npos && character >= int64_t(at) &&
                character < int64_t(at + m_quickHighlightText.size())) {
                return eDrag_QuickHighlight;
            }
        }
        return selected ? eDrag_Selected : eDrag_None;
    }
    return eDrag_None;
}

void CLargeFileView::OnLeftDown(TreeListEvent& event) {
    m_clickPoint = event.clientPoint;
    m_clickPending = true;
    const bool plain = !event.alt && !event.shift && !event.ctrl;
    if (plain) {
        m_dragSourceKind = GetDragSourceKind(event);
        if (m_dragSourceKind == eDrag_QuickHighlight || m_dragSourceKind == eDrag_FindMatch ||
            m_dragSourceKind == eDrag_Bookmark || m_dragSourceKind == eDrag_Selected) {
            // The event is copied because the hold timer fires after this call has returned, and
            // OnHoldTimer may need it to replay the click. Releasing the button kills the timer.
            m_heldClickEvent = event;
            m_heldClickPoint = event.clientPoint;
            plat::SetTimer(GetHwnd(), kTimerHold, 300);
        }
    }
    if (event.line < 0) {
        return;
    }
    // Shift on the line that holds the quick highlight counts as a plain click, not as the start
    // of a line selection.
    if (plain || (event.shift && !event.ctrl && !event.alt && event.line == m_textDragAnchorLine &&
                  !m_quickHighlightText.empty())) {
        const int64_t count = GetLineCount();
        SetCurrentLine(count <= 0 ? 0 : std::min(event.line, count - 1), true, false, false);
        // OnDragStartTimer later takes this line as the anchor of a text drag.
        m_clickedLine = event.line;
        m_selectionAnchor = -1;
        ClickLine(event);
    } else if ((event.shift || event.ctrl) && !event.alt) {
        BeginMouseSelection(event.line);
        const int64_t count = GetLineCount();
        SetCurrentLine(count <= 0 ? 0 : std::min(event.line, count - 1), true, false, false);
    } else if (event.alt) {
        SelectWordAt(event);
    }
}

void CLargeFileView::SelectWordAt(const TreeListEvent& event) {
    CellHit hit;
    if (!HitTestCell(event.clientPoint, hit) || hit.column != ContentColumn() ||
        !LoadSelectionText(hit.line)) {
        return;
    }
    if (hit.character < 0 || size_t(hit.character) >= m_selectionText.size()) {
        return;
    }
    const CIAppConfig cfg = Config();
    const bool extended = cfg.get() && cfg.getQuickSelectExtendedDoubleClick();
    const auto [begin, end] = WordAt(m_selectionText, hit.character, extended);
    // An empty range means the click was on a separator; the present selection then stays.
    if (end > begin) {
        m_textSelectionStart.column = m_textSelectionEnd.column = hit.column;
        InlineSelect(begin, end, hit.line, true);
        // With the anchor set here, a later Shift click on the same line takes the plain click
        // path in OnLeftDown.
        m_textDragAnchorLine = hit.line;
    }
}

void CLargeFileView::OnHoldTimer() {
    // A window timer repeats until it is killed, so this makes the hold fire once per click.
    plat::KillTimer(GetHwnd(), kTimerHold);
    if (m_dragSourceKind == eDrag_QuickHighlight && m_quickHighlightText.empty()) {
        return;
    }
    const plat::Point now = plat::ScreenToClient(GetHwnd(), plat::GetCursorPos());
    const double dx = now.x - m_heldClickPoint.x;
    const double dy = now.y - m_heldClickPoint.y;
    const int32_t distance = int32_t(std::sqrt(dx * dx + dy * dy));
    // The pointer must have stayed within half a character. At width 8 the limit is 4: a move of 3
    // by 2 pixels is 3.6, cut to 3, and starts the drag, while 3 by 3 is cut to 4 and becomes a
    // click.
    if (CharWidth() > 0 && distance < CharWidth() / 2) {
        m_targetDragActive = true;
        // A target drag excludes a text drag. The start timer goes too, or its next tick could
        // turn this drag into a text selection.
        m_textDragActive = false;
        plat::KillTimer(GetHwnd(), kTimerDragStart);
        plat::SetCursor(plat::LoadCursor(plat::kCursorDragMove));
        plat::SetCapture(GetHwnd());
        TrackDropTarget(plat::GetCursorPos());
    } else {
        ClickLine(m_heldClickEvent);
    }
}

void CLargeFileView::OnDragStartTimer() {
    if (m_splitterDrag >= 0 || m_sizingColumn >= 0) {
        plat::KillTimer(GetHwnd(), kTimerDragStart);
        return;
    }
    // With the button up the tick is ignored and the timer left running.
    if (!LiveKey(plat::VK_LBUTTON)) {
        return;
    }
    const plat::Point now = plat::ScreenToClient(GetHwnd(), plat::GetCursorPos());
    // Only sideways movement starts a text drag; a purely vertical move keeps the timer polling.
    if (std::abs(now.x - m_clickPoint.x) >= 2) {
        plat::KillTimer(GetHwnd(), kTimerDragStart);
        m_textDragActive = true;
        m_textDragAnchorLine = m_clickedLine;
        plat::SetCapture(GetHwnd());
        plat::SetTimer(GetHwnd(), kTimerAutoScroll, 10);
    }
}

void CLargeFileView::OnAutoScrollTimer() {
    if (m_targetDragActive) {
        return;
    }
    const int64_t paneIndex = ActivePaneIndex();
    if (paneIndex < 0) {
        return;
    }
    const TreeListPane& pane = m_layout.panes[size_t(paneIndex)];
    const plat::Point now = plat::ScreenToClient(GetHwnd(), plat::GetCursorPos());
    // One character per tick, or one pixel as long as no width has been measured.
    const int32_t step = std::max(m_charWidthCache, 1);
    // One direction per tick, sideways first: a pointer beyond a corner scrolls horizontally until
    // it is back within the pane's width.
    if (now.x < pane.rect.left) {
        SetHorizontalOffset(m_layout.hScrollPos - step);
    } else if (now.x > pane.rect.right) {
        SetHorizontalOffset(m_layout.hScrollPos + step);
    } else if (now.y < pane.rect.top) {
        SetTopLine(pane.topLine - 1, int32_t(paneIndex));
    } else if (now.y > pane.rect.bottom) {
        SetTopLine(pane.topLine + 1, int32_t(paneIndex));
    }
    if (m_rangeDragActive && m_layout.lineHeight > 0) {
        const TreeListPane& p = m_layout.panes[size_t(paneIndex)];
        UpdateRangeDrag(p.topLine + (std::min(now.y, p.rect.bottom) - p.rect.top) / m_layout.lineHeight);
    }
}

void CLargeFileView::HideHoverPopup() {
    if (ViewHost* host = GetViewHost()) {
        host->HideHoverPopup();
    }
    // With -1 no line counts as shown, so hovering over the same line again can open the popup
    // anew.
    m_popupLine = -1;
}

void CLargeFileView::OnHover(const TreeListEvent& event) {
    const int32_t content = ContentColumn();
    const CILinePreview preview =
        m_recentFile.get() ? CILinePreview(m_recentFile.get()->GetLinePreview(), false) : CILinePreview();
    const int32_t type = preview.get() ? int32_t(preview.getPopupType()) : -1;
    // Popups belong to the columns left of the content. A type of -1 stands for a missing preview
    // here.
    if (event.line < 0 || event.column < 0 || (content >= 0 && event.column >= content) || type == -1) {
        HideHoverPopup();
        return;
    }
    // The popup for this line is already up, or the line cannot be loaded; either way what is
    // shown stays.
    if (event.line == m_popupLine || event.line >= GetLineCount() || !PrepareLine(event.line, true)) {
        return;
    }
    m_popupLine = event.line;
    ViewHost* host = GetViewHost();
    if (!host) {
        return;
    }
    if (m_macroConnection && HasMacroHandler(MacroHandler::DisplayPopup) && type == 2000) {
        // The text is left empty and the macro's connection id passed instead; the other branch
        // passes the line's content and id 0.
        host->ShowHoverPopup(this, event.line, u"", m_macroConnection->connectionId);
    } else {
        host->ShowHoverPopup(this, event.line, m_lineInfo.content, 0);
    }
}

// Common end of text, target and range drags. Releasing the button only gives up the capture; the
// work is done here, so a capture lost in another way finishes the drag too.
bool CLargeFileView::OnCaptureEnded() {
    plat::KillTimer(GetHwnd(), kTimerAutoScroll);
    plat::KillTimer(GetHwnd(), kTimerDragStart);
    plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
    if (m_textDragActive || m_targetDragActive || m_rangeDragActive) {
        SelectionRepaintGuard guard(*this);
        if (m_rangeDragActive && m_lineFile) {
            m_lineFile->CommitTemporarySelection();
        }
        if (Tracing()) {
            Orvik::DebugMessenger::getInstance().writeMessage(u"Capture change -- stopping drag and timers");
        }
        const CIAppConfig cfg = Config();
        if (m_textDragActive && !m_quickHighlightText.empty() && cfg.get() &&
            cfg.getQuickSelectImmediateFind() && m_quickHighlightChanged) {
            // Reset before the find, so that the same highlight does not start a second search
            // when the next capture ends.
            m_quickHighlightChanged = false;
            QuickFindSelection();
            if (cfg.getQuickSelectFindEverywhere()) {
                SendToMainFrame(BroadcastQuickFindMessageId(), 0, GetHwnd().ToLParam());
            }
        }
        if (m_targetDragActive) {
            DropOnTarget(m_dragSourceKind);
        }
        // The flags are cleared only now because the steps above test them to tell which drag is
        // ending.
        m_textDragActive = m_targetDragActive = m_rangeDragActive = false;
        CloseDragTargetSelector();
        plat::SetFocus(GetHwnd());
    }
    return true;
}

bool CLargeFileView::OnContextEvent(const TreeListEvent&) {
    // A left click sets m_clickPending and a right click clears it. A context event with a click
    // still pending therefore removes the quick highlight, and the next one opens the menu.
    if (m_clickPending) {
        SetQuickHighlightString(u"");
        m_clickPending = false;
        return false;
    }
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"Context notification (this = %p)!",
                                                          static_cast<const void*>(this));
    }
    // The record lives on this stack frame, so the receiver may use the pointer only until this
    // function returns.
    ViewContextRecord record{plat::GetCursorPos(), GetFileViewWindow()};
    SendToMainFrame(TabContextMenuMessageId(), 0, plat::PackPointer(&record));
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"Context notification finished (this = %p)!",
                                                          static_cast<const void*>(this));
    }
    return true;
}

void CLargeFileView::CancelMouseCapture() {
    // Text and target drags keep their capture; only a range drag is given up here.
    if (m_rangeDragActive) {
        plat::ReleaseCapture();
        InvalidateAll();
    }
}

bool CLargeFileView::HandleInputEvent(TreeListEvent& event, bool& handled) {
    // Assumed handled until a case says otherwise. Resized and unknown kinds set it back to false,
    // and HandleListEvent then ignores the returned answer.
    handled = true;
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            OnLeftDown(event);
            return true;
        case TreeListEventKind::LeftUp:
            if (m_textDragActive) {
                // The end cell is recorded before the capture is released, since giving it up ends
                // the drag.
                HitTestCell(event.clientPoint, m_textSelectionEnd);
                plat::ReleaseCapture();
            } else if (m_rangeDragActive || m_targetDragActive) {
                plat::ReleaseCapture();
            }
            plat::KillTimer(GetHwnd(), kTimerHold);
            return false;
        case TreeListEventKind::CaptureLost:
            return OnCaptureEnded();
        case TreeListEventKind::RightDown:
            plat::SetFocus(GetHwnd());
            // Marks the coming context event as a request for the menu, not as part of a left
            // click.
            m_clickPending = false;
            if (event.line >= 0) {
                const int64_t count = GetLineCount();
                SetCurrentLine(count <= 0 ? 0 : std::min(event.line, count - 1), true, false, false);
            }
            return false;
        case TreeListEventKind::ContextMenu:
            return OnContextEvent(event);
        case TreeListEventKind::MouseHover:
            // The active drag decides what a move means; the popup is considered only when none is
            // running.
            if (m_textDragActive && !m_targetDragActive) {
                ExtendInlineSelection(event);
            } else if (m_targetDragActive) {
                TrackDropTarget(plat::ClientToScreen(GetHwnd(), event.clientPoint));
            } else if (m_rangeDragActive) {
                UpdateRangeDrag(event.line);
            } else {
                OnHover(event);
            }
            return true;
        case TreeListEventKind::DoubleClick: {
            CellHit hit;
            if (HitTestCell(event.clientPoint, hit) && hit.column == ContentColumn()) {
                SelectWordAt(event);
            } else if (hit.column >= 0 && hit.column < int32_t(m_layout.columns.size()) - 1) {
                ToggleBookmark();
            }
            return false;
        }
        case TreeListEventKind::Resized:
            HideHoverPopup();
            handled = false;
            return false;
        case TreeListEventKind::KeyDown:
            if (event.value == 'A' && event.ctrl) {
                SelectAll();
                return true;
            }
            return false;
        default:
            handled = false;
            return false;
    }
}

}  // namespace vuna
