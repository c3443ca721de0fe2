// The find commands of the frame and the find in files they start.

#include <algorithm>
#include <set>
#include <utility>

#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "find/CFindDialog.h"
#include "find/CFindList.h"
#include "find/CFindInFilesResultView.h"
#include "find/CompileMultiFind.h"
#include "engine/ExpressionCheck.h"
#include "engine/internal/FindTexts.h"
#include "orvik/FileSystem.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/PostedRecord.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Turns the find commands into a find in the active view or a find in files. OnFindInFiles runs
// the dialog and turns its scope choice into a string, and FindInFilesScope, which automation
// calls too, starts the search for that string. BeginFindInFiles has to come before each search
// over files, as it cancels the previous one and sets up the stop flag and the progress object.
// FindInFilesProgress then brings results and progress back to the pane and the frame as posted
// messages.
constexpr uint32_t kCommandFind = 32799;
constexpr uint32_t kCommandFindInFiles = 33055;
constexpr uint32_t kCommandRepeatFind = 32935;
constexpr int32_t kDefaultBufferSize = 2048;
// The match limits of a find in files started by automation.
constexpr int64_t kAutomationMatchLimit = 1000;

CMainFrame::FindDialogRunner& RunnerSlot() {
    static CMainFrame::FindDialogRunner runner;
    return runner;
}

// Replaces only the first "%s", by plain text search, so a percent sign in the value is never read
// as a format.
std::u16string Format(std::u16string_view pattern, const std::u16string& value) {
    std::u16string text(pattern);
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, value);
    return text;
}

// Splits at semicolons and drops empty parts: "*.log;;*.txt" gives two patterns and an empty text
// gives none. Blanks are not trimmed.
std::vector<std::u16string> SplitPatterns(std::u16string_view text) {
    std::vector<std::u16string> patterns;
    size_t start = 0;
    // For the last part std::min turns npos into the text's size, and the next start is then size
    // + 1, which ends the loop. With "a;b" start goes 0, 2, 4.
    while (start <= text.size()) {
        const size_t at = std::min(text.find(u';', start), text.size());
        if (at > start) patterns.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return patterns;
}

// The first expression that does not compile, as the output pane tells it; empty when all do.
std::u16string ExpressionError(const FindParameters& parameters) {
    std::u16string error;
    for (const FindExpression& e : parameters.expressions) {
        if (e.type == eFindExpression_Regex && !IsValidRegex(e.text, error))
            return u"Invalid regular expression -- please correct:\n" + error;
        if (e.type == eFindExpression_SimplePattern && !IsValidSimplePattern(e.text, error))
            return u"Invalid pattern -- please correct:\n" + error;
    }
    return {};
}

}  // namespace

plat::MsgId FindInFilesProgressMessageId() {
    // A function-local static: registered once, whichever thread asks first.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::FindInFilesProgress");
    return id;
}

// Limits done to 0..total first, so the result stays within 0..100, and rounds down: 2 of 3 gives
// 66. A total of zero or less counts as 0 percent.
int32_t FindInFilesProgress::Percent(int64_t total, int64_t done) {
    if (total <= 0) return 0;
    return int32_t(std::clamp<int64_t>(done, 0, total) * 100 / total);
}

// Posts only when the percentage is at least 5 points away from the last one posted, in either
// direction, or first reaches 100. After 10, a 14 is dropped and a 15 goes out; after 97, a 100
// still goes out.
void FindInFilesProgress::Progress(int64_t total, int64_t done) {
    const int32_t percent = Percent(total, done);
    int32_t last = m_lastPosted.load();
    // A failed compare_exchange_weak writes the stored value into last, so the next turn tests the
    // step against it. When two threads report the same 50 after a 40, one posts and the other
    // finds no step left.
    for (;;) {
        const bool step = percent - last >= 5 || last - percent >= 5 || (percent == 100 && last != 100);
        if (!step) return;
        // Another thread may have posted meanwhile; then the rule is checked against its value.
        if (m_lastPosted.compare_exchange_weak(last, percent)) break;
    }
    if (m_post) m_post();
}

