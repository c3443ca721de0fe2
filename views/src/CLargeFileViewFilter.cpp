// Content filtering in the view: quick and stored filters, the switch to the filtered file and
// back to the original file.
#include <algorithm>

#include "engine/AsyncAction.h"
#include "engine/OpenOptions.h"
#include "engine/OpenSettings.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/EventEx.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/PumpingWait.h"
#include "views/FrameNotification.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::FlagScope;
using viewsupport::Trace;

// Runs content filters on the line file and swaps the shown file between the original and a
// derived one. StartFilterRun and FilterContent go back to the original file and start the filter
// there; when its end is reported, OnFilterFinished opens the output named by the event and
// ChangeLineFile puts it in the view. BackToOrigin undoes that swap. The original file outlives
// these swaps, while a derived file belongs to the view and is deleted on the next one. A real
// return to the original also forgets the quick texts and the stored filter, so callers that need
// them save them first.
int ImageOf(int32_t icon) { return AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon)); }

}  // namespace

FilterEntry CLargeFileView::MakeFilterEntry(const std::u16string& text, int32_t type, bool matchCase) const {
    // The narrow form in the shown file's encoding, "?" for what it cannot hold.
    std::string narrow = Orvik::toUtf8(text);
    // Without a file, with a wide one, or with a negative encoding, the UTF-8 form from above
    // stays.
    if (m_lineFile && !m_lineFile->IsWide() && m_lineFile->GetEncoding() >= 0) {
        narrow = m_lineFile->GetDecoder().Encode(text, '?');
    }
    return FilterEntry(text, std::move(narrow), type, matchCase);
}

bool CLargeFileView::IsFilterRunning() const {
    return m_lineFile && m_lineFile->GetRunningAction() == eAsyncAction_filter;
}

bool CLargeFileView::IsCountRunning() const {
    // A count runs as a find action with countOnly set, so the action kind alone cannot tell the
    // two apart.
    return m_lineFile && m_lineFile->GetRunningAction() == eAsyncAction_find &&
           m_lineFile->GetFindParameters().countOnly;
}

// Returns true when a filter was started. Where nothing starts, the event is set here, directly or
// through SetAwaitedEvent, so a waiter does not hang; otherwise OnFilterFinished sets it.
bool CLargeFileView::StartFilterRun(const std::vector<FilterEntry>& entries, bool removes, ::EventEx* event) {
    // A pattern that does not compile changes nothing: the view stays as it is.
    for (const FilterEntry& entry : entries) {
        if (!entry.expression.IsValid()) {
            SetStatusText(u"C:E|" + Orvik::fromUtf8(entry.expression.GetError()));
            if (event) {
                event->set();
            }
            return false;
        }
    }
    // Must come after the check of the expressions, because it deletes a derived file. From here
    // on the filter reads the original content and not the output of an earlier filter.
    BackToOrigin();
    // The event and its action form a pair: SetAwaitedEvent releases the event just for the action
    // recorded with it.
    m_find.awaitedEvent = event;
    m_find.awaitedAction = eAsyncActionType_Filter;
    SetStatusText(u"");
    // An empty list is a valid request, for example a stored filter whose settings are all
    // inactive. The view then ends on the unfiltered original and the waiter is released at once.
    if (!m_lineFile || entries.empty()) {
        SetAwaitedEvent(eAsyncActionType_Filter);
        return false;
    }
    m_lineFile->StartFilter(entries, removes, m_lineFile->GetFocusPosition());
    SetLineCount(GetLineCount());
    if (IsWindow()) {
        InvalidateAll();
    }
    return true;
}

void CLargeFileView::StartFilter(const std::vector<FilterEntry>& entries, bool removes, ::EventEx* event) {
    StartFilterRun(entries, removes, event);
}

