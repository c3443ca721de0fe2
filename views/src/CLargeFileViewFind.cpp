// Find in the view: requests, the line file's action events in the status-text protocol, the
// moves to the next and previous match.
#include <algorithm>

#include "engine/FormatGroupedNumber.h"
#include "engine/Regex.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/controls/MessageBox.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Window.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "views/CFindMatchView.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/FindResultNotification.h"
#include "views/FrameNotification.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::FlagScope;
using viewsupport::Trace;

// Starts finds, queries and counts on the line file and turns its events into status text, scroll
// marks and moves to matches. FindText, MultiFind and QuickFindSelection build a request and pass
// it to StartFind, which resets the earlier find and hands the request to PrepareFind. Reports
// come back through HandleActionEvent and OnActionProgress, which commit the results before marks,
// counts or moves read them. m_find links these steps: it holds the parameters to repeat, the
// waiting event and the one-time keepPosition and keepResults flags, which must be set before
// StartFind.
int ImageOf(int32_t icon) { return AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon)); }

// A zero request id marks the events of the view's own find; a query find carries the id made from
// its UID.
bool IsZero(const CallbackEvent::Guid& id) {
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

// Returns 11 for "b" or "B". A character that is no hex digit counts as 0 and raises no error.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 0;
}

// Why an expression of the request does not compile, for the status text.
std::u16string CompileError(const FindParameters& request) {
    for (const FindExpression& e : request.expressions) {
        if (e.type == eFindExpression_Regex) {
            // The expression is compiled once more just to get its error text. The first one that
            // fails is reported, and expressions of other types are passed over.
            const Regex16 regex(e.text, !e.matchCase, true);
            if (!regex.GetError().empty()) {
                return Orvik::fromUtf8(regex.GetError());
            }
        }
    }
    return u"The find expression does not compile";
}

}  // namespace

// Turns 32 hex digits into 16 bytes, two digits per byte: "3f" becomes 3 * 16 + 15 = 63. A text of
// another length, such as one with dashes, gives the zero id, which the event handling takes for
// the view's own find.
CallbackEvent::Guid CLargeFileView::QueryIdFromUid(std::u16string_view uid) {
    CallbackEvent::Guid id{};
    if (uid.size() != 32) {
        return id;
    }
    for (size_t i = 0; i < 16; ++i) {
        id[i] = uint8_t(HexDigit(uid[2 * i]) << 4 | HexDigit(uid[2 * i + 1]));
    }
    return id;
}

void CLargeFileView::NotifyFindResults(int32_t code, int64_t value, const CallbackEvent::Guid& fileValue,
                                       const CallbackEvent::Guid& queryId, bool finished) {
    FindResultNotification record;
    record.base.header.hwndFrom = GetHwnd();
    record.base.header.code = code;
    record.base.payload = fileValue;
    record.value = value;
    record.viewGuid = m_viewGuid;
    record.queryId = queryId;
    record.finished = finished;
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function that takes the record.
    vuna::NotifyFindResults(record);
}

// Builds the highlighting from m_find.parameters, so a new request must be stored there before
// this is called.
void CLargeFileView::RebuildFindMatchers() {
    m_findMatchers.clear();
    for (const FindExpression& e : m_find.parameters.expressions) {
        // MultiFind can pass empty texts along with others; they get no matcher.
        if (e.text.empty()) {
            continue;
        }
        ColorMatcher m;
        m.Prepare(e.text, e.type, e.matchCase);
        m.fullLine = true;
        m.inlineRun = true;
        m.allMatches = m_multiHighlight;
        m.SetColors(m_colorRecord.findMatchBg, m_colorRecord.findMatchFg);
        m_findMatchers.push_back(std::move(m));
    }
    if (IsWindow()) {
        InvalidateAll();
    }
}

