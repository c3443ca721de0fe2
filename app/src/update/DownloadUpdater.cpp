/*
 * Builds the progress text of a download from a byte counter that another thread may advance: the
 * file name, the bytes read and the average rate since construction.
 */
#include "app/update/DownloadUpdater.h"

#include <utility>

#include "orvik/FileSystem.h"
#include "platform/windows/TimerService.h"
#include "toolkit/FormatString.h"
#include "views/FormatByteSize.h"

namespace vuna {

DownloadUpdater::DownloadUpdater(const std::atomic<int64_t>* loaded, std::u16string fileName)
    : m_loaded(loaded), m_startTick(plat::GetTickCount64()), m_fileName(std::move(fileName)) {}

std::u16string DownloadUpdater::GetProgressText() const {
    return GetProgressText(plat::GetTickCount64() - m_startTick);
}

std::u16string DownloadUpdater::GetProgressText(uint64_t elapsedMs) const {
    const int64_t loaded = m_loaded ? m_loaded->load(std::memory_order_relaxed) : 0;
    const uint64_t bytes = loaded > 0 ? uint64_t(loaded) : 0;
    // Bytes per second: 3000 bytes after 1500 ms give 2000. With no time elapsed the rate is 0,
    // which avoids a division by zero.
    const uint64_t rate = elapsedMs > 0 ? bytes * 1000 / elapsedMs : 0;
    return FormatString(u"%s\r\n%s read (%s/s)", FileSystem::getFileName(m_fileName), FormatByteSize(bytes),
                        FormatByteSize(rate));
}

}  // namespace vuna