// Sets where the posts go and which search number they carry, so it has to run before the search
// starts. The handle is kept as an integer in an atomic because other threads read it.
void FindInFilesProgress::BeginSearch(plat::Hwnd pane, uint32_t search) {
    m_pane.store(uintptr_t(pane.ToLParam()));
    m_search.store(search);
    Reset();
}

void FindInFilesProgress::Started() {
    const std::lock_guard lock(m_mutex);
    m_running = true;
}

// Blocks until OnFinished clears the flag, and returns at once when no search is running. It does
// not ask the search to stop; the caller has to see to that first.
void FindInFilesProgress::WaitFinished() {
    std::unique_lock lock(m_mutex);
    // The predicate runs with the lock held by wait, which the static thread analysis cannot see,
    // hence the macro. It also covers spurious wake-ups.
    m_finished.wait(lock, [this]() VUNA_NO_THREAD_SAFETY_ANALYSIS { return !m_running; });
}

bool FindInFilesProgress::Running() {
    const std::lock_guard lock(m_mutex);
    return m_running;
}

// The record carries the address of the result, not a copy, so the result has to stay alive until
// the pane has handled the message. The search number tells the post from those of an earlier
// search.
void FindInFilesProgress::OnFileResult(const FindFileResult& result) {
    auto post = std::make_unique<FindInFilesFilePost>();
    post->search = m_search.load();
    post->result = &result;
    plat::PostedRecord::Post(plat::Hwnd::FromParam(m_pane.load()), FindInFilesIntermediateMessageId(), 0,
                             std::move(post));
}

// The counters are unsigned and Progress takes signed values; the cap keeps a huge count from
// turning negative.
void FindInFilesProgress::OnProgress(std::uint64_t totalBytes, std::uint64_t searchedBytes) {
    Progress(int64_t(std::min<std::uint64_t>(totalBytes, INT64_MAX)),
             int64_t(std::min<std::uint64_t>(searchedBytes, INT64_MAX)));
}

// Posts the results before it clears the running flag, so once WaitFinished returns the final
// record has already been posted.
void FindInFilesProgress::OnFinished(std::unique_ptr<FindInFilesResultSet> results) {
    auto post = std::make_unique<FindInFilesFinalPost>();
    post->search = m_search.load();
    post->results = std::move(results);
    // A pane that has gone frees the set with the record.
    plat::PostedRecord::Post(plat::Hwnd::FromParam(m_pane.load()), FindInFilesFinalMessageId(), 0,
                             std::move(post));
    // Notifying under the lock keeps a waiter from leaving WaitFinished, and perhaps destroying
    // this object, while notify_all is still at work.
    const std::lock_guard lock(m_mutex);
    m_running = false;
    m_finished.notify_all();
}

// The function holds the bare frame pointer and asks for the window handle at each call, so the
// frame must outlive any search that uses it. Posting keeps the searching thread from waiting for
// the frame's thread.
std::function<void()> CMainFrame::FindProgressPoster(CMainFrame* frame) {
    return [frame] { plat::PostMessage(frame->GetHwnd(), FindInFilesProgressMessageId()); };
}

void CMainFrame::SetFindDialogRunner(FindDialogRunner runner) { RunnerSlot() = std::move(runner); }

plat::LResult CMainFrame::OnMapFindCommand(MapCall& call) {
    const uint32_t id = call.CommandId();
    if (id == kCommandFindInFiles) {
        OpenFindDialog(2);
        return 0;
    }
    CFileView* fileView = GetActiveView(true);
    CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
    if (!view) return 0;
    // With nothing to repeat, the repeat command falls through to the branch below and opens the
    // find dialog.
    if (id == kCommandRepeatFind && view->CanRepeatFind()) {
        view->RepeatLastFind();
    } else if (id == kCommandFind || id == kCommandRepeatFind) {
        OpenFindDialog(1);
    }
    return 0;
}

