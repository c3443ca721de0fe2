/*
 * Brings the line engine's notices to the view's window and dispatches the messages that window
 * receives. Engine callbacks either queue a copy of an event under m_eventLock and post a wake-up
 * message, or pack their values straight into a message. ProcessWindowMessage turns these messages
 * back into calls, and OnLineFileEvents empties the queue and hands the events to HandleEvent in
 * order of arrival. Notices flow from OnCreate, which stores the window handle and then opens the
 * gate, until WM_DESTROY closes it. Once m_closing is set, queued events are dropped instead of
 * handled.
 */
#include <algorithm>

#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/ToolbarClickInfo.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/ViewDialogs.h"
#include "views/FrameNotification.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::Tracing;

// The view's change states; the engine's Recreated notice has a number of its own.
constexpr int32_t kStateRecreated = 4;

// Only the Recreated code is translated; every other code passes through with its number
// unchanged.
int32_t ChangeStateOf(plat::WParam code) {
    return int32_t(code) == eFileNotify_Recreated ? kStateRecreated : int32_t(code);
}

}  // namespace

// ---- line-engine side ---------------------------------------------------------------------------

void CLargeFileView::OnEvent(const CallbackEvent& event) {
    if (!Accepting()) {
        return;
    }
    TracedLock lock(m_eventLock);
    // Room grows by doubling from at least 128: with 128 events queued and a capacity of 128, the
    // next one raises it to 256. The figure is kept in m_eventCapacity because OnLineFileEvents
    // swaps the vector away and has to reserve the same room in its replacement.
    if (m_eventQueue.size() + 1 > m_eventCapacity) {
        size_t capacity = std::max<size_t>(m_eventCapacity, 128);
        while (capacity < m_eventQueue.size() + 1) capacity *= 2;
        m_eventQueue.reserve(capacity);
        m_eventCapacity = capacity;
    }
    // The event is copied because the caller's object is only a reference here and need not
    // outlive this call.
    m_eventQueue.push_back(std::make_unique<LineFileEvent>(event));
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"Posting event message ... ");
    }
    if (!plat::PostMessage(m_hwndCache, OnEventMessageId(), 0, 0) && Tracing()) {
        // The record stays queued: the next message that reaches the end of the map handles it.
        Orvik::DebugMessenger::getInstance().writeMessage(u"PostMessage failed with error %X", 0u);
    }
}

void CLargeFileView::OnLinesAdded(int32_t firstBlock, int32_t count) {
    if (!Accepting()) {
        return;
    }
    TracedLock lock(m_linePositionLock);
    // fetch_add returns the count before the addition, so only a caller that finds 0 posts. With
    // one message waiting the count goes from 1 to 2 and straight back to 1.
    if (m_pendingLinePositionMessages.fetch_add(1) == 0) {
        plat::PostMessage(m_hwndCache, LinePositionUpdateMessageId(), plat::WParam(count),
                          plat::LParam(firstBlock));
    } else {
        // A message is waiting already and will read the newest positions.
        m_pendingLinePositionMessages.fetch_sub(1);
    }
}

void CLargeFileView::OnNotify(eFileNotify code, int64_t value) {
    if (!Accepting()) {
        return;
    }
    // Code and value travel inside the message itself, so unlike OnEvent this needs neither queue
    // nor lock.
    plat::PostMessage(m_hwndCache, FileChangedMessageId(), plat::WParam(code), plat::LParam(value));
}

// ---- the message map --------------------------------------------------------------------------

plat::LResult CLargeFileView::OnCreate() {
    plat::SetWindowText(GetHwnd(), m_caption);
    SetFont(AppearanceManager::GetInstance().GetDefaultFont());
    // The handle never changes afterwards; the engine threads read this copy.
    m_hwndCache = GetHwnd();
    // This must follow the assignment of m_hwndCache. The release store publishes the handle: a
    // thread that reads the flag as true with acquire order also sees the handle to post to.
    m_acceptingNotifications.store(true, std::memory_order_release);
    TreeListEvent created(TreeListEventKind::Created);
    HandleListEvent(created);
    return 1;
}

