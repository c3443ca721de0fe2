/*
 * Keeps line numbers, the focus line and the number column in step with a file whose lines are
 * still being counted. A position message leads to RefreshLinePositions, which commits the counted
 * blocks and puts panes and focus back by their place in the file; once all is analysed,
 * SetLinePositionsValid runs the work that needs exact numbers. File positions stay fixed while
 * line numbers may shift, so code that commits must turn lines into positions beforehand and back
 * afterwards. Moves of the focus line go through SetCurrentLine, which also handles selection,
 * scrolling and redrawing.
 */
#include <algorithm>
#include <string>

#include "engine/TimePatternDetector.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/core/Codes.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/TimerService.h"
#include "toolkit/FormatString.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::FlagScope;
using viewsupport::Trace;
using viewsupport::Tracing;

}  // namespace

// ---- line positions -----------------------------------------------------------------------------

plat::LResult CLargeFileView::HandleLinePositionUpdate(plat::WParam, plat::LParam) {
    if (m_closing) {
        return 0;
    }
    // From here on a new notification posts a new message.
    m_pendingLinePositionMessages.fetch_sub(1);
    // Runs before the trigger check, because the line of a match can be found only after its block
    // is committed.
    RefreshLinePositions();
    // A trigger found in the blocks just counted is handled now, not only at the next change:
    // the writer may have stopped at the line that should halt the view.
    if (m_lineFile && (m_lineFile->HasTriggers() || m_pendingTrigger.position >= 0)) {
        OnTriggerMatched();
    }
    return 0;
}

void CLargeFileView::RefreshLinePositions() {
    if (!m_lineFile) {
        return;
    }
    std::vector<int64_t> topPositions;
    for (const TreeListPane& pane : m_layout.panes) {
        topPositions.push_back(m_lineFile->LineToPosition(pane.topLine));
    }
    // Tells OnTopLineChanged that the last line may leave the view through renumbering, so it does
    // not suspend following.
    FlagScope update(m_inLinePositionUpdate, true);
    FlagScope programmatic(m_programmaticScroll, true);
    m_lineFile->CommitBlockUpdates();
    // The focus line keeps its file position; its number may have become exact.
    const int64_t focusPosition = m_lineFile->GetFocusPosition();
    if (focusPosition >= 0) {
        const int64_t line = m_lineFile->PositionToLine(focusPosition);
        if (line >= 0) {
            m_lineFile->SetFocusLine(line);
        }
    }
    // The count first, so that the first lines below are not clamped to the old count.
    SetLineCount(GetLineCount());
    for (size_t i = 0; i < topPositions.size() && i < m_layout.panes.size(); ++i) {
        // A pane that follows the tail is left to move with the count; setting its old top line
        // would pull it off the end.
        if (topPositions[i] >= 0 && !m_layout.panes[i].followEnd) {
            SetTopLine(m_lineFile->PositionToLine(topPositions[i]), int32_t(i));
        }
    }
    UpdateHorizontalScroll(true);
    UpdateLineNumberWidth(false);
    // Numbers may have shifted anywhere while they are still provisional. The change to valid is
    // redrawn by SetLinePositionsValid below.
    if (!m_linePositionsValid) {
        InvalidateAll();
    }
    SetLinePositionsValid(m_lineFile->IsAllAnalysed());
}

