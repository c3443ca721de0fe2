#pragma once

#include <atomic>
#include <functional>

#include "app/frame/FindInFilesProgress.h"
#include "app/frame/FindInFilesSearch.h"
#include "find/CFindInFilesResultView.h"

namespace vuna {

class CFindInFilesResultView;
class CMainFrame;

// The pane's way to the frame's views.
class FrameFindInFilesLink final : public FindInFilesFrame {
public:
    explicit FrameFindInFilesLink(CMainFrame& frame) : m_frame(frame) {}
    std::u16string GetViewTitleById(const FindViewId& id) override;
    void ShowViewById(const FindViewId& id, int64_t position, bool select) override;
    void OpenFileAtPosition(const std::u16string& path, int64_t position) override;

private:
    CMainFrame& m_frame;
};

// The frame's find in files: the engine's search on the thread pool, reporting through the
// frame's callback into the "Find in files" pane. User-interface thread only.
class FrameFindInFilesSearch : public FindInFilesSearch {
public:
    // bringToFront shows the pane's tab; running is the frame's search-running state, set here
    // and cleared by the pane's end notification.
    FrameFindInFilesSearch(CFindInFilesResultView& pane, FindInFilesProgress& progress,
                           std::atomic<bool>& running, std::function<void()> bringToFront);
    // A running search ends first: its threads use the callback and the stop flag.
    ~FrameFindInFilesSearch() override;

    void CancelSearch() override;
    void ClearResults() override;
    std::vector<std::u16string> ResultFiles() override;
    void AddResultFile(const std::u16string& path, const ViewId* view) override;
    void PrintToOutputPane(const std::u16string& text) override;
    void StartFindInFileList(const std::vector<std::u16string>& files, const FindParameters& parameters,
                             int32_t bufferSize, std::atomic<bool>& stop,
                             FindInFilesCallback& callback) override;
    void StartFolderSearch(const std::u16string& folder, const std::vector<std::u16string>& patterns,
                           bool recursive, const FindParameters& parameters, int32_t bufferSize,
                           std::atomic<bool>& stop, FindInFilesCallback& callback) override;

private:
    // The parameters to the pane, which is updated and takes the focus.
    void PrepareResultView(const FindParameters& parameters, std::atomic<bool>& stop);

    CFindInFilesResultView& m_pane;
    FindInFilesProgress& m_progress;
    std::atomic<bool>& m_running;
    std::function<void()> m_bringToFront;
    std::atomic<bool>* m_stop = nullptr;
};

}  // namespace vuna
