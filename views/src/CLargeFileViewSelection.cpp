// Line and character selection, bookmarks and the copy to the clipboard.
#include <algorithm>
#include <atomic>

#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/DebugMessenger.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::Tracing;

// A key that is down has the high bit of its state set, which makes the value negative; the toggle
// bit alone leaves it positive.
bool LiveKey(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

// One merge of find matches into bookmarks at a time, in the whole process (UI thread only).
bool g_bookmarkMergeRunning = false;

}  // namespace

// ---- repaint guard ------------------------------------------------------------------------------

CLargeFileView::SelectionRepaintGuard::SelectionRepaintGuard(CLargeFileView& view) : m_view(view) {
    // Takes a snapshot of the selected state of the lines shown in the panes, which the destructor
    // compares with the state at the end of the scope. Create it before the selection changes, or
    // there is no difference left to find. The view must outlive the guard, which holds a
    // reference to it.
    VirtualLineFile* file = view.m_lineFile;
    if (!file) {
        return;
    }
    for (const TreeListPane& pane : view.m_layout.panes) {
        for (int64_t line = pane.topLine; line < pane.topLine + pane.visibleLinesPartial; ++line) {
            // A pane can reach past the end of the file: with a top line of 95, ten visible rows
            // and 100 lines, only 95 to 99 are recorded.
            if (line >= 0 && line < view.GetLineCount()) {
                m_shown.emplace_back(line, file->IsLineSelected(line));
            }
        }
    }
}

// Invalidates just the recorded lines whose state differs now, so a small change does not repaint
// the whole view. The line file is read from the view again, because it may have gone since the
// constructor ran.
CLargeFileView::SelectionRepaintGuard::~SelectionRepaintGuard() {
    VirtualLineFile* file = m_view.m_lineFile;
    if (!file || !m_view.IsWindow()) {
        return;
    }
    for (const auto& [line, selected] : m_shown) {
        if (file->IsLineSelected(line) != selected) {
            m_view.InvalidateLine(line, -1);
        }
    }
}

// ---- line selection -----------------------------------------------------------------------------

int64_t CLargeFileView::CurrentLine() const { return m_lineFile ? m_lineFile->GetFocusLine() : -1; }

void CLargeFileView::SelectAll() {
    if (!m_lineFile || GetLineCount() <= 0) {
        return;
    }
    m_lineFile->SelectLines(0, GetLineCount() - 1);
    InvalidateAll();
}

void CLargeFileView::InvertSelection() {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->InvertSelection();
    InvalidateAll();
}

// Works in stages. Highlighted text goes first; without any, a running quick find ends. The line
// selection is cleared in the same call only if neither was there or force is set. With both
// highlighted text and selected lines, the first unforced call therefore drops the text and the
// second the lines.
void CLargeFileView::ClearSelection(bool broadcast, bool force) {
    if (!m_lineFile) {
        return;
    }
    bool empty = true;
    if (!m_quickHighlightText.empty()) {
        SetQuickHighlightString(u"", !broadcast);
        empty = force;
    } else {
        if (m_find.quickFind) {
            EndQuickFind();
            empty = force;
        }
        const CIAppConfig cfg = Config();
        if (cfg.get() && cfg.getQuickSelectFindEverywhere()) {
            SendToMainFrame(ClearQuickFindResultsMessageId(), 0, GetHwnd().ToLParam());
        }
    }
    if (empty && !m_lineFile->Selection().IsEmpty()) {
        m_lineFile->ClearSelection();
    }
    InvalidateAll();
}

// The flag guards the results: those of a find that is not a quick find stay when ClearSelection
// or another caller gets here.
void CLargeFileView::EndQuickFind() {
    if (!m_find.quickFind) {
        return;
    }
    StopFind();
    ClearFindResults();
    m_find.quickFind = false;
}

void CLargeFileView::RestorePreviousSelection() {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->RestorePreviousSelection();
    InvalidateAll();
}