// Puts the event in line with the state on each call, but runs the follow-up work only when the
// state changes to valid: size text, column width, time pattern, saved positions and a waiting
// jump.
void CLargeFileView::SetLinePositionsValid(bool valid) {
    const bool changed = valid != m_linePositionsValid;
    if (valid && m_lineFile) {
        // Committed before the event is set, so a thread woken by it does not run ahead of the
        // final line count.
        CommitKeepingTopLines();
    }
    Trace(u"Line positions valid = %s (%lld)", valid ? u"TRUE" : u"FALSE", (long long)GetLineCount());
    if (valid) {
        m_linePositionsValidEvent.set();
    } else {
        m_linePositionsValidEvent.reset();
    }
    if (!changed) {
        Trace(u"Line positions valid = NO CHANGE");
        return;
    }
    m_linePositionsValid = valid;
    InvalidateAll();
    if (!valid) {
        return;
    }
    if (GetFileSize() != 0 && GetLineCount() == 0) {
        Trace(u"Valid Lines: Wrong line count detected !!!!!!");
    }
    Trace(u"Valid Lines: %lld %s", (long long)GetLineCount(), u"No reload");
    UpdateSizeText();
    UpdateLineNumberWidth(false);
    OfferTimePattern();
    // A position saved before a switch of the content is used once.
    RestorePositions();
    m_savedPosition = SavedPosition();
    if (m_pendingPosition >= 0) {
        const int64_t position = m_pendingPosition;
        // Cleared before the jump, so the position cannot be used a second time.
        m_pendingPosition = -1;
        GoToPosition(position);
    }
}

// Looks for a time stamp pattern when the file has none, the setting allows it and no macro is
// running. A known pattern is applied without asking; a new one needs the user's yes.
void CLargeFileView::OfferTimePattern() {
    ViewHost* host = GetViewHost();
    const CIAppConfig cfg = Config();
    if (m_timePatternOffered || !m_lineFile || (host && host->MacroRunning()) ||
        m_lineFile->HasTimePattern() || !cfg.get() || !cfg.getAutoDetectTimePatterns()) {
        return;
    }
    // Set before the detection and the message box. The box handles messages while it is open, and
    // another change to valid in that time must not ask again.
    m_timePatternOffered = true;
    TimePatternDetector detector;
    const std::u16string pattern = detector.Detect(*m_lineFile);
    if (pattern.empty()) {
        return;
    }
    std::vector<std::u16string> patterns = cfg.getDateTimePattern();
    if (std::find(patterns.begin(), patterns.end(), pattern) != patterns.end()) {
        // Accepted in another view after this file was opened: nothing to ask, but the file needs it.
        m_lineFile->SetTimePatterns(patterns);
        return;
    }
    // The box would hold up the automation call until someone answers it.
    if (host && host->AutomationCallInProgress()) {
        return;
    }
    const std::u16string text = FormatString(
        u"The following time stamp pattern was detected:\n\"%s\".\nSay \"yes\" to apply and add it to the "
        u"predefined "
        u"patterns.\n\nIf you see this message frequently and are annoyed:\nTime stamp detection can be "
        u"disabled in "
        u"\"Settings -> Preferences -> DateTimePatterns\"",
        pattern);
    if (plat::MessageBox(GetHwnd(), text, u"Time stamps detected", plat::MB_ICONQUESTION | plat::MB_YESNO) !=
        plat::IDYES) {
        return;
    }
    CIAppConfig writable = cfg;
    writable.addDateTimePattern(pattern.c_str(), true);
    // The list is read again after the addition, so the file gets the new pattern together with
    // the earlier ones.
    m_lineFile->SetTimePatterns(writable.getDateTimePattern());
}

// ---- current line -------------------------------------------------------------------------------