// Rebuilds the filter from what is stored. Quick filter texts in the recent-file record win; the
// stored filter is used when there are none.
void CLargeFileView::ApplyContentFilter() {
    if (!RequireSavedChanges()) {
        return;
    }
    if (ViewHost* host = GetViewHost()) {
        host->SaveConfigFile();
    }
    // The return to the original file drops the content filter: it is put back.
    const bool followed = IsFollowingTail();
    const CIStoredContentFilter held = m_find.contentFilter;
    BackToOrigin();
    // StartFilterRun below calls BackToOrigin again, but the original file is shown by then and
    // that call returns at once. So the filter put back here survives, as do the quick texts
    // collected further down.
    m_find.contentFilter = held;
    // The state is tested again because the call is a toggle: calling it while following is still
    // on would switch it off.
    if (followed && !IsFollowingTail()) {
        ToggleFollowTail();
    }
    std::vector<FilterEntry> entries;
    bool removes = false;
    if (m_recentFile.get() && m_recentFile.getQuickFilterCount() > 0) {
        removes = m_recentFile.getQuickFilterRemoves();
        m_find.quickFilterTexts.clear();
        for (const std::u16string& text : m_recentFile.getQuickFilter()) {
            m_find.quickFilterTexts.push_back(text);
            entries.push_back(MakeFilterEntry(text, 0, true));
        }
    } else if (held.get()) {
        for (uint64_t i = 0; i < held.getFilterSettingCount(); ++i) {
            const CIFilterSetting setting = held.getFilterSettingAt(i);
            if (!setting.get() || !setting.getActive()) {
                continue;
            }
            const CIFindSetting match = setting.getStartMatch();
            if (!match.get()) {
                continue;
            }
            entries.push_back(MakeFilterEntry(match.getExpression(), match.getType(), match.getMatchCase()));
        }
        removes = held.getFilterRemoves();
    }
    StartFilterRun(entries, removes, nullptr);
}

// The add flag has two effects: it extends the current texts and it makes the filter remove
// matching lines. After a removal of "a", a removal of "b" runs with the list "a", "b"; a call
// with add false starts again from the one text given.
void CLargeFileView::FilterContent(const std::u16string& text, bool add, bool wait) {
    // Copied before BackToOrigin, which empties the member list.
    std::vector<std::u16string> texts = add ? m_find.quickFilterTexts : std::vector<std::u16string>();
    texts.push_back(text);
    if (m_lineFile != m_originalFile) {
        BackToOrigin();
    }
    m_find.quickFilterTexts = texts;
    if (m_recentFile.get()) {
        m_recentFile.setQuickFilterRemoves(add);
        // The old entries are cleared first, as the list is written in full; otherwise earlier
        // texts would be stored twice. ApplyContentFilter reads this record to start the same
        // filter again.
        m_recentFile.clearQuickFilter();
        for (const std::u16string& t : texts) m_recentFile.addQuickFilter(t.c_str(), true);
    }
    std::vector<FilterEntry> entries;
    for (const std::u16string& t : texts) entries.push_back(MakeFilterEntry(t, 0, true));
    SetStatusText(u"");
    if (!wait) {
        // The return to the original file above already happened: it would forget the texts.
        for (const FilterEntry& entry : entries) {
            if (!entry.expression.IsValid()) {
                SetStatusText(u"C:E|" + Orvik::fromUtf8(entry.expression.GetError()));
                return;
            }
        }
        m_find.awaitedEvent = nullptr;
        if (m_lineFile) {
            m_lineFile->StartFilter(entries, add, m_lineFile->GetFocusPosition());
        }
        return;
    }
    ::EventEx done(true, false);
    // The event lives in this stack frame. OnFilterFinished sets it through the pointer while the
    // loop below handles messages, so the pointer has to be taken back before the method returns.
    m_find.filterDoneEvent = &done;
    bool started = false;
    if (m_lineFile && !entries.empty()) {
        m_lineFile->StartFilter(entries, add, m_lineFile->GetFocusPosition());
        started = true;
    }
    // Messages go on while waiting: the finished event comes through the view's own queue. The
    // frame defers closing this view (or itself) until the wait is over.
    const PumpingWait pumping;
    bool quit = false;
    // The loop ends when nothing was started, when the view is closing, when a quit message was
    // taken or when the event is set.
    while (started && !m_closing && !quit && !done.wait(1)) {
        // A quit taken here is posted again, so that the loop outside ends as well.
        quit = !plat::PumpPendingMessages();
    }
    m_find.filterDoneEvent = nullptr;
}

