// Saving from the log view: the questions about changed content, Save, Save as, copies, the
// selection to a file, keeping or removing the selected lines, and line modifications.
#include <algorithm>
#include <thread>

#include "engine/OpenOptions.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/internal/ExportSelection.h"
#include "orvik/DebugMessenger.h"
#include "orvik/EventEx.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/FormatString.h"
#include "toolkit/ProgressDlg.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/FileCopyJob.h"
#include "views/FrameNotification.h"
#include "views/OpenFileNameTable.h"
#include "views/RunWithProgress.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"

namespace vuna {

using viewsupport::Trace;

namespace {

constexpr const char16_t* kSaveFilter = u"All Files (*.*)";
constexpr const char16_t* kSaveKey = u"SaveFile";

bool IsChangedState(int32_t state) {
    return state == CLargeFileView::kContentRemoved || state == CLargeFileView::kContentSelectionKept;
}

// The extension without its dot, as the save dialog takes it.
std::u16string DialogExtension(const std::u16string& path) {
    std::u16string extension = FileSystem::getFileExtension(path);
    if (!extension.empty() && extension[0] == u'.') extension.erase(0, 1);
    return extension;
}

// The folder of path for a dialog; the current folder for a bare name.
std::u16string FolderOf(const std::u16string& path) { return FileSystem::getFileDirectory(path); }

int64_t SpanLength(const CLargeFileView::LineSpan& s) { return std::max<int64_t>(s.last - s.first + 1, 0); }

// The given target, or the save dialog's answer; none on Cancel or without dialogs.
std::optional<std::u16string> TargetOrDialog(const std::u16string& target, const std::u16string& title,
                                             const std::u16string& namePath, const std::u16string& folder) {
    if (!target.empty()) return target;
    ViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs) return std::nullopt;
    std::optional<std::u16string> chosen =
        dialogs->ChooseSaveFile(title, kSaveFilter, kSaveKey, DialogExtension(namePath),
                                CLargeFileView::MakeUniqueFileName(namePath), folder);
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
}

}  // namespace

// ---- questions -----------------------------------------------------------------------------------

int32_t CLargeFileView::AskUser(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    ViewHost* host = GetViewHost();
    if (host && host->AutomationCallInProgress()) {
        // No box during a macro's call: no answer, so nothing is overwritten unasked.
        return 0;
    }
    const plat::Hwnd focus = plat::GetFocus();
    const int32_t result = plat::MessageBox(GetHwnd(), text, caption, flags);
    if (focus && plat::IsWindow(focus)) {
        plat::SetFocus(focus);
    }
    return result;
}

bool CLargeFileView::CanSave() const {
    return !m_recentFile.get() || m_recentFile.getType() != kTypeSnippets;
}

bool CLargeFileView::QuerySaveChanges() {
    if (!IsChangedState(m_contentState)) {
        return true;
    }
    const std::u16string path =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    const int32_t answer = AskUser(
        FormatString(
            u"Do you want to save changes in file \"%s\"?\n\nSay \"yes\" to save changes, or \"No\" to "
            u"discard changes, or \"Cancel\" to cancel the operation.",
            path),
        u"Save changes?", plat::MB_ICONQUESTION | plat::MB_YESNOCANCEL);
    if (answer == plat::IDYES) {
        // A failed save has said so; the caller must not drop the changed content then.
        return Save(true);
    }
    if (answer == plat::IDNO) {
        BackToOrigin();
        return true;
    }
    return false;
}

bool CLargeFileView::RequireSavedChanges() {
    if (!IsChangedState(m_contentState)) {
        return true;
    }
    const int32_t answer = AskUser(
        u"The requested operation requires saving the changed file!\nDo you want to save the changes and "
        u"continue?\nSay \"yes\" to save the file and continue or \"No\" to cancel the operation.",
        u"Save file?", plat::MB_ICONQUESTION | plat::MB_YESNO);
    return answer == plat::IDYES && Save(true);
}

// ---- identity and names --------------------------------------------------------------------------

