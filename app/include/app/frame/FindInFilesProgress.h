#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/FindInFiles.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace vuna {

// The id of "CMainFrame::FindInFilesProgress", registered once for the process.
plat::MsgId FindInFilesProgressMessageId();

// The frame's side of a running find in files, called on the search's threads: file results and
// the result set go to the result pane's window as posted records tagged with the search's
// number, so that the pane frees those of an earlier search. The progress rule: a new
// percentage is posted only when it differs from the last posted one by 5 or more, or reaches
// 100 for the first time. The threads report concurrently; the last posted value changes only by
// compare-exchange, so each step posts once.
class FindInFilesProgress : public FindInFilesCallback {
public:
    explicit FindInFilesProgress(std::function<void()> post) : m_post(std::move(post)) {}

    // The pane window that receives the results of the search numbered search; UI thread, before
    // the search starts.
    void BeginSearch(plat::Hwnd pane, uint32_t search);
    // A search was handed this callback: WaitFinished waits for its OnFinished.
    void Started();
    // Waits until the started search has reported its end; at once without one.
    void WaitFinished();
    bool Running();

    void OnFileResult(const FindFileResult& result) override;
    void OnProgress(std::uint64_t totalBytes, std::uint64_t searchedBytes) override;
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override;

    void Progress(int64_t total, int64_t done);
    // A new search starts from 0 %.
    void Reset() { m_lastPosted.store(0); }
    int32_t LastPosted() const { return m_lastPosted.load(); }

    static int32_t Percent(int64_t total, int64_t done);

private:
    std::function<void()> m_post;
    std::atomic<int32_t> m_lastPosted{0};
    std::atomic<uint32_t> m_search{0};
    std::atomic<uintptr_t> m_pane{0};
    TracedCriticalSection m_mutex;
    std::condition_variable_any m_finished;
    bool m_running VUNA_GUARDED_BY(m_mutex) = false;
};

}  // namespace vuna