void CLargeFileView::QuickFilterKeep() {
    if (!m_lineFile) {
        return;
    }
    // With a quick selection the command filters for it; without one it works as the way back from
    // a quick filter.
    if (!m_quickHighlightText.empty()) {
        if (!RequireSavedChanges()) {
            return;
        }
        FilterContent(m_quickHighlightText, false, false);
        SetLineCount(GetLineCount());
        return;
    }
    if (m_recentFile.get() && m_recentFile.getQuickFilterCount() > 0) {
        // Without a quick selection the command removes the quick filter.
        m_recentFile.clearQuickFilter();
        // The texts and the flag both go from the record, since ApplyContentFilter would otherwise
        // start the quick filter again from there.
        m_recentFile.setQuickFilterRemoves(false);
        BackToOrigin();
    }
}

void CLargeFileView::QuickFilterRemove() {
    // RequireSavedChanges stands last so that it is not called when there is nothing to filter.
    if (!m_lineFile || m_quickHighlightText.empty() || !RequireSavedChanges()) {
        return;
    }
    FilterContent(m_quickHighlightText, true, false);
}

// Stores the choice first and changes the view afterwards. Without a window the choice is just
// kept. A null filter is stored as an empty UID and leads back to the original file if a filtered
// one is shown.
void CLargeFileView::SetStoredContentFilter(CIStoredContentFilter filter) {
    m_find.contentFilter = filter;
    if (m_recentFile.get()) {
        m_recentFile.setFilter(filter.get() ? filter.getUID() : u"");
    }
    if (!IsWindow()) {
        return;
    }
    if (filter.get()) {
        // Quick filter texts in the recent-file record still take precedence there over the filter
        // set here.
        ApplyContentFilter();
    } else if (m_lineFile != m_originalFile && m_originalFile &&
               m_originalFile->GetFilteredOutputHandle() >= 0) {
        BackToOrigin();
    }
}

// An empty name removes the filter while a filtered file is shown. An unknown name changes
// nothing, and of several filters with the same name the first in the gallery is taken.
void CLargeFileView::SetFilterByName(const std::u16string& name) {
    if (name.empty()) {
        if (m_lineFile != m_originalFile && m_originalFile &&
            m_originalFile->GetFilteredOutputHandle() >= 0) {
            SetStoredContentFilter(CIStoredContentFilter());
        }
        return;
    }
    const CIAppConfig cfg = Config();
    const CIGallery gallery = cfg.get() ? cfg.getGallery() : CIGallery();
    if (!gallery.get()) {
        return;
    }
    for (uint64_t i = 0; i < gallery.getFilterCount(); ++i) {
        const CIStoredContentFilter f = gallery.getFilterAt(i);
        if (f.get() && name == f.getName()) {
            SetStoredContentFilter(f);
            return;
        }
    }
}

std::u16string CLargeFileView::GetFilterName() const {
    return m_find.contentFilter.get() ? std::u16string(m_find.contentFilter.getName()) : std::u16string();
}

void CLargeFileView::EditContentFilter() { EditContentFilter(m_quickHighlightText); }

void CLargeFileView::EditContentFilter(const std::u16string& startText) {
    ViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs) {
        return;
    }
    const plat::Hwnd focus = plat::GetFocus();
    const CIStoredContentFilter edited = dialogs->EditContentFilter(m_find.contentFilter, startText);
    // An empty result leaves the current filter as it is.
    if (edited.get()) {
        SetStoredContentFilter(edited);
    }
    // The window that had the focus may have been destroyed while the dialog was open.
    if (focus && plat::IsWindow(focus)) {
        plat::SetFocus(focus);
    }
}