void CMainFrame::OnFindInFiles(int32_t initialScope) {
    CFileView* active = GetActiveView(false);
    CLargeFileView* activeView = active ? active->GetLogView() : nullptr;
    const std::u16string initialText = activeView ? activeView->GetQuickHighlightString() : std::u16string();
    // The flags tell the dialog which scopes to offer. A folder can be searched at any time, the
    // current and the open files need an active view, and the last results depend on the files of
    // the previous search.
    int32_t flags = eFindScope_Folder;
    if (activeView) flags |= eFindScope_CurrentFile | eFindScope_OpenFiles;
    if (m_findInFilesSearch && m_findInFilesSearch->ResultFiles().size() > 2) flags |= eFindScope_LastResults;

    CFindDialog::SetHelpHandler([](std::u16string_view topic) {
        plat::HelpViewer::ShowTopic(InstallPaths::Get().helpFolder, topic);
    });
    CFindDialog dialog(initialText, initialScope, flags);
    const plat::Hwnd focus = plat::GetFocus();
    const intptr_t result = RunnerSlot() ? RunnerSlot()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    // Both OK and Count go on to search, and differ only in the countOnly flag set below.
    if (result != CFindDialog::kOk && result != CFindDialog::kCount) return;

    FindParameters parameters = CompileMultiFind(dialog.GetMultiFindSetting());
    if (!HasExpressionText(parameters)) return;
    if (result == CFindDialog::kCount) parameters.countOnly = true;
    switch (dialog.GetScopeChoice()) {
        case eFindScope_CurrentFile: {
            // The view is asked for again after the dialog, as the one fetched before it may no
            // longer be the active one.
            CFileView* fileView = GetActiveView(true);
            CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
            if (!view) return;
            FindInFilesScope(u"CurrentFile", CFindDialog::RecursionFlag(), parameters);
            return;
        }
        case eFindScope_Folder: {
            // The location comes from the first entry of the recent settings and not from the
            // dialog object, so this relies on the dialog having put its choice there.
            const CIRecentSettings recent =
                m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
            if (!recent.get() || recent.getFindInFilesLocationCount() == 0) return;
            const std::vector<std::u16string> parts =
                CFindDialog::SplitLocation(recent.getFindInFilesLocationAt(0));
            if (parts.size() != 2) return;
            std::u16string path = parts[0];
            if (!path.empty() && !::FileSystem::endsWithSeparator(path)) path += u'/';
            FindInFilesScope(path + parts[1], CFindDialog::RecursionFlag(), parameters);
            return;
        }
        case eFindScope_OpenFiles:
            FindInFilesScope(u"OpenFiles", CFindDialog::RecursionFlag(), parameters);
            return;
        case eFindScope_LastResults:
            FindInFilesScope(u"LastResults", CFindDialog::RecursionFlag(), parameters);
            return;
        default:
            return;
    }
}

// The caller must have checked that m_findInFilesSearch is set. The old search is cancelled before
// the results are cleared, so that it adds nothing to the emptied list, and the stop flag is
// lowered only after that, so that the old search does not see it lowered while it is being
// stopped.
void CMainFrame::BeginFindInFiles(const std::u16string& outputText, const FindParameters& parameters) {
    m_findInFilesSearch->CancelSearch();
    m_findInFilesSearch->ClearResults();
    m_findInFilesSearch->PrintToOutputPane(outputText);
    m_lastFindInFilesParameters = parameters;
    m_findInFilesStop.store(false);
    // The id is registered here, on this thread, before any search thread posts it.
    FindInFilesProgressMessageId();
    m_findInFilesProgress.BeginSearch(m_findInFilesPane.Client().GetHwnd(),
                                      m_findInFilesPane.Client().SearchNumber());
    m_findInFilesRan = true;
}