bool CLargeFileView::IsOwnFile(const std::u16string& path) const {
    const std::string target = Orvik::toUtf8(path);
    if (m_lineFile && IsSameFile(target, m_lineFile->GetPath())) return true;
    if (m_originalFile && IsSameFile(target, m_originalFile->GetPath())) return true;
    return IsSameFile(target, Orvik::toUtf8(m_filePath));
}

std::u16string CLargeFileView::MakeUniqueFileName(const std::u16string& path) {
    std::u16string title = FileSystem::getFileTitle(path);
    const std::u16string extension = FileSystem::getFileExtension(path);
    const std::u16string folder = FileSystem::getFileDirectory(path);
    int64_t n = 1;
    // ".+\([0-9]+\)" as a whole: something, then a number in parentheses at the end.
    if (title.size() >= 3 && title.back() == u')') {
        const size_t open = title.rfind(u'(');
        if (open != std::u16string::npos && open >= 1 && open + 2 < title.size()) {
            const std::u16string_view digits(title.data() + open + 1, title.size() - open - 2);
            const bool allDigits =
                std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
            if (allDigits && digits.size() <= 9) {
                int64_t value = 0;
                for (const char16_t c : digits) value = value * 10 + (c - u'0');
                n = value + 1;
                title.erase(open);
            }
        }
    }
    for (;; ++n) {
        const std::u16string name = title + FormatString(u"(%lld)", (long long)n) + extension;
        const std::u16string candidate =
            folder.empty() || folder.back() == u'/' ? folder + name : folder + u"/" + name;
        if (!FileSystem::existsFile(candidate) && !FileSystem::existsDir(candidate)) {
            return name;
        }
    }
}

void CLargeFileView::RegisterOpenFileName() {
    if (!m_nameRegistered) {
        OpenFileNameTable::Instance().Register(m_filePath);
        m_nameRegistered = true;
    }
}

// ---- line files ----------------------------------------------------------------------------------

void CLargeFileView::OpenFreshOriginal(const std::u16string& path) {
    const CIAppConfig cfg = Config();
    const int32_t bufferKiB = cfg.get() ? cfg.getBufferSize() : 2048;
    const int32_t updateInterval = cfg.get() ? cfg.getUpdateInterval() : 250;
    const bool mirror = cfg.get() ? cfg.getMirrorNetworkFiles() : true;
    const uint32_t pageSize = uint32_t(std::max(bufferKiB, 16)) * 1024u;
    m_originalFile = new VirtualLineFile(mirror, Orvik::toUtf8(path), pageSize, updateInterval, false, true);
    m_lineFile = m_originalFile;
    m_contentState = 0;
    m_keptRanges.clear();
    m_linePositionsValidEvent.reset();
    OpenOptions options;
    if (cfg.get()) {
        options.useLineInfoCache =
            cfg.getRecentSettings().get() && cfg.getRecentSettings().getSaveLineInfos();
        options.timePatterns = cfg.getDateTimePattern();
    }
    options.analyseInBackground = true;
    options.noChangeCheck = false;
    if (!m_lineFile->Open(this, options)) {
        SetStatusText(u"C:E|" + Orvik::fromUtf8(m_lineFile->GetOpenErrorText()));
    }
    ApplyTimeSettings();
    // The line positions start again: the saved position is restored once they are known.
    m_linePositionsValid = false;
    m_allLinesKnown = false;
    m_indexReported = false;
    SetLinePositionsValid(m_lineFile->IsAllAnalysed());
    SetLineCount(GetLineCount());
    UpdateLineNumberWidth(true);
    UpdateBookmarkMarks();
    ResetPaneFindCaches();
    OnNewLineCount();
}

