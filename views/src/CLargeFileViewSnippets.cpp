// Lines collected into the snippet view, and the global snippets.
#include <chrono>
#include <thread>

#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessagePump.h"
#include "views/CLargeFileView.h"
#include "views/ExpandContentPlaceholders.h"
#include "views/PumpingWait.h"
#include "views/RunWithProgress.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

bool ShiftHeld() { return plat::GetKeyState(plat::VK_SHIFT) < 0; }

constexpr int64_t kNoSnippetView = -2;

}  // namespace

// Writes the snippet set into snippet's file under the progress dialog; the result of the export.
static int64_t ExportSnippets(VirtualLineFile* file, CLargeFileView* snippet) {
    VirtualLineFile* target = snippet->GetLineFile();
    if (!file || !target) {
        return 0;
    }
    ProgressTask<int64_t> task;
    task.caption = u"Exporting snippets....";
    task.showDelay = 500;
    const std::string path = target->GetPath();
    return RunWithProgress(task, [file, path](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
        return file->WriteCollection(path, progress, cancel);
    });
}

static void ResetSnippetsOnShift(VirtualLineFile* file, bool shift) {
    if (shift && file) {
        file->ClearCollectedSelection();
    }
}

int64_t CLargeFileView::AddSelectionToSnippets(CLargeFileView* snippet, bool shift) {
    if (!snippet || !m_lineFile) {
        return kNoSnippetView;
    }
    ResetSnippetsOnShift(m_lineFile, shift);
    m_lineFile->CollectSelection();
    const int64_t written = ExportSnippets(m_lineFile, snippet);
    InvalidateAll();
    return written;
}