// The scope is one of three fixed words, compared with exact case, or else a path whose last
// element holds the patterns. Only "CurrentFile" works without m_findInFilesSearch, as the view
// does that search itself.
void CMainFrame::FindInFilesScope(const std::u16string& scope, bool recursive,
                                  const FindParameters& parameters) {
    const int32_t bufferSize = m_config.get() ? m_config.getBufferSize() : kDefaultBufferSize;
    if (scope == u"CurrentFile") {
        CFileView* fileView = GetActiveView(true);
        CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
        if (!view) return;
        // The "Find" pane shows the results of a single expression.
        const plat::Hwnd focus = plat::GetFocus();
        if (const plat::Hwnd pane = GetPaneWindow(0); pane && parameters.expressions.size() <= 1) {
            PaneDockFrame().ActivateWindow(pane, true);
        }
        // Activating the pane can move the keyboard focus, so it goes back to the window that had
        // it.
        if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
        // The view's own limits of stored matches, as for its other finds.
        FindParameters request = parameters;
        request.maxMatches = m_config.get() ? m_config.getMaxFindmarks() : 1000000;
        request.secondLimit = m_config.get() ? m_config.getMaxMarkups() : 1000000;
        view->StartFind(request, nullptr, false);
        return;
    }
    if (!m_findInFilesSearch) return;
    // A pattern that does not compile is refused here with the compiler's message.
    if (const std::u16string error = ExpressionError(parameters); !error.empty()) {
        m_findInFilesSearch->PrintToOutputPane(error);
        return;
    }
    if (scope == u"OpenFiles") {
        // A file open in two views is searched once.
        std::set<std::u16string> paths;
        for (CFileView* fileView : m_views) {
            if (CLargeFileView* view = fileView->GetLogView()) paths.insert(view->GetFilePath());
        }
        // Checked before BeginFindInFiles, so that a search with no files leaves the earlier
        // results in place.
        if (paths.empty()) return;
        BeginFindInFiles(Format(u"%s in all open files", MakeFindStartText(parameters)), parameters);
        // The result files are added for each view, while the search goes over distinct paths: two
        // views of one file give two result files but one searched path. This has to follow
        // BeginFindInFiles, which clears the results.
        for (CFileView* fileView : m_views) {
            if (CLargeFileView* view = fileView->GetLogView()) {
                m_findInFilesSearch->AddResultFile(view->GetFilePath(), &view->GetViewGuid());
            }
        }
        m_findInFilesSearch->StartFindInFileList({paths.begin(), paths.end()}, parameters, bufferSize,
                                                 m_findInFilesStop, m_findInFilesProgress);
        return;
    }
    if (scope == u"LastResults") {
        // The list is copied before BeginFindInFiles clears the results it comes from.
        const std::vector<std::u16string> files = m_findInFilesSearch->ResultFiles();
        if (files.empty()) return;
        BeginFindInFiles(Format(u"%s in all recent find results.", MakeFindStartText(parameters)),
                         parameters);
        m_findInFilesSearch->StartFindInFileList(files, parameters, bufferSize, m_findInFilesStop,
                                                 m_findInFilesProgress);
        return;
    }
    // A folder with the patterns of its last element: "/var/log/*.log;*.txt".
    const std::u16string folder = ::FileSystem::getFileDirectory(scope);
    const std::vector<std::u16string> patterns = SplitPatterns(::FileSystem::getFileName(scope));
    BeginFindInFiles(MakeFindStartText(parameters) + u" in \"" + scope + u"\"", parameters);
    m_findInFilesSearch->StartFolderSearch(folder, patterns, recursive, parameters, bufferSize,
                                           m_findInFilesStop, m_findInFilesProgress);
}

std::vector<std::u16string> CMainFrame::FindInFilesFiles() {
    return m_findInFilesSearch ? m_findInFilesSearch->ResultFiles() : std::vector<std::u16string>();
}

// Takes the same scope strings as FindInFilesScope and passes a single expression, so the dialog
// and its stored settings are left out.
void CMainFrame::AutomationFindInFiles(const std::u16string& scope, const std::u16string& expression,
                                       bool regex, bool matchCase, bool wholeWords, bool recursive,
                                       bool extraFlag) {
    FindParameters parameters;
    // These limits hold for the searches over files; for "CurrentFile" FindInFilesScope replaces
    // both with the view's own.
    parameters.maxMatches = kAutomationMatchLimit;
    parameters.secondLimit = kAutomationMatchLimit;
    parameters.option5 = extraFlag ? 1 : 0;
    FindExpression e;
    e.text = expression;
    e.type = regex ? eFindExpression_Regex : eFindExpression_Text;
    e.matchCase = matchCase;
    e.wholeWords = wholeWords;
    parameters.expressions.push_back(std::move(e));
    FindInFilesScope(scope, recursive, parameters);
}

}  // namespace vuna