// Handles finished and canceled runs alike, but swaps files just for a finished one. The waiters
// are released at the end, so they wake with the filtered file already in the view.
void CLargeFileView::OnFilterFinished(const LineFileEvent& event) {
    if (IsWindow()) {
        // Killing the timer first makes the 10000 count from this finish and not from an earlier
        // start.
        plat::KillTimer(GetHwnd(), kTimerStatus);
        plat::SetTimer(GetHwnd(), kTimerStatus, 10000);
    }
    if (event.canceled) {
        // A canceled run that carries an error code gets the event's text appended, as in
        // "C:E|I:5|P:-1:Canceled|text" for image 5.
        const std::u16string why = event.error != 0 ? u"|" + event.text : u"";
        SetStatusText(FormatString(u"C:E|I:%d|P:%s:%s", ImageOf(kIconFilter), u"-1", u"Canceled") + why);
    } else {
        SetStatusText(FormatString(u"I:%d|P:%s:%s", ImageOf(kIconFilter), u"100", u"Finished"));
    }
    if (!event.canceled && m_originalFile &&
        (m_lineFile == m_originalFile || m_contentState != kContentFiltered) && !event.secondText.empty()) {
        const int32_t pane = int32_t(ActivePaneIndex());
        // Line and top line are read before ChangeLineFile, while they still refer to the
        // unfiltered content.
        const int64_t oldLine = m_lineFile ? m_lineFile->GetFocusLine() : -1;
        const int64_t oldTop = pane >= 0 ? m_layout.panes[size_t(pane)].topLine : 0;
        // The nearest kept line at or before the old current line keeps the old line's row.
        int64_t line = oldLine >= 0 ? m_originalFile->FileLineToFilteredLine(oldLine) : 0;
        const CIAppConfig cfg = Config();
        const int32_t bufferKiB = cfg.get() ? cfg.getBufferSize() : 2048;
        OpenSettings settings;
        settings.mirror = false;
        settings.mirrorChoice = false;
        // A buffer size of 2048 gives pages of 2097152 bytes and blocks of 1048576. A configured 4
        // is raised to 16, which gives 16384 and 8192.
        settings.pageSize = uint32_t(std::max(bufferKiB, 16)) * 1024u;
        settings.blockSize = settings.pageSize / 2;
        settings.updateInterval = m_originalFile->GetSettings().updateInterval;
        settings.updateSource = m_originalFile;
        auto* file = new VirtualLineFile(settings, Orvik::toUtf8(event.secondText));
        Trace(u"Changing to filter file %s %p", event.secondText, static_cast<const void*>(file));
        // The view owns the file from this call on; the next ChangeLineFile or BackToOrigin
        // deletes it.
        ChangeLineFile(file, kContentFiltered);
        m_allLinesKnown = false;
        m_indexReported = false;
        SetLineCount(GetLineCount());
        if (line < 0) {
            line = 0;
        }
        if (GetLineCount() > 0) {
            // The file was just opened and may still be analysed in the background, so the line is
            // limited to the count known now.
            line = std::min<int64_t>(line, GetLineCount() - 1);
            FlagScope programmatic(m_programmaticScroll, true);
            SetCurrentLine(line, false, false, false);
            SetTopLine(line - std::max<int64_t>(oldLine - oldTop, 0), pane);
        }
        m_autoFollowChecked = true;
        OnNewLineCount();
        InvalidateAll();
        UpdateFindMatchPane();
    }
    if (m_find.filterNotifyWindow) {
        // SendMessage returns after the window has handled the message, so this window learns of
        // the end before the waiters do. The handle is then cleared, which makes the notice a
        // single one.
        plat::SendMessage(m_find.filterNotifyWindow, FilterFinishedMessageId(), 0, GetHwnd().ToLParam());
        m_find.filterNotifyWindow = {};
    }
    NotifyMainFrame(-2200, GetHwnd(), {});
    if (m_find.awaitedEvent && m_find.awaitedAction == eAsyncActionType_Filter) {
        Trace(u"Setting finished event (filter finished)");
    }
    SetAwaitedEvent(eAsyncActionType_Filter);
    if (m_find.filterDoneEvent) {
        m_find.filterDoneEvent->set();
    }
}

