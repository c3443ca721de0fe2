/*
 * Searches a folder while it is still being listed. A walker thread fills a FolderScanState, and
 * this thread takes the pending files from it in batches and queues one FindInFilesPackage for
 * each on a private pool. The loop ends when the scan state is done or the stop flag is set. After
 * that the walker is joined, the pool drained and the results handed over through OnFinished.
 */
#include "engine/internal/FindInFilesFunctionPackage.h"

#include <memory>
#include <system_error>

#include "engine/internal/FindInFilesPackage.h"
#include "engine/internal/FolderScanState.h"
#include "orvik/DebugMessenger.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

constexpr int kSearchThreads = 5;
// The walker signals what it adds; the wait is bounded so that a stop is seen without it.
constexpr std::uint32_t kPollMs = 50;

std::thread startStdThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace

// An empty startThread falls back to startStdThread. Another starter must report failure by
// std::system_error, which is what run catches.
FindInFilesFunctionPackage::FindInFilesFunctionPackage(
    const FindParameters& parameters, std::u16string folder, std::vector<std::u16string> masks,
    std::uint32_t blockSize, bool recursive, const std::atomic<bool>& stop, FindInFilesCallback& callback,
    ThreadStarter startThread)
    : Orvik::WorkPackage(true),
      m_parameters(parameters),
      m_folder(std::move(folder)),
      m_masks(std::move(masks)),
      m_blockSize(blockSize),
      m_recursive(recursive),
      m_stop(stop),
      m_callback(callback),
      m_startThread(startThread ? std::move(startThread) : ThreadStarter(startStdThread)) {}

// Halves the block while half of it is still larger than the file. From 65536 and a 3000-byte file
// it goes to 4096, as 2048 would be too small. Blocks of 1024 or less are left alone.
std::uint32_t FindInFilesFunctionPackage::BlockSizeFor(std::uint32_t blockSize, std::uint64_t fileSize) {
    while (blockSize > 1024 && blockSize / 2 > fileSize) blockSize /= 2;
    return blockSize;
}

void FindInFilesFunctionPackage::run(std::int32_t) {
    PerformanceTimer timer(true);
    FolderScanState state(&m_stop, m_recursive);
    auto results = std::make_unique<FindInFilesResultSet>();
    std::thread walker;
    try {
        walker = m_startThread([this, &state] { ScanFolder(m_folder, m_masks, state, 0, m_recursive); });
    } catch (const std::system_error&) {
        // Nothing can be listed; the caller still learns that the search has ended.
        results->elapsedSeconds = timer.lap();
        results->canceled = true;
        m_callback.OnFinished(std::move(results));
        return;
    }
    auto pool = std::make_unique<Orvik::ThreadPool>(kSearchThreads, false);
    bool failed = false;
    while (!state.IsDone()) {
        std::vector<PendingFile> taken = state.TakePending();
        // With the stop flag set an empty batch does not wait but falls through to the check that
        // ends the loop.
        if (taken.empty() && !m_stop.load()) {
            state.WaitForChange(kPollMs);
            continue;
        }
        for (PendingFile& entry : taken) {
            // The path is copied here because the package takes it over by move further down.
            results->fileNames.push_back(entry.path);
            results->AddTotalBytes(entry.size);
            if (m_stop.load()) {
                Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
                if (log.getLevel() > 2)
                    log.writeMessage(u"Breaking search ... %d tasks prepared",
                                     static_cast<int>(pool->size()));
                pool->clear();
                break;
            }
            auto* package = new FindInFilesPackage(std::move(entry.path), entry.size,
                                                   BlockSizeFor(m_blockSize, entry.size), m_callback,
                                                   *results, m_parameters, m_stop);
            try {
                pool->addPackage(package);
            } catch (const std::system_error&) {
                delete package;
                // Counts as searched, so the searched bytes can still reach the total. Only the
                // path was moved from the entry; its size is still good.
                results->AddSearchedFile(entry.size);
                failed = true;
            }
        }
        if (m_stop.load()) {
            pool->clear();
            break;
        }
    }
    // The walker uses the local scan state, so it must have ended before run returns, also after a
    // stop.
    walker.join();
    pool->waitForFinished();
    pool.reset();
    results->elapsedSeconds = timer.lap();
    results->canceled = m_stop.load() || failed;
    m_callback.OnFinished(std::move(results));
}

}  // namespace vuna