// Returns true when the message is finished and false when the caller should go on with it. The
// order is drag handling, the view's own messages, the base template, and last the Ctrl wheel and
// left-over events. A message answered early reaches none of the later steps.
bool CLargeFileView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    result = 0;
    // A running drag gets the first look; what it takes is not seen by the key, focus or destroy
    // cases below.
    if (HandlePointerDrag(msg, wParam, lParam, result)) {
        return true;
    }
    // Cases that break do their part and let the message travel on to the base template, which
    // also needs focus and destroy messages; cases that return true keep it here.
    switch (msg) {
        case plat::WM_KEYDOWN:
            // Every key of the view is its own; the template sees only WM_SYSKEYDOWN.
            OnKeyDown(uint32_t(wParam));
            return true;
        case plat::WM_CLOSE:
            // Never destroys the window: the per-file window does that.
            EndProcessMonitor();
            return true;
        case plat::WM_KILLFOCUS:
            plat::KillTimer(hwnd, kTimerDragStart);
            m_textDragActive = false;
            break;
        case plat::WM_SETFOCUS:
            if (ViewHost* host = GetViewHost()) {
                host->ViewActivated(GetFileViewWindow());
            }
            break;
        case plat::WM_DESTROY:
            // Closed before the base template sees the message, so that engine threads stop
            // posting to a window that is going away.
            m_acceptingNotifications.store(false, std::memory_order_release);
            plat::KillTimer(hwnd, kTimerUpdate);
            break;
        default:
            break;
    }
    // These ids are obtained through calls, so they are compared one after another instead of
    // serving as case labels.
    if (msg == HighlightDialogApplyMessageId()) {
        if (ViewDialogs* dialogs = GetViewDialogs()) {
            m_highlightFilter = dialogs->HighlightDialogFilter(lParam);
            UpdateColoring();
        }
        return true;
    }
    if (msg == ChangeHighlightsMessageId()) {
        // A null lParam becomes an empty UID, on which OnChangeHighlights returns without touching
        // anything.
        OnChangeHighlights(lParam ? plat::UnpackPointer<const char16_t>(lParam) : u"");
        return true;
    }
    if (msg == UpdateViewSettingsMessageId()) {
        UpdateViewSettings(uint32_t(wParam));
        return true;
    }
    if (msg == SelectLineMessageId()) {
        result = OnSelectLine(wParam, lParam);
        return true;
    }
    if (msg == TimePatternTestMessageId()) {
        result = OnTimePatternTest(lParam ? plat::UnpackPointer<const char16_t>(lParam) : nullptr);
        return true;
    }
    if (msg == ProgressMessageId()) {
        result = OnProgress(int32_t(wParam), int32_t(lParam));
        return true;
    }
    if (msg == LinePositionUpdateMessageId()) {
        result = HandleLinePositionUpdate(wParam, lParam);
        return true;
    }
    if (msg == FileChangedMessageId()) {
        // This code only asks for a repaint and must not reach OnFileChanged as a change state.
        if (int32_t(wParam) == eFileNotify_FixedRecordMode) {
            InvalidateAll();
        } else {
            OnFileChanged(ChangeStateOf(wParam));
        }
        return true;
    }
    // Swallowed so that the base template does not get it. Trigger matches are acted on through
    // the event queue, where HandleEvent calls OnTriggerMatched.
    if (msg == TriggerMatchMessageId()) {
        return true;
    }
    if (msg == OnEventMessageId()) {
        if (Tracing()) {
            Orvik::DebugMessenger::getInstance().writeMessage(u"Event message received (%p)",
                                                              static_cast<const void*>(this));
        }
        OnLineFileEvents();
        return true;
    }
    if (msg == ClipboardCopyMessageId()) {
        result = CopySelection(wParam == 1) ? 1 : 0;
        return true;
    }
    if (msg == OpenNextMessageId()) {
        result = OpenNextSplitFile(wParam == 1) ? 1 : 0;
        return true;
    }
    if (msg == ToolbarClickMessageId()) {
        result = OnToolbarClick(wParam, plat::UnpackPointer<ToolbarClickInfo>(lParam));
        return true;
    }
    if (msg == GlobalSnippetCopyMessageId()) {
        return true;
    }
    if (msg == FilterFinishedMessageId()) {
        if (!m_closing) {
            // The synchronised views follow the line the filter left current.
            BroadcastPosition(true, false, plat::Hwnd::FromParam(uintptr_t(lParam)));
        }
        return true;
    }
    if (msg == UpdateColumnSizeMessageId()) {
        if (!m_closing) {
            // Without a delta-time column nothing changes; the width comes from the member.
            const auto& columns = m_layout.columns;
            if (std::any_of(columns.begin(), columns.end(),
                            [](const TreeListColumn& c) { return c.id == eColumn_DeltaTime; })) {
                SizeColumnToDigits(eColumn_DeltaTime, m_widestDeltaText);
                InvalidateAll();
            }
        }
        return true;
    }
    if (msg == UpdateLineLengthMessageId()) {
        SizeColumnToDigits(eColumn_Content, m_longestLine);
        return true;
    }
    switch (msg) {
        case plat::WM_DPICHANGED:
            return true;
        case plat::WM_TIMER: {
            // The flag is raised first because OnTimer lowers it for an id it does not know. Such
            // a timer then falls through to the base template instead of being lost here.
            SetMsgHandled(true);
            OnTimer(uintptr_t(wParam));
            if (IsMsgHandled()) {
                return true;
            }
            break;
        }
        case plat::WM_CREATE:
            // The result of OnCreate is not used: the message goes on to the base template, which
            // decides the answer.
            OnCreate();
            break;
        case plat::WM_GETDLGCODE:
            result = 0x81;
            return true;
        default:
            break;
    }
    // The handled flag is put back after the call, so whatever the template's handlers did to it
    // does not leak into the caller's dispatch.
    const bool saved = IsMsgHandled();
    const bool handled = Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    SetMsgHandled(saved);
    if (handled) {
        return true;
    }
    if (msg == plat::WM_MOUSEWHEEL && (wParam & plat::MK_CONTROL) != 0) {
        // The template leaves the wheel alone exactly when Ctrl is held without Shift.
        OnCtrlMouseWheel(int16_t(uint32_t(wParam) >> 16));
        return true;
    }
    // Events whose message got lost are handled with the next message that comes this far.
    if (m_lineFile && EventQueueSize() > 0) {
        OnLineFileEvents();
    }
    return false;
}