void CLargeFileView::GoToSelectionStart() {
    if (!m_lineFile) {
        return;
    }
    const std::vector<LineRange> ranges = m_lineFile->CopySelectionRanges(true);
    // Without a selection the focus line stays, and the call only brings the current line into
    // view.
    if (!ranges.empty()) {
        m_lineFile->SetFocusLine(std::max<int64_t>(ranges.front().start.line, 0));
    }
    ShowLineInPane(CurrentLine(), -1, false);
    InvalidateAll();
}

void CLargeFileView::GoToSelectionEnd() {
    if (!m_lineFile) {
        return;
    }
    const std::vector<LineRange> ranges = m_lineFile->CopySelectionRanges(true);
    if (!ranges.empty()) {
        m_lineFile->SetFocusLine(std::max<int64_t>(ranges.back().end.line, 0));
    }
    ShowLineInPane(CurrentLine(), -1, false);
    InvalidateAll();
}

// Negative counts mean "not given". The dialog opens only if ask is set and both are negative;
// cancelling it leaves the selection as it was. Without ask, negative counts become 0, so no
// context lines are added.
void CLargeFileView::SelectFindMatches(bool ask, int32_t before, int32_t after) {
    if (!m_lineFile) {
        return;
    }
    if (ask && before < 0 && after < 0) {
        ViewDialogs* dialogs = GetViewDialogs();
        // Taken before the dialog opens and given back afterwards, also on a cancel, provided that
        // window still exists.
        const plat::Hwnd focus = plat::GetFocus();
        const std::optional<std::pair<uint32_t, uint32_t>> lines =
            dialogs ? dialogs->AskContextLines() : std::nullopt;
        if (focus && plat::IsWindow(focus)) {
            plat::SetFocus(focus);
        }
        if (!lines) {
            return;
        }
        // Limited before the cast: an entry of 3000000000 does not fit int32_t and would come out
        // negative, which std::max below would turn into 0.
        before = int32_t(std::min<uint32_t>(lines->first, INT32_MAX));
        after = int32_t(std::min<uint32_t>(lines->second, INT32_MAX));
    }
    m_lineFile->SelectFindMatchLines(std::max(before, 0), std::max(after, 0));
    InvalidateAll();
}

// The state of the given line decides the direction for the whole range. With shift the range runs
// from the anchor, which stays put so that further shift calls measure from the same line; without
// shift the line becomes the new anchor. Lines outside the file are ignored.
void CLargeFileView::ToggleLineSelection(int64_t line, bool shift, bool ctrl) {
    if (!m_lineFile || line < 0 || line >= GetLineCount()) {
        return;
    }
    {
        // The inner block ends the guard before the highlight text is reset, so the changed lines
        // are invalidated by then.
        SelectionRepaintGuard guard(*this);
        // Read before ClearSelection below. A plain toggle of a selected line thus clears
        // everything and leaves that line unselected too, instead of selecting it again.
        const bool select = !m_lineFile->IsLineSelected(line);
        if (shift) {
            const int64_t anchor = m_selectionAnchor >= 0 ? m_selectionAnchor : line;
            m_lineFile->SetTemporarySelection(anchor, line, select, false);
            m_lineFile->CommitTemporarySelection();
        } else {
            if (!ctrl && !m_lineFile->Selection().IsEmpty()) {
                m_lineFile->ClearSelection();
            }
            m_lineFile->SetTemporarySelection(line, line, select, false);
            m_lineFile->CommitTemporarySelection();
            m_selectionAnchor = line;
        }
    }
    SetQuickHighlightString(u"");
}

void CLargeFileView::SelectCurrentLine() {
    ToggleLineSelection(CurrentLine(), LiveKey(plat::VK_SHIFT), LiveKey(plat::VK_CONTROL));
}