bool CLargeFileView::SetCurrentLine(int64_t line, bool scroll, bool shift, bool ctrl) {
    if (!m_lineFile) {
        return false;
    }
    FlagScope guard(m_inSetCurrentLine, true);
    // Kept for the end of the method, where it decides whether both lines are redrawn and the main
    // frame is told.
    const int64_t old = m_lineFile->GetFocusLine();
    // Only a plain move to the current line changes nothing: Ctrl or Shift still select.
    if (line == old && !shift && !ctrl) {
        return false;
    }
    const int64_t count = GetLineCount();
    const int64_t clamped = count <= 0 ? 0 : std::clamp<int64_t>(line, 0, count - 1);
    const int32_t pane = int32_t(ActivePaneIndex());
    bool result = false;
    // Shift alone replaces the selection by the range from the anchor to the line. With Ctrl the
    // existing selection is kept.
    if (shift && !ctrl) {
        m_lineFile->ClearSelection();
    }
    if (shift || ctrl || clamped != old) {
        if (shift || ctrl) {
            m_lineFile->SetTemporarySelection(m_selectionAnchor, clamped, true, false);
            m_lineFile->CommitTemporarySelection();
        }
        result = m_lineFile->SetFocusLine(clamped);
        ShowLineDetails(clamped);
    }
    // Not reached when a plain move names the current line, so a caller that must have the line in
    // view has to ensure that itself, as OnSelectLine does.
    if (scroll && pane >= 0) {
        EnsureLineVisible(clamped, pane);
    }
    m_lastCtrlState = ctrl;
    if (shift || ctrl) {
        InvalidateAll();
    }
    AfterCurrentLineMove(m_lineFile->GetFocusLine());
    m_lastCurrentLine = line;
    m_lastTopLine = pane >= 0 ? m_layout.panes[size_t(pane)].topLine : 0;
    Trace(u"Last cline = %lld", (long long)m_lastCurrentLine);
    // Compares what the line file now holds, not the requested line: a request past the end that
    // is clamped back to the old line sends nothing.
    if (m_lineFile->GetFocusLine() != old) {
        InvalidateLine(m_lineFile->GetFocusLine(), -1);
        if (old >= 0) {
            InvalidateLine(old, -1);
        }
        SendToMainFrame(UpdateLineDetailsMessageId(), 0, GetHwnd().ToLParam());
    }
    return result;
}

void CLargeFileView::ShowLine(int64_t line, bool recenter, int32_t row) {
    if (m_layout.panes.empty()) {
        SetCurrentLine(line, true, false, false);
        return;
    }
    if (row >= 0) {
        SetTopLine(line - row, -1);
        SetCurrentLine(line, true, false, false);
        return;
    }
    if (!recenter) {
        for (const TreeListPane& pane : m_layout.panes) {
            if (line >= pane.topLine && line < pane.topLine + pane.visibleLinesPartial) {
                SetCurrentLine(line, true, false, false);
                return;
            }
        }
    }
    const TreeListPane& active = m_layout.panes[size_t(ActivePaneIndex())];
    const int64_t margin = active.visibleLines / 3;
    const int32_t target = m_layout.panes.size() >= 2 ? 1 : 0;
    EnsureLineVisible(std::max<int64_t>(line - margin, 0), target);
    EnsureLineVisible(line + margin, target);
    SetCurrentLine(line, true, false, false);
}

void CLargeFileView::SetLineCount(int64_t count) {
    if (count == m_layout.lineCount) {
        return;
    }
    // Panes that follow the tail move with the count: the view's move, not the user's.
    FlagScope programmatic(m_programmaticScroll, true);
    TreeListControlCore::SetLineCount(count);
}

// Gives the width of the offset column from the first bound that holds the size, so the bounds
// must stay in rising order. 255 bytes need 2 digits, 256 already take 4, and 70000 (0x11170) take
// 5. Sizes above the last bound get 16.
int32_t CLargeFileView::HexOffsetDigits(uint64_t fileSize) {
    struct Bound {
        uint64_t upTo;
        int32_t digits;
    };
    static constexpr Bound kBounds[] = {{0xFF, 2},           {0xFFFF, 4},     {0xFFFFF, 5},
                                        {0xFFFFFF, 6},       {0xFFFFFFFF, 8}, {0xFFFFFFFFFF, 10},
                                        {0xFFFFFFFFFFFF, 12}};
    for (const Bound& bound : kBounds) {
        if (fileSize <= bound.upTo) {
            return bound.digits;
        }
    }
    return 16;
}