void CLargeFileView::RebuildFindMarks() {
    if (!m_lineFile) {
        return;
    }
    const CIAppConfig cfg = Config();
    const int64_t limit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    std::vector<ScrollMarkerKind::Range> ranges;
    {
        // One lock for the whole list: a find may have stored millions of matches.
        TracedLock lock(m_lineFile->FindResultLock());
        if (const FindResultSlot* slot = m_lineFile->GetFindResultSlot(0)) {
            // A negative limit is raised to 0 before the cast, as it would otherwise become a huge
            // unsigned number. With 3000000 matches and a limit of 1000000 the first 1000000 are
            // taken.
            const size_t count = std::min<size_t>(slot->matches.size(), size_t(std::max<int64_t>(limit, 0)));
            ranges.reserve(count);
            for (size_t i = 0; i < count; ++i) {
                const int64_t line = slot->matches[i].line;
                // A match with a negative line has no place on the scroll bar and is left out.
                if (line >= 0) {
                    ranges.push_back({line, line});
                }
            }
        }
    }
    // Called after the lock is released, so the line file is not held up while the marks are set.
    // Without a result slot the list is empty and the old marks disappear.
    SetMarks(std::move(ranges), 0, m_colorRecord.findMatchBg);
}

void CLargeFileView::UpdateFindMatchPane() {
    CFindMatchView* pane = m_links.findMatchView;
    if (!pane) {
        return;
    }
    // A pane with a window is updated by a message, which SendMessage runs on the window's own
    // thread and waits for. A pane without a window is called directly.
    if (pane->GetHwnd() && plat::IsWindow(pane->GetHwnd())) {
        plat::SendMessage(pane->GetHwnd(), CFindMatchView::UpdateContentMessageId(), 0, 0);
    } else {
        pane->UpdateContent();
    }
}

// Releases a waiter once. The action must match, so the end of a filter does not wake someone who
// waits for a find, and the pointer is dropped because the event belongs to the waiter.
void CLargeFileView::SetAwaitedEvent(int32_t action) {
    if (m_find.awaitedEvent && m_find.awaitedAction == action) {
        m_find.awaitedEvent->set();
        m_find.awaitedEvent = nullptr;
    }
}

void CLargeFileView::PrintToOutput(int32_t kind, const std::u16string& text) {
    if (ViewHost* host = GetViewHost()) {
        host->PrintToOutputPane(kind, text);
    }
}

bool CLargeFileView::AskStopFilter() {
    ViewHost* host = GetViewHost();
    // A running macro or automation call has nobody to answer the box, so the filter is stopped
    // without asking.
    if (host && (host->MacroRunning() || host->AutomationCallInProgress())) {
        return true;
    }
    const plat::Hwnd focus = plat::GetFocus();
    const int answer = plat::MessageBox(GetHwnd(), u"A filter is running -- stop the filter?",
                                        u"Stop filter?", plat::MB_YESNO | plat::MB_ICONQUESTION);
    // The message box took the focus; it goes back if that window still exists.
    if (focus && plat::IsWindow(focus)) {
        plat::SetFocus(focus);
    }
    return answer == plat::IDYES;
}

void CLargeFileView::FindText(const std::u16string& text, int32_t type, bool matchCase, bool wordsOnly,
                              bool keepResults, ::EventEx* awaitedEvent, bool keepPosition) {
    if (text.empty()) {
        return;
    }
    const CIAppConfig cfg = Config();
    FindParameters request = FindFilterState::DefaultFindParameters();
    request.maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    request.secondLimit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    request.valueType = eFindValue_Text;
    FindExpression e;
    e.text = text;
    e.matchCase = matchCase;
    e.wholeWords = wordsOnly;
    e.type = type;
    request.expressions.push_back(std::move(e));
    // StartFind uses up both flags: it takes keepResults at once, and keepPosition is cleared
    // either when nothing starts or by the started event in FindState. So they apply to this find
    // and not to the next.
    m_find.keepPosition = keepPosition;
    m_find.keepResults = keepResults;
    StartFind(request, awaitedEvent, false);
}

void CLargeFileView::QuickFindSelection() {
    if (!m_lineFile || m_quickHighlightText.empty()) {
        return;
    }
    const CIAppConfig cfg = Config();
    FindParameters request = FindFilterState::DefaultFindParameters();
    request.maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    request.secondLimit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    request.valueType = eFindValue_Text;
    FindExpression e;
    e.text = m_quickHighlightText;
    // The selected text is searched for exactly as it stands, with its case.
    e.matchCase = true;
    request.expressions.push_back(std::move(e));
    m_find.keepPosition = true;
    m_find.keepResults = false;
    if (StartFind(request, nullptr, true)) {
        // Set after StartFind, because ResetFind clears it there. It keeps the view at the
        // selection where it would otherwise jump to the first match.
        m_find.firstMatchShown = true;
    }
}