// The answer of HandleInputEvent counts only if it also reports the event as handled; otherwise
// the template is told false and does its default work.
bool CLargeFileView::HandleListEvent(TreeListEvent& event) {
    if (event.kind == TreeListEventKind::TopLineChanged) {
        return OnTopLineChanged(event);
    }
    bool handled = false;
    const bool answer = HandleInputEvent(event, handled);
    return handled ? answer : false;
}

bool CLargeFileView::OnTimer(uintptr_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    switch (id) {
        // This timer is not killed here and keeps ticking until WM_DESTROY stops it; the status
        // timers below kill themselves at their first tick.
        case kTimerUpdate:
            UpdateToolbarButton(kCmdClear);
            UpdateToolbarButton(kCmdReset);
            UpdateActivityTabImage();
            return true;
        case kTimerTemporaryStatus:
            plat::KillTimer(hwnd, kTimerTemporaryStatus);
            SetTemporaryStatusText(u"");
            plat::KillTimer(hwnd, kTimerTemporaryStatus);
            return true;
        case kTimerStatus:
            plat::KillTimer(hwnd, kTimerStatus);
            SetStatusText(u"");
            return true;
        case kTimerFlash:
            // Each tick uses up one count and repaints the flashing lines. With m_flashCount at 3,
            // three ticks repaint and the fourth stops the timer and forgets the lines.
            if (!m_flashLines.empty() && m_flashCount > 0) {
                --m_flashCount;
                for (const int64_t line : m_flashLines) InvalidateLine(line, -1);
            } else {
                plat::KillTimer(hwnd, kTimerFlash);
                m_flashLines.clear();
            }
            return true;
        case kTimerFindRerun:
            OnFindRerunTimer();
            return true;
        case kTimerDragStart:
            OnDragStartTimer();
            return true;
        case kTimerAutoScroll:
            OnAutoScrollTimer();
            return true;
        case kTimerHold:
            OnHoldTimer();
            return true;
        case kTimerProcessValues:
            OnProcessValuesTimer();
            return true;
        default:
            // Tells ProcessWindowMessage that the id is not one of the view's own.
            SetMsgHandled(false);
            return false;
    }
}

// ---- events of the line file --------------------------------------------------------------------

void CLargeFileView::OnLineFileEvents() {
    if (m_closing) {
        TracedLock lock(m_eventLock);
        m_eventQueue.clear();
        return;
    }
    for (;;) {
        // What waits is taken at once, in order; what arrives meanwhile waits for the next round.
        std::vector<std::unique_ptr<LineFileEvent>> events;
        {
            TracedLock lock(m_eventLock);
            if (m_eventQueue.empty()) {
                break;
            }
            // The swap keeps the lock short. Events are handled without it, so engine threads can
            // queue more while a handler runs, and the loop ends only when a round finds the queue
            // empty.
            events.swap(m_eventQueue);
            m_eventQueue.reserve(m_eventCapacity);
        }
        for (const auto& event : events) {
            // Tested before each event because handling one may close the view; the rest of the
            // batch is then freed with the vector.
            if (m_closing) {
                return;
            }
            HandleEvent(*event);
            UpdateLineNumberWidth(false);
        }
    }
}