bool CLargeFileView::CopyShownFileTo(const std::u16string& target) {
    if (!m_lineFile) {
        return false;
    }
    FileCopyJob job;
    bool result = false;
    const std::string source = m_lineFile->GetPath();
    const std::string to = Orvik::toUtf8(target);
    std::thread worker;
    try {
        worker = std::thread([&] { CopyFileWithProgress(result, source, to, job, &job.cancel); });
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "cannot start the copy to \"" + to + "\"");
    }
    ViewHost* host = GetViewHost();
    const plat::Hwnd focus = plat::GetFocus();
    CProgressDlg dialog(u"Saving file...", 0, 100, 0);
    const plat::Hwnd dialogWindow = dialog.Create(host ? host->MainWindow() : plat::Hwnd());
    bool quit = false;
    int32_t quitCode = 0;
    while (!job.finished.load()) {
        if (dialog.cancelled) {
            job.cancel.store(true);
        }
        if (dialogWindow) {
            int32_t percent = 0;
            {
                TracedLock hold(job.lock);
                percent = job.percent;
            }
            const std::u16string text = FormatCopyProgress(job);
            dialog.SetProgress(uint16_t(std::clamp(percent, 0, 100)), text.c_str());
        }
        plat::Msg msg;
        while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
            if (msg.message == plat::WM_QUIT) {
                quit = true;
                quitCode = int32_t(msg.wParam);
                break;
            }
            plat::DispatchMessage(msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (dialogWindow && plat::IsWindow(dialogWindow)) {
        plat::SendMessage(dialogWindow, plat::WM_CLOSE);
        plat::DestroyWindow(dialogWindow);
    }
    worker.join();
    if (focus && plat::IsWindow(focus)) {
        plat::SetFocus(focus);
    }
    if (quit) {
        plat::PostQuitMessage(quitCode);
    }
    return result;
}

// ---- save ----------------------------------------------------------------------------------------

bool CLargeFileView::Save(bool force) {
    const bool saves = m_contentState == kContentFiltered || m_contentState == kContentRemoved ||
                       m_contentState == kContentSelectionKept || m_contentState == kContentAppended;
    if (!saves || !CanSave() || !m_lineFile || m_lineFile == m_originalFile) {
        return true;
    }
    if (!force && AskUser(u"Overwrite current file with changed content?", u"Save changes to original file?",
                          plat::MB_ICONQUESTION | plat::MB_OKCANCEL) != plat::IDOK) {
        return false;
    }
    // A filter's output stays the filter's (it may still write or reset it): its known lines are
    // copied. Every other derived file is the view's own and is moved.
    const std::string target = Orvik::toUtf8(m_filePath);
    const bool saved = m_contentState == kContentFiltered ? m_lineFile->CopyKnownContentOver(target)
                                                          : m_lineFile->MoveOwnFileTo(target);
    if (!saved) {
        AskUser(
            u"Save file failed!\nCheck for sufficient rights or that it is not opened in another "
            u"application!",
            u"Save failed!", plat::MB_ICONWARNING);
        return false;
    }
    if (m_originalFile) {
        m_originalFile->StopFilter();
    }
    Trace(u"Saved changed content to %s", m_filePath);
    // The written file is the shown content: its lines are numbered as shown.
    SavePosition(eSave_Translated);
    m_lineFile->Disconnect();
    m_lineFile->CloseAndDelete();
    delete m_lineFile;
    m_lineFile = nullptr;
    SetTabImageAt(kIconBlank, 1);
    m_lineTimeCache.clear();
    m_deleteOnClose = false;
    if (m_originalFile) {
        m_originalFile->Disconnect();
        m_originalFile->Close();
        delete m_originalFile;
        m_originalFile = nullptr;
    }
    VirtualLineFile::DeleteLineInfoCache(Orvik::toUtf8(m_filePath));
    NotifyMainFrame(-2194, GetHwnd(), {});
    OpenFreshOriginal(m_filePath);
    m_find.quickFilterTexts.clear();
    UpdateTabText(true);
    if (m_linePositionsValid) {
        RestorePositions();
        m_savedPosition = SavedPosition();
    }
    if (IsWindow()) {
        InvalidateAll();
    }
    return true;
}

bool CLargeFileView::SaveAs(const std::u16string& target) {
    if (!CanSave() || !m_lineFile) {
        return false;
    }
    const int64_t noted = m_lineFile->GetFocusLine();
    const std::optional<std::u16string> chosen =
        TargetOrDialog(target, u"Save file", m_filePath, FolderOf(m_filePath));
    if (!chosen) {
        return false;
    }
    const std::u16string path = *chosen;
    if (FileSystem::existsFile(path) || FileSystem::existsDir(path)) {
        if (IsOwnFile(path)) {
            AskUser(u"\"Save as\" to the original file path is not allowed!",
                    u"Save as to origin is not allowed!", plat::MB_ICONERROR);
            return false;
        }
        if (target.empty() && AskUser(u"Overwrite existing file?", u"Overwrite existing file?",
                                      plat::MB_ICONQUESTION | plat::MB_OKCANCEL) != plat::IDOK) {
            return false;
        }
    }
    if (!CopyShownFileTo(path)) {
        return false;
    }
    UnregisterOpenFileName();
    if (m_lineFile != m_originalFile) {
        m_lineFile->Disconnect();
        m_lineFile->CloseAndDelete();
        delete m_lineFile;
    }
    m_lineFile = nullptr;
    if (m_originalFile) {
        m_originalFile->Disconnect();
        m_originalFile->Close();
        delete m_originalFile;
        m_originalFile = nullptr;
    }
    SetTabImageAt(kIconBlank, 1);
    m_filePath = path;
    RegisterOpenFileName();
    if (m_recentFile.get()) {
        m_recentFile.setFilePath(path.c_str());
        m_recentFile.setCurrentPath(path.c_str());
        m_recentFile.setType(kTypeFile);
    }
    NotifyMainFrame(-2194, GetHwnd(), {});
    // The new file is the shown content: the noted line is its line too.
    m_savedPosition = SavedPosition();
    m_savedPosition.horizontalOffset = 0;
    m_savedPosition.currentLine = noted;
    OpenFreshOriginal(path);
    m_lineTimeCache.clear();
    m_deleteOnClose = false;
    m_find.quickFilterTexts.clear();
    UpdateTabText(true);
    if (m_linePositionsValid && noted >= 0 && noted < GetLineCount()) {
        SetCurrentLine(noted, true, false, false);
        m_savedPosition = SavedPosition();
    }
    if (IsWindow()) {
        InvalidateAll();
    }
    return true;
}

std::u16string CLargeFileView::SaveCopyAs(const std::u16string& target) {
    if (!m_lineFile) {
        return {};
    }
    const std::u16string current = m_recentFile.get() && *m_recentFile.getCurrentPath()
                                       ? std::u16string(m_recentFile.getCurrentPath())
                                       : m_filePath;
    const std::optional<std::u16string> chosen =
        TargetOrDialog(target, u"Save file", current, FolderOf(current));
    if (!chosen) {
        return {};
    }
    const std::u16string path = *chosen;
    if (FileSystem::existsFile(path) || FileSystem::existsDir(path)) {
        // Also for a given target: a copy onto the file being read would destroy what it copies.
        if (IsOwnFile(path)) {
            AskUser(u"\"Save as\" to the original file path is not allowed!",
                    u"Save as to origin is not allowed!", plat::MB_ICONERROR);
            return {};
        }
        if (target.empty() && AskUser(u"Overwrite existing file?", u"Overwrite existing file?",
                                      plat::MB_ICONQUESTION | plat::MB_OKCANCEL) != plat::IDOK) {
            return {};
        }
    }
    return CopyShownFileTo(path) ? path : std::u16string();
}

// ---- the selection -------------------------------------------------------------------------------

std::unique_ptr<VirtualLineFile> CLargeFileView::WriteSelectionLines(VirtualLineFile& file,
                                                                     const std::string& target,
                                                                     std::atomic<uint16_t>* progress,
                                                                     std::atomic<bool>* cancel) {
    // The export writes the lines' bytes as they are, wide or 8-bit, behind the mark of a wide file.
    return ExportSelection(file, target, progress, cancel);
}

std::u16string CLargeFileView::SaveSelectionAs(const std::u16string& target) {
    if (!m_lineFile || m_lineFile->Selection().IsEmpty()) {
        return {};
    }
    const CIAppConfig cfg = Config();
    CIDirectories directories;
    if (cfg.get() && cfg.getRecentSettings().get()) {
        directories = cfg.getRecentSettings().getDirectories();
    }
    std::u16string folder = directories.get() ? std::u16string(directories.getSaveSelectionAsDir()) : u"";
    if (folder.empty()) {
        folder = FolderOf(m_filePath);
    }
    const std::optional<std::u16string> chosen =
        TargetOrDialog(target, u"Save selection as file", m_filePath, folder);
    if (!chosen) {
        return {};
    }
    const std::u16string path = *chosen;
    if (target.empty() && directories.get()) {
        directories.setSaveSelectionAsDir(FolderOf(path).c_str());
    }
    const bool exists = FileSystem::existsFile(path) || FileSystem::existsDir(path);
    if (exists) {
        if (IsOwnFile(path)) {
            AskUser(u"Saving the selection to the original path is not allowed!", u"Target path invalid!",
                    plat::MB_ICONERROR);
            return {};
        }
        if (target.empty() && AskUser(u"Overwrite existing file?", u"Overwrite existing file?",
                                      plat::MB_ICONQUESTION | plat::MB_OKCANCEL) != plat::IDOK) {
            return {};
        }
    }
    // Written beside the target and renamed over it once complete: a failed write keeps the old one.
    const std::string part = Orvik::toUtf8(FileSystem::guidFile(FolderOf(path)));
    ProgressTask<std::unique_ptr<VirtualLineFile>> task;
    task.caption = u"Saving selection...";
    VirtualLineFile* file = m_lineFile;
    std::unique_ptr<VirtualLineFile> written =
        RunWithProgress(task, [file, part](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
            return WriteSelectionLines(*file, part, progress, cancel);
        });
    if (!written) {
        ::unlink(part.c_str());
        return {};
    }
    written.reset();
    if (::rename(part.c_str(), Orvik::toUtf8(path).c_str()) != 0) {
        ::unlink(part.c_str());
        if (exists) {
            AskUser(u"Remove of target file failed!\nCheck for write protection or missing access rights!",
                    u"Remove failed!", plat::MB_ICONINFORMATION);
        }
        return {};
    }
    return path;
}

std::vector<CLargeFileView::LineSpan> CLargeFileView::SelectedSpans() {
    std::vector<LineSpan> spans;
    if (!m_lineFile) {
        return spans;
    }
    for (const LineRange& r : m_lineFile->CopySelectionRanges(true)) {
        if (r.start.line < 0 || r.end.line < r.start.line) {
            continue;
        }
        spans.push_back({r.start.line, r.end.line});
    }
    return spans;
}

std::vector<CLargeFileView::LineSpan> CLargeFileView::KeptRangesAfter(const std::vector<LineSpan>& spans,
                                                                      bool keep) {
    // The shown lines that stay, in the shown numbering.
    std::vector<LineSpan> shown;
    if (keep) {
        shown = spans;
    } else {
        int64_t next = 0;
        for (const LineSpan& s : spans) {
            if (s.first > next) shown.push_back({next, s.first - 1});
            next = std::max(next, s.last + 1);
        }
        const int64_t count = GetLineCount();
        if (next < count) shown.push_back({next, count - 1});
    }
    if (m_lineFile == m_originalFile) {
        return shown;
    }
    if (!IsChangedState(m_contentState) || m_keptRanges.empty()) {
        // Lines of a filtered or appended content stand for no contiguous lines of the file.
        return {};
    }
    // Through the table of the content shown now to the unchanged file.
    std::vector<LineSpan> result;
    for (const LineSpan& s : shown) {
        int64_t base = 0;
        for (const LineSpan& k : m_keptRanges) {
            const int64_t length = SpanLength(k);
            const int64_t from = std::max(s.first, base);
            const int64_t to = std::min(s.last, base + length - 1);
            if (from <= to) {
                const LineSpan piece{k.first + from - base, k.first + to - base};
                if (!result.empty() && result.back().last + 1 == piece.first) {
                    result.back().last = piece.last;
                } else {
                    result.push_back(piece);
                }
            }
            base += length;
            if (base > s.last) break;
        }
    }
    return result;
}

void CLargeFileView::ShowDerivedContent(std::unique_ptr<VirtualLineFile> file, int32_t state, int32_t kind,
                                        const std::vector<LineSpan>& spans, std::vector<LineSpan> kept) {
    SavePosition(kind, spans);
    ChangeLineFile(file.release(), state);
    m_keptRanges = std::move(kept);
    // The caption's mark follows the state, which the switch set after its caption.
    UpdateTabText(true);
    if (m_linePositionsValid) {
        RestorePositions();
        m_savedPosition = SavedPosition();
    }
}

void CLargeFileView::KeepSelectionOnly() {
    if (!m_lineFile || m_lineFile->Selection().IsEmpty()) {
        return;
    }
    const std::vector<LineSpan> spans = SelectedSpans();
    std::vector<LineSpan> kept = KeptRangesAfter(spans, true);
    ProgressTask<std::unique_ptr<VirtualLineFile>> task;
    task.caption = u"Saving selection...";
    VirtualLineFile* file = m_lineFile;
    std::unique_ptr<VirtualLineFile> derived =
        RunWithProgress(task, [file](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
            return WriteSelectionLines(*file, std::string(), progress, cancel);
        });
    if (derived && derived.get() != m_lineFile) {
        ShowDerivedContent(std::move(derived), kContentSelectionKept, eSave_SelectionKept, spans,
                           std::move(kept));
    }
}

void CLargeFileView::DeleteSelection() {
    ViewHost* host = GetViewHost();
    const bool globalSnippets = host && host->IsGlobalSnippetView(this);
    if (!CanSave() && !globalSnippets) {
        return;
    }
    if (!m_lineFile || m_lineFile->Selection().IsEmpty()) {
        return;
    }
    const std::vector<LineSpan> spans = SelectedSpans();
    std::vector<LineSpan> kept = KeptRangesAfter(spans, false);
    ProgressTask<std::unique_ptr<VirtualLineFile>> task;
    task.caption = u"Removing selection...";
    VirtualLineFile* file = m_lineFile;
    std::unique_ptr<VirtualLineFile> derived =
        RunWithProgress(task, [file](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
            return file->CreateFileWithoutSelection(progress, cancel);
        });
    if (derived && derived.get() != m_lineFile) {
        ShowDerivedContent(std::move(derived), kContentRemoved, eSave_Removed, spans, std::move(kept));
    } else if (!task.cancelRequested.load()) {
        AskUser(
            u"Save of changed file failed!\nCheck for sufficient disk space and / or change the temp "
            u"directory "
            u"in the settings!",
            u"Save of changed file failed!", plat::MB_ICONERROR);
        return;
    }
    if (globalSnippets) {
        Save(true);
    }
}

int64_t CLargeFileView::GetOriginalLine(int64_t line) const {
    int64_t count = 0;
    for (const LineSpan& k : m_keptRanges) {
        const int64_t length = SpanLength(k);
        if (line >= 0 && line < count + length) {
            return k.first + line - count;
        }
        count += length;
    }
    return -1;
}

bool CLargeFileView::ModifyLines(const std::vector<LineModification>& modifications, bool wait) {
    if (!m_lineFile) {
        return false;
    }
    ::EventEx handled;
    handled.create(true, false);
    // The line file signals the event once it has taken the list (also when it refused it).
    const bool accepted = m_lineFile->ApplyModifications(modifications, wait, wait ? &handled : nullptr);
    if (accepted && wait) {
        while (!handled.wait(1)) {
            plat::Msg msg;
            while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
                plat::DispatchMessage(msg);
            }
        }
        UpdateNow();
    }
    handled.close();
    return accepted;
}

}  // namespace vuna