// Returns true once the line file has accepted the request; the search itself goes on afterwards.
// The caller's keepPosition and keepResults are read from m_find.
bool CLargeFileView::StartFind(const FindParameters& request, ::EventEx* awaitedEvent, bool quickFind) {
    // Taken and cleared in one step, so that the flag is gone on each way out, also on those that
    // start nothing.
    const bool keepResults = std::exchange(m_find.keepResults, false);
    const bool anyText = std::any_of(request.expressions.begin(), request.expressions.end(),
                                     [](const FindExpression& e) { return !e.text.empty(); });
    // A waiting macro is released also when nothing starts.
    const auto release = [&] {
        if (awaitedEvent) {
            awaitedEvent->set();
        }
        m_find.keepPosition = false;
        return false;
    };
    if (!anyText || !m_lineFile) {
        return release();
    }
    if (IsFilterRunning()) {
        if (!AskStopFilter()) {
            return release();
        }
        // The filter is stopped before the find is prepared; if the user declines, the filter goes
        // on and the find is dropped.
        m_lineFile->StopFilter();
    }
    const bool keepPosition = m_find.keepPosition;
    ResetFind(!keepResults);
    m_find.keepPosition = keepPosition;
    // Recorded before PrepareFind, so that the finished event already finds the waiter and its
    // action.
    m_find.awaitedEvent = awaitedEvent;
    m_find.awaitedAction = eAsyncActionType_Find;
    m_find.quickFind = quickFind;
    m_operationTimer.start();
    FindParameters copy = request;
    // The search begins at the current position; a negative value, which means there is none,
    // becomes 0.
    copy.startPosition = std::max<int64_t>(m_lineFile->GetFocusPosition(), 0);
    if (m_lineFile->PrepareFind(copy) < 0) {
        SetStatusText(u"C:E|" + CompileError(copy));
        // release() sets the event itself. The stored pointer has to go, or the end of a later
        // find could set an event that its owner has already destroyed.
        m_find.awaitedEvent = nullptr;
        return release();
    }
    // Stored just after the request was accepted, so a request that does not compile leaves the
    // earlier expressions in place for RepeatLastFind.
    m_find.parameters = std::move(copy);
    RebuildFindMatchers();
    return true;
}

// Stops a running count and puts the find state back to its start. The expressions in
// m_find.parameters stay, which lets RestartFind use them after this call. With clearResults false
// the old matches, their marks and the match pane stay as well.
bool CLargeFileView::ResetFind(bool clearResults) {
    if (m_lineFile) {
        m_lineFile->StopCountAction(false);
        if (clearResults) {
            m_lineFile->ClearFindResults();
        }
    }
    m_statusText.clear();
    SendCheckStatusBar();
    NotifyFindResults(-2200, 0, m_lineFile ? m_lineFile->GetId() : CallbackEvent::Guid{}, {}, false);
    if (m_lineFile) {
        m_find.parameters.startPosition = std::max<int64_t>(m_lineFile->GetFocusPosition(), 0);
    }
    const CIAppConfig cfg = Config();
    // The limits are read afresh, so a repeated find follows a changed configuration.
    m_find.parameters.maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    m_find.parameters.secondLimit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    // -1 stands for no current match; OnActionProgress tests for it before it moves to the first
    // one.
    m_find.currentMatchIndex = -1;
    m_find.firstMatchShown = false;
    if (clearResults) {
        // Comes after the results were cleared, so marks and pane are rebuilt from an empty list.
        RebuildFindMarks();
        UpdateFindMatchPane();
    }
    return true;
}

// Runs the stored find again. Unlike StartFind it does not offer to stop a running filter but
// simply does nothing.
void CLargeFileView::RestartFind() {
    const bool anyText =
        std::any_of(m_find.parameters.expressions.begin(), m_find.parameters.expressions.end(),
                    [](const FindExpression& e) { return !e.text.empty(); });
    if (!m_lineFile || IsFilterRunning() || !anyText) {
        return;
    }
    // Must be read before ResetFind clears the matches. If the last find had matches, the view
    // stays where it is; if it had none, the first new match is shown.
    m_find.keepPosition = m_lineFile->GetFindMatchCount() > 0;
    const bool keepPosition = m_find.keepPosition;
    ResetFind(true);
    m_find.keepPosition = keepPosition;
    m_operationTimer.start();
    if (m_lineFile->PrepareFind(m_find.parameters) < 0) {
        SetStatusText(u"C:E|" + CompileError(m_find.parameters));
        return;
    }
    RebuildFindMatchers();
}

