#include "app/frame/FrameFindInFilesSearch.h"

#include <algorithm>

#include "find/CFindInFilesResultView.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

// The search's buffer in KiB, as the BufferSize setting gives it.
uint32_t BufferKiB(int32_t bufferSize) { return uint32_t(std::max(bufferSize, 1)); }

}  // namespace

FrameFindInFilesSearch::FrameFindInFilesSearch(CFindInFilesResultView& pane, FindInFilesProgress& progress,
                                               std::atomic<bool>& running, std::function<void()> bringToFront)
    : m_pane(pane), m_progress(progress), m_running(running), m_bringToFront(std::move(bringToFront)) {}

FrameFindInFilesSearch::~FrameFindInFilesSearch() { CancelSearch(); }

void FrameFindInFilesSearch::CancelSearch() {
    if (m_stop && m_progress.Running()) m_stop->store(true);
    m_progress.WaitFinished();
}

void FrameFindInFilesSearch::ClearResults() {
    m_pane.Clear();
    m_pane.BeginSearch();
}

std::vector<std::u16string> FrameFindInFilesSearch::ResultFiles() { return m_pane.GetResultFiles(); }

void FrameFindInFilesSearch::AddResultFile(const std::u16string& path, const ViewId* view) {
    if (view) m_pane.RegisterOpenView(path, *view);
}

void FrameFindInFilesSearch::PrintToOutputPane(const std::u16string& text) {
    m_pane.SetDescription(text);
    if (m_bringToFront) m_bringToFront();
}

void FrameFindInFilesSearch::PrepareResultView(const FindParameters& parameters, std::atomic<bool>& stop) {
    m_pane.SetFindParameters(parameters);
    if (m_pane.IsWindow()) {
        plat::UpdateWindow(m_pane.GetHwnd());
        plat::SetFocus(m_pane.GetHwnd());
    }
    m_stop = &stop;
    m_running.store(true);
    m_progress.Started();
}

void FrameFindInFilesSearch::StartFindInFileList(const std::vector<std::u16string>& files,
                                                 const FindParameters& parameters, int32_t bufferSize,
                                                 std::atomic<bool>& stop, FindInFilesCallback& callback) {
    PrepareResultView(parameters, stop);
    ::vuna::StartFindInFileList(parameters, files, BufferKiB(bufferSize), stop, callback);
}

void FrameFindInFilesSearch::StartFolderSearch(const std::u16string& folder,
                                               const std::vector<std::u16string>& patterns, bool recursive,
                                               const FindParameters& parameters, int32_t bufferSize,
                                               std::atomic<bool>& stop, FindInFilesCallback& callback) {
    PrepareResultView(parameters, stop);
    StartFindInFolder(parameters, folder, patterns, BufferKiB(bufferSize), recursive, stop, callback);
}

}  // namespace vuna
