#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "app/frame/FindInFilesSearch.h"
#include "platform/core/MessageParams.h"

namespace vuna {

// The id of "CMainFrame::FindInFilesProgress", registered once for the process.
plat::MsgId FindInFilesProgressMessageId();

// The progress rule of a find in files: a new percentage is posted only when it differs from the
// last posted one by 5 or more, or reaches 100 for the first time. The search threads report
// concurrently; the last posted value changes only by compare-exchange, so each step posts once.
class FindInFilesProgress : public FindInFilesCallback {
public:
    explicit FindInFilesProgress(std::function<void()> post) : m_post(std::move(post)) {}

    void Progress(int64_t total, int64_t done) override;
    // A new search starts from 0 %.
    void Reset() { m_lastPosted.store(0); }
    int32_t LastPosted() const { return m_lastPosted.load(); }

    static int32_t Percent(int64_t total, int64_t done);

private:
    std::function<void()> m_post;
    std::atomic<int32_t> m_lastPosted{0};
};

}  // namespace vuna