// Starts a range drag that UpdateRangeDrag continues. The range is set as a temporary selection
// and, unlike in ToggleLineSelection, is not committed here.
void CLargeFileView::BeginMouseSelection(int64_t line) {
    if (!m_lineFile) {
        return;
    }
    SelectionRepaintGuard guard(*this);
    if (!LiveKey(plat::VK_CONTROL) && !m_lineFile->Selection().IsEmpty()) {
        m_lineFile->ClearSelection();
    }
    if (!LiveKey(plat::VK_SHIFT)) {
        m_selectionAnchor = line;
    } else if (m_selectionAnchor < 0) {
        m_selectionAnchor = std::max<int64_t>(CurrentLine(), 0);
    }
    m_rangeDragActive = true;
    // Read after the clearing above, the reverse of the order in ToggleLineSelection: a press
    // without Ctrl on a selected line starts a selecting drag, while with Ctrl it starts one that
    // deselects.
    m_rangeDragSelects = !m_lineFile->IsLineSelected(line);
    m_rangeDragLine = line;
    m_lineFile->SetTemporarySelection(m_selectionAnchor, line, m_rangeDragSelects, false);
    plat::UpdateWindow(GetHwnd());
    plat::SetTimer(GetHwnd(), kTimerAutoScroll, 10);
    SetQuickHighlightString(u"");
    // With the capture, mouse messages keep coming to this window when the pointer leaves it, so
    // the drag can go on beyond the edge.
    plat::SetCapture(GetHwnd());
}

// Passes the whole range from the anchor each time, so the drag can shrink as well as grow: with
// the anchor at 10, moving to 15 and back to 12 ends with 10 to 12. The direction was fixed at the
// press and does not flip over lines that are already selected.
void CLargeFileView::UpdateRangeDrag(int64_t line) {
    line = std::max<int64_t>(line, 0);
    // Mouse moves within one line end here, which saves the snapshot and the comparison.
    if (!m_lineFile || line == m_rangeDragLine) {
        return;
    }
    m_rangeDragLine = line;
    SelectionRepaintGuard guard(*this);
    m_lineFile->SetTemporarySelection(m_selectionAnchor, m_rangeDragLine, m_rangeDragSelects, false);
}

// ---- character selection ------------------------------------------------------------------------

bool CLargeFileView::LoadSelectionText(int64_t line) {
    if (!PrepareLine(line, true)) {
        // Emptied so that no later InlineSelect cuts its text out of a line loaded before.
        m_selectionText.clear();
        return false;
    }
    m_selectionText = m_lineInfo.content;
    return true;
}

void CLargeFileView::ClickLine(const TreeListEvent& event) {
    const bool shift = event.shift;
    SetTriggersActive(false);
    const int64_t count = GetLineCount();
    // A click below the last line counts as one on it: in a file of 100 lines, 105 becomes 99. An
    // empty file gives 0.
    const int64_t line = count <= 0 ? 0 : std::min(event.line, count - 1);
    if (CurrentLine() != line) {
        SetCurrentLine(line, true, event.shift, event.ctrl);
    }
    // A click on the last line or below it keeps following the tail; one further up stops it, so
    // that new lines do not scroll the clicked one away.
    if (IsFollowingTail() && event.line < count - 1) {
        StopFollowTail();
    }
    CellHit hit;
    if (shift && event.line == m_textDragAnchorLine && HitTestCell(event.clientPoint, hit)) {
        // The end farther from the click stays fixed. With 2 to 10 selected, a click at 3 is
        // nearer to the start, so the start becomes 10 and the extension below sets the end to 3,
        // leaving 3 to 10. A click at 9 keeps the start and gives 2 to 9.
        if (std::abs(hit.character - m_textSelectionStart.character) <
            std::abs(hit.character - m_textSelectionEnd.character)) {
            m_textSelectionStart = m_textSelectionEnd;
        }
        ExtendInlineSelection(event);
    } else {
        HitTestCell(event.clientPoint, m_textSelectionStart);
        m_textSelectionEnd = m_textSelectionStart;
    }
    m_clickedLine = event.line;
    // Only the last column holds selectable text. The test for >= 0 matters when there are no
    // columns, as the last index is then -1 and would match a miss.
    if (m_textSelectionStart.column >= 0 &&
        m_textSelectionStart.column == int32_t(m_layout.columns.size()) - 1 && m_sizingColumn < 0) {
        plat::SetTimer(GetHwnd(), kTimerDragStart, 120);
    }
}

