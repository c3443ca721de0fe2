#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "views/RunWithProgress.h"

namespace vuna {

// The text under the bar while an update package loads: the file's name, what has arrived and
// the mean rate since the start.
class DownloadUpdater : public TextUpdater {
public:
    // loaded is the download's own counter, written by the worker thread.
    DownloadUpdater(const std::atomic<int64_t>* loaded, std::u16string fileName);

    // "%s\r\n%s read (%s/s)"; the rate is 0 before a millisecond has passed.
    std::u16string GetProgressText() const;
    std::u16string GetProgressText(uint64_t elapsedMs) const;
    std::u16string GetStatusText() override { return GetProgressText(); }

private:
    const std::atomic<int64_t>* m_loaded;
    uint64_t m_startTick;
    std::u16string m_fileName;
};

}  // namespace vuna