// Leaves m_find.parameters alone, so RepeatLastFind still repeats the plain find after a query.
// The request id travels with the events, and FindState uses it to keep query results out of the
// marks and the match pane.
bool CLargeFileView::RunQueryFind(const CIQuerySetting& query) {
    if (!m_lineFile || !query.get()) {
        return false;
    }
    const CIAppConfig cfg = Config();
    FindParameters request = FindFilterState::DefaultFindParameters();
    // Slot 0 is the plain find's; a query keeps its results in the slot of its Index.
    request.slot = query.getIndex();
    request.requestId = QueryIdFromUid(query.getUid() ? std::u16string_view(query.getUid()) : u"");
    request.startPosition = 0;
    const int64_t maxFindmarks = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    // The configured value can raise the limit but not lower it: 50000 becomes 1000000, while
    // 3000000 stays.
    request.maxMatches = std::max<int64_t>(maxFindmarks, 1000000);
    request.skipCount = query.getSkipCounter();
    static constexpr int32_t kValueTypes[] = {eFindValue_Text, eFindValue_Text, eFindValue_Decimal,
                                              eFindValue_Hex, eFindValue_Float};
    const int32_t valueType = query.getValueType();
    // The setting's value is an index from 1 to 4: 1 is text, 2 decimal, 3 hex, 4 float. Other
    // values, such as 0 or 7, are taken as text.
    request.valueType = valueType >= 1 && valueType <= 4 ? kValueTypes[valueType] : eFindValue_Text;
    const bool regex = query.getPatternType() == 1;
    for (uint64_t i = 0; i < query.getSearchExpressionCount(); ++i) {
        const CISearchExpression s = query.getSearchExpressionAt(i);
        if (!s.get() || !s.getActive()) {
            continue;
        }
        FindExpression e;
        e.text = s.getExpression();
        e.narrowText = Orvik::toUtf8(e.text);
        // Case counts for a regular expression but not for a simple pattern.
        e.matchCase = regex;
        e.type = regex ? eFindExpression_Regex : eFindExpression_SimplePattern;
        request.expressions.push_back(std::move(e));
    }
    m_find.currentMatchIndex = -1;
    m_operationTimer.start();
    return m_lineFile->PrepareFind(request) >= 0;
}

// Returns false when there is no file or no match to go to. A true result does not promise a move:
// if no line could be found for the match, the view and the current index stay as they were.
bool CLargeFileView::GoToAdjacentMatch(bool forward) {
    SendToMainFrame(StatusBarMessageId(), 0, 0);
    if (!m_lineFile || m_lineFile->GetFindMatchCount() == 0) {
        return false;
    }
    // The engine takes the find-result lock itself and resolves the line outside it.
    const MatchLocation match = m_lineFile->FindAdjacentMatch(forward);
    if (match.line >= 0) {
        m_find.currentMatchIndex = int32_t(match.index);
        // Marks the move as made by the program for as long as this scope lasts.
        FlagScope programmatic(m_programmaticScroll, true);
        SetCurrentLine(match.line, true, false, false);
        NotifyFindResults(-2199, match.index, m_lineFile->GetId(), {}, false);
    }
    return true;
}

bool CLargeFileView::GoToNextMatch() { return GoToAdjacentMatch(true); }

bool CLargeFileView::GoToPreviousMatch() { return GoToAdjacentMatch(false); }

void CLargeFileView::MultiFind(const std::vector<std::u16string>& texts, int32_t type, int32_t valueType,
                               bool matchCase, bool wordsOnly, ::EventEx* awaitedEvent, bool keepPosition) {
    // This also holds for an empty list, for which all_of is true.
    if (std::all_of(texts.begin(), texts.end(), [](const std::u16string& t) { return t.empty(); })) {
        return;
    }
    const CIAppConfig cfg = Config();
    FindParameters request = FindFilterState::DefaultFindParameters();
    // Empty texts are passed on as well, so that each expression keeps the position of its text:
    // for "a", "", "b" the third text is expression 2.
    for (const std::u16string& text : texts) {
        FindExpression e;
        e.text = text;
        e.type = type;
        e.matchCase = matchCase;
        e.wholeWords = wordsOnly;
        request.expressions.push_back(std::move(e));
    }
    request.maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    request.secondLimit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    request.valueType = valueType;
    m_find.keepPosition = keepPosition;
    m_find.keepResults = false;
    StartFind(request, awaitedEvent, false);
}

