/*
 * Keeps the log view at the end of a growing file, reacts to highlight triggers and takes in file
 * changes. A change report enters through OnFileChanged, which commits the new lines, may start
 * following, calls the macros and handles the pending trigger last, because a match can be shown
 * only once its line is counted. A match moves from the line file into m_pendingTrigger and waits
 * there until its line exists. The methods share m_programmaticScroll: while it is set,
 * OnTopLineChanged does not take a plain scroll for the user's and leaves the triggers on.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/FormatString.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/FrameNotification.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::FlagScope;
using viewsupport::Trace;
using viewsupport::Tracing;

// OnFileChanged acts on these values: 1 ends it early, 2 to 4 recount the lines, and 3 and 4 also
// drop what the view kept of the old content.
constexpr int32_t kStateUnchanged = 1;
constexpr int32_t kStateContinued = 2;
constexpr int32_t kStateDeleted = 3;
constexpr int32_t kStateRecreated = 4;

// Indexes into m_scrollMarkers, passed to ClearMarks as the kind.
constexpr size_t kMarksFind = 0;
constexpr size_t kMarksBookmarks = 2;

// Sets the process-wide flag for the duration of one call into the macros.
class MacroCallScope {
public:
    // The old value is saved and put back, so a scope nested in another one does not clear the
    // flag while the outer call is still running.
    MacroCallScope() : m_saved(MacroCallInProgress()) { SetMacroCallInProgress(true); }
    ~MacroCallScope() { SetMacroCallInProgress(m_saved); }
    MacroCallScope(const MacroCallScope&) = delete;
    MacroCallScope& operator=(const MacroCallScope&) = delete;

private:
    bool m_saved;
};

}  // namespace

// ---- following the tail -------------------------------------------------------------------------

bool CLargeFileView::IsFollowingTail() const {
    // A negative index means there is no active pane, which counts as not following.
    const int64_t pane = ActivePaneIndex();
    return pane >= 0 && m_layout.panes[size_t(pane)].followEnd;
}

bool CLargeFileView::LastLineVisible(int32_t pane) const {
    if (pane < 0 || size_t(pane) >= m_layout.panes.size()) {
        return false;
    }
    const TreeListPane& p = m_layout.panes[size_t(pane)];
    const int64_t last = std::max<int64_t>(m_layout.lineCount - 1, 0);
    return last >= p.topLine && last < p.topLine + std::max(p.visibleLines, 1);
}

// Scrolls the active pane to the last line, marks it as following and turns the triggers on. The
// focus line is not moved here; a caller that wants it on the last line does that itself, as
// Ctrl+End does. On an empty file it drops old matches and returns before anything else changes.
void CLargeFileView::FollowTail() {
    FlagScope programmatic(m_programmaticScroll, true);
    // A match found before following started is old news.
    if (m_lineFile) {
        m_lineFile->TakeTriggerMatch();
    }
    // The match already taken goes as well as the one in the line file, otherwise
    // HandlePendingTrigger could still halt on it after following has started.
    m_pendingTrigger = TriggerMatch{};
    if (!m_lineFile || GetLineCount() == 0) {
        return;
    }
    const int64_t last = GetLineCount() - 1;
    const int64_t current = m_lineFile->GetFocusLine();
    const int32_t pane = int32_t(ActivePaneIndex());
    if (current != last) {
        if (current >= 0) {
            InvalidateLine(current, -1);
        }
        InvalidateLine(last, -1);
    }
    if (pane >= 0) {
        EnsureLineVisible(last, pane);
        m_layout.panes[size_t(pane)].followEnd = true;
    }
    SetTriggersActive(true);
    if (!m_autoFollowChecked) {
        Trace(u"Auto follow checked = %s", u"TRUE");
        m_autoFollowChecked = true;
    }
    UpdateToolbarButton(kCmdFollowTail);
}

// Takes the active pane off the tail but leaves the triggers as they are. Setting
// m_autoFollowChecked matters here too: without it a later line count could start following again
// by itself.
void CLargeFileView::StopFollowTail() {
    const int64_t pane = ActivePaneIndex();
    if (pane >= 0) {
        m_layout.panes[size_t(pane)].followEnd = false;
    }
    if (!m_autoFollowChecked) {
        Trace(u"Auto follow checked = %s", u"TRUE");
        m_autoFollowChecked = true;
    }
    UpdateToolbarButton(kCmdFollowTail);
}

void CLargeFileView::ToggleFollowTail() {
    if (IsFollowingTail()) {
        StopFollowTail();
    } else {
        FollowTail();
    }
}

// Returns true once at most, on the second counted update: the first call raises the counter to 1
// and gives false, the second raises it to 2 and gives true. After that, or once following was
// started or stopped by other means, m_autoFollowChecked keeps it false.
bool CLargeFileView::CheckAutoFollow() {
    if (m_autoFollowChecked) {
        return false;
    }
    if (++m_lineCountUpdates < 2) {
        return false;
    }
    Trace(u"Auto follow checked = %s", u"TRUE");
    m_autoFollowChecked = true;
    return true;
}

void CLargeFileView::OnNewLineCount() {
    if (!m_lineFile) {
        return;
    }
    // Following starts before the commit, so CommitKeepingTopLines already sees followEnd and does
    // not hold this pane at its old top line.
    if (CheckAutoFollow()) {
        FollowTail();
    }
    CommitKeepingTopLines();
    UpdateLayout(GetLineCount(), true);
    Trace(u"Trigger: New line count = %lld", (long long)GetLineCount());
    UpdateLineNumberWidth(false);
    // Lines and their time stamps decide what the buttons offer.
    UpdateToolbar();
}

// A negative pane means the active one, and an index past the end is cut to the last pane. With
// clearFollow the pane leaves the tail before it scrolls, so new lines do not pull it away again.
void CLargeFileView::ShowLineInPane(int64_t line, int32_t pane, bool clearFollow) {
    if (m_layout.panes.empty()) {
        return;
    }
    const int32_t index =
        pane < 0 ? int32_t(ActivePaneIndex()) : std::min(pane, int32_t(m_layout.panes.size()) - 1);
    if (clearFollow) {
        m_layout.panes[size_t(index)].followEnd = false;
    }
    EnsureLineVisible(line, index);
}

// Separates a drag of the scroll bar from other moves. A drag decides at once whether the pane
// follows. Another move away from the end sets m_followSuspended, and following comes back when
// the last line is in view again.
bool CLargeFileView::OnTopLineChanged(const TreeListEvent& event) {
    const int32_t pane = int32_t(ActivePaneIndex());
    if (event.tracking) {
        // The user at the scroll bar: at the end the view follows, elsewhere it stays.
        StopFollowTail();
        if (LastLineVisible(pane)) {
            FollowTail();
        } else {
            StopFollowTail();
        }
        m_followSuspended = false;
        return false;
    }
    // Only a scroll that the view did not make itself, after the restore has finished, switches
    // the triggers off.
    if (!m_programmaticScroll && m_restored && m_lineFile && m_lineFile->HasTriggers()) {
        SetTriggersActive(false);
    }
    if (!LastLineVisible(pane)) {
        // While line positions are being updated the last line may drop out of view just because
        // lines were renumbered, which must not count as leaving the tail.
        if (!m_inLinePositionUpdate) {
            m_followSuspended = true;
        }
    } else if (m_followSuspended && pane >= 0) {
        m_layout.panes[size_t(pane)].followEnd = true;
        m_followSuspended = false;
    }
    return false;
}

// ---- triggers -----------------------------------------------------------------------------------

bool CLargeFileView::SetTriggersActive(bool active) {
    if (!m_lineFile) {
        return false;
    }
    // With several panes only the first may switch the triggers off; a request from another pane
    // is refused and m_haltTriggersPresent stays as it was.
    if (!active && m_layout.panes.size() > 1 && ActivePaneIndex() != 0) {
        return false;
    }
    const CIStoredHighlightFilter& filter = m_highlightFilter;
    const uint64_t rules = filter.get() ? filter.getHighlightSettingCount() : 0;
    if (!active) {
        m_lineFile->SetTriggers({});
    } else if (rules > 0) {
        std::vector<TriggerPattern> triggers;
        for (uint64_t i = 0; i < rules; ++i) {
            const CIHighlightSetting rule = filter.getHighlightSettingAt(i);
            // A rule becomes a trigger when it is active and halts the output or calls the
            // extension. Rules that merely colour lines are skipped, and so are those with an
            // empty expression.
            if (!rule.get() || !rule.getActive() || (!rule.getHaltOutput() && !rule.getExtensionTrigger())) {
                continue;
            }
            const CIFindSetting match = rule.getMatch();
            const std::u16string text = match.get() ? std::u16string(match.getExpression()) : u"";
            if (text.empty()) {
                continue;
            }
            TriggerPattern pattern;
            pattern.text = text;
            pattern.encodedText = m_lineFile->GetDecoder().Encode(text, '?');
            pattern.findType = match.getType();
            pattern.matchCase = match.getMatchCase();
            // A rule can carry both bits; HandlePendingTrigger then halts first and calls the
            // macro afterwards.
            pattern.flags = (rule.getHaltOutput() ? TriggerPattern::kHaltOutput : 0) |
                            (rule.getExtensionTrigger() ? TriggerPattern::kExtensionTrigger : 0);
            triggers.push_back(std::move(pattern));
        }
        m_lineFile->SetTriggers(triggers);
    }
    // The result tells whether the filter has a usable halt rule, not whether the triggers are now
    // on. It can be true right after switching them off.
    m_haltTriggersPresent = HighlightHasHaltRule();
    return m_haltTriggersPresent;
}

// Asks for the same conditions as SetTriggersActive: an active halt rule with a non-empty
// expression. Missing filter, rule or match objects count as no rule.
bool CLargeFileView::HighlightHasHaltRule() const {
    const CIStoredHighlightFilter& filter = m_highlightFilter;
    const uint64_t rules = filter.get() ? filter.getHighlightSettingCount() : 0;
    for (uint64_t i = 0; i < rules; ++i) {
        const CIHighlightSetting rule = filter.getHighlightSettingAt(i);
        const CIFindSetting match = rule.get() ? rule.getMatch() : CIFindSetting();
        if (rule.get() && rule.getActive() && rule.getHaltOutput() && match.get() &&
            !std::u16string_view(match.getExpression()).empty()) {
            return true;
        }
    }
    return false;
}

// For use after the highlight rules change. Triggers that are on are built anew from the rules;
// triggers that are off stay off and only the halt flag is refreshed.
void CLargeFileView::RebuildTriggers() {
    if (m_lineFile && m_lineFile->HasTriggers()) {
        SetTriggersActive(true);
    } else {
        m_haltTriggersPresent = HighlightHasHaltRule();
    }
}

void CLargeFileView::ToggleTriggers() {
    if (m_lineFile) {
        SetTriggersActive(!m_lineFile->HasTriggers());
    }
}

// Needs m_lineFile; both callers test it first. A new match starts with handled set to false, so
// HandlePendingTrigger will deal with it.
void CLargeFileView::TakeTriggerMatch() {
    // A match that waits for its line stays; the next one stays in the line file meanwhile.
    if (m_pendingTrigger.position < 0 || m_pendingTrigger.handled) {
        const TriggerMatch taken = m_lineFile->TakeTriggerMatch();
        m_pendingTrigger = TriggerMatch{taken.position, taken.index, taken.flags, false};
    }
    if (m_pendingTrigger.position >= 0 && !m_pendingTrigger.handled) {
        Trace(u"Trigger received on %lld", (long long)m_pendingTrigger.position);
    }
}

void CLargeFileView::OnTriggerMatched() {
    if (m_closing || !m_lineFile) {
        return;
    }
    FlagScope programmatic(m_programmaticScroll, true);
    TakeTriggerMatch();
    HandlePendingTrigger();
}

void CLargeFileView::HandlePendingTrigger() {
    if (!m_lineFile || m_pendingTrigger.position < 0 || m_pendingTrigger.handled) {
        return;
    }
    const int64_t line = m_lineFile->PositionToLine(m_pendingTrigger.position);
    // The line may not be counted yet. The match then stays unhandled and is tried again after the
    // next line position update or file change.
    if (line < 0 || line >= GetLineCount()) {
        return;
    }
    const bool halt = (m_pendingTrigger.flags & TriggerPattern::kHaltOutput) != 0;
    if (halt) {
        // Following is cleared in the first pane and m_followSuspended is reset, because otherwise
        // OnTopLineChanged could resume following as soon as the last line came into view, and the
        // halted line would scroll away.
        ShowLineInPane(line, 0, true);
        SetCurrentLine(line, false, false, false);
        m_followSuspended = false;
    }
    if ((m_pendingTrigger.flags & TriggerPattern::kExtensionTrigger) != 0) {
        CallMacroHandler(MacroHandler::OnExpressionTrigger, m_pendingTrigger.position);
    }
    m_pendingTrigger.handled = true;
    ViewHost* host = GetViewHost();
    if (halt && host && host->MainWindowMinimized()) {
        host->ShowTriggerNotice(FormatString(u"Halt trigger matched in file \n%s\nLine = %lld", m_filePath,
                                             (long long)(line + 1)));
        host->ActivateViewAtLine(GetHwnd(), -1);
    }
}

// Does nothing unless a runtime is connected and the handler exists. OnClose is not served here
// because its answer is needed; AskMacrosBeforeClose makes that call.
void CLargeFileView::CallMacroHandler(MacroHandler handler, int64_t position) {
    if (!m_macroConnection || !m_macroConnection->runtime || !HasMacroHandler(handler)) {
        return;
    }
    ViewMacroConnector& runtime = *m_macroConnection->runtime;
    const int64_t id = m_macroConnection->connectionId;
    ViewMacroConnector::CallError result;
    MacroCallScope scope;
    switch (handler) {
        case MacroHandler::OnExpressionTrigger:
            runtime.OnExpressionTrigger(id, result, position);
            break;
        case MacroHandler::OnFileChange:
            runtime.OnFileChange(id, result);
            break;
        case MacroHandler::OnFileReload:
            runtime.OnFileReload(id, result);
            break;
        default:
            break;
    }
}

// Without a connection, a runtime or an OnClose handler nobody can object, so the answer is true.
// Otherwise the macro's own answer is returned.
bool CLargeFileView::AskMacrosBeforeClose() {
    if (!m_macroConnection || !m_macroConnection->runtime || !HasMacroHandler(MacroHandler::OnClose)) {
        return true;
    }
    ViewMacroConnector::CallError result;
    MacroCallScope scope;
    return m_macroConnection->runtime->OnClose(m_macroConnection->connectionId, result);
}

// ---- file changes -------------------------------------------------------------------------------

void CLargeFileView::OnFileChanged(int32_t state) {
    if (m_closing || !m_lineFile) {
        return;
    }
    // The lines may have moved: where long lines end is looked up again.
    m_lineLengths.Clear();
    if (m_lineFile->GetFixedRecordMode() && GetLineCount() > 0) {
        InvalidateAll();
    }
    FlagScope programmatic(m_programmaticScroll, true);
    // Returns before m_lastChangeState is written, so an unchanged report between two equal states
    // does not make the second look like a new one.
    if (state == kStateUnchanged) {
        return;
    }
    const CIAppConfig cfg = Config();
    // The setting counts in units of 1024 bytes: the fallback of 2048 gives 2097152 bytes. A file
    // up to that size is redrawn completely on a change.
    const int64_t bufferBytes = int64_t(cfg.get() ? cfg.getBufferSize() : 2048) * 1024;
    if (GetFileSize() <= bufferBytes) {
        InvalidateAll();
    }
    m_lineFile->AcknowledgeChange();
    TakeTriggerMatch();

    const bool stopWatch = m_recentFile.get() && m_recentFile.getStopWatchMode();
    if (state != m_lastChangeState) {
        const int32_t previous = m_lastChangeState;
        if (previous == kStateContinued || previous == kStateRecreated) {
            if (previous == kStateRecreated && stopWatch) {
                // A base of -1 means none is set, so the test below takes a new one once the state
                // moves on from a recreation in stop watch mode.
                m_deltaBase = -1;
            }
            if (stopWatch && m_deltaBase < 0) {
                SetStopWatchBase();
            }
            m_lastActivityTick = plat::GetTickCount();
            SetTabImage(GetFileSize() != 0 ? kIconBlank : kIconDeleted);
        } else if (previous == kStateDeleted) {
            SetTabImage(kIconDeleted);
        }
    }
    // m_lastChangeState still holds the previous report until the end of this method; this test
    // and the auto follow test below depend on that.
    const bool replaced = state == kStateDeleted || state == kStateRecreated;
    if (replaced && state != m_lastChangeState) {
        // What the view kept of the old content goes once; a second report in a row keeps
        // what the user made since.
        SetStatusText(u"");
        ClearFindResults();
        m_lineFile->ClearBookmarks();
        UpdateBookmarkMarks();
        ClearMarks(kMarksFind);
        ClearMarks(kMarksBookmarks);
        m_lineFile->ClearSelection();
        m_lineTimeCache.clear();
        if (m_widestDeltaText != 1) {
            m_widestDeltaText = 1;
            plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), 1, 0);
        }
        InvalidateAll();
    }
    // Unlike the block above, this runs for repeated reports too. The macros hear of the reload
    // before the lines are recounted and before OnFileChange.
    if (replaced) {
        HideHoverPopup();
        DropCollectedSnippets();
        CallMacroHandler(MacroHandler::OnFileReload);
    }
    if (state == kStateContinued || replaced) {
        ++m_changeCount;
        m_lastActivityTick = plat::GetTickCount();
        OnNewLineCount();
        // After a replacement one report counts twice for auto follow: OnNewLineCount raises the
        // counter from 0 to 1, this call raises it to 2, and following starts at once.
        if ((m_lastChangeState == kStateDeleted || m_lastChangeState == kStateRecreated) &&
            CheckAutoFollow()) {
            FollowTail();
        }
        CallMacroHandler(MacroHandler::OnFileChange);
        // The flag keeps later changes from setting the timer again, which would restart its 1000
        // ms and put off the search for as long as the file keeps growing.
        if (m_findRerunPending && !m_findRerunScheduled && IsWindow()) {
            plat::SetTimer(GetHwnd(), kTimerFindRerun, 1000);
            m_findRerunScheduled = true;
        }
    }
    m_lastChangeState = state;
    // Comes after OnNewLineCount, since the line of the match may have been counted just there.
    HandlePendingTrigger();
}

void CLargeFileView::OnFindRerunTimer() {
    // The timer would repeat, so it is stopped first. The pending flag is cleared before
    // RestartFind, so a request raised during the restart is kept.
    plat::KillTimer(GetHwnd(), kTimerFindRerun);
    m_findRerunScheduled = false;
    if (std::exchange(m_findRerunPending, false)) {
        RestartFind();
    }
}

// ---- a line selected from outside ---------------------------------------------------------------

plat::LResult CLargeFileView::OnSelectLine(plat::WParam flags, plat::LParam lineValue) {
    if (!m_lineFile) {
        return 0;
    }
    const int64_t count = GetLineCount();
    if (count <= 0) {
        return 0;
    }
    // A line outside the file is moved to the nearest end; the empty file has already returned.
    const int64_t line = std::clamp<int64_t>(int64_t(lineValue), 0, count - 1);
    const int64_t pane = ActivePaneIndex();
    const int64_t rows = pane >= 0 ? m_layout.panes[size_t(pane)].visibleLines : 0;
    FlagScope programmatic(m_programmaticScroll, true);
    if ((flags & 1) != 0) {
        EnsureLineVisible(std::max<int64_t>(line - rows / 3, 0), -1);
        EnsureLineVisible(std::min<int64_t>(line + rows / 3, count), -1);
    }
    SetCurrentLine(line, true, false, false);
    // Also when it was the current line already.
    EnsureLineVisible(line, -1);
    MarkLine(line, true);
    // The chosen line must stay in view, so auto follow may no longer start by itself. Bit 2 also
    // ends following that is already on.
    m_autoFollowChecked = true;
    if ((flags & 2) != 0 && IsFollowingTail()) {
        m_layout.panes[size_t(pane)].followEnd = false;
    }
    return 0;
}

// ---- find results and marks ---------------------------------------------------------------------

void CLargeFileView::ResetPaneFindCaches() {
    // Gives one empty cache to each pane, so the list also fits again after the number of panes
    // has changed.
    m_paneFindCaches.assign(m_layout.panes.size(), PaneFindCache{});
}

// The pane caches are reset even when there are no marks to remove. The marker keeps its colour
// for the next set of marks, and an unknown kind is ignored.
void CLargeFileView::ClearMarks(size_t kind) {
    ResetPaneFindCaches();
    if (kind < m_scrollMarkers.size() && !m_scrollMarkers[kind].ranges.empty()) {
        SetMarks({}, kind, m_scrollMarkers[kind].colour);
    }
}

void CLargeFileView::ClearFindResults() {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->ClearFindResults();
    ClearMarks(kMarksFind);
    UpdateBookmarkMarks();
    SendCheckStatusBar();
    NotifyMainFrame(-2200, GetHwnd());
}

}  // namespace vuna