// Updates the size text, the line count and the number column when their values have changed, or
// in any case with force. Being cheap without a change, it can be called after each update.
void CLargeFileView::UpdateLineNumberWidth(bool force) {
    if (!m_lineFile) {
        return;
    }
    if (m_lineFile->GetFixedRecordMode()) {
        // The hex view numbers its rows by their offsets.
        const int32_t digits = HexOffsetDigits(uint64_t(std::max<int64_t>(GetFileSize(), 0)));
        if (digits != m_lineNumberDigits || force) {
            m_lineNumberDigits = digits;
            m_preparedLine = -1;
            SizeColumnToDigits(eColumn_LineNumber, digits);
        }
        // The size text counts the rows the hex view shows.
        const int64_t rows = GetLineCount();
        const int64_t bytes = GetFileSize();
        if (rows != m_knownLineCount || bytes != m_knownFileSize || force) {
            UpdateSizeText();
        }
        m_knownLineCount = rows;
        m_knownFileSize = bytes;
        return;
    }
    const int64_t lines = GetLineCount();
    const int64_t size = GetFileSize();
    if (lines != m_knownLineCount || size != m_knownFileSize || force) {
        UpdateSizeText();
    }
    // The size can grow without a new line, for example when the last line gets longer. Then only
    // the size text above is refreshed.
    if (lines != m_knownLineCount || force) {
        SetLineCount(lines);
        // Decimal digits of the count: 999 needs 3 and 1000 needs 4, so the column is resized at
        // that step.
        const int32_t digits = int32_t(std::to_string(lines).size());
        if (digits != m_lineNumberDigits || force) {
            m_lineNumberDigits = digits;
            m_preparedLine = -1;
            SizeColumnToDigits(eColumn_LineNumber, digits);
        }
    }
    // Stored last, because the tests above compare with the previous values.
    m_knownLineCount = lines;
    m_knownFileSize = size;
}

// Sets the focus without scrolling, flashes the line and then brings it into view. A position that
// belongs to no line changes nothing.
void CLargeFileView::GoToPosition(int64_t position) {
    if (!m_lineFile) {
        return;
    }
    const int64_t line = m_lineFile->PositionToLine(position);
    if (line < 0) {
        return;
    }
    SetCurrentLine(line, false, false, false);
    MarkLine(line, true);
    if (!m_layout.panes.empty()) {
        EnsureLineVisible(line, -1);
    }
}

// Holds one position at most: a later request replaces an earlier one, and SetLinePositionsValid
// makes the jump when the numbers become exact.
void CLargeFileView::GoToPositionWhenValid(int64_t position) {
    if (m_linePositionsValid) {
        GoToPosition(position);
    } else {
        m_pendingPosition = position;
    }
}

void CLargeFileView::MarkLine(int64_t line, bool clearOthers) {
    if (clearOthers) {
        // The old lines are redrawn before the set is cleared, since their numbers are gone
        // afterwards.
        for (const int64_t marked : m_flashLines) InvalidateLine(marked, -1);
        m_flashLines.clear();
    }
    // A negative line starts no flash; with clearOthers it simply removes the marks.
    if (line < 0) {
        m_flashCount = 0;
    } else {
        m_flashLines.insert(line);
        // Starts the count afresh, so lines still flashing from an earlier call run on together
        // with the new one.
        m_flashCount = kFlashSteps;
        InvalidateLine(line, -1);
    }
    if (IsWindow()) {
        plat::SetTimer(GetHwnd(), kTimerFlash, 50);
    }
}

// Blocks that arrived since the last position update may renumber the lines: the first line of
// each pane keeps its place in the file across the commit.
void CLargeFileView::CommitKeepingTopLines() {
    std::vector<int64_t> topPositions;
    for (const TreeListPane& pane : m_layout.panes) {
        // -1 marks a pane that follows the tail, so the loop below leaves it alone. m_lineFile
        // must exist; the callers test it.
        topPositions.push_back(pane.followEnd ? -1 : m_lineFile->LineToPosition(pane.topLine));
    }
    m_lineFile->CommitBlockUpdates();
    FlagScope programmatic(m_programmaticScroll, true);
    // Set before the top lines, which could otherwise be cut to the old count.
    SetLineCount(GetLineCount());
    for (size_t i = 0; i < topPositions.size() && i < m_layout.panes.size(); ++i) {
        if (topPositions[i] >= 0) {
            SetTopLine(m_lineFile->PositionToLine(topPositions[i]), int32_t(i));
        }
    }
}

}  // namespace vuna