int64_t CLargeFileView::GetFindMatchLine(int64_t n) {
    // Valid numbers run from 0 to the count less one: with 3 matches 2 is the last, and 3 gives
    // -1.
    if (!m_lineFile || n < 0 || n >= m_lineFile->GetFindMatchCount()) {
        return -1;
    }
    return m_lineFile->GetFindMatchLine(n);
}

int64_t CLargeFileView::GetFindMatchCount() const { return m_lineFile ? m_lineFile->GetFindMatchCount() : 0; }

int64_t CLargeFileView::GetExpressionMatchCount(size_t n) {
    if (!m_lineFile) {
        return 0;
    }
    const std::vector<int32_t> counts = m_lineFile->GetPerExpressionList();
    // A number past the end of the list counts as no matches.
    return n < counts.size() ? counts[n] : 0;
}

int64_t CLargeFileView::GetFindResultCount() {
    if (!m_lineFile) {
        return 0;
    }
    // The slot can change while a find is running, so its size is read under the lock.
    TracedLock lock(m_lineFile->FindResultLock());
    FindResultSlot* slot = m_lineFile->GetFindResultSlot(0);
    return slot ? int64_t(slot->matches.size()) : 0;
}

bool CLargeFileView::CanRepeatFind() const {
    // Just the first expression is looked at; with "" and "a" the answer is false.
    return !m_find.parameters.expressions.empty() && !m_find.parameters.expressions.front().text.empty();
}

// Counts the expressions of the last find together with the quick selection, which goes last in
// the list. The request is built separately and m_find.parameters stays as it is, so repeating the
// find later does not include the selection.
void CLargeFileView::CountQuickSelection() {
    if (!m_lineFile || m_quickHighlightText.empty()) {
        return;
    }
    FindParameters request = FindFilterState::DefaultFindParameters();
    for (const FindExpression& e : m_find.parameters.expressions) {
        FindExpression copy;
        copy.text = e.text;
        copy.matchCase = e.matchCase;
        copy.wholeWords = e.wholeWords;
        copy.type = e.type;
        request.expressions.push_back(std::move(copy));
    }
    FindExpression quick;
    quick.text = m_quickHighlightText;
    quick.matchCase = true;
    request.expressions.push_back(std::move(quick));
    // Makes this a count and not a find, which is also what IsCountRunning looks for.
    request.countOnly = true;
    m_find.currentMatchIndex = -1;
    m_operationTimer.start();
    if (m_lineFile->PrepareFind(request) < 0) {
        SetStatusText(u"C:E|" + CompileError(request));
    }
}

void CLargeFileView::RepeatLastFind() {
    if (CanRepeatFind()) {
        RestartFind();
    }
}

void CLargeFileView::Clear() {
    // A merge job is tried first. If one was restarted, it takes care of the content and the line
    // file is not asked to clear.
    if (RestartMergeJob(true)) {
        m_autoFollowChecked = false;
        m_lineCountUpdates = 0;
        return;
    }
    if (!m_lineFile) {
        return;
    }
    m_lineFile->RequestClear();
    // The stored matches point into the content that was just given up, so they go with it, and
    // the pane is updated after them.
    ClearFindResults();
    UpdateFindMatchPane();
    SetLineCount(GetLineCount());
    OnNewLineCount();
    InvalidateAll();
}

// Works like Clear, with a reset in place of the clearing, and goes back to the end of the content
// if the tail is followed.
void CLargeFileView::Resume() {
    if (RestartMergeJob(false)) {
        if (IsFollowingTail()) {
            FollowTail();
        }
        return;
    }
    if (!m_lineFile) {
        return;
    }
    m_lineFile->RequestReset();
    ClearFindResults();
    UpdateFindMatchPane();
    if (IsFollowingTail()) {
        FollowTail();
    }
    SetLineCount(GetLineCount());
    OnNewLineCount();
    InvalidateAll();
}

