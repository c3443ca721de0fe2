// Splitting a view's file by thread and opening the parts, within the limit of open views.

#include <algorithm>
#include <set>

#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CloseProgressWindowOnce.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessagePump.h"
#include "toolkit/FormatString.h"
#include "toolkit/ProgressDlg.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kSplitInSelection = 32872;
constexpr uint32_t kSplitThisThread = 33034;

bool Cancelled() {
    const CProgressDlg* progress = CloseProgressWindowOnce::Shared();
    return progress && progress->cancelled;
}

}  // namespace

CFileView* CMainFrame::FindViewById(const ViewId& id) const {
    const auto it = m_idMap.find(id);
    if (it == m_idMap.end() || std::find(m_views.begin(), m_views.end(), it->second) == m_views.end())
        return nullptr;
    return it->second;
}

void CMainFrame::DeleteSplitFiles(const std::vector<std::u16string>& files, const std::u16string& caption) {
    if (files.empty()) return;
    CloseProgressWindowOnce progress(GetHwnd(), caption, 0, int32_t(files.size()), 500);
    int32_t done = 0;
    for (const std::u16string& file : files) {
        progress.SetProgress(done++, file);
        plat::PumpPendingMessages();
        // A part that a view still shows is that view's file, whoever opened it.
        if (CountViews(file, CFileView::kTypeFile) > 0 || !FileSystem::existsFile(file)) continue;
        FileSystem::removeFile(file);
    }
}

void CMainFrame::OpenFiles(const ViewId& viewId, bool open, uint32_t commandId) {
    CFileView* source = FindViewById(viewId);
    if (!source) return;
    const plat::Hwnd sourceWindow = source->GetHwnd();
    const std::vector<std::u16string> files =
        source->GetLogView()->SplitThreads(commandId == kSplitInSelection, commandId == kSplitThisThread);
    if (!open || files.empty()) return;

    const int64_t total = int64_t(files.size());
    const int64_t limit = m_config.get() ? int64_t(m_config.getMaxOpenFiles()) : 512;
    const int64_t excess = std::max<int64_t>(0, total + int64_t(m_views.size()) - limit);
    bool deleteRest = false;
    if (excess > 0) {
        int32_t answer = plat::IDNO;
        if (!MacroRuntime::MessageBoxesDisabled().load()) {
            answer = ShowMessageBox(
                FormatString(
                    u"Not all files can be opened (count = %d, %d can not be opened)!\nTry to select the "
                    u"threads of interest and run \"split selected threads\".\nSay \"Cancel\" to cancel "
                    u"the operation and delete all split files.\nSay \"Yes\" to delete non-opened files "
                    u"and open as many as possible.\nSay \"No\" to open as many as possible and leave "
                    u"non-opened files on disk.",
                    int32_t(total), int32_t(excess)),
                u"Too many files to open all", plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
            if (answer == 0) answer = plat::IDNO;
        }
        if (answer == plat::IDCANCEL) {
            DeleteSplitFiles(files, FormatString(u"Deleting %d files....", int32_t(total)));
            return;
        }
        deleteRest = answer == plat::IDYES;
    }

    const int64_t count = std::max<int64_t>(0, total - excess);
    std::vector<CFileView*> opened;
    std::vector<std::u16string> notOpened(files.begin() + count, files.end());
    bool cancelled = false;
    {
        CloseProgressWindowOnce progress(GetHwnd(), FormatString(u"Opening %d files....", int32_t(count)), 0,
                                         int32_t(count), 500);
        RedrawLock lock;
        BeginRedrawLock(lock, m_mainDockFrame.GetHwnd(), true, true, true);
        const plat::Hwnd previousTarget = m_openTarget;
        for (int64_t i = 0; i < count; ++i) {
            const std::u16string& file = files[size_t(i)];
            progress.SetProgress(int32_t(i), FormatString(u"%d of %d: %s", int32_t(i), int32_t(count), file));
            plat::PumpPendingMessages();
            if (Cancelled()) {
                notOpened.insert(notOpened.begin(), files.begin() + i, files.begin() + count);
                cancelled = true;
                break;
            }
            // Another view shows it already: it is neither opened again nor ours to delete.
            if (CountViews(file, CFileView::kTypeFile) > 0) continue;
            const bool beside = commandId == kSplitThisThread && plat::IsWindow(sourceWindow);
            m_openTarget = beside ? sourceWindow : previousTarget;
            CFileView* view = OpenFile(file, CFileView::kTypeFile, false);
            m_openTarget = previousTarget;
            if (!view) {
                notOpened.insert(notOpened.begin(), files.begin() + i, files.begin() + count);
                break;
            }
            opened.push_back(view);
            if (beside) {
                // The part takes a new half beside the view it came from.
                if (SimpleTabControl* strip = m_mainDockFrame.FindStripHoldingWindow(sourceWindow))
                    m_mainDockFrame.MoveTab(view->GetHwnd(), strip->GetHwnd(), eDockRight, -1);
                view->GetLogView()->UpdateTabText(true);
            }
            view->GetLogView()->SetDeleteOnClose(true);
            ActivateView(view);
        }
        EndRedrawLock(lock);
    }

    if (cancelled) {
        {
            CloseProgressWindowOnce progress(GetHwnd(),
                                             FormatString(u"Closing %d views....", int32_t(opened.size())), 0,
                                             int32_t(opened.size()), 500);
            for (CFileView* view : opened)
                if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
                    QuerySaveOnClose(view, true);
        }
        DeleteSplitFiles(files, u"Deleting files...");
    } else if (deleteRest) {
        DeleteSplitFiles(notOpened, u"Deleting files...");
    }
    // Selected outright: the focus may still sit in the source while another tab is in front.
    if (CFileView* back = ViewFromWindow(sourceWindow)) {
        if (SimpleTabControl* strip = m_mainDockFrame.FindStripHoldingWindow(sourceWindow)) {
            if (const int32_t index = strip->FindTab(sourceWindow); index >= 0) strip->SelectTab(index);
        }
        ActivateView(back);
    }
}

plat::LResult CMainFrame::OnMapSplitThreads(MapCall& call) {
    if (CFileView* view = GetActiveView(true)) {
        if (const VirtualLineFile* file = view->GetLogView()->GetLineFile())
            OpenFiles(file->GetId(), true, call.CommandId());
    }
    return 0;
}

}  // namespace vuna