int64_t CLargeFileView::AddFindMatchesToSnippets(CLargeFileView* snippet, bool shift) {
    if (!snippet || !m_lineFile) {
        return kNoSnippetView;
    }
    ResetSnippetsOnShift(m_lineFile, shift);
    m_lineFile->CollectFindMatches();
    const int64_t written = ExportSnippets(m_lineFile, snippet);
    // The snippet view reads its file again at once; wait (dispatching messages) until it sees the
    // new size, giving up after about a second or when the snippet view goes.
    if (VirtualLineFile* target = snippet->GetLineFile()) {
        target->OnReload();
        const plat::Hwnd window = snippet->GetHwnd();
        PumpingWait pumping;
        for (int i = 0; i < 1000; ++i) {
            // The dispatched messages may close the snippet view: it is found again by its window.
            if (!plat::IsWindow(window) || ViewFromWindow(window) != snippet) {
                break;
            }
            if (snippet->GetLineFile() != target || target->GetFileSize(true) == written) {
                break;
            }
            plat::PumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return written;
}

int64_t CLargeFileView::AddBookmarksToSnippets(CLargeFileView* snippet, bool shift) {
    if (!snippet || !m_lineFile) {
        return kNoSnippetView;
    }
    ResetSnippetsOnShift(m_lineFile, shift);
    m_lineFile->AddBookmarksToSnippetRanges();
    return ExportSnippets(m_lineFile, snippet);
}

int64_t CLargeFileView::AddLineToSnippets(CLargeFileView* snippet, int64_t line) {
    return AddLinesToSnippets(snippet, {line});
}

int64_t CLargeFileView::AddLinesToSnippets(CLargeFileView* snippet, const std::vector<int64_t>& lines) {
    if (!snippet || !m_lineFile) {
        return kNoSnippetView;
    }
    m_lineFile->AddSnippetLines(lines);
    const int64_t written = ExportSnippets(m_lineFile, snippet);
    InvalidateAll();
    return written;
}

void CLargeFileView::ClearSnippets(CLargeFileView* snippet) {
    if (!m_lineFile) {
        return;
    }
    m_lineFile->ClearCollectedSelection();
    if (snippet && snippet->GetLineFile()) {
        // On this thread and without a dialog: with the empty set the file is created anew, empty.
        m_lineFile->WriteCollection(snippet->GetLineFile()->GetPath(), nullptr, nullptr);
    }
}

// The snippet view reads its file again and repaints.
static void ReloadSnippetView(CLargeFileView* snippet) {
    if (!snippet || !snippet->GetLineFile()) {
        return;
    }
    snippet->GetLineFile()->OnReload();
    if (snippet->IsWindow()) {
        snippet->InvalidateAll();
    }
}

void CLargeFileView::DropCollectedSnippets() {
    CLargeFileView* snippet = m_links.snippetView;
    if (!snippet || !snippet->GetLineFile() || !m_lineFile || m_lineFile->SnippetRanges().IsEmpty()) {
        return;
    }
    m_lineFile->ClearCollectedSelection();
    m_lineFile->WriteCollection(snippet->GetLineFile()->GetPath(), nullptr, nullptr);
    ReloadSnippetView(snippet);
}

void CLargeFileView::RefreshSnippetView() { ReloadSnippetView(m_links.snippetView); }

// ---- menu commands ----

void CLargeFileView::AddSelectionToSnippetsCommand() {
    ViewHost* host = GetViewHost();
    AddSelectionToSnippets(host ? host->SnippetViewOf(this, true) : nullptr, ShiftHeld());
}

void CLargeFileView::AddFindMatchesToSnippetsCommand() {
    ViewHost* host = GetViewHost();
    AddFindMatchesToSnippets(host ? host->SnippetViewOf(this, true) : nullptr, ShiftHeld());
}

void CLargeFileView::AddBookmarksToSnippetsCommand() {
    ViewHost* host = GetViewHost();
    AddBookmarksToSnippets(host ? host->SnippetViewOf(this, true) : nullptr, ShiftHeld());
}

void CLargeFileView::ClearSnippetsCommand() {
    ViewHost* host = GetViewHost();
    ClearSnippets(host ? host->SnippetViewOf(this, false) : nullptr);
}

void CLargeFileView::AddToGlobalSnippetsCommand() {
    ViewHost* host = GetViewHost();
    if (CLargeFileView* target = host ? host->GlobalSnippetTarget() : nullptr) {
        AddToGlobalSnippets(target);
    }
}

// ---- global snippets ----

bool CLargeFileView::AddToGlobalSnippets(CLargeFileView* target) {
    ViewHost* host = GetViewHost();
    if (!m_lineFile || !target || !target->GetLineFile() || !host) {
        return false;
    }
    const int64_t current = CurrentLine();
    const std::vector<LineRange> ranges = m_lineFile->CopySelectionRanges(true);
    std::vector<std::u16string> parts;
    const char16_t* formatText = host->AppConfig().getSnippetFormat();
    const std::u16string format = formatText ? formatText : u"";
    // The file the view was opened with: a filtered view reads a temporary file of its own.
    if (!ExpandContentPlaceholders(parts, format, m_filePath, ranges, current, SnippetLocalTime())) {
        return true;
    }
    // The selected lines as copying writes them; else the current line as the row shows it
    // (aliases replaced, a macro's display text).
    std::u16string fallback;
    if (ranges.empty() && current >= 0 && PrepareSecondLine(current, false)) {
        fallback = m_secondLineInfo.content;
    }
    m_lineFile->CopySelectionToClipboard(parts[0], parts[1], fallback);
    // The global snippet view shows its end, where the new text arrives.
    if (target->IsWindow()) {
        target->FollowTail();
    }
    const std::string text = Orvik::toUtf8(Orvik::ClipboardHelper::getInternalData());
    if (!VirtualLineFile::AppendText(target->GetLineFile()->GetPath(), text)) {
        // In the error colour on the view the user added from, which the status bar shows; the
        // composed text stays in the store until the next add replaces it.
        SetStatusText(u"C:E|Could not append to the global snippets: " +
                      Orvik::fromUtf8(target->GetLineFile()->GetPath()));
        return false;
    }
    Orvik::ClipboardHelper::clear();
    target->GetLineFile()->OnReload();
    return true;
}

}  // namespace vuna