// Takes ownership of the file and makes it current even if opening fails; the error then shows in
// the status text. An original file that was shown loses its callback but stays alive.
void CLargeFileView::ChangeLineFile(VirtualLineFile* file, int32_t contentState) {
    if (!file) {
        return;
    }
    // Reset before the swap so that the event stands for the new file; it is set again below if
    // that file is already fully analysed.
    m_linePositionsValidEvent.reset();
    const bool followed = IsFollowingTail();
    // The new content watches for the same triggers as the file it comes from.
    bool hadTriggers = false;
    if (m_lineFile == m_originalFile) {
        if (m_originalFile) {
            hadTriggers = m_originalFile->HasTriggers();
            m_originalFile->SetCallback(nullptr, false);
        }
    } else if (m_lineFile) {
        // After the delete the member dangles until it is assigned below, so nothing in between
        // may use it.
        m_lineFile->Disconnect();
        m_lineFile->CloseAndDelete();
        delete m_lineFile;
    }
    Trace(u"Change current file to %s", Orvik::fromUtf8(file->GetPath()));
    m_lineFile = file;
    m_keptRanges.clear();
    NotifyMainFrame(-2194, GetHwnd(), {});
    m_lineTimeCache.clear();
    SetTabImageAt(contentState == kContentFiltered ? kIconFilter : kIconDerived, 1);

    const CIAppConfig cfg = Config();
    OpenOptions options;
    if (cfg.get()) {
        options.timePatterns = cfg.getDateTimePattern();
    }
    options.analyseInBackground = true;
    options.noChangeCheck = false;
    if (m_lineFile->Open(this, options)) {
        if (!m_lineFile->IsWide() && m_originalFile && !m_originalFile->IsWide()) {
            // A narrow file gets the code page of a narrow original, so that the same bytes are
            // read as the same characters.
            m_lineFile->SetCodePage(m_originalFile->GetCodePageName());
        }
    } else {
        SetStatusText(u"C:E|" + Orvik::fromUtf8(m_lineFile->GetOpenErrorText()));
    }
    m_contentState = contentState;
    SetLinePositionsValid(m_lineFile->IsAllAnalysed());
    if (m_lineFile->IsAllAnalysed()) {
        m_linePositionsValidEvent.set();
    }
    SetLineCount(GetLineCount());
    UpdateLineNumberWidth(true);
    UpdateBookmarkMarks();
    ResetPaneFindCaches();
    if (followed && !IsFollowingTail()) {
        ToggleFollowTail();
    }
    m_autoFollowChecked = false;
    m_lineCountUpdates = 0;
    OnNewLineCount();
    UpdateTabText(true);
    if (hadTriggers) {
        SetTriggersActive(true);
    }
    if (IsWindow()) {
        InvalidateAll();
    }
    UpdateToolbar();
}

// Shows the original file but keeps the filter choice, so GetFilterName still reports it and
// ApplyContentFilter can use it.
void CLargeFileView::SuspendContentFilter() {
    const CIStoredContentFilter held = m_find.contentFilter;
    BackToOrigin();
    m_find.contentFilter = held;
}

bool CLargeFileView::ShowsFilteredFile() const {
    // A derived file alone is not enough, since other content can be shown that way too; the
    // original's filter output handle tells them apart.
    return m_originalFile && m_lineFile != m_originalFile && m_originalFile->GetFilteredOutputHandle() >= 0;
}

void CLargeFileView::BackToOrigin(bool resetCallback) {
    // This early return leaves everything as it is, including the quick texts and the stored
    // filter.
    if (!m_originalFile || m_lineFile == m_originalFile) {
        return;
    }
    // The position has to be saved while the derived file is still current. RestorePositions
    // follows near the end, once the original file and its line count are in place.
    SavePosition(m_contentState == kContentFiltered ? eSave_FilteredSource : eSave_Translated);
    SetTabImageAt(kIconBlank, 1);
    NotifyMainFrame(-2193, GetHwnd(), {});
    if (m_lineFile) {
        m_lineFile->Disconnect();
        m_lineFile->CloseAndDelete();
        delete m_lineFile;
    }
    m_originalFile->StopFilter();
    m_lineFile = m_originalFile;
    m_keptRanges.clear();
    m_allLinesKnown = false;
    NotifyMainFrame(-2194, GetHwnd(), {});
    m_lineTimeCache.clear();
    m_contentState = 0;
    m_find.quickFilterTexts.clear();
    ResetPaneFindCaches();
    // Gives back the callback that ChangeLineFile took from the original file.
    m_originalFile->SetCallback(this, resetCallback);
    m_originalFile->QueueAction(eAsyncAction_collect);
    SetLinePositionsValid(m_lineFile->IsAllAnalysed());
    RebuildFindMarks();
    RefreshSnippetView();
    ApplyTimeSettings();
    m_autoFollowChecked = true;
    SetLineCount(GetLineCount());
    OnNewLineCount();
    UpdateTabText(true);
    if (IsWindow()) {
        InvalidateAll();
    }
    RestorePositions();
    UpdateFindMatchPane();
    m_find.contentFilter = CIStoredContentFilter();
    if (m_recentFile.get()) {
        // Marks the filter inactive but leaves the quick filter texts in the record, from where
        // ApplyContentFilter can start them again.
        m_recentFile.setFilterActive(false);
    }
    UpdateToolbar();
}

}  // namespace vuna