// Common handling of find events. After a find has started, the first later event that comes with
// matches moves the view to one of them, once per find and just for the view's own find.
void CLargeFileView::FindState(const LineFileEvent& event, const std::u16string& text) {
    if (!m_lineFile) {
        return;
    }
    // Must come first: the marks, the pane and the match count below read the committed results.
    m_lineFile->CommitFindResults();
    NotifyFindResults(-2200, 0, event.fileId, event.requestId,
                      event.kind == eCallbackEvent_AsyncActionFinished);
    // An empty text leaves the present status as it is.
    if (!text.empty()) {
        SetStatusText(text);
    }
    const bool own = IsZero(event.requestId);
    if (own) {
        RebuildFindMarks();
        UpdateFindMatchPane();
    }
    if (event.kind == eCallbackEvent_AsyncActionStarted) {
        // keepPosition turns into "first match already shown", which blocks the jump below, and is
        // then used up. If it was false, a progress event with 5 matches moves the view, and the
        // events after it do not.
        m_find.firstMatchShown = m_find.keepPosition;
        m_find.keepPosition = false;
    } else if (own && !m_find.firstMatchShown && m_lineFile->GetFindMatchCount() > 0) {
        m_find.firstMatchShown = true;
        GoToNextMatch();
    }
}

// Sorts the line file's events by kind and then by action. Finds go through FindState, filters end
// in OnFilterFinished, and other actions write to the output pane or set the status text directly.
void CLargeFileView::HandleActionEvent(const LineFileEvent& event) {
    if (!m_lineFile) {
        return;
    }
    // Put in front of the finished texts, so a canceled find with 12 matches and image 5 reads
    // "C:E|I:5|P:100: 12 matches".
    const std::u16string e = event.canceled ? u"C:E|" : u"";
    const std::u16string count = FormatGroupedNumber(event.value);
    const int percent = int(event.percent);
    const bool query = !IsZero(event.requestId);
    switch (event.kind) {
        case eCallbackEvent_AsyncActionStarted:
            switch (event.action) {
                case eAsyncActionType_DeltaTimeSearch: {
                    m_lineFile->CommitFindResults();
                    std::array<uint8_t, 16> pane{};
                    pane[0] = 2;
                    NotifyMainFrame(-2192, GetHwnd(), pane);
                    break;
                }
                case eAsyncActionType_SplitThreads:
                    PrintToOutput(0, event.text);
                    break;
                case eAsyncActionType_Find:
                    FindState(event, FormatString(u"%sI:%d|P:0:0 matches (0%%)", e, ImageOf(kIconFind)));
                    break;
                case eAsyncActionType_Count:
                    if (query) {
                        FindState(event, FormatString(u"I:%d|P:0:0 matches (0%%)", ImageOf(kIconFind)));
                    } else {
                        PrintToOutput(0, event.text);
                        NotifyMainFrame(-2192, GetHwnd(), {});
                    }
                    // Set after FindState, so for a query this text replaces the one set there.
                    SetStatusText(FormatString(u"I:%d|P:%d:0 matches", ImageOf(kIconCount), 100));
                    break;
                case eAsyncActionType_Filter:
                    SetStatusText(FormatString(u"I:%d|P:%d: %d%%", ImageOf(kIconFilter), 0, 0));
                    break;
                default:
                    break;
            }
            break;
        case eCallbackEvent_AsyncActionProgress:
            switch (event.action) {
                case eAsyncActionType_DeltaTimeSearch:
                    FindState(event, FormatString(u"I:%d|P:%d:%s matches (%d%%).", ImageOf(kIconDeltaSearch),
                                                  percent, count, percent));
                    break;
                case eAsyncActionType_SplitThreads:
                    PrintToOutput(0, event.text);
                    break;
                case eAsyncActionType_Find:
                    // The percentage goes in twice, once as the P field and once as text: 40
                    // percent and 12 matches give "P:40:12 matches (40%)." after the image.
                    FindState(event, FormatString(u"I:%d|P:%d:%s matches (%d%%).", ImageOf(kIconFind),
                                                  percent, count, percent));
                    // FindState has sent the event's own request id; this second notice carries
                    // the zero id and the current file's id.
                    NotifyFindResults(-2200, 0, m_lineFile->GetId(), {}, false);
                    break;
                case eAsyncActionType_Count:
                    SetStatusText(FormatString(u"I:%d|P:%d:%s matches (%d%%).", ImageOf(kIconCount), percent,
                                               count, percent));
                    break;
                case eAsyncActionType_Filter:
                    SetStatusText(FormatString(u"I:%d|P:%d: %d%%", ImageOf(kIconFilter), percent, percent));
                    break;
                default:
                    break;
            }
            break;
        case eCallbackEvent_AsyncActionFinished:
            switch (event.action) {
                case eAsyncActionType_DeltaTimeSearch:
                    FindState(event,
                              FormatString(u"%sI:%d|P:100:%s matches", e, ImageOf(kIconDeltaSearch), count));
                    break;
                case eAsyncActionType_SplitThreads:
                    PrintToOutput(0, event.text);
                    break;
                case eAsyncActionType_Find:
                    m_find.findFinishedFlag = m_find.parameters.option1;
                    FindState(event, FormatString(u"%sI:%d|P:100: %s matches", e, ImageOf(kIconFind), count));
                    if (m_find.awaitedEvent && m_find.awaitedAction == eAsyncActionType_Find) {
                        Trace(u"XXX: Set Event %lld matches", (long long)event.value);
                    }
                    // Released after FindState, so the waiter wakes with the results committed and
                    // the move to the first match made.
                    SetAwaitedEvent(eAsyncActionType_Find);
                    break;
                case eAsyncActionType_Count:
                    // A canceled count shows -1 in the P field where a completed one shows 100.
                    SetStatusText(FormatString(u"%sI:%d|P:%s:%s matches", e, ImageOf(kIconCount),
                                               event.canceled ? u"-1" : u"100", count));
                    if (query) {
                        // For a query this text comes second and therefore is the one that stays
                        // in the status.
                        FindState(event,
                                  FormatString(u"%sI:%d|P:100: %s matches", e, ImageOf(kIconFind), count));
                    } else {
                        // A canceled count is printed with kind 3, a completed one with kind 0.
                        PrintToOutput(event.canceled ? 3 : 0, event.text);
                    }
                    break;
                case eAsyncActionType_Filter:
                    OnFilterFinished(event);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Shows progress that arrives as a kind and a percentage, without an event record: 1 is a find, 3
// a filter, 4 a count. Other kinds are ignored, as is everything once the view is closing.
plat::LResult CLargeFileView::OnActionProgress(int32_t kind, int32_t percent) {
    if (m_closing || !m_lineFile) {
        return 0;
    }
    switch (kind) {
        case 1: {
            // As in FindState, the results are committed before marks and count are taken from
            // them.
            m_lineFile->CommitFindResults();
            RebuildFindMarks();
            SetStatusText(FormatString(u"I:%d|P:%d:%s matches (%d%%))", ImageOf(kIconFind), percent,
                                       FormatGroupedNumber(GetFindResultCount()), percent));
            if (CFindMatchView* pane = m_links.findMatchView) {
                UpdateFindMatchPane();
                // UpdateWindow paints at once and does not wait for the message loop to get to it,
                // so new matches show while the find is still running.
                if (pane->GetHwnd()) {
                    plat::UpdateWindow(pane->GetHwnd());
                }
                if (const plat::Hwnd fileView = GetFileViewWindow()) {
                    plat::UpdateWindow(fileView);
                }
                NotifyFindResults(-2200, 0, m_lineFile->GetId(), {}, false);
                // Moves to a match just once, while there is no current one. Index and flag are
                // set before the move, which keeps a later report or event from jumping again;
                // GoToNextMatch then stores the real index.
                if (m_find.currentMatchIndex < 0 && m_lineFile->GetFindMatchCount() > 0) {
                    m_find.currentMatchIndex = 0;
                    m_find.firstMatchShown = true;
                    GoToNextMatch();
                }
            }
            break;
        }
        case 3:
            SetStatusText(FormatString(u"I:%d|P:%d:%d%%", ImageOf(kIconFilter), percent, percent));
            break;
        case 4: {
            m_lineFile->CommitFindResults();
            int64_t total = 0;
            {
                // The lock covers the reading of the total alone and is released before the status
                // text is set. The slot's totalCount is used here, not the number of stored
                // matches that a find shows.
                TracedLock lock(m_lineFile->FindResultLock());
                if (FindResultSlot* slot = m_lineFile->GetFindResultSlot(0)) {
                    total = slot->totalCount;
                }
            }
            SetStatusText(FormatString(u"I:%d|P:%d:%s matches (%d%%))", ImageOf(kIconCount), percent,
                                       FormatGroupedNumber(total), percent));
            break;
        }
        default:
            break;
    }
    return 0;
}

}  // namespace vuna