// Needs the text of this line in m_selectionText, which LoadSelectionText provides. The ends may
// come in either order and are cut to the text's length: 12 and 5 in a text of 9 characters give 5
// to 9, so four characters. Returns 0 once the highlight is set, or the higher end if one of them
// is negative.
int32_t CLargeFileView::InlineSelect(int32_t from, int32_t to, int64_t line, bool remember) {
    m_textSelectionStart.line = line;
    m_textSelectionEnd.line = line;
    const int32_t n = int32_t(m_selectionText.size());
    to = std::min(to, n);
    from = std::min(from, n);
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"Inline select from %d -> %d", from, to);
    }
    const int32_t lo = std::min(from, to);
    const int32_t hi = std::max(from, to);
    // ExtendInlineSelection passes false, because there the start has to remain the fixed end even
    // when it lies to the right of the moving one.
    if (remember) {
        m_textSelectionStart.character = lo;
        m_textSelectionEnd.character = hi;
    }
    // The limits above cut only at the upper end. A negative start cast to size_t would be huge
    // and make substr throw.
    if (lo < 0 || hi < 0) {
        return hi;
    }
    const std::u16string text = m_selectionText.substr(size_t(lo), size_t(hi - lo));
    if (text != m_quickHighlightText) {
        m_quickHighlightChanged = true;
    }
    SetQuickHighlightString(text, false, m_textDragActive, lo);
    return 0;
}

void CLargeFileView::ExtendInlineSelection(const TreeListEvent& event) {
    if (!HitTestCell(event.clientPoint, m_textSelectionEnd)) {
        return;
    }
    // The pointer may be over another row by now; the selection stays within the line where it
    // began.
    m_textSelectionEnd.line = m_textDragAnchorLine;
    if (m_textSelectionEnd.column == int32_t(m_layout.columns.size()) - 1 &&
        LoadSelectionText(m_textDragAnchorLine)) {
        InlineSelect(std::min(m_textSelectionStart.character, m_textSelectionEnd.character),
                     std::max(m_textSelectionStart.character, m_textSelectionEnd.character),
                     m_textDragAnchorLine, false);
    }
}

// ---- bookmarks ----------------------------------------------------------------------------------

void CLargeFileView::ToggleBookmark() {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->ToggleBookmark();
    // The scroll marks are a copy of the bookmark list and have to be rebuilt after each change to
    // it.
    UpdateBookmarkMarks();
    InvalidateLine(CurrentLine(), -1);
}

void CLargeFileView::ClearBookmarks() {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->ClearBookmarks();
    UpdateBookmarkMarks();
    InvalidateAll();
}

void CLargeFileView::GoToNextBookmark() {
    SendToMainFrame(StatusBarMessageId(), 0, 0);
    if (!m_lineFile || m_lineFile->GetBookmarks().empty()) {
        return;
    }
    const int64_t current = CurrentLine();
    if (current < 0) {
        return;
    }
    // From the start of the next line: the current line's length counts characters without its
    // line end, so adding it to a byte position could step over a bookmark on the next line.
    const int64_t from =
        current + 1 < GetLineCount() ? m_lineFile->LineToPosition(current + 1) : GetFileSize() + 1;
    // On the last line, or if the position lookup fails, the search starts beyond the end of the
    // file.
    const int64_t target = m_lineFile->GetBookmarkLineAfter(from < 0 ? GetFileSize() + 1 : from);
    if (target >= 0) {
        ShowLine(target, false, -1);
    }
}

