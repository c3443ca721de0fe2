/*
 * Lets a macro work with one open file view: searching, filtering, selecting, copying to snippets,
 * saving and placing its window. The object holds a window handle and no view pointer; FileView
 * and LogView look the view up again for a call and raise an error once it has been closed.
 * Waiting finds and filters go through RunAndWait, which hands the view an event and pumps
 * messages until it is signalled, so other calls can run, and the view can close, in the middle of
 * a method. Results that depend on the line index wait for it in WaitForValidLinesOf. Views and
 * records returned as pointers are newly allocated and pass to the caller.
 */
#include "automation/ViewImpl.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>

#include "automation/AutomationException.h"
#include "automation/AutomationHost.h"
#include "automation/MacroFlags.h"
#include "engine/FindParameters.h"
#include "engine/LineModification.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/EventEx.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/Window.h"
#include "toolkit/FormatString.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ValueItem.h"
#include "views/ViewHost.h"

namespace vna {

namespace {

constexpr char16_t kNoSuchView[] = u"No such view -- might be closed";
// The text has no closing parenthesis.
constexpr char16_t kNoSnippetView[] = u"Invalid target for requested function (no snippet view available";

[[noreturn]] void RaiseViewGone() { RaiseAutomationError(kNoSuchView, kSourceView); }

constexpr char16_t kSaveSelectionFailed[] = u"Save of selection failed!";

// A null path becomes empty text, which the callers must reject themselves before they hand it to
// a view.
std::u16string Expanded(const char16_t* path) {
    FilePathString expanded(path ? std::u16string(path) : std::u16string());
    expanded.replaceEnvironmentStrings();
    return expanded;
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// An entry carries its text both as UTF-16 and as UTF-8.
vuna::FilterEntry MakeEntry(const std::u16string& text, int32_t searchType, bool matchCase) {
    return vuna::FilterEntry(text, Orvik::toUtf8(text), searchType, matchCase);
}

// Null comes back when there is no view to wrap; otherwise the caller owns the new wrapper.
View* WrapFileViewOf(vuna::CLargeFileView* view) {
    vuna::CFileView* fileView = view ? view->GetFileView() : nullptr;
    return fileView ? new ViewImpl(fileView) : nullptr;
}

}  // namespace

ViewImpl::ViewImpl(plat::Hwnd fileViewWindow) : m_handle(fileViewWindow) {}

// A null view gives an empty handle. That is no error here, but the first call that needs the view
// raises one.
ViewImpl::ViewImpl(vuna::CFileView* fileView) : m_handle(fileView ? fileView->GetHwnd() : plat::Hwnd()) {}

ViewImpl::~ViewImpl() = default;

// Gives null for a closed view and does not raise, so the wait loops can use it as a test.
// IsWindow comes before the lookup because the handle may outlive its window.
vuna::CFileView* ViewImpl::TryFileView() const {
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    if (!host || !m_handle || !plat::IsWindow(m_handle)) return nullptr;
    return host->ViewFromWindow(m_handle);
}

// Also refuses a view that has no log view yet, which is what lets LogView dereference the pointer
// untested.
vuna::CFileView& ViewImpl::FileView() {
    vuna::CFileView* fileView = TryFileView();
    if (!fileView || !fileView->GetLogView()) RaiseViewGone();
    return *fileView;
}

// The reference holds only until messages are pumped, since that can close the view. After a wait
// it has to be fetched again.
vuna::CLargeFileView& ViewImpl::LogView() { return *FileView().GetLogView(); }

// False means that the view disappeared during the wait; true means that the job signalled its
// event or was replaced by a later one. The start function must begin a job that signals the event
// it is given, or the loop goes on until one of the other conditions ends it.
template <typename Start>
bool ViewImpl::RunAndWait(Start start) {
    // An event of the call's own: a nested call cannot take this one's signal.
    ::EventEx done(false, false);
    // If this call draws number 5 and a macro event handled during the pump starts another, that
    // one draws 6. Back in this loop the counter no longer equals 5, and the wait ends, because
    // the signal for job 5 may not come any more.
    const uint64_t call = ++m_syncCalls;
    start(&done);
    // The short wait alternates with pumping. One long blocking wait would hold up the window
    // messages of this thread, including the one that closes the view.
    while (!done.wait(1)) {
        plat::PumpPendingMessages();
        // Tested after each pump, because the messages just handled may have closed the view.
        if (!TryFileView()) return false;
        // A call started inside this wait replaced this call's job and has finished by now.
        if (m_syncCalls != call) return true;
    }
    return true;
}

// Returns 0 once the line positions are valid, and at once for a null view. The flag lets a
// stopped macro leave with kWaitTimeout and makes a closed view raise an error; without it the
// loop ends just when the positions are valid.
int32_t ViewImpl::WaitForValidLinesOf(vuna::CLargeFileView* view, bool stopFlag) {
    // The event is set by the indexing thread before the view takes the positions on its own
    // thread: both must hold, or a macro reads the old line count.
    while (view && !(view->LinePositionsValidEvent().wait(0) && view->AreLinePositionsValid())) {
        if (stopFlag && vuna::MacroFlags::Stop().load()) return kWaitTimeout;
        plat::PumpPendingMessages();
        // This tests the view of this object, which need not be the view passed in, as when the
        // wait is for a snippet view.
        if (stopFlag && !TryFileView()) RaiseViewGone();
    }
    return 0;
}

// Without a snippet view this raises if one is required; otherwise it returns the object's own
// view. Callers that pass false recognise "none" by comparing addresses with their own view.
vuna::CLargeFileView& ViewImpl::SnippetTarget(bool required) {
    vuna::CLargeFileView& view = LogView();
    vuna::ViewHost* host = vuna::GetViewHost();
    vuna::CLargeFileView* snippet = host ? host->SnippetViewOf(&view, true) : nullptr;
    if (!snippet && required) RaiseAutomationError(kNoSnippetView, kSourceRegex);
    return snippet ? *snippet : view;
}

// ---- find ----

int64_t ViewImpl::Find(const char16_t* expression, bool matchCase, int32_t searchType, int32_t collectType,
                       bool suppressPositionChange) {
    return MultiFind({Text(expression)}, matchCase, searchType, collectType, suppressPositionChange);
}

// Runs the search to its end and returns the number of matches. If the list is empty or holds just
// empty texts, the count of the earlier find is returned unchanged.
int64_t ViewImpl::MultiFind(std::vector<std::u16string> expressions, bool matchCase, int32_t searchType,
                            int32_t collectType, bool suppressPositionChange) {
    vuna::CLargeFileView& view = LogView();
    bool any = false;
    for (const std::u16string& e : expressions) any = any || !e.empty();
    // The view starts nothing then and would never signal.
    if (!any) return view.GetFindMatchCount();
    const bool present = RunAndWait([&](::EventEx* done) {
        view.MultiFind(expressions, searchType, collectType, matchCase, false, done, suppressPositionChange);
    });
    if (!present) RaiseViewGone();
    // LogView is called again because the reference taken at the start may have gone stale while
    // messages were pumped.
    return LogView().GetFindMatchCount();
}

// Passes no event and returns at once; a macro follows the search through getFindRunning. Empty
// text starts nothing.
void ViewImpl::StartFind(const char16_t* expression, bool matchCase, int32_t searchType,
                         int32_t collectType) {
    vuna::CLargeFileView& view = LogView();
    const std::u16string text = Text(expression);
    if (!text.empty()) view.MultiFind({text}, searchType, collectType, matchCase, false, nullptr, false);
}

void ViewImpl::StopFind() { LogView().StopFind(); }

void ViewImpl::ClearFindResults() { LogView().ClearFindResults(); }

void ViewImpl::FindMatchesToBookmarks() { LogView().FindMatchesToBookmarks(); }

void ViewImpl::SelectFindMatches(uint32_t LinesBefore, uint32_t LinesAfter) {
    LogView().SelectFindMatches(false, int32_t(LinesBefore), int32_t(LinesAfter));
}

int64_t ViewImpl::GetFindMatch(uint32_t index) { return LogView().GetFindMatchLine(int64_t(index)); }

FindMatchInfo* ViewImpl::GetFindMatchInfo(uint32_t index) {
    vuna::CLargeFileView& view = LogView();
    vuna::VirtualLineFile* file = view.GetLineFile();
    // The smart pointer frees the record if a call below throws; release hands it to the caller at
    // the end.
    auto info = std::make_unique<FindMatchInfo>();
    vuna::FindMatch match;
    match.position = 0;
    match.line = 0;
    match.timeStamp = -1;
    match.expression = -1;
    match.value = 0;
    std::u16string text;
    if (file && int64_t(index) < file->GetFindMatchCount()) {
        match = file->GetFindMatch(int64_t(index), &text);
    }
    info->Line = match.line;
    // A negative column means that the place in the line is not known, and is reported as 0.
    info->Offset = match.column < 0 ? 0 : match.column;
    info->TimeStamp = match.timeStamp;
    info->PatternIndex = match.expression;
    // The view's find parameters decide which one of the value fields is filled; the others keep
    // their defaults.
    switch (view.GetViewFindParameters().valueType) {
        case vuna::eFindValue_Text:
            info->Match = text;
            break;
        case vuna::eFindValue_Decimal:
        case vuna::eFindValue_Hex:
            info->IntValue = match.value;
            break;
        case vuna::eFindValue_Float:
            // The 64-bit integer holds the bit pattern of a double, so it is reinterpreted and not
            // converted. For 1.5 the integer is 0x3FF8000000000000; a plain cast would yield about
            // 4.6e18.
            info->DoubleValue = std::bit_cast<double>(match.value);
            break;
        default:
            break;
    }
    return info.release();
}

namespace {

// The per-expression match counts of the line file's last find.
std::vector<int64_t> ExpressionCounts(vuna::CLargeFileView& view) {
    vuna::VirtualLineFile* file = view.GetLineFile();
    if (!file) return {};
    // The lock is held until the counts have been copied into the return value, so callers can
    // walk their list while a search changes the original.
    vuna::TracedLock lock(file->FindResultLock());
    return file->FindResult().expressionCounts;
}

}  // namespace

// An index beyond the expressions of the last find counts as no matches, not as an error.
int32_t ViewImpl::GetMatchCount(uint32_t index) {
    const std::vector<int64_t> counts = ExpressionCounts(LogView());
    return index < counts.size() ? int32_t(counts[index]) : 0;
}

int64_t ViewImpl::getFindMatches() { return LogView().GetFindMatchCount(); }

std::vector<uint32_t> ViewImpl::getPatternMatchCounts() {
    std::vector<uint32_t> out;
    for (int64_t n : ExpressionCounts(LogView())) out.push_back(uint32_t(n));
    return out;
}

double ViewImpl::getLastSearchTime() {
    vuna::VirtualLineFile* file = LogView().GetLineFile();
    return file ? file->GetFindResultSummary().elapsedSeconds : 0.0;
}

bool ViewImpl::getFindRunning() {
    vuna::VirtualLineFile* file = LogView().GetLineFile();
    return file && file->IsFindRunning();
}

bool ViewImpl::getFilterRunning() { return LogView().IsFilterRunning(); }

bool ViewImpl::getIndexRunning() { return !LogView().AreLinePositionsValid(); }

// ---- filters ----

void ViewImpl::AddFilter(const char16_t* expression, bool matchCase, int32_t searchType) {
    // Called just for its check: a closed view raises before the list is changed.
    LogView();
    // The entries gather in this object, not in the view, and nothing happens to the lines until
    // ApplyFilter. Applying does not empty the list; ClearFilters does.
    m_filters.push_back(MakeEntry(Text(expression), searchType, matchCase));
}

void ViewImpl::ClearFilters() { m_filters.clear(); }

// Returns 1 when the filter was merely started. Zero comes back in the waiting case, also for an
// empty list or when the view closed during the wait.
int32_t ViewImpl::ApplyFilter(bool RemoveMatches, bool Wait) {
    vuna::CLargeFileView& view = LogView();
    if (!Wait) {
        view.StartFilter(m_filters, RemoveMatches, nullptr);
        return 1;
    }
    // An empty list ends the waiting call here, whereas without Wait it is still passed to
    // StartFilter.
    if (m_filters.empty()) return 0;
    // The copy keeps the running filter apart from m_filters, which a nested macro call could
    // change through AddFilter or ClearFilters during the wait.
    const std::vector<vuna::FilterEntry> filters = m_filters;
    RunAndWait([&](::EventEx* done) { view.StartFilter(filters, RemoveMatches, done); });
    return 0;
}

void ViewImpl::FilterContent(const char16_t* Expression, bool Remove, bool Wait) {
    LogView().FilterContent(Text(Expression), Remove, Wait);
}

// Works on the list passed in and leaves the entries gathered by AddFilter alone. Null entries are
// skipped, and a waiting call with nothing left returns without filtering.
void ViewImpl::FilterContentEx(std::vector<const FilterSetting*> Filters, bool Remove, bool Wait) {
    vuna::CLargeFileView& view = LogView();
    std::vector<vuna::FilterEntry> entries;
    for (const FilterSetting* f : Filters)
        if (f) entries.push_back(MakeEntry(f->Expression, f->Type, f->MatchCase));
    if (!Wait) {
        view.StartFilter(entries, Remove, nullptr);
        return;
    }
    if (entries.empty()) return;
    RunAndWait([&](::EventEx* done) { view.StartFilter(entries, Remove, done); });
}

void ViewImpl::StopFilter() { LogView().StopFilter(); }

void ViewImpl::setFilter(const char16_t* value) { LogView().SetFilterByName(Text(value)); }

std::u16string ViewImpl::getFilter() { return LogView().GetFilterName(); }

int32_t ViewImpl::setHighlighting(const char16_t* value) {
    return LogView().SelectHighlightFilter(Text(value));
}

std::u16string ViewImpl::getHighlighting() { return LogView().GetHighlightFilterName(); }

void ViewImpl::setQuickHighlightString(const char16_t* value) {
    LogView().SetQuickHighlightString(Text(value), false, false, -1);
}

std::u16string ViewImpl::getQuickHighlightString() { return LogView().GetQuickHighlightString(); }

// ---- values ----

OutputValue* ViewImpl::CreateValue() { return new OutputValue(); }

void ViewImpl::AddValue(const OutputValue* value) {
    // The item is made even for a null value, which adds one with default fields. The view gets a
    // shared item of its own, so the caller's object is not kept.
    auto item = std::make_shared<vuna::ValueItem>();
    if (value) {
        item->name = value->Name;
        item->kind = value->Type;
        item->showIcon = value->ShowIcon;
        item->value = value->Value;
        item->line = value->Line;
    }
    LogView().AddValue(std::move(item));
}

void ViewImpl::RemoveValue(const char16_t* value) { LogView().RemoveValue(Text(value)); }

void ViewImpl::ClearValue(const char16_t* value) { RemoveValue(value); }

void ViewImpl::RemoveAllValues() { LogView().RemoveAllValues(); }

void ViewImpl::ClearAllValues() { RemoveAllValues(); }

// Each element is allocated here and belongs to the caller; without a line file the list is empty.
std::vector<DecoratedValue*> ViewImpl::GetStringCountValues() {
    vuna::VirtualLineFile* file = LogView().GetLineFile();
    std::vector<DecoratedValue*> out;
    if (!file) return out;
    for (const auto& [text, count] : file->GetValueCounts())
        out.push_back(new DecoratedValue{text, int32_t(count)});
    return out;
}

// Collects the values of one expression in match order. The bits are read as a double without a
// look at the value type, so the numbers mean something only after a find for floating values.
std::vector<double> ViewImpl::GetDoubleValues(int32_t patternIndex) {
    vuna::VirtualLineFile* file = LogView().GetLineFile();
    std::vector<double> out;
    // The match count is read again for each round, and a missing file ends the loop before the
    // first.
    for (int64_t n = 0; file && n < file->GetFindMatchCount(); ++n) {
        const vuna::FindMatch m = file->GetFindMatch(n);
        if (m.expression == patternIndex) out.push_back(std::bit_cast<double>(m.value));
    }
    return out;
}

std::vector<double> ViewImpl::GetTimeStampValues(int32_t patternIndex) {
    vuna::VirtualLineFile* file = LogView().GetLineFile();
    std::vector<double> out;
    for (int64_t n = 0; file && n < file->GetFindMatchCount(); ++n) {
        const vuna::FindMatch m = file->GetFindMatch(n);
        // A double holds whole numbers exactly up to 2 to the power of 53; larger time stamps
        // would be rounded.
        if (m.expression == patternIndex) out.push_back(double(m.timeStamp));
    }
    return out;
}

// ---- time ----

int64_t ViewImpl::GetTime(int64_t Index) { return LogView().GetLineTime(Index); }

int64_t ViewImpl::GetDeltaTime(int64_t Index) {
    const int64_t delta = LogView().GetDeltaTime(Index);
    // The view reports a missing time stamp as INT64_MAX. It is turned into an error so that a
    // macro does not calculate with it.
    if (delta == INT64_MAX) RaiseAutomationError(u"No time stamp available", kSourceRegex);
    return delta;
}

std::u16string ViewImpl::DetectTimePattern() { return LogView().DetectTimePattern().pattern; }

bool ViewImpl::getMonotoneTimestamps() { return LogView().HasMonotoneTimestamps(); }

// Called by the macro itself, so its stop request ends the wait with kWaitTimeout.
int32_t ViewImpl::WaitForValidLines() { return WaitForValidLinesOf(&LogView(), true); }

// ---- lines, selection, bookmarks ----

namespace {

// The selected ranges of lines, in order, both ends included.
std::vector<std::pair<int64_t, int64_t>> SelectedRanges(vuna::CLargeFileView& view) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    if (vuna::VirtualLineFile* file = view.GetLineFile()) {
        // Ranges with a negative start or an end before the start are dropped, so last - first + 1
        // is at least 1 for those that remain.
        for (const vuna::LineRange& r : file->CopySelectionRanges(true))
            if (r.start.line >= 0 && r.end.line >= r.start.line)
                ranges.emplace_back(r.start.line, r.end.line);
    }
    return ranges;
}

}  // namespace

int64_t ViewImpl::GetSelectedLine(int32_t Index) {
    vuna::CLargeFileView& view = LogView();
    int64_t left = Index;
    if (left < 0) return -1;
    for (const auto& [first, last] : SelectedRanges(view)) {
        if (left <= last - first) return first + left;
        left -= last - first + 1;
    }
    return -1;
}

uint32_t ViewImpl::getSelectedLines() {
    uint64_t n = 0;
    // Both ends count, so the ranges 10 to 12 and 20 to 21 give 3 + 2 = 5.
    for (const auto& [first, last] : SelectedRanges(LogView())) n += uint64_t(last - first + 1);
    return uint32_t(n);
}

std::u16string ViewImpl::GetLineContent(int64_t Line) { return LogView().GetRawLineText(Line); }

std::u16string ViewImpl::getCurrentLineContent() { return LogView().GetCurrentLineText(); }

void ViewImpl::Select(int64_t line, bool extend, bool add) {
    LogView().ToggleLineSelection(line, extend, add);
}

int32_t ViewImpl::InvertSelection() {
    LogView().InvertSelection();
    return 1;
}

void ViewImpl::SelectAll() { LogView().SelectAll(); }

void ViewImpl::ClearSelection() { LogView().ClearSelection(true, true); }

void ViewImpl::ToggleBookmark() { LogView().ToggleBookmark(); }

bool ViewImpl::CopySelection(bool Add) { return LogView().CopySelection(Add); }

void ViewImpl::DeleteSelection() { LogView().DeleteSelection(); }

// The remaining lines are indexed anew, so this waits until getLines and the line numbers fit the
// shortened content. A macro stop does not cut this wait short.
int32_t ViewImpl::KeepSelectionOnly() {
    vuna::CLargeFileView& view = LogView();
    view.KeepSelectionOnly();
    return WaitForValidLinesOf(&view, false);
}

void ViewImpl::setCurrentLine(int64_t line) { LogView().SetCurrentLine(line, true, false, false); }

int64_t ViewImpl::getCurrentLine() { return LogView().GetFocusLine(); }

int64_t ViewImpl::getLines() { return LogView().GetLineCount(); }

int64_t ViewImpl::getSize() { return LogView().GetFileSize(); }

bool ViewImpl::getLinePositionsValid() { return LogView().AreLinePositionsValid(); }

std::u16string ViewImpl::getPath() { return LogView().GetFilePath(); }

std::u16string ViewImpl::getName() {
    // The path goes through UTF-8 because std::filesystem works with narrow strings here;
    // "/logs/a.txt" gives "a.txt".
    return Orvik::fromUtf8(std::filesystem::path(Orvik::toUtf8(LogView().GetFilePath())).filename().string());
}

std::u16string ViewImpl::getTitle() { return LogView().GetTabTitle(); }

void ViewImpl::setDeleteOnClose(bool value) { LogView().SetDeleteOnClose(value); }

bool ViewImpl::getDeleteOnClose() { return LogView().GetDeleteOnClose(); }

void ViewImpl::Resume() { LogView().Resume(); }

void ViewImpl::Clear() { LogView().Clear(); }

void ViewImpl::BackToOrigin() { LogView().BackToOrigin(); }

void ViewImpl::SendPositionSync() { LogView().SendPositionSync(); }

void ViewImpl::SyncBlock() { LogView().ToggleLockSync(); }

void ViewImpl::setSyncLock(bool value) {
    vuna::CLargeFileView& view = LogView();
    // The view can just toggle its lock, so the state is compared first. Setting true twice leaves
    // the lock on, where two calls of SyncBlock would return it to its old state.
    if (view.IsLockSync() != value) view.ToggleLockSync();
}

bool ViewImpl::getSyncLock() { return LogView().IsLockSync(); }

// ---- snippets ----

void ViewImpl::AddFindMatchesToSnippets() {
    // The target is fetched first, so a missing snippet view raises before anything is copied.
    vuna::CLargeFileView& snippet = SnippetTarget(true);
    LogView().AddFindMatchesToSnippets(&snippet, false);
}

void ViewImpl::AddSelectionToSnippets() {
    vuna::CLargeFileView& snippet = SnippetTarget(true);
    LogView().AddSelectionToSnippets(&snippet, false);
}

void ViewImpl::AddLineToSnippets(int64_t line) {
    vuna::CLargeFileView& snippet = SnippetTarget(true);
    LogView().AddLineToSnippets(&snippet, line);
}

void ViewImpl::AddLinesToSnippets(std::vector<int64_t> line) {
    vuna::CLargeFileView& snippet = SnippetTarget(true);
    LogView().AddLinesToSnippets(&snippet, line);
}

int32_t ViewImpl::AddBookmarksToSnippets() {
    vuna::CLargeFileView& view = LogView();
    vuna::CLargeFileView* snippet = &SnippetTarget(false);
    // The view's own address means that no snippet view exists. The view is then given null, and
    // the wait below returns 0 at once for null, even if the copying created a snippet view.
    if (snippet == &view) snippet = nullptr;
    view.AddBookmarksToSnippets(snippet, false);
    return WaitForValidLinesOf(snippet, false);
}

void ViewImpl::ClearSnippets() {
    vuna::CLargeFileView& view = LogView();
    vuna::CLargeFileView* snippet = &SnippetTarget(false);
    // As with bookmarks, the view's own address is replaced by null so that the view is not taken
    // for its own snippet target.
    view.ClearSnippets(snippet == &view ? nullptr : snippet);
}

// Null means that there is no snippet view; this getter does not raise for it.
View* ViewImpl::getSnippetView() {
    vuna::CLargeFileView& view = LogView();
    vuna::ViewHost* host = vuna::GetViewHost();
    return WrapFileViewOf(host ? host->SnippetViewOf(&view, true) : nullptr);
}

// ---- files ----

bool ViewImpl::Save() { return LogView().Save(false); }

void ViewImpl::SaveAs(const char16_t* FileName) { LogView().SaveAs(Text(FileName)); }

bool ViewImpl::AppendFile(const char16_t* filePath) {
    // A failure reaches the macro as an error, so the returned value is true whenever there is
    // one.
    if (!LogView().AppendFile(Text(filePath))) RaiseAutomationError(u"Append failed", kSourceView);
    return true;
}

// Null entries are skipped, and the rest go to the view as one batch. With wait set, the method
// returns after the line index is valid again, so the new line numbers can be used directly.
void ViewImpl::Modify(std::vector<const Modification*> changes, bool wait) {
    vuna::CLargeFileView& view = LogView();
    std::vector<vuna::LineModification> mods;
    for (const Modification* m : changes)
        if (m) mods.push_back({uint64_t(m->StartLine), uint64_t(m->EndLine), m->Lines});
    view.ModifyLines(mods, wait);
    if (wait) WaitForValidLinesOf(&view, false);
}

// The result is the number of files written, and it is the same whether or not they are opened.
double ViewImpl::SplitThreads(bool OpenFiles) {
    vuna::CLargeFileView& view = LogView();
    const std::vector<std::u16string> files = view.SplitThreads(false, false);
    if (OpenFiles) view.OpenSplitFiles(files);
    return double(files.size());
}

// ---- what needs the frame's windows ----

bool ViewImpl::Close() {
    // The result is the host's answer, or false without a host. Once the window is gone, this
    // object still exists, but calls that need the view raise an error.
    vuna::CFileView& fileView = FileView();
    vuna::CLargeFileView& view = *fileView.GetLogView();
    if (!view.QuerySaveChanges()) view.BackToOrigin();
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    return host && host->QuerySaveOnClose(&fileView, true);
}

void ViewImpl::CloseAndDelete() {
    vuna::CFileView& fileView = FileView();
    // Read before the host closes the view, because fileView must not be touched after that.
    const std::string path = Orvik::toUtf8(fileView.GetLogView()->GetFilePath());
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    // The file is deleted only if the host agreed to close, so a cancelled close keeps it.
    if (host && host->QuerySaveOnClose(&fileView, true)) {
        // With an error code, remove reports a failure there and does not throw after the view has
        // already been closed.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

View* ViewImpl::Duplicate() {
    vuna::CFileView& fileView = FileView();
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    vuna::CFileView* clone = host ? host->CloneView(&fileView) : nullptr;
    if (!clone) RaiseAutomationError(u"Duplicate view failed!", kSourceView);
    return new ViewImpl(clone);
}

// Checks the name, clears the way, writes the selection and opens the result. Unlike SaveCopyAs,
// it raises when one of these steps fails, so a returned view is not null.
View* ViewImpl::SaveSelectionAs(const char16_t* FileName, bool OverwriteExisting) {
    vuna::CLargeFileView& view = LogView();
    const std::u16string path = Expanded(FileName);
    const std::string target = Orvik::toUtf8(path);
    // Passed to the filesystem calls so that a path that cannot be examined yields false and no
    // exception of another kind reaches the macro.
    std::error_code error;
    // An empty name would have the view ask the user; the viewed file itself is never removed.
    if (path.empty() || (std::filesystem::exists(target, error) &&
                         std::filesystem::equivalent(target, Orvik::toUtf8(view.GetFilePath()), error)))
        RaiseAutomationError(kSaveSelectionFailed, kSourceView);
    // The old file is removed before writing, after the check above has made sure that it is not
    // the viewed file. That check compares the files themselves, so a link or another spelling of
    // the path is caught too.
    if (std::filesystem::exists(target, error)) {
        if (!OverwriteExisting)
            RaiseAutomationError(u"File already exists -- use overwrite parameter for replacement!",
                                 kSourceView);
        if (!std::filesystem::remove(target, error))
            RaiseAutomationError(u"File already exists but file remove failed!", kSourceView);
    }
    // The view returns the path it wrote, and this path, not the requested one, is tested and
    // opened.
    const std::u16string written = view.SaveSelectionAs(path);
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    vuna::CFileView* opened =
        !written.empty() && std::filesystem::exists(Orvik::toUtf8(written), error) && host
            ? host->AutomationOpenFile(written)
            : nullptr;
    if (!opened) RaiseAutomationError(kSaveSelectionFailed, kSourceView);
    return new ViewImpl(opened);
}

// Null has several meanings: an empty name, a failed copy, Open not set, or a copy that could not
// be opened. A caller that needs certainty must look for the file.
View* ViewImpl::SaveCopyAs(const char16_t* FileName, bool Open) {
    vuna::CLargeFileView& view = LogView();
    const std::u16string path = Expanded(FileName);
    // An empty name would have the view ask the user.
    if (path.empty()) return nullptr;
    const std::u16string written = view.SaveCopyAs(path);
    std::error_code error;
    if (!Open || written.empty() || !std::filesystem::exists(Orvik::toUtf8(written), error)) return nullptr;
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    vuna::CFileView* opened = host ? host->AutomationOpenFile(written) : nullptr;
    return opened ? new ViewImpl(opened) : nullptr;
}

void ViewImpl::CloseAllButThis() {
    vuna::CFileView& fileView = FileView();
    if (vuna::AutomationHost* host = vuna::AutomationHost::Current())
        host->CloseAllButThis(fileView.GetHwnd());
}

void ViewImpl::Move(int32_t targetPane, View* targetView, int32_t dockMode, int32_t targetTabIndex) {
    vuna::CFileView& fileView = FileView();
    // Tabbed, left, right, top, bottom; any other mode moves nothing.
    constexpr uint32_t kDockFlags[] = {16, 1, 2, 4, 8};
    // The sign is tested before the cast, which would turn -1 into a huge index. Mode 3, top,
    // picks flag 4.
    if (dockMode < 0 || size_t(dockMode) >= std::size(kDockFlags)) return;
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    if (!host) return;
    vuna::CFileView* target = nullptr;
    if (targetView) {
        // The target comes in as the View interface, so its handle is the way to its window.
        // getViewHandle does not raise for a closed view, which is why the window is tested next.
        const plat::Hwnd window = WindowOf(targetView->getViewHandle());
        // A closed target counts as none.
        if (window && plat::IsWindow(window)) target = host->ViewFromWindow(window);
    }
    host->MoveView(&fileView, targetPane, target, kDockFlags[dockMode], targetTabIndex);
}

// One is added to the current line, so 41 goes to the editor as 42. The sum is formed in 64 bits
// and capped at INT32_MAX, because the host takes a 32-bit line.
void ViewImpl::Edit() {
    vuna::CLargeFileView& view = LogView();
    // The macro engine's editor at the current line (the editor of the EditorPath setting).
    if (vuna::AutomationHost* host = vuna::AutomationHost::Current())
        host->OpenInEditor(view.GetFilePath(), int32_t(std::min<int64_t>(getCurrentLine() + 1, INT32_MAX)));
}

std::vector<std::u16string> ViewImpl::SplitFile(bool UseTempDir, uint32_t Count) {
    vuna::CLargeFileView& view = LogView();
    vuna::VirtualLineFile* file = view.GetLineFile();
    if (!file) return {};
    std::vector<vuna::SplitPart> plan = file->GetSplitPlan(false, int64_t(Count), 0);
    // Parts go to the temporary folder or next to the viewed file.
    const std::u16string folder =
        UseTempDir ? FileSystem::getTempFolder() : FileSystem::getFileDirectory(view.GetFilePath());
    std::vector<std::u16string> paths;
    for (vuna::SplitPart& part : plan) {
        // The plan's bare names become full paths before writing, since WriteSplitParts receives
        // the plan as its target. The returned list holds the same paths.
        part.name = FilePathString::combine(folder, part.name);
        paths.push_back(part.name);
    }
    file->WriteSplitParts(plan, nullptr, nullptr);
    return paths;
}

int64_t ViewImpl::Open(const char16_t* FilePath) {
    vuna::CLargeFileView& view = LogView();
    // Kept in a local because its address is packed into the message parameter below; the text
    // must exist until RequestOpenFile returns.
    const std::u16string path = Text(FilePath);
    return int64_t(
        view.RequestOpenFile(plat::PackPointer<plat::LParam>(const_cast<char16_t*>(path.c_str()))));
}

// A closed view raises an error, while a missing host gives -1.
int32_t ViewImpl::getPaneIndex() {
    vuna::CFileView& fileView = FileView();
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    return host ? host->GetPaneIndex(fileView.GetHwnd()) : -1;
}

int32_t ViewImpl::getTabIndex() {
    vuna::CFileView& fileView = FileView();
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    return host ? host->GetTabIndex(fileView.GetHwnd()) : -1;
}

// ---- scrolling and rows ----

void ViewImpl::setScrollOffset(int64_t line) { LogView().SetTopLine(line, -1); }

namespace {

// The stored index is forced into the range of the panes: with two panes, -1 gives the first and 5
// gives the second. The pointer leads into the view's layout, so it should be read at once and not
// kept.
const vuna::TreeListPane* ActivePane(const vuna::CLargeFileView& view) {
    const vuna::TreeListLayout& layout = view.GetLayout();
    if (layout.panes.empty()) return nullptr;
    const size_t index = std::min(size_t(std::max<int64_t>(layout.activePane, 0)), layout.panes.size() - 1);
    return &layout.panes[index];
}

}  // namespace

int64_t ViewImpl::getScrollOffset() {
    const vuna::TreeListPane* pane = ActivePane(LogView());
    return pane ? pane->topLine : 0;
}

int32_t ViewImpl::getVisibleLines() {
    const vuna::TreeListPane* pane = ActivePane(LogView());
    return pane ? pane->visibleLines : 0;
}

// The row of the current line in the active pane; -1 when it is not shown.
int32_t ViewImpl::getCurrentLineOffset() {
    vuna::CLargeFileView& view = LogView();
    const vuna::TreeListPane* pane = ActivePane(view);
    const int64_t row = pane ? view.GetFocusLine() - pane->topLine : -1;
    return row >= 0 && pane && row < pane->visibleLines ? int32_t(row) : -1;
}

// ---- identity ----

std::u16string ViewImpl::getID() { return vuna::FormatString(u"%p", static_cast<const void*>(&FileView())); }

// Hands out the stored handle without checking the view, so it also answers for a closed one; Move
// relies on that for its target.
View::Handle ViewImpl::getViewHandle() { return HandleOf(m_handle); }

}  // namespace vna