void CLargeFileView::HandleEvent(const LineFileEvent& event) {
    if (event.kind == eCallbackEvent_TriggerMatched) {
        OnTriggerMatched();
        return;
    }
    // What passes on to the switch is every index event, plus Connected and StoreOffsets whatever
    // their action. A progress event of a find, for example, goes to HandleActionEvent.
    if (event.action != eAsyncActionType_LineInfo && event.kind != eCallbackEvent_Connected &&
        event.kind != eCallbackEvent_StoreOffsets) {
        // Find, count, filter and the time actions are reported by their own features.
        HandleActionEvent(event);
        return;
    }
    switch (event.kind) {
        case eCallbackEvent_AsyncActionProgress:
            SetTemporaryStatusText(FormatString(u"P:%d:Index: %d%%", int(event.percent), int(event.percent)));
            break;
        case eCallbackEvent_AsyncActionFinished: {
            // Each table the engine builds, by a pass or from the cache, ends in this event: the
            // positions and the index text are taken whenever it comes; the frame hears of the
            // first end only.
            SetTemporaryStatusText(event.canceled ? std::u16string() : std::u16string(u"P:100:Index: 100%"));
            // A canceled run is reported each time, even after the first end has been.
            if (!m_indexReported || event.canceled) {
                m_indexReported = true;
                std::array<uint8_t, 16> payload{};
                // The value goes into the first eight bytes, lowest byte first, whatever the
                // machine's byte order: 0x0102 gives 0x02, 0x01 and then zeros. The other eight
                // bytes stay zero.
                for (size_t k = 0; k < 8; ++k) payload[k] = uint8_t(uint64_t(event.value) >> (8 * k));
                NotifyMainFrame(-2190, GetHwnd(), payload);
            }
            m_allLinesKnown = event.complete;
            // Once set, the flag is not taken back here, even if a later table finds no NUL.
            if (m_lineFile && m_lineFile->ContainsNul()) {
                m_indexFlagSeen = true;
            }
            // The last blocks may have been committed after the last position message was handled.
            RefreshLinePositions();
            UpdateToolbar();
            break;
        }
        case eCallbackEvent_Connected:
            if (m_lineFile) {
                UpdateLineNumberWidth(false);
                m_allLinesKnown = m_lineFile->IsAllAnalysed();
            }
            break;
        case eCallbackEvent_StoreOffsets:
            if (m_lineFile) {
                // The focus and the top of each pane are saved as positions, one entry per pane in
                // the order of m_layout.panes, so index i belongs to pane i. The old list is
                // cleared first, or entries would pile up and shift.
                m_storedCurrentPosition = m_lineFile->GetFocusPosition();
                m_storedTopPositions.clear();
                for (const TreeListPane& pane : m_layout.panes) {
                    m_storedTopPositions.push_back(m_lineFile->LineToPosition(pane.topLine));
                }
            }
            break;
        default:
            break;
    }
}

plat::LResult CLargeFileView::OnProgress(int32_t kind, int32_t percent) {
    if (m_closing) {
        return 0;
    }
    // Kind 2 is the index build, whose progress also changes the line number width; every other
    // kind belongs to the actions' own progress handling.
    if (kind != 2) {
        return OnActionProgress(kind, percent);
    }
    if (kind == 2) {
        SetTemporaryStatusText(FormatString(u"P:%d:Index: %d%%", percent, percent));
        UpdateLineNumberWidth(false);
        InvalidateAll();
    }
    return 0;
}

// The sender names the changed set by UID: names repeat, and a copy differs from its source only
// by its UID.
void CLargeFileView::OnChangeHighlights(const std::u16string& uid) {
    const CIAppConfig cfg = Config();
    const CIGallery gallery = cfg.get() ? cfg.getGallery() : CIGallery();
    if (!gallery.get() || uid.empty()) {
        return;
    }
    // Compares the text, not the pointers; an object without a UID never matches.
    const auto same = [&uid](const char16_t* own) { return own && uid == own; };
    // Filter and alias set are checked independently. The first gallery entry with the UID
    // replaces the view's object; if none is found, the view keeps what it has.
    if (m_highlightFilter.get() && same(m_highlightFilter.getUID())) {
        for (uint64_t i = 0; i < gallery.getHighlightFilterCount(); ++i) {
            const CIStoredHighlightFilter f = gallery.getHighlightFilterAt(i);
            if (f.get() && same(f.getUID())) {
                SetHighlightFilter(f);
                break;
            }
        }
    }
    if (m_aliasSet.get() && same(m_aliasSet.getUID())) {
        for (uint64_t i = 0; i < gallery.getStoredAliasCount(); ++i) {
            const CIStoredAliases a = gallery.getStoredAliasAt(i);
            if (a.get() && same(a.getUID())) {
                SetAliasSet(a);
                break;
            }
        }
    }
}

}  // namespace vuna