void CLargeFileView::GoToPreviousBookmark() {
    SendToMainFrame(StatusBarMessageId(), 0, 0);
    if (!m_lineFile || m_lineFile->GetBookmarks().empty()) {
        return;
    }
    const int64_t current = CurrentLine();
    int64_t reference = current >= 0 ? m_lineFile->LineToPosition(current) : -1;
    // On the first line, or without a current line, the search starts from the end of the file:
    // with 1000 bytes, at position 999. Elsewhere the 1 subtracted below puts the start before the
    // current line, so its own bookmark is not found again.
    if (reference <= 0) {
        reference = GetFileSize();
    }
    const int64_t target = m_lineFile->GetBookmarkLineBefore(reference - 1);
    if (target >= 0) {
        ShowLine(target, false, -1);
    }
}

void CLargeFileView::FindMatchesToBookmarks() {
    if (!m_lineFile || g_bookmarkMergeRunning) {
        return;
    }
    // Cleared however the run ends, also when the worker cannot be started.
    struct Running {
        // Set only after the check above, so a call that was turned away cannot reset the flag of
        // the run in progress.
        Running() { g_bookmarkMergeRunning = true; }
        ~Running() { g_bookmarkMergeRunning = false; }
    } running;
    ProgressTask<bool> task;
    task.caption = u"Adding find matches to bookmarks...";
    // The merge reads this byte while it runs: a Cancel stops it where it is, and what was merged
    // so far stays together with every bookmark.
    std::atomic<uint8_t> stop{0};
    task.cancelByte = &stop;
    // The worker gets the file pointer and not the view. It also refers to stop on this stack,
    // which therefore has to live until RunWithProgress returns.
    VirtualLineFile* file = m_lineFile;
    RunWithProgress(task, [file, &stop](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
        // Carries over a cancel that came before the merge began.
        if (cancel->load()) stop.store(1);
        int32_t percent = 0;
        file->AddFindMatchesToBookmarks(&percent, &stop);
        // Clamped before the cast, since -1 would become 65535 as uint16_t.
        progress->store(uint16_t(std::clamp(percent, 0, 100)));
        return true;
    });
    // Needed after a cancel as well, because the bookmarks merged up to then remain.
    UpdateBookmarkMarks();
    InvalidateAll();
}

// ---- copy ---------------------------------------------------------------------------------------

bool CLargeFileView::CopySelection(bool add) {
    const plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    const uint64_t owner = uint64_t(GetHwnd().ToLParam());
    bool complete = true;
    // Highlighted text takes precedence over selected lines and counts as complete. With neither
    // text nor a file, nothing is copied and the result is still true.
    if (!m_quickHighlightText.empty()) {
        Orvik::ClipboardHelper::copyString(m_quickHighlightText, add, owner);
    } else if (m_lineFile) {
        std::u16string stream;
        // The entry's accessor adds the reference the wrapper adopts.
        const CITimeSettings times = m_recentFile.get()
                                         ? CITimeSettings(m_recentFile.get()->GetTimeSettings(), false)
                                         : CITimeSettings();
        const bool shifted = times.get() && times.getCopyChangedTimestamps();
        complete = m_lineFile->CopySelection(stream, shifted);
        ViewHost* host = GetViewHost();
        // During an automation call no message box may hold up the caller, who learns of the cut
        // from the false result. In both cases the part copied so far still goes to the clipboard.
        if (!complete && !(host && host->AutomationCallInProgress())) {
            plat::MessageBox(GetHwnd(),
                             u"The current copy operation was stopped when exceeding the copy limit of 50 "
                             u"MB.\n\nThe copied clipboard content is not complete!",
                             u"Copy limit exceeded!", plat::MB_ICONWARNING);
        }
        Orvik::ClipboardHelper::copyString(stream, add, owner);
    }
    plat::SetCursor(previous);
    return complete;
}

}  // namespace vuna
